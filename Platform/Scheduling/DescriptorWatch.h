// A descriptor read from the main loop: a connection to another process (the X server) is
// served as soon as it has something to say, instead of on the next timer.
#pragma once

#include <functional>
#include <memory>

namespace vorlane::platform {

// A watch in force; destroying it ends it at once. Main thread only.
class DescriptorWatch {
public:
    virtual ~DescriptorWatch() = default;
};

// While the watch lives, the main loop calls `onReadable` whenever `descriptor` has data to
// read, and `beforeWait` each time it is about to wait for anything: a library that reads ahead
// into a queue of its own (xcb does, while it waits for a reply) empties that queue there, since
// the descriptor no longer says so. Null when the calling thread has no event loop to watch with
// (a test that turns a ManualExecutor).
std::unique_ptr<DescriptorWatch> watchReadable(int descriptor, std::function<void()> onReadable,
                                               std::function<void()> beforeWait);

// While the watch lives, the main loop calls `onWritable` whenever `descriptor` can take more
// bytes: a writer that found a socket full keeps the rest and sends it from here instead of
// blocking the loop. A watch must not be destroyed from inside its own call. Null as above.
std::unique_ptr<DescriptorWatch> watchWritable(int descriptor, std::function<void()> onWritable);

} // namespace vorlane::platform
