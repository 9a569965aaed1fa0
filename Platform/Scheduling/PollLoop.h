// A repeating task tied to the life of its owner: it holds the owner weakly and ends by itself
// once the owner is gone.
#pragma once

#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/TaskHandle.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace vorlane::platform {

namespace detail {

using LoopTick = std::function<Task<void>(std::shared_ptr<void>)>;

Task<void> runPollLoop(Executor* executor, Duration period, std::weak_ptr<void> owner,
                       LoopTick tick);

// An already finished Task, for ticks that are plain functions.
Task<void> finishedTask();

// A tick taking std::shared_ptr<Owner> and returning void or Task<void>, as a LoopTick.
template <typename Owner, typename Tick> LoopTick eraseTick(Tick tick) {
    using TickResult = std::invoke_result_t<Tick&, std::shared_ptr<Owner>>;
    static_assert(std::is_void_v<TickResult> || std::is_same_v<TickResult, Task<void>>,
                  "a loop's tick must return void or Task<void>");
    return [tick = std::move(tick)](std::shared_ptr<void> held) {
        auto typed = std::static_pointer_cast<Owner>(std::move(held));
        if constexpr (std::is_void_v<TickResult>) {
            tick(std::move(typed));
            return finishedTask();
        } else {
            return tick(std::move(typed));
        }
    };
}

// Runs one tick with the owner; a failure other than the caller's own cancellation is reported
// on stderr and swallowed, so a loop goes on.
Task<void> runTick(LoopTick tick, std::shared_ptr<void> owner);

} // namespace detail

// Calls a tick every period for as long as an owner lives. The loop waits one period, then
// calls the tick with the owner held strongly (and awaits it when it returns a Task), lets the
// owner go, and waits again; so the first tick comes one period after start, and ticks never
// overlap. Once the owner is gone the loop ends at its next wake-up, within one period, without
// ticking. A tick that fails with anything but a cancellation is reported on stderr and the loop
// goes on. Destroying the PollLoop, or stop(), cancels the loop. Belongs to the main thread.
class PollLoop {
public:
    PollLoop() = default;
    PollLoop(PollLoop&&) noexcept = default;
    PollLoop& operator=(PollLoop&&) noexcept = default;
    PollLoop(const PollLoop&) = delete;
    PollLoop& operator=(const PollLoop&) = delete;
    ~PollLoop() = default;

    // Starts the loop on `executor` unless one is running, and says whether it started one:
    // starting twice keeps the first loop (its owner, period and tick). `tick` is called with
    // std::shared_ptr<Owner> and returns void or Task<void>; a lambda must not be a coroutine
    // itself but may call one. `period` must be positive.
    template <typename Owner, typename Tick>
    bool start(Executor& executor, Duration period, std::weak_ptr<Owner> owner, Tick tick) {
        if (isRunning()) {
            return false;
        }
        if (period <= Duration::zero()) {
            throw std::invalid_argument("PollLoop::start: the period must be positive");
        }
        loop_ =
            spawn(executor, &detail::runPollLoop, &executor, period,
                  std::weak_ptr<void>(std::move(owner)), detail::eraseTick<Owner>(std::move(tick)));
        return true;
    }

    // Ends the loop at once (it ticks no more); a running tick sees the cancellation at its
    // next sleep or check.
    void stop() { loop_.cancel(); }

    // Whether a loop was started and has neither ended nor been stopped.
    bool isRunning() const noexcept {
        return loop_.isValid() && !loop_.isFinished() && !loop_.isCancelled();
    }

private:
    TaskHandle<void> loop_;
};

} // namespace vorlane::platform
