// Lifetime rules of task frames: who frees a frame, and what happens when nothing can resume it.
#include "Platform/Scheduling/Task.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

namespace vorlane::platform::detail {
namespace {

void destroyFrame(TaskPromiseBase& promise) noexcept {
    promise.destroying_ = true;
    promise.self_.destroy();
}

} // namespace

void reportDetachedFailure(const std::exception_ptr& failure) noexcept {
    try {
        std::rethrow_exception(failure);
    } catch (const CancellationError&) {
        // Ending when asked to is no failure.
    } catch (const std::exception& error) {
        std::fprintf(stderr, "[vorlane] a detached task ended with an exception: %s\n",
                     error.what());
    } catch (...) {
        std::fprintf(stderr, "[vorlane] a detached task ended with an exception\n");
    }
}

namespace {

// Nothing will ever resume the frame of `promise`. A frame without an owner is freed now; an owned
// one is marked and freed with its owner. Its own awaiter can then never be resumed either.
void abandon(TaskPromiseBase* promise) noexcept {
    if (!promise || promise->destroying_ || promise->finished_) {
        return;
    }
    promise->abandoned_ = true;
    if (promise->continuation_) {
        promise->continuation_ = {};
        auto* awaitingPromise = std::exchange(promise->continuationPromise_, nullptr);
        // May free this frame too, through the awaiter that owns it: touch nothing afterwards.
        abandon(awaitingPromise);
        return;
    }
    if (promise->detached_) {
        destroyFrame(*promise);
    }
}

} // namespace

void TaskPromiseBase::finish() noexcept {
    finished_ = true;
    if (continuation_) {
        const auto awaiting = std::exchange(continuation_, {});
        auto* awaitingPromise = std::exchange(continuationPromise_, nullptr);
        Executor* executor = installedMainExecutor();
        if (!executor) {
            abandon(awaitingPromise);
            return;
        }
        auto resumption = std::make_shared<Resumption>(awaiting, awaitingPromise);
        executor->post([resumption] { resumption->run(); });
        return;
    }
    if (detached_) {
        if (exception_) {
            reportDetachedFailure(exception_);
        }
        destroyFrame(*this);
    }
}

void releaseTask(TaskPromiseBase& promise, bool reportFailure) noexcept {
    if (promise.finished_) {
        if (reportFailure && promise.exception_) {
            reportDetachedFailure(promise.exception_);
        }
        destroyFrame(promise);
        return;
    }
    if (promise.abandoned_) {
        destroyFrame(promise);
        return;
    }
    promise.detached_ = true;
    if (promise.continuation_) {
        promise.continuation_ = {};
        auto* awaitingPromise = std::exchange(promise.continuationPromise_, nullptr);
        // An awaiter that is itself being freed (and owned this Task) needs nothing more.
        if (awaitingPromise && !awaitingPromise->destroying_) {
            abandon(awaitingPromise);
        }
    }
}

Resumption::~Resumption() {
    if (handle_) {
        abandon(promise_);
    }
}

void Resumption::run() {
    const auto handle = std::exchange(handle_, {});
    if (handle) {
        // Read before resuming: the frame, and with it the promise, may be gone afterwards.
        CancellationScope scope(promise_ ? promise_->cancellation_ : nullptr);
        handle.resume();
    }
}

void resumeLater(std::coroutine_handle<> handle, TaskPromiseBase* promise,
                 const std::function<void(std::function<void()>)>& submit) {
    const auto resumption = std::make_shared<Resumption>(handle, promise);
    try {
        submit([resumption] { resumption->run(); });
    } catch (...) {
        resumption->disarm();
        throw;
    }
}

namespace {

// One sleep of a task that can be cancelled: resumed by its timer, or early through its executor
// when the flag is cancelled. Freed without having resumed (its executor went away), it abandons
// the sleeping frame like any dropped resumption.
class CancellableSleep : public std::enable_shared_from_this<CancellableSleep> {
public:
    CancellableSleep(std::coroutine_handle<> handle, TaskPromiseBase* promise, Executor& executor,
                     std::shared_ptr<CancellationState> flag) noexcept
        : resumption_(handle, promise), executor_(&executor), flag_(std::move(flag)) {}
    CancellableSleep(const CancellableSleep&) = delete;
    CancellableSleep& operator=(const CancellableSleep&) = delete;
    ~CancellableSleep() { forgetWaker(); }

    void start(Duration delay) {
        try {
            timer_ = executor_->schedule(delay, [self = shared_from_this()] { self->wake(); });
        } catch (...) {
            resumption_.disarm();
            throw;
        }
        wakerId_ = flag_->addWaker([weak = weak_from_this()] {
            if (const auto self = weak.lock()) {
                self->wakeForCancellation();
            }
        });
    }

private:
    void forgetWaker() noexcept {
        if (wakerId_) {
            flag_->removeWaker(*std::exchange(wakerId_, std::nullopt));
        }
    }

    void wake() {
        forgetWaker();
        resumption_.run();
    }

    void wakeForCancellation() {
        // The flag has already dropped its wakers.
        wakerId_.reset();
        // Posted before the timer lets go of its reference, which may be the last but this one.
        executor_->post([self = shared_from_this()] { self->wake(); });
        timer_.cancel();
    }

    Resumption resumption_;
    Executor* executor_;
    std::shared_ptr<CancellationState> flag_;
    ScheduledWork timer_;
    std::optional<std::uint64_t> wakerId_;
};

} // namespace

bool suspendForSleep(std::coroutine_handle<> handle, TaskPromiseBase* promise, Executor& executor,
                     Duration delay) {
    const auto* flag = flagOf(promise);
    if (!flag) {
        resumeLater(handle, promise, [&executor, delay](std::function<void()> work) {
            (void)executor.schedule(delay, std::move(work));
        });
        return true;
    }
    if ((*flag)->isCancelled()) {
        return false;
    }
    std::make_shared<CancellableSleep>(handle, promise, executor, *flag)->start(delay);
    return true;
}

} // namespace vorlane::platform::detail
