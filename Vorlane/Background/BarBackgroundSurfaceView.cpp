// A realizer's surface on the panel.
#include "Vorlane/Background/BarBackgroundSurfaceView.h"

#include "Platform/Scheduling/MainThread.h"

#include <utility>

namespace vorlane {

BarBackgroundSurfaceView::BarBackgroundSurfaceView(std::shared_ptr<BarSurface> surface,
                                                   HostedSurfaceViews hostedViews)
    : surface_(std::move(surface)), hostedViews_(std::move(hostedViews)) {
    setAutoresizesSubviews(true);
    surface_->setObserver([this] { show(); });
    show();
}

BarBackgroundSurfaceView::~BarBackgroundSurfaceView() {
    surface_->setObserver({});
}

void BarBackgroundSurfaceView::show() {
    platform::assertMainThread("BarBackgroundSurfaceView.show");
    layer()->setBackgroundColor(surface_->fill());
    if (surface_->hosted() == shownContent_) {
        return;
    }
    if (hostedView_) {
        hostedView_->removeFromSuperview();
        hostedView_.reset();
    }
    shownContent_ = surface_->hosted();
    if (shownContent_ && hostedViews_) {
        hostedView_ = hostedViews_(shownContent_);
    }
    if (hostedView_) {
        hostedView_->setFrame(bounds());
        hostedView_->setAutoresizingMask(platform::kViewWidthSizable |
                                         platform::kViewHeightSizable);
        addSubview(hostedView_);
    }
}

} // namespace vorlane
