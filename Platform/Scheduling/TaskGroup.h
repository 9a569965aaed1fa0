// A group of child tasks that are cancelled together and collected in the order they finish.
#pragma once

#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/TaskHandle.h"

#include <coroutine>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace vorlane::platform {

namespace detail {

template <typename T> struct GroupState {
    std::shared_ptr<CancellationState> flag;
    std::deque<Outcome<T>> finished; // in the order the children finished
    std::size_t running = 0;
    std::shared_ptr<Resumption> waiter; // the coroutine awaiting next()

    void deliver(Outcome<T>&& outcome) {
        --running;
        finished.push_back(std::move(outcome));
        if (waiter) {
            resumeThroughMainExecutor(std::exchange(waiter, nullptr));
        }
    }
};

template <typename T> class GroupNextAwaiter {
public:
    using Result = std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>;

    explicit GroupNextAwaiter(std::shared_ptr<GroupState<T>> group) noexcept
        : group_(std::move(group)) {}

    bool await_ready() const noexcept { return !group_->finished.empty() || group_->running == 0; }
    template <typename P> void await_suspend(std::coroutine_handle<P> awaiting) {
        if (group_->waiter) {
            throw std::logic_error("TaskGroup::next: another coroutine is already waiting");
        }
        (void)mainExecutor();
        group_->waiter = std::make_shared<Resumption>(awaiting, taskPromiseOf(awaiting));
    }
    Result await_resume() const {
        if (group_->finished.empty()) {
            return Result{};
        }
        Outcome<T> outcome = std::move(group_->finished.front());
        group_->finished.pop_front();
        if (outcome.error) {
            std::rethrow_exception(outcome.error);
        }
        if constexpr (std::is_void_v<T>) {
            return true;
        } else {
            return Result(std::move(*outcome.value));
        }
    }

private:
    std::shared_ptr<GroupState<T>> group_;
};

} // namespace detail

// Child tasks of the task that creates the group (when created inside a running task, its
// cancellation reaches the children; outside any task the group stands alone).
// - spawn() starts a child on a later turn of the group's executor, as platform::spawn does.
// - co_await next() gives the children's values in the order they finished (std::optional<T>,
//   or bool for void children), empty (false) once no child is left; a child that failed has
//   its failure rethrown in its turn. One coroutine awaits next() at a time.
// - cancelAll(), or destroying the group, cancels every child still running; they end at their
//   next sleep or check. A child spawned into a cancelled group never runs its body.
// - Belongs to the main thread.
template <typename T> class TaskGroup {
public:
    explicit TaskGroup(Executor& executor)
        : executor_(&executor), state_(std::make_shared<detail::GroupState<T>>()) {
        state_->flag = detail::CancellationState::make(detail::currentCancellation());
    }
    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;
    ~TaskGroup() {
        try {
            state_->flag->cancel();
        } catch (...) {
            // Only a failing allocation in a waker could get here; the children then run on.
        }
        if (state_->waiter) {
            // Only a frame being freed while it awaits next() leaves a waiter behind.
            state_->waiter->disarm();
            state_->waiter.reset();
        }
    }

    // Starts `function(args...)`, which returns a Task<T>, as a child; see platform::spawn.
    template <typename F, typename... Args> void spawn(F function, Args... args) {
        static_assert(std::is_same_v<std::invoke_result_t<F&&, Args&&...>, Task<T>>,
                      "TaskGroup::spawn: the callable must return the group's Task<T>");
        auto child =
            std::make_shared<detail::SpawnState<T>>(detail::CancellationState::make(state_->flag));
        // The hook belongs to the child's own state, so the raw pointer is alive when it runs.
        child->onFinish = [group = std::weak_ptr<detail::GroupState<T>>(state_),
                           raw = child.get()] {
            if (const auto strong = group.lock()) {
                strong->deliver(std::move(raw->outcome));
            }
        };
        child->releaseOwner(true);
        ++state_->running;
        detail::postSpawnStart<T>(*executor_, std::move(child),
                                  detail::bindOnce(std::move(function), std::move(args)...));
    }

    [[nodiscard]] detail::GroupNextAwaiter<T> next() { return detail::GroupNextAwaiter<T>(state_); }

    void cancelAll() { state_->flag->cancel(); }

    bool isCancelled() const noexcept { return state_->flag->isCancelled(); }

    // Children spawned and not yet handed out by next().
    std::size_t pendingCount() const noexcept { return state_->running + state_->finished.size(); }

private:
    Executor* executor_;
    std::shared_ptr<detail::GroupState<T>> state_;
};

} // namespace vorlane::platform
