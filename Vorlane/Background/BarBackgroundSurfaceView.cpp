// A realizer's surface on the panel.
#include "Vorlane/Background/BarBackgroundSurfaceView.h"

#include "Platform/Desktop/PanelWindowSystem.h"
#include "Platform/Scheduling/MainThread.h"

#include <utility>

namespace vorlane {
namespace {

// A view that only paints and never takes the mouse.
class PaintOnlyView final : public platform::View {
public:
    using platform::View::View;
    platform::View* hitTest(platform::Point) override { return nullptr; }
};

} // namespace

BarBackgroundSurfaceView::BarBackgroundSurfaceView(std::shared_ptr<BarSurface> surface,
                                                   HostedSurfaceViews hostedViews,
                                                   std::function<void()> redrawn)
    : surface_(std::move(surface)), hostedViews_(std::move(hostedViews)),
      redrawn_(std::move(redrawn)) {
    setAutoresizesSubviews(true);
    surface_->setObserver([this] { show(); });
    show();
    if (const auto system = platform::panelWindowSystem(); system && redrawn_) {
        compositingChanges_ = system->observeCompositing([this] { redrawn_(); });
    }
}

BarBackgroundSurfaceView::~BarBackgroundSurfaceView() {
    surface_->setObserver({});
    // The backdrop may outlive this view in whoever holds it last.
    if (backdropView_) {
        backdropView_->setChanged({});
    }
    if (compositingChanges_) {
        compositingChanges_->dispose();
    }
}

bool BarBackgroundSurfaceView::showsWhatIsBehind() const {
    const auto& backdrop = surface_->backdrop();
    return backdrop && backdrop->blurRadius > 0;
}

void BarBackgroundSurfaceView::layout() {
    const platform::Rect all = bounds();
    const std::shared_ptr<platform::View> filling[] = {backdropView_, fillView_, edgeView_,
                                                       hostedView_};
    for (const auto& view : filling) {
        if (view) {
            view->setFrame(all);
        }
    }
    if (sheenView_) {
        // The upper half, where a pane lit from above is brightest.
        sheenView_->setFrame(platform::Rect{{all.origin.x, all.origin.y + all.size.height / 2},
                                            {all.size.width, all.size.height / 2}});
    }
    // What the items' marks were judged against when the surface was installed may not be what
    // it draws now that its parts stand in place (a backdrop drawn only once it has a size).
    if (tellsLayout_ && redrawn_ && !all.isEmpty()) {
        tellsLayout_ = false;
        redrawn_();
    }
}

void BarBackgroundSurfaceView::showBackdrop() {
    const auto& backdrop = surface_->backdrop();
    if (!backdrop) {
        const std::shared_ptr<platform::View> parts[] = {backdropView_, fillView_, sheenView_,
                                                         edgeView_};
        for (const auto& view : parts) {
            if (view) {
                view->removeFromSuperview();
            }
        }
        backdropView_.reset();
        fillView_.reset();
        sheenView_.reset();
        edgeView_.reset();
        layer()->setBackgroundColor(surface_->fill());
        return;
    }
    const platform::BackdropStyle style{backdrop->blurRadius, backdrop->saturation,
                                        backdrop->cornerRadius};
    if (!backdropView_) {
        backdropView_ = std::make_shared<platform::BackdropView>(style, bounds());
        backdropView_->setChanged([this] {
            if (redrawn_) {
                redrawn_();
            }
        });
        fillView_ = std::make_shared<PaintOnlyView>(bounds());
        sheenView_ = std::make_shared<PaintOnlyView>();
        edgeView_ = std::make_shared<PaintOnlyView>(bounds());
        addSubview(backdropView_);
        addSubview(fillView_);
        addSubview(sheenView_);
        addSubview(edgeView_);
        // The hosted content stays in front.
        if (hostedView_) {
            addSubview(hostedView_);
        }
    } else {
        backdropView_->setStyle(style);
    }
    // The fill lies over what is behind, not under it.
    layer()->setBackgroundColor(std::nullopt);
    fillView_->layer()->setBackgroundColor(surface_->fill());
    sheenView_->layer()->setBackgroundColor(backdrop->sheen);
    edgeView_->layer()->setBorderColor(backdrop->edge);
    edgeView_->layer()->setBorderWidth(backdrop->edge ? backdrop->edgeWidth : 0.0);
    edgeView_->layer()->setCornerRadius(backdrop->cornerRadius);
    setNeedsLayout(true);
}

void BarBackgroundSurfaceView::show() {
    platform::assertMainThread("BarBackgroundSurfaceView.show");
    // A backdrop (what is behind, the fill over it) is drawn by this view once it has its size,
    // so its next layout is when the items can be judged against it. A hosted page draws on its
    // own time: its layout says nothing of what it shows, and items judged then would be judged
    // against a page not painted yet.
    tellsLayout_ = surface_->backdrop().has_value();
    showBackdrop();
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
