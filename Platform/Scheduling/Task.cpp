// Lifetime rules of task frames: who frees a frame, and what happens when nothing can resume it.
#include "Platform/Scheduling/Task.h"

#include <cstdio>
#include <memory>

namespace vorlane::platform::detail {
namespace {

void destroyFrame(TaskPromiseBase& promise) noexcept {
    promise.destroying_ = true;
    promise.self_.destroy();
}

void reportDetachedFailure(const std::exception_ptr& failure) noexcept {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "[vorlane] a detached task ended with an exception: %s\n",
                     error.what());
    } catch (...) {
        std::fprintf(stderr, "[vorlane] a detached task ended with an exception\n");
    }
}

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

} // namespace vorlane::platform::detail
