#include "Hosting/Canvas/CanvasEngineRest.h"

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
    // shader's compiler): the page-out waits for the newest to settle.
    settled_.cancel();
    settled_ = executor_->schedule(times_.settled, [weak = weak_from_this()] {
        const auto rest = weak.lock();
        if (rest && rest->shown_ != 0 && rest->actions_.handBackIdlePages) {
            rest->actions_.handBackIdlePages();
        }
    });
    return std::shared_ptr<void>(nullptr, [weak = weak_from_this()](void*) {
        if (const auto rest = weak.lock()) {
            rest->canvasGone();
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
