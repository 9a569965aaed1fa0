// The view that shows a material realizer's surface beneath the panel's drawing: its fill as
// the layer's own background, so it can be read back, and the hosted content (the canvas) in a
// view of its own above the fill, filling it and never taking the mouse.
#pragma once

#include "Hosting/Materials/BarSurface.h"
#include "Vorlane/Surface/BarPanelSubstrate.h"

#include <functional>
#include <memory>

namespace vorlane {

// The view that draws hosted content; null when the program has none for it.
using HostedSurfaceViews =
    std::function<std::shared_ptr<platform::View>(const std::shared_ptr<HostedSurfaceContent>&)>;

// Main thread only.
class BarBackgroundSurfaceView final : public SelfDrawnSurfaceView {
public:
    BarBackgroundSurfaceView(std::shared_ptr<BarSurface> surface, HostedSurfaceViews hostedViews);
    ~BarBackgroundSurfaceView() override;
    BarBackgroundSurfaceView(const BarBackgroundSurfaceView&) = delete;
    BarBackgroundSurfaceView& operator=(const BarBackgroundSurfaceView&) = delete;

    const std::shared_ptr<BarSurface>& surface() const { return surface_; }
    // The view showing the hosted content now, or null.
    const std::shared_ptr<platform::View>& hostedView() const { return hostedView_; }

private:
    void show();

    std::shared_ptr<BarSurface> surface_;
    HostedSurfaceViews hostedViews_;
    std::shared_ptr<HostedSurfaceContent> shownContent_;
    std::shared_ptr<platform::View> hostedView_;
};

} // namespace vorlane
