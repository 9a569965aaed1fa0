#include "Hosting/Canvas/CanvasEngineRest.h"

#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"

#include <utility>

namespace vorlane {

std::shared_ptr<CanvasEngineRest> CanvasEngineRest::make(platform::Executor& executor,
                                                         Actions actions) {
    return make(executor, std::move(actions), Times{});
}

std::shared_ptr<CanvasEngineRest> CanvasEngineRest::make(platform::Executor& executor,
                                                         Actions actions, Times times) {
    return std::make_shared<CanvasEngineRest>(executor, std::move(actions), times);
}

CanvasEngineRest::CanvasEngineRest(platform::Executor& executor, Actions actions, Times times)
    : executor_(&executor), actions_(std::move(actions)), times_(times) {}

std::shared_ptr<void> CanvasEngineRest::canvasShown() {
    platform::assertMainThread("CanvasEngineRest.canvasShown");
    ++shown_;
    quiet_.cancel();
    // Each canvas shown may have run engine code none ran before (a video's decoder, a
    // shader's compiler): the hand-back waits for the newest to settle, however it paints.
    handedBack_ = false;
    lastPainted_.reset();
    settled_.cancel();
    scheduleSettled(times_.settled);
    return std::shared_ptr<void>(nullptr, [weak = weak_from_this()](void*) {
        if (const auto rest = weak.lock()) {
            rest->canvasGone();
        }
    });
}

void CanvasEngineRest::canvasPainted() {
    if (shown_ == 0 || !handedBack_) {
        return;
    }
    // One timestamp a paint: a page painting every frame costs no timer more than one per
    // settled time.
    lastPainted_ = executor_->now();
    if (!settled_.isPending()) {
        scheduleSettled(times_.settled);
    }
}

void CanvasEngineRest::scheduleSettled(platform::Duration after) {
    settled_ = executor_->schedule(after, [weak = weak_from_this()] {
        const auto rest = weak.lock();
        if (!rest || rest->shown_ == 0) {
            return;
        }
        if (rest->lastPainted_) {
            const platform::MonotonicInstant due = *rest->lastPainted_ + rest->times_.settled;
            if (rest->executor_->now() < due) {
                rest->scheduleSettled(due - rest->executor_->now());
                return;
            }
        }
        platform::debugLog(rest->handedBack_
                               ? "canvas painted and settled again, handing back idle pages"
                               : "canvas settled, handing back idle pages");
        rest->handedBack_ = true;
        rest->lastPainted_.reset();
        if (rest->actions_.handBackIdlePages) {
            rest->actions_.handBackIdlePages();
        }
    });
}

void CanvasEngineRest::canvasGone() {
    if (shown_ == 0 || --shown_ != 0) {
        return;
    }
    // The release, which pages out the same code, follows anyway.
    settled_.cancel();
    quiet_ = executor_->schedule(times_.quiet, [weak = weak_from_this()] {
        const auto rest = weak.lock();
        if (rest && rest->shown_ == 0 && rest->actions_.releaseIdleMemory) {
            rest->actions_.releaseIdleMemory();
        }
    });
}

} // namespace vorlane
