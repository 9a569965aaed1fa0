// When the heap a burst of work freed is handed back: once the main loop has turned no more
// than its own turn for a quiet time after any other. A burst (a flood of titles, of bus signals,
// a hundred windows closing) leaves the allocator holding what it freed; an idle bar hands it
// back once, a quiet time after, and schedules nothing while nothing happens.
#pragma once

#include "Platform/Scheduling/Executor.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace vorlane::platform {

// Main thread only.
class HeapRest final : public std::enable_shared_from_this<HeapRest> {
public:
    static constexpr Duration defaultQuiet = std::chrono::seconds(5);

    // `release` hands the free heap back (trimFreeHeap in the program).
    static std::shared_ptr<HeapRest> make(Executor& executor, std::function<void()> release,
                                          Duration quiet = defaultQuiet);

    // The main loop turns just before and after it runs a rest: those turns are the rest's own.
    static constexpr Duration ownTurnSpan = std::chrono::milliseconds(250);

    // The main loop turned (began or ended a wait). With no rest pending, one is due a quiet
    // time from now; while one is, a turn away from its start and its end marks the bar busy,
    // and the rest waits a quiet time again instead of releasing.
    void turned();

    // Whether a release is due: after a turn, until it ran.
    bool isPending() const { return due_.isPending(); }

    HeapRest(Executor& executor, std::function<void()> release, Duration quiet);

private:
    void arm(MonotonicInstant now);
    void rest();

    Executor* executor_;
    std::function<void()> release_;
    Duration quiet_;
    MonotonicInstant armedAt_{};
    bool busy_ = false;
    std::optional<MonotonicInstant> lastRest_;
    ScheduledWork due_;
};

// Keeps the heap to two arenas, however many threads allocate. The allocator gives each thread
// that allocates while another holds the heap an arena of its own, reserving 64 MB of address
// space for each: a bar of a dozen idle threads then holds most of a gigabyte of address space,
// and under a limit of it (ulimit -v) the next thread cannot start; the memory each arena keeps
// after a burst is handed back apart too. GLib's slice allocator is made to allocate from this heap
// too. Call before any thread starts and before GLib is first used.
void useFewHeapArenas();

// Calls `turned` at the start of each turn of the calling thread's Qt event loop, until the
// returned handle is dropped. Needs a Qt application object on the calling (main) thread;
// without one it returns null.
std::shared_ptr<void> observeMainLoopTurns(std::function<void()> turned);

} // namespace vorlane::platform
