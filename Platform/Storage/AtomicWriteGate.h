// The gate every atomic write passes, so that a process ended on purpose from another thread
// (the termination watchdog, while the main loop is held) can first let the writes under way
// finish and keep new ones from starting. A write cut off by the end would still leave its old
// file whole, since the new content only takes the file's name by one rename; through the gate
// the writes that were under way (and end within the wait the end allows them) are in place and
// synced, leave no temporary file behind, and no write begins after them.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace vorlane::platform {

// Any thread.
class AtomicWriteGate {
public:
    // The gate writeFileAtomically passes unless its hooks name another.
    static AtomicWriteGate& process();

    AtomicWriteGate() = default;
    AtomicWriteGate(const AtomicWriteGate&) = delete;
    AtomicWriteGate& operator=(const AtomicWriteGate&) = delete;

    // From now on a write that would begin waits here, before it makes anything, until the gate
    // opens again. The process's gate is closed only as the process is about to end, and never
    // opens again: nothing is written after that.
    void close();
    void open();
    bool isClosed() const;

    // Waits at most `bound` for the writes under way to end; true when none is left.
    bool awaitWritesInFlight(std::chrono::nanoseconds bound);

    std::size_t writesInFlight() const;
    // The same count without taking the gate's lock, so a signal handler may read it.
    std::size_t writesInFlightUnlocked() const noexcept { return inFlight_.load(); }
    // The writes waiting at the closed gate.
    std::size_t writesHeld() const;

    // One write's passage: waits while the gate is closed, then counts the write as under way
    // until it is destroyed.
    class Passage {
    public:
        explicit Passage(AtomicWriteGate& gate);
        ~Passage();
        Passage(const Passage&) = delete;
        Passage& operator=(const Passage&) = delete;

    private:
        AtomicWriteGate* gate_;
    };

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool closed_ = false;
    // Changed under the mutex only.
    std::atomic<std::size_t> inFlight_ = 0;
    std::size_t held_ = 0;
};

} // namespace vorlane::platform
