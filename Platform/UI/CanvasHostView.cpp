// Showing an off-screen canvas's pictures as a view's contents.
#include "Platform/UI/CanvasHostView.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Layer.h"

namespace vorlane::platform {

CanvasFrameSource::~CanvasFrameSource() = default;

CanvasHostView::CanvasHostView(const Rect& frame) : View(frame) {
    layer()->setContentsGravity(ContentsGravity::resize);
}

CanvasHostView::~CanvasHostView() {
    if (frames_) {
        frames_->dispose();
    }
}

void CanvasHostView::setFramesHeld(bool held) {
    assertMainThread("CanvasHostView.setFramesHeld");
    if (source_) {
        source_->setFramesHeld(held);
    }
}

void holdCanvasFrames(View& tree, bool held) {
    if (auto* host = dynamic_cast<CanvasHostView*>(&tree)) {
        host->setFramesHeld(held);
    }
    for (const auto& subview : tree.subviews()) {
        holdCanvasFrames(*subview, held);
    }
}

void CanvasHostView::setSource(std::shared_ptr<CanvasFrameSource> source) {
    assertMainThread("CanvasHostView.setSource");
    if (frames_) {
        frames_->dispose();
        frames_.reset();
    }
    source_ = std::move(source);
    toldSize_ = Size{};
    toldScale_ = 0.0;
    layer()->setContents(std::nullopt);
    if (!source_) {
        return;
    }
    tellSize(host());
    // The view owns the subscription, so the handler may hold it weakly.
    frames_ = source_->observeFrames(
        [weak = std::weak_ptr<View>(shared_from_this())](const Image& frame) {
            if (auto view = weak.lock()) {
                static_cast<CanvasHostView&>(*view).show(frame);
            }
        });
}

View* CanvasHostView::hitTest(Point) {
    return nullptr;
}

void CanvasHostView::layout() {
    tellSize(host());
}

void CanvasHostView::viewWillMoveToWindow(ViewHost* window) {
    tellSize(window);
}

void CanvasHostView::show(const Image& frame) {
    ++framesShown_;
    layer()->setContents(frame);
    setNeedsDisplay();
}

void CanvasHostView::tellSize(ViewHost* host) {
    if (!source_) {
        return;
    }
    const Size size = bounds().size;
    const double scale = host ? host->backingScale() : 1.0;
    if (size == toldSize_ && scale == toldScale_) {
        return;
    }
    toldSize_ = size;
    toldScale_ = scale;
    source_->setCanvasSize(size, scale);
}

} // namespace vorlane::platform
