// Work off the main thread: where it runs (a Worker), and runOffMain(), which hands work to a
// worker and brings its result or failure back to the main executor.
#pragma once

#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace vorlane::platform {

// Runs jobs somewhere other than the main thread's executor. submit() is called on the main
// thread; the job may run on any thread.
class Worker {
public:
    virtual ~Worker() = default;

    // Runs `job` (never empty) once, at some later point or at once.
    virtual void submit(std::function<void()> job) = 0;
};

// Runs each job at once on the thread that submits it. Tests and probes put it where the live
// program has a WorkerPool, so off-main work is deterministic under the ManualExecutor: the job
// has run when runOffMain() returns, and its result still arrives on a later executor turn.
class InlineWorker final : public Worker {
public:
    void submit(std::function<void()> job) override;
};

namespace detail {

// What the work gave, shared by the awaiting frame and the job. The resumption is not kept here:
// only the job and the result it posts hold it, so dropping either (a worker or an executor that
// went away) abandons the frame instead of leaving it in a cycle with its own result.
template <typename R> struct OffMainResult {
    std::optional<std::conditional_t<std::is_void_v<R>, std::monostate, R>> value;
    std::exception_ptr error;
};

template <typename R> class OffMainAwaiter {
public:
    OffMainAwaiter(Worker& worker, Executor& executor, std::function<R()> work)
        : worker_(&worker), executor_(&executor), work_(std::move(work)),
          result_(std::make_shared<OffMainResult<R>>()) {}

    bool await_ready() const noexcept { return false; }

    template <typename P> void await_suspend(std::coroutine_handle<P> handle) {
        auto resumption = std::make_shared<Resumption>(handle, taskPromiseOf(handle));
        try {
            worker_->submit([result = result_, resumption, work = std::move(work_),
                             executor = executor_]() mutable {
                try {
                    if constexpr (std::is_void_v<R>) {
                        work();
                        result->value.emplace();
                    } else {
                        result->value.emplace(work());
                    }
                } catch (...) {
                    result->error = std::current_exception();
                }
                // The job keeps no reference: the result, and the frame it may abandon, are
                // let go of on the main thread.
                executor->post([result = std::move(result), resumption = std::move(resumption)] {
                    resumption->run();
                });
            });
        } catch (...) {
            resumption->disarm();
            throw;
        }
    }

    R await_resume() const {
        if (result_->error) {
            std::rethrow_exception(result_->error);
        }
        if constexpr (std::is_void_v<R>) {
            return;
        } else {
            return std::move(*result_->value);
        }
    }

private:
    Worker* worker_;
    Executor* executor_;
    std::function<R()> work_;
    std::shared_ptr<OffMainResult<R>> result_;
};

// The Task runOffMain() gives: a frame of its own around the awaiter, so it can be kept and
// awaited later.
template <typename R> Task<R> awaitOffMain(OffMainAwaiter<R> awaiter) {
    if constexpr (std::is_void_v<R>) {
        co_await awaiter;
    } else {
        R value = co_await awaiter;
        co_return value;
    }
}

} // namespace detail

// Runs `work()` on `worker` for a coroutine that awaits it at once
// (`co_await awaitWork(worker, work)`): the awaiting coroutine itself is resumed with the value,
// or with what the work threw rethrown, on the main executor's next turn after the work ends,
// never inline. The work is submitted as the coroutine suspends. It must touch nothing that
// belongs to the main thread; what it captures is destroyed on the worker's thread. The coroutine
// sees a cancellation only once the result is back (at its next sleep or check); the work itself
// runs to its end. The main executor must stay installed, and the worker must be destroyed before
// it, while work is out.
template <typename F>
[[nodiscard]] auto awaitWork(Worker& worker, F work)
    -> detail::OffMainAwaiter<std::invoke_result_t<F&>> {
    using R = std::invoke_result_t<F&>;
    // Held behind a shared_ptr so that move-only callables fit in a std::function.
    auto held = std::make_shared<F>(std::move(work));
    return detail::OffMainAwaiter<R>(worker, mainExecutor(),
                                     std::function<R()>([held] { return (*held)(); }));
}

// Runs `work()` on `worker` as awaitWork() does, as a Task, which may be kept and awaited later:
// the work is submitted before runOffMain() returns, and the value reaches the task awaiting it
// one executor turn after awaitWork's would, handed on from the Task's own frame.
template <typename F> auto runOffMain(Worker& worker, F work) -> Task<std::invoke_result_t<F&>> {
    return detail::awaitOffMain(awaitWork(worker, std::move(work)));
}

} // namespace vorlane::platform
