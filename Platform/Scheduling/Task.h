// Task<T>: the coroutine type of the bar's asynchronous operations, resumed on the main
// executor, with awaitables to sleep, to yield through an executor and to check for
// cancellation.
#pragma once

#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/Executor.h"

#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace vorlane::platform {

template <typename T = void> class Task;

namespace detail {

// State every task frame keeps beside its result. A frame is owned by its Task object until the
// Task is destroyed or detached; from then on the frame frees itself when it finishes. A frame
// whose resumption was dropped without running (its executor went away) is "abandoned": it can
// never finish, so it is freed as soon as nobody owns it.
class TaskPromiseBase {
public:
    struct FinalAwaiter {
        TaskPromiseBase* promise;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept { promise->finish(); }
        void await_resume() const noexcept {}
    };

    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return FinalAwaiter{this}; }
    void unhandled_exception() noexcept { exception_ = std::current_exception(); }

    // Called once the body has returned or thrown: hands control to the awaiter, or frees the
    // frame when nobody owns it.
    void finish() noexcept;

    std::coroutine_handle<> self_;
    // The coroutine awaiting this one; resumed through the main executor when this finishes.
    std::coroutine_handle<> continuation_;
    TaskPromiseBase* continuationPromise_ = nullptr; // null when the awaiter is no task
    std::exception_ptr exception_;
    // The cancellation flag current when the frame was created (null outside spawned tasks).
    std::shared_ptr<CancellationState> cancellation_ = currentCancellation();
    bool finished_ = false;
    bool detached_ = false;
    bool abandoned_ = false;
    bool destroying_ = false;
};

// Prints a failure of a task nobody owns or awaits on stderr; a cancellation is no failure and
// prints nothing.
void reportDetachedFailure(const std::exception_ptr& failure) noexcept;

// What a Task object does when it lets go of its frame (destroyed, or detached when
// `reportFailure` asks for a stored exception to be reported).
void releaseTask(TaskPromiseBase& promise, bool reportFailure) noexcept;

// Work that resumes a suspended coroutine; dropped without running, it abandons the coroutine.
// The coroutine runs with its frame's cancellation flag current.
class Resumption {
public:
    Resumption(std::coroutine_handle<> handle, TaskPromiseBase* promise) noexcept
        : handle_(handle), promise_(promise) {}
    Resumption(const Resumption&) = delete;
    Resumption& operator=(const Resumption&) = delete;
    ~Resumption();

    void run();
    void disarm() noexcept { handle_ = {}; }

private:
    std::coroutine_handle<> handle_;
    TaskPromiseBase* promise_;
};

// Gives `submit` work that resumes `handle` once run. If `submit` throws, the coroutine is left
// as it was and the exception propagates into it.
void resumeLater(std::coroutine_handle<> handle, TaskPromiseBase* promise,
                 const std::function<void(std::function<void()>)>& submit);

// Suspends `handle` for `delay` on `executor`, or until its frame's cancellation flag is
// cancelled, which resumes it through `executor` at once. Returns false, suspending nothing,
// when the flag is already cancelled.
bool suspendForSleep(std::coroutine_handle<> handle, TaskPromiseBase* promise, Executor& executor,
                     Duration delay);

// The flag of the frame behind `promise`, if any.
inline const std::shared_ptr<CancellationState>* flagOf(TaskPromiseBase* promise) noexcept {
    return promise && promise->cancellation_ ? &promise->cancellation_ : nullptr;
}

template <typename P> TaskPromiseBase* taskPromiseOf(std::coroutine_handle<P> handle) noexcept {
    if constexpr (std::is_base_of_v<TaskPromiseBase, P>) {
        return &handle.promise();
    } else {
        return nullptr;
    }
}

template <typename T> class TaskPromise;

template <typename T, bool MoveResult> class TaskAwaiter {
public:
    explicit TaskAwaiter(std::coroutine_handle<TaskPromise<T>> task) noexcept : task_(task) {}

    bool await_ready() const {
        if (!task_) {
            throw std::logic_error("co_await on an empty Task");
        }
        const auto& promise = task_.promise();
        return promise.finished_ || promise.abandoned_;
    }

    template <typename P> void await_suspend(std::coroutine_handle<P> awaiting) {
        auto& promise = task_.promise();
        if (promise.continuation_) {
            throw std::logic_error("co_await on a Task that another coroutine already awaits");
        }
        // Fails here, in the awaiting coroutine, rather than later when nothing could resume it.
        (void)mainExecutor();
        promise.continuation_ = awaiting;
        promise.continuationPromise_ = taskPromiseOf(awaiting);
    }

    decltype(auto) await_resume() const {
        auto& promise = task_.promise();
        if (!promise.finished_) {
            throw std::logic_error("the awaited Task was abandoned and can never finish");
        }
        if (promise.exception_) {
            std::rethrow_exception(promise.exception_);
        }
        if constexpr (std::is_void_v<T>) {
            return;
        } else if constexpr (MoveResult) {
            return T(std::move(*promise.value_));
        } else {
            return static_cast<T&>(*promise.value_);
        }
    }

private:
    std::coroutine_handle<TaskPromise<T>> task_;
};

} // namespace detail

// The result of an asynchronous operation, written as a coroutine returning Task<T>.
//
// - The body starts at once when called and runs synchronously until its first suspension.
// - co_await on a Task suspends until it finishes, then resumes the awaiter through the main
//   executor's post(), never inline from the finishing task; awaiting a finished Task continues
//   at once. Its exception is rethrown in the awaiter. An lvalue Task must outlive the co_await.
// - Move-only. Destroying an unfinished Task detaches it: the body runs on and its frame frees
//   itself when it finishes. detach() says the same on purpose; a detached task that ends with
//   an exception other than CancellationError reports it on stderr, as nobody is left to see it.
// - Frames whose resumption is dropped because the executor went away are freed with their
//   owners rather than leaked; awaiting such a task throws std::logic_error.
// - A Task created while a spawned task runs shares that task's cancellation: its sleeps and
//   checks throw CancellationError once the spawned task is cancelled (see TaskHandle.h).
// - Belongs to the main thread.
template <typename T> class [[nodiscard]] Task {
    static_assert(!std::is_reference_v<T>, "Task<T&> is not supported; return a pointer");

public:
    using promise_type = detail::TaskPromise<T>;
    using value_type = T;

    Task() noexcept = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            release(false);
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { release(false); }

    // Whether the body has finished, with a value or an exception.
    bool isReady() const noexcept { return handle_ && handle_.promise().finished_; }

    // The value, or the stored exception rethrown. For tests and top-level callers; throws
    // std::logic_error when the task is empty or has not finished.
    std::add_lvalue_reference_t<T> result() const {
        if (!handle_) {
            throw std::logic_error("Task::result: the task is empty");
        }
        auto& promise = handle_.promise();
        if (!promise.finished_) {
            throw std::logic_error("Task::result: the task has not finished");
        }
        if (promise.exception_) {
            std::rethrow_exception(promise.exception_);
        }
        if constexpr (std::is_void_v<T>) {
            return;
        } else {
            return *promise.value_;
        }
    }
    std::add_lvalue_reference_t<T> get() const { return result(); }

    // Lets the body run on without an owner; the Task becomes empty.
    void detach() noexcept { release(true); }

    auto operator co_await() & noexcept { return detail::TaskAwaiter<T, false>(handle_); }
    auto operator co_await() && noexcept { return detail::TaskAwaiter<T, true>(handle_); }

private:
    friend promise_type;
    using Handle = std::coroutine_handle<promise_type>;
    explicit Task(Handle handle) noexcept : handle_(handle) {}

    void release(bool reportFailure) noexcept {
        if (handle_) {
            detail::releaseTask(handle_.promise(), reportFailure);
            handle_ = {};
        }
    }

    Handle handle_;
};

namespace detail {

template <typename T> class TaskPromise final : public TaskPromiseBase {
public:
    Task<T> get_return_object() noexcept {
        const auto handle = std::coroutine_handle<TaskPromise>::from_promise(*this);
        self_ = handle;
        return Task<T>(handle);
    }

    template <typename U = T>
    requires std::constructible_from<T, U&&>
    void return_value(U&& value) { value_.emplace(std::forward<U>(value)); }

    std::optional<T> value_;
};

template <> class TaskPromise<void> final : public TaskPromiseBase {
public:
    Task<void> get_return_object() noexcept {
        const auto handle = std::coroutine_handle<TaskPromise>::from_promise(*this);
        self_ = handle;
        return Task<void>(handle);
    }

    void return_void() noexcept {}
};

} // namespace detail

// co_await sleepFor(executor, delay) resumes after `delay` through `executor`. In a cancelled
// task it throws CancellationError instead: at once when the task was cancelled before the sleep,
// and on the executor's next turn when it is cancelled during the sleep, so nothing after the
// sleep runs.
class [[nodiscard]] SleepAwaiter {
public:
    SleepAwaiter(Executor& executor, Duration delay) noexcept
        : executor_(&executor), delay_(delay) {}

    bool await_ready() const noexcept { return false; }
    template <typename P> bool await_suspend(std::coroutine_handle<P> handle) {
        auto* promise = detail::taskPromiseOf(handle);
        if (const auto* flag = detail::flagOf(promise)) {
            cancellation_ = *flag;
        }
        return detail::suspendForSleep(handle, promise, *executor_, delay_);
    }
    void await_resume() const {
        if (cancellation_ && cancellation_->isCancelled()) {
            throw CancellationError();
        }
    }

private:
    Executor* executor_;
    Duration delay_;
    std::shared_ptr<detail::CancellationState> cancellation_;
};

// co_await checkCancellation() throws CancellationError when the task has been cancelled and
// continues at once otherwise; it never suspends. For long work without sleeps.
class [[nodiscard]] CancellationCheck {
public:
    bool await_ready() const noexcept { return false; }
    template <typename P> bool await_suspend(std::coroutine_handle<P> handle) noexcept {
        promise_ = detail::taskPromiseOf(handle);
        return false;
    }
    void await_resume() const {
        if (const auto* flag = detail::flagOf(promise_); flag && (*flag)->isCancelled()) {
            throw CancellationError();
        }
    }

private:
    detail::TaskPromiseBase* promise_ = nullptr;
};

// co_await yieldNow(executor) resumes after the work already posted to `executor`.
class [[nodiscard]] YieldAwaiter {
public:
    explicit YieldAwaiter(Executor& executor) noexcept : executor_(&executor) {}

    bool await_ready() const noexcept { return false; }
    template <typename P> void await_suspend(std::coroutine_handle<P> handle) {
        detail::resumeLater(
            handle, detail::taskPromiseOf(handle),
            [this](std::function<void()> work) { executor_->post(std::move(work)); });
    }
    void await_resume() const noexcept {}

private:
    Executor* executor_;
};

inline SleepAwaiter sleepFor(Executor& executor, Duration delay) {
    return SleepAwaiter(executor, delay);
}

inline YieldAwaiter yieldNow(Executor& executor) {
    return YieldAwaiter(executor);
}

inline CancellationCheck checkCancellation() {
    return CancellationCheck();
}

} // namespace vorlane::platform
