// A view that shows a canvas drawn elsewhere (a web canvas painting off screen) as its own
// pixels, so whatever the views above it draw lies over the canvas and the panel's drawing,
// captures included, holds both. It never takes the mouse: the canvas learns of the pointer only
// from what its owner tells it.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/View.h"

#include <functional>
#include <memory>

namespace vorlane::platform {

// Something that paints a canvas off screen and tells of each new picture.
class CanvasFrameSource {
public:
    virtual ~CanvasFrameSource();
    // The size the canvas is to paint at, in points, and the pixels per point.
    virtual void setCanvasSize(Size size, double scale) = 0;
    // Runs `handler` on the main thread with each picture painted from now on; the latest one
    // at once when there is one. The picture is handed over shared: whoever keeps it keeps the
    // source's own pixels, never a copy.
    virtual std::shared_ptr<Disposable>
    observeFrames(std::function<void(const Image&)> handler) = 0;
    // Stops (true) or resumes (false) the canvas's own frames while nothing shows it: a page's
    // animation frames and its painting. A source that paints only when asked ignores it.
    virtual void setFramesHeld(bool held) { (void)held; }
};

class CanvasHostView final : public View {
public:
    explicit CanvasHostView(const Rect& frame = Rect::zero());
    ~CanvasHostView() override;

    // Shows the source's pictures from now on and keeps the source alive; null shows nothing.
    void setSource(std::shared_ptr<CanvasFrameSource> source);
    const std::shared_ptr<CanvasFrameSource>& source() const { return source_; }
    // How many pictures the view was handed.
    std::uint64_t framesShown() const { return framesShown_; }

    // Holds or resumes the source's frames (see CanvasFrameSource::setFramesHeld).
    void setFramesHeld(bool held);

    View* hitTest(Point pointInSuperview) override;
    void layout() override;
    void viewWillMoveToWindow(ViewHost* window) override;

private:
    void show(const Image& frame);
    void tellSize(ViewHost* host);

    std::shared_ptr<CanvasFrameSource> source_;
    std::shared_ptr<Disposable> frames_;
    std::uint64_t framesShown_ = 0;
    Size toldSize_;
    double toldScale_ = 0.0;
};

// Holds or resumes the frames of every canvas host in the tree, the view itself included.
void holdCanvasFrames(View& tree, bool held);

} // namespace vorlane::platform
