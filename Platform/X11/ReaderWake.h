// What a reader thread sleeps on: its connection's descriptor and a wake-up descriptor, so an
// idle reader sleeps until the server sends something, and another thread can still make it look
// again at once (to stop, or because that thread read the connection into xcb's queue, where the
// descriptor no longer shows it).
#pragma once

namespace vorlane::platform::x11 {

class ReaderWake final {
public:
    ReaderWake();
    ~ReaderWake();
    ReaderWake(const ReaderWake&) = delete;
    ReaderWake& operator=(const ReaderWake&) = delete;

    // From any thread: the sleeper in wait() returns now, or at once from its next wait().
    void wake();
    // Sleeps until `descriptor` is readable (or broken) or wake() was called, and clears the
    // wake-up. Without a wake-up descriptor (the system had none to give) it sleeps a tenth of a
    // second at most, so a stop is still seen.
    void wait(int descriptor);

private:
    int wakeDescriptor_ = -1;
};

} // namespace vorlane::platform::x11
