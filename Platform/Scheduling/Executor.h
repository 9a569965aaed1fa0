// Runs work on the main thread, now or after a delay, with handles to cancel it; every timer of
// the bar goes through here so tests can drive time by hand.
#pragma once

#include "Platform/Scheduling/Clock.h"

#include <functional>
#include <memory>
#include <mutex>

namespace vorlane::platform {

class Executor;

namespace detail {

// One piece of delayed work, shared between the executor's queue and the handles to it.
struct WorkSlot {
    std::function<void()> work;
    bool pending = true;
};

struct RepeatingState;

// Where another thread's posts go: the executor while it stands, nowhere once it has begun to go.
struct PostGate {
    std::mutex lock;
    Executor* executor = nullptr;
};

} // namespace detail

// Posts to an executor from a thread that may outlive it (a stream's or a worker's): once the
// executor has begun to go, what is posted through it is dropped, and released on the posting
// thread. Copies share one gate; an empty one drops everything.
class CrossThreadPost {
public:
    CrossThreadPost() = default;

    // Whether the work was handed on.
    bool operator()(std::function<void()> work) const;

private:
    friend class Executor;
    explicit CrossThreadPost(std::shared_ptr<detail::PostGate> gate) : gate_(std::move(gate)) {}

    std::shared_ptr<detail::PostGate> gate_;
};

// Handle to work scheduled with a delay. Destroying the handle does NOT cancel the work: code
// that schedules and forgets is common and must keep working. Cancel explicitly, or hold a
// RepeatingTimer where the lifetime should bound the work. Handles are used on the thread that
// runs the executor.
class ScheduledWork {
public:
    ScheduledWork() = default;
    ScheduledWork(ScheduledWork&&) noexcept = default;
    ScheduledWork& operator=(ScheduledWork&&) noexcept = default;
    ScheduledWork(const ScheduledWork&) = delete;
    ScheduledWork& operator=(const ScheduledWork&) = delete;
    ~ScheduledWork() = default;

    // Stops the work from running and releases it (and whatever it captured) at once. Does
    // nothing when the work already ran, is running, or was cancelled; safe to call from
    // inside other work.
    void cancel();

    // True until the work starts running or is cancelled (or its executor goes away).
    bool isPending() const;

private:
    friend class Executor;
    explicit ScheduledWork(std::weak_ptr<detail::WorkSlot> slot) : slot_(std::move(slot)) {}

    std::weak_ptr<detail::WorkSlot> slot_;
};

// A timer firing every interval until cancelled. Unlike ScheduledWork, destroying it cancels
// it: a tick that outlives its owner would call into a destroyed object. Ticks keep a fixed
// cadence from the time the timer was started; a tick that runs a whole interval or more late
// makes the next one come an interval after it rather than firing the missed ones in a burst.
class RepeatingTimer {
public:
    RepeatingTimer() = default;
    RepeatingTimer(RepeatingTimer&&) noexcept = default;
    RepeatingTimer& operator=(RepeatingTimer&& other) noexcept;
    RepeatingTimer(const RepeatingTimer&) = delete;
    RepeatingTimer& operator=(const RepeatingTimer&) = delete;
    ~RepeatingTimer();

    // Stops further ticks; idempotent. Called from inside the timer's own tick, the running
    // tick completes and no other follows.
    void cancel();

    bool isActive() const;

private:
    friend class Executor;
    explicit RepeatingTimer(std::shared_ptr<detail::RepeatingState> state)
        : state_(std::move(state)) {}

    std::shared_ptr<detail::RepeatingState> state_;
};

// Runs work on the main thread, and tells the time it runs by (which is why it is a Clock).
class Executor : public Clock {
public:
    Executor();
    Executor(const Executor&) = delete;
    Executor& operator=(const Executor&) = delete;
    // An executor that is still installed as the main executor uninstalls itself.
    ~Executor() override;

    // Runs `work` on the main thread soon, after work posted before it (first in, first out).
    virtual void post(std::function<void()> work) = 0;

    // Runs `work` once `delay` has passed; a negative delay counts as zero. Work scheduled with
    // zero delay runs after work already posted.
    ScheduledWork schedule(Duration delay, std::function<void()> work);

    // Calls `tick` every `interval` (which must be positive) until the timer is cancelled or
    // destroyed. The first tick comes one interval from now.
    RepeatingTimer repeating(Duration interval, std::function<void()> tick);

    // Posting for a thread that may still run once this executor is gone; any thread.
    CrossThreadPost crossThreadPost() const { return CrossThreadPost(gate_); }

protected:
    // Drops every later post through crossThreadPost(), and waits for one on its way. A derived
    // executor calls it first thing in its destructor, while it is still a whole executor.
    void closeCrossThreadPosts() noexcept;

    // Queues `slot` to be run through runSlot() once `delay` (never negative) has passed.
    virtual void enqueue(Duration delay, std::shared_ptr<detail::WorkSlot> slot) = 0;

    // Runs the slot's work unless it was cancelled or has already run.
    static void runSlot(detail::WorkSlot& slot);

private:
    std::shared_ptr<detail::PostGate> gate_;
};

// The executor of the main thread, for code that is not handed one. The pointer is not owned:
// whoever installs an executor keeps it alive while it is installed (the program installs its
// Qt executor at start; a test installs a ManualExecutor it owns). Passing nullptr uninstalls.
// mainExecutor() throws std::logic_error when none is installed.
Executor& mainExecutor();
void setMainExecutor(Executor* executor);

namespace detail {
// The installed main executor, or nullptr; for callers that must not throw.
Executor* installedMainExecutor() noexcept;
} // namespace detail

} // namespace vorlane::platform
