// Spawned tasks: a coroutine started on a later turn of an executor, with a handle that cancels
// it, lets it run on, or waits for its end from as many places as need it.
#pragma once

#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace vorlane::platform {

template <typename T> class TaskHandle;
template <typename T> class TaskCompletion;

namespace detail {

template <typename T> struct IsTask : std::false_type {};
template <typename T> struct IsTask<Task<T>> : std::true_type {};

// What a spawned task's value is kept as (void has no value to keep).
template <typename T> using StoredValue = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

// How a task ended: with a value, or with the failure it threw.
template <typename T> struct Outcome {
    std::optional<StoredValue<T>> value;
    std::exception_ptr error;
};

bool isCancellation(const std::exception_ptr& error) noexcept;

// Prints a failure nobody will see on stderr, unless it is a cancellation.
void reportUnobservedFailure(const std::exception_ptr& error) noexcept;

// Resumes the coroutine of `resumption` through the main executor; with no main executor
// installed (or when posting fails), drops it, which abandons the coroutine.
void resumeThroughMainExecutor(std::shared_ptr<Resumption> resumption) noexcept;

// The part of a spawned task's shared state that does not depend on its value type.
class SpawnStateBase {
public:
    explicit SpawnStateBase(std::shared_ptr<CancellationState> flag) noexcept
        : flag_(std::move(flag)) {}
    SpawnStateBase(const SpawnStateBase&) = delete;
    SpawnStateBase& operator=(const SpawnStateBase&) = delete;
    virtual ~SpawnStateBase() = default;

    const std::shared_ptr<CancellationState>& flag() const noexcept { return flag_; }

    // Cancels the task unless it has finished.
    void cancel();
    // Whether the task was cancelled before it finished.
    bool isCancelled() const noexcept;
    bool isFinished() const noexcept { return finished_; }
    bool isAbandoned() const noexcept { return abandoned_; }

    // The owning handle lets go: `detach` lets the task run on, otherwise it is cancelled.
    void releaseOwner(bool detach) noexcept;

    // Resumes `awaiting` through the main executor once the task has finished.
    void addWaiter(std::coroutine_handle<> awaiting, TaskPromiseBase* promise);

    // Called once the outcome is set: wakes the waiters and runs the finish hook.
    void finish() noexcept;
    // The task can never finish (the executor that was to run it went away): finishes it with
    // std::logic_error.
    void abandon() noexcept;

    // Runs once the task has finished, before its waiters resume (used by task groups).
    std::function<void()> onFinish;

protected:
    virtual std::exception_ptr& error() noexcept = 0;

private:
    std::shared_ptr<CancellationState> flag_;
    std::vector<std::shared_ptr<Resumption>> waiters_;
    bool finished_ = false;
    bool abandoned_ = false;
    bool cancelledAtEnd_ = false;
    bool owned_ = true;
};

template <typename T> class SpawnState final : public SpawnStateBase {
public:
    using SpawnStateBase::SpawnStateBase;

    Outcome<T> outcome;

protected:
    std::exception_ptr& error() noexcept override { return outcome.error; }
};

// Finishes the state as abandoned when the frame holding it is freed before the task finished.
struct AbandonGuard {
    std::shared_ptr<SpawnStateBase> state;
    explicit AbandonGuard(std::shared_ptr<SpawnStateBase> s) noexcept : state(std::move(s)) {}
    AbandonGuard(const AbandonGuard&) = delete;
    AbandonGuard& operator=(const AbandonGuard&) = delete;
    ~AbandonGuard() {
        if (!state->isFinished()) {
            state->abandon();
        }
    }
};

// Awaits the body and records how it ended. Started within the task's cancellation scope.
template <typename T> Task<void> driveSpawned(std::shared_ptr<SpawnState<T>> state, Task<T> body) {
    AbandonGuard guard{state};
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(body);
            state->outcome.value.emplace();
        } else {
            T value = co_await std::move(body);
            state->outcome.value.emplace(std::move(value));
        }
    } catch (...) {
        state->outcome.error = std::current_exception();
    }
    state->finish();
}

// The posted start of a spawned task. Dropped without running (its executor went away), the
// task is abandoned.
template <typename T, typename Make> class SpawnStart {
public:
    SpawnStart(std::shared_ptr<SpawnState<T>> state, Make make)
        : state_(std::move(state)), make_(std::move(make)) {}
    SpawnStart(const SpawnStart&) = delete;
    SpawnStart& operator=(const SpawnStart&) = delete;
    ~SpawnStart() {
        if (!started_) {
            state_->abandon();
        }
    }

    void run() {
        started_ = true;
        // Released once the body has been made, whatever happens.
        std::optional<Make> make = std::move(make_);
        make_.reset();
        if (state_->flag()->isCancelled()) {
            state_->outcome.error = std::make_exception_ptr(CancellationError());
            state_->finish();
            return;
        }
        CancellationScope scope(state_->flag());
        Task<T> body;
        try {
            body = (*make)();
        } catch (...) {
            state_->outcome.error = std::current_exception();
            state_->finish();
            return;
        }
        driveSpawned<T>(state_, std::move(body)).detach();
    }

private:
    std::shared_ptr<SpawnState<T>> state_;
    std::optional<Make> make_;
    bool started_ = false;
};

// Posts the start of `state`'s task to `executor`; `make` returns the body's Task<T>.
template <typename T, typename Make>
void postSpawnStart(Executor& executor, std::shared_ptr<SpawnState<T>> state, Make make) {
    auto start = std::make_shared<SpawnStart<T, Make>>(std::move(state), std::move(make));
    executor.post([start] { start->run(); });
}

// A callable that invokes `function` with `args` once, all held by value.
template <typename F, typename... Args> auto bindOnce(F function, Args... args) {
    return [function = std::move(function), ... args = std::move(args)]() mutable {
        return std::invoke(std::move(function), std::move(args)...);
    };
}

// Makes handles, whose constructor is private.
struct SpawnAccess {
    template <typename T>
    static TaskHandle<T> handle(std::shared_ptr<SpawnState<T>> state) noexcept {
        return TaskHandle<T>(std::move(state));
    }
};

template <typename F, typename... Args>
using SpawnedValue = typename std::invoke_result_t<F&&, Args&&...>::value_type;

// The task state of spawn() and spawnAtOnce(), a cancellation flag of its own, and the body's
// maker handed to `start`, which starts it later or at once.
template <typename Start, typename F, typename... Args>
TaskHandle<SpawnedValue<F, Args...>> spawnThrough(Start start, F function, Args... args) {
    static_assert(IsTask<std::invoke_result_t<F&&, Args&&...>>::value,
                  "spawn: the callable must return a Task");
    using T = SpawnedValue<F, Args...>;
    auto state = std::make_shared<SpawnState<T>>(CancellationState::make(nullptr));
    start(state, bindOnce(std::move(function), std::move(args)...));
    return SpawnAccess::handle<T>(std::move(state));
}

// co_await on a handle or completion: resumes through the main executor once the task ends
// (at once when it has), then gives a copy of the value or rethrows the failure.
template <typename T> class CompletionAwaiter {
public:
    explicit CompletionAwaiter(std::shared_ptr<SpawnState<T>> state) noexcept
        : state_(std::move(state)) {}

    bool await_ready() const {
        if (!state_) {
            throw std::logic_error("co_await on an empty TaskHandle or TaskCompletion");
        }
        return state_->isFinished();
    }
    template <typename P> void await_suspend(std::coroutine_handle<P> awaiting) {
        // Fails here, in the awaiting coroutine, rather than later when nothing could resume it.
        (void)mainExecutor();
        state_->addWaiter(awaiting, taskPromiseOf(awaiting));
    }
    T await_resume() const {
        if (state_->outcome.error) {
            std::rethrow_exception(state_->outcome.error);
        }
        if constexpr (std::is_void_v<T>) {
            return;
        } else {
            return *state_->outcome.value;
        }
    }

private:
    std::shared_ptr<SpawnState<T>> state_;
};

} // namespace detail

// Where a spawned task's end can be awaited: copy it to every place that waits. Each awaiter
// gets its own copy of the value, or the task's failure rethrown (CancellationError when it was
// cancelled; std::logic_error when the executor that was to run it went away).
template <typename T> class TaskCompletion {
public:
    TaskCompletion() = default;

    bool isFinished() const noexcept { return state_ && state_->isFinished(); }

    auto operator co_await() const { return detail::CompletionAwaiter<T>(state_); }

private:
    friend class TaskHandle<T>;
    explicit TaskCompletion(std::shared_ptr<detail::SpawnState<T>> state) noexcept
        : state_(std::move(state)) {}

    std::shared_ptr<detail::SpawnState<T>> state_;
};

// Owns a spawned task (see spawn()).
// - cancel() asks the task to stop: it sees CancellationError at its next sleep or
//   checkCancellation(), and so does every Task it is awaiting. Cancelling a task that has not
//   started keeps its body from ever running; cancelling a finished task does nothing.
// - Destroying (or replacing) the handle cancels the task, so work cannot outlive the object
//   that started it; detach() lets it run on to its end instead. A detached task that fails
//   with anything but a cancellation, and that nobody awaits, reports it on stderr.
// - co_await handle, or co_await on any copy of completion(), from as many coroutines as like.
// - Move-only; belongs to the main thread.
template <typename T> class [[nodiscard]] TaskHandle {
public:
    TaskHandle() noexcept = default;
    TaskHandle(TaskHandle&& other) noexcept : state_(std::exchange(other.state_, nullptr)) {}
    TaskHandle& operator=(TaskHandle&& other) noexcept {
        if (this != &other) {
            release(false);
            state_ = std::exchange(other.state_, nullptr);
        }
        return *this;
    }
    TaskHandle(const TaskHandle&) = delete;
    TaskHandle& operator=(const TaskHandle&) = delete;
    ~TaskHandle() { release(false); }

    // False for a default-constructed, moved-from or detached handle.
    bool isValid() const noexcept { return state_ != nullptr; }

    void cancel() {
        if (state_) {
            state_->cancel();
        }
    }

    // Whether cancellation was asked for (by cancel(), or through the group or task it was
    // started in) before the task finished.
    bool isCancelled() const noexcept { return state_ && state_->isCancelled(); }

    bool isFinished() const noexcept { return state_ && state_->isFinished(); }

    // The value, or the failure rethrown. For tests and top-level callers; throws
    // std::logic_error when the handle is empty or the task has not finished.
    decltype(auto) result() const {
        if (!state_) {
            throw std::logic_error("TaskHandle::result: the handle is empty");
        }
        if (!state_->isFinished()) {
            throw std::logic_error("TaskHandle::result: the task has not finished");
        }
        if (state_->outcome.error) {
            std::rethrow_exception(state_->outcome.error);
        }
        if constexpr (std::is_void_v<T>) {
            return;
        } else {
            return static_cast<const T&>(*state_->outcome.value);
        }
    }

    TaskCompletion<T> completion() const { return TaskCompletion<T>(state_); }

    auto operator co_await() const { return detail::CompletionAwaiter<T>(state_); }

    // Lets the task run on without a handle; the handle becomes empty.
    void detach() noexcept { release(true); }

private:
    friend struct detail::SpawnAccess;

    explicit TaskHandle(std::shared_ptr<detail::SpawnState<T>> state) noexcept
        : state_(std::move(state)) {}

    void release(bool detach) noexcept {
        if (const auto state = std::exchange(state_, nullptr)) {
            state->releaseOwner(detach);
        }
    }

    std::shared_ptr<detail::SpawnState<T>> state_;
};

// Starts `function(args...)`, which returns a Task<T>, on a later turn of `executor`: never
// before spawn() returns, after the work already posted there. The callable and the arguments
// are held by value until then (a pointer to a member function and the object's shared_ptr
// work too); a lambda passed here must not be a coroutine itself but may call one. The task
// has a cancellation flag of its own, whatever task spawns it; use a TaskGroup for children
// that are cancelled with their parent.
template <typename F, typename... Args>
[[nodiscard]] TaskHandle<detail::SpawnedValue<F, Args...>> spawn(Executor& executor, F function,
                                                                 Args... args) {
    return detail::spawnThrough(
        [&executor](auto state, auto make) {
            detail::postSpawnStart(executor, std::move(state), std::move(make));
        },
        std::move(function), std::move(args)...);
}

// Starts `function(args...)` as spawn() does, with a cancellation flag of its own, but at once:
// its body runs up to its first suspension before spawnAtOnce() returns, so work it hands to a
// worker is under way while the caller goes on rather than from the executor's next turn. Its
// resumptions still come through the main executor.
template <typename F, typename... Args>
[[nodiscard]] TaskHandle<detail::SpawnedValue<F, Args...>> spawnAtOnce(F function, Args... args) {
    return detail::spawnThrough(
        []<typename T, typename Make>(std::shared_ptr<detail::SpawnState<T>> state, Make make) {
            detail::SpawnStart<T, Make>(std::move(state), std::move(make)).run();
        },
        std::move(function), std::move(args)...);
}

} // namespace vorlane::platform
