// The view that shows a material realizer's surface beneath the panel's drawing: its fill as
// the layer's own background, so it can be read back, and the hosted content (the canvas) in a
// view of its own above the fill, filling it and never taking the mouse. A surface that shows
// what lies behind the bar has that, blurred, at the back, its fill in a view above it and the
// glass's edge and sheen above that.
#pragma once

#include "Hosting/Materials/BarSurface.h"
#include "Platform/UI/BackdropView.h"
#include "Vorlane/Surface/BarPanelSubstrate.h"

#include "Platform/Lifetime/Disposable.h"

#include <functional>
#include <memory>

namespace vorlane {

// The view that draws hosted content; null when the program has none for it.
using HostedSurfaceViews =
    std::function<std::shared_ptr<platform::View>(const std::shared_ptr<HostedSurfaceContent>&)>;

// Main thread only.
class BarBackgroundSurfaceView final : public SelfDrawnSurfaceView {
public:
    // `redrawn`, when given, is told when what it shows may no longer be what the items' marks
    // were judged against: after the first layout that follows a change of a surface with a
    // backdrop, once its parts (what is behind, the fill over it) stand where they draw; each
    // time the backdrop draws anew (the bar moved over another part of the desktop's picture,
    // another picture, a compositing manager taking the blur over or handing it back); and
    // each time a compositing manager starts or stops, which changes what the surface's clear
    // pixels show (what lies behind the window, or black).
    BarBackgroundSurfaceView(std::shared_ptr<BarSurface> surface, HostedSurfaceViews hostedViews,
                             std::function<void()> redrawn = {});
    ~BarBackgroundSurfaceView() override;
    BarBackgroundSurfaceView(const BarBackgroundSurfaceView&) = delete;
    BarBackgroundSurfaceView& operator=(const BarBackgroundSurfaceView&) = delete;

    const std::shared_ptr<BarSurface>& surface() const { return surface_; }
    // The view showing the hosted content now, or null.
    const std::shared_ptr<platform::View>& hostedView() const { return hostedView_; }
    // The view showing what lies behind the bar, while the surface has a backdrop.
    const std::shared_ptr<platform::BackdropView>& backdropView() const { return backdropView_; }
    bool showsWhatIsBehind() const override;
    std::shared_ptr<platform::View> hostedContentView() const override { return hostedView_; }

    void layout() override;

private:
    void show();
    void showBackdrop();

    std::shared_ptr<BarSurface> surface_;
    HostedSurfaceViews hostedViews_;
    std::function<void()> redrawn_;
    std::shared_ptr<platform::Disposable> compositingChanges_;
    bool tellsLayout_ = true;
    std::shared_ptr<HostedSurfaceContent> shownContent_;
    std::shared_ptr<platform::View> hostedView_;
    // While the surface has a backdrop: what is behind, the fill over it, the glass's sheen and
    // edge.
    std::shared_ptr<platform::BackdropView> backdropView_;
    std::shared_ptr<platform::View> fillView_;
    std::shared_ptr<platform::View> sheenView_;
    std::shared_ptr<platform::View> edgeView_;
};

} // namespace vorlane
