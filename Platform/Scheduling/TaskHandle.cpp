// The shared state of spawned tasks: cancelling, finishing, waking the tasks that wait for them.
#include "Platform/Scheduling/TaskHandle.h"

namespace vorlane::platform::detail {

bool isCancellation(const std::exception_ptr& error) noexcept {
    if (!error) {
        return false;
    }
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return true;
    } catch (...) {
        return false;
    }
}

void reportUnobservedFailure(const std::exception_ptr& error) noexcept {
    if (error) {
        reportDetachedFailure(error);
    }
}

void resumeThroughMainExecutor(std::shared_ptr<Resumption> resumption) noexcept {
    Executor* executor = installedMainExecutor();
    if (!executor) {
        return; // dropping the resumption abandons the coroutine
    }
    try {
        executor->post([resumption = std::move(resumption)] { resumption->run(); });
    } catch (...) {
        // Nothing can resume the coroutine now; the dropped resumption abandons it.
    }
}

void SpawnStateBase::cancel() {
    if (!finished_) {
        flag_->cancel();
    }
}

bool SpawnStateBase::isCancelled() const noexcept {
    return finished_ ? cancelledAtEnd_ : flag_->isCancelled();
}

void SpawnStateBase::releaseOwner(bool detach) noexcept {
    owned_ = false;
    if (!detach) {
        try {
            cancel();
        } catch (...) {
            // Only a failing allocation in a waker could get here; the task then runs on.
        }
        return;
    }
    if (finished_ && !abandoned_) {
        reportUnobservedFailure(error());
    }
}

void SpawnStateBase::addWaiter(std::coroutine_handle<> awaiting, TaskPromiseBase* promise) {
    waiters_.push_back(std::make_shared<Resumption>(awaiting, promise));
}

void SpawnStateBase::finish() noexcept {
    if (finished_) {
        return;
    }
    finished_ = true;
    cancelledAtEnd_ = flag_->isCancelled();
    auto waiters = std::move(waiters_);
    waiters_.clear();
    const bool observed = owned_ || !waiters.empty() || onFinish;
    if (auto hook = std::move(onFinish)) {
        onFinish = nullptr;
        try {
            hook();
        } catch (...) {
            reportDetachedFailure(std::current_exception());
        }
    }
    for (auto& waiter : waiters) {
        resumeThroughMainExecutor(std::move(waiter));
    }
    if (!observed && !abandoned_) {
        reportUnobservedFailure(error());
    }
}

void SpawnStateBase::abandon() noexcept {
    if (finished_) {
        return;
    }
    abandoned_ = true;
    error() = std::make_exception_ptr(
        std::logic_error("the spawned task was abandoned and can never finish"));
    finish();
}

} // namespace vorlane::platform::detail
