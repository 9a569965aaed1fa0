// The tower panel: its window and backdrop, showing and hiding it as the bar's sub-surface, the
// primary column, and the cell view of one child.
#include "Vorlane/Towers/HoverTower.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Appearance.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Vorlane/ItemViews/BoxItemView.h"

#include <utility>

namespace vorlane {

namespace {

// The panel's backdrop: the popover material of the appearance in force, its corners rounded
// and clipping what it holds.
class TowerBackdropView final : public platform::View {
public:
    explicit TowerBackdropView(const platform::Rect& frame) : View(frame) {
        setAutoresizingMask(platform::kViewWidthSizable | platform::kViewHeightSizable);
        layer()->setCornerRadius(HoverTower::cornerRadius);
        layer()->setMasksToBounds(true);
        tint();
    }
    void viewDidChangeEffectiveAppearance() override { tint(); }

private:
    // The layer keeps a plain colour that does not follow the appearance, so it is worked out
    // again at each appearance change. The alpha is set after the lookup and replaces whatever the
    // system colour had.
    void tint() {
        platform::SRGBColor color =
            platform::systemColor(platform::SystemColor::windowBackground, effectiveAppearance());
        color.alpha = 0.96;
        layer()->setBackgroundColor(color);
    }
};

// Room for one capture at its largest, scaled, with the title row and a pad on every side. For a
// capture of 400 × 300 at scale 0.5, pad 10 and title row 20, the frame is 220 wide and 190 high.
platform::Rect initialPanelFrame(const HoverTowerGeometry& geometry) {
    const double pad = geometry.contentPad;
    return {{0, 0},
            {geometry.maxCaptureSize.width * geometry.previewScale + 2 * pad,
             2 * pad + geometry.maxCaptureSize.height * geometry.previewScale + geometry.titleRow}};
}

platform::PanelStyle towerStyle() {
    platform::PanelStyle style;
    style.nonActivating = true;
    style.level = platform::WindowLevel::floating;
    style.onEveryDesktop = true;
    style.ignoredByCycling = true;
    style.opaque = false;
    // Only a compositing manager draws it; without one the window is cut to its rounded shape.
    style.hasShadow = true;
    return style;
}

} // namespace

// The tower must be owned by a shared pointer: makeCellView takes weak_from_this, which would be
// empty otherwise, and the cells' callbacks would then do nothing.
std::shared_ptr<HoverTower> HoverTower::make(std::shared_ptr<const LeafExtentResolving> measurer,
                                             const HoverTowerGeometry& geometry,
                                             std::shared_ptr<const platform::Screens> screens,
                                             platform::Executor& executor) {
    return std::make_shared<HoverTower>(std::move(measurer), geometry, std::move(screens),
                                        executor);
}

HoverTower::HoverTower(std::shared_ptr<const LeafExtentResolving> measurer,
                       const HoverTowerGeometry& geometry,
                       std::shared_ptr<const platform::Screens> screens,
                       platform::Executor& executor)
    : geometry(geometry), measurer_(std::move(measurer)), screens_(std::move(screens)),
      executor_(&executor), hoverPoll_(executor) {
    platform::assertMainThread("HoverTower.init");
    panel_ = std::make_unique<platform::Panel>(towerStyle(), initialPanelFrame(geometry));
    const auto& root = panel_->contentView();
    content_ = std::make_shared<TowerBackdropView>(root->bounds());
    root->addSubview(content_);
}

// Polling stops first, while the content view it was started with still exists.
HoverTower::~HoverTower() {
    hoverPoll_.stop();
    pendingContentGrace_.clear();
}

// The panel is placed before it is ordered in, so it does not show at its former position, and the
// hover poll starts only once the panel is up. The handle's orientation is across the dock edge's:
// a horizontal edge gives a vertical one. Its extent leaves out the pads: a title row of 20 and a
// capture height of 300 at scale 0.5 give 170.
SubSurfaceHandle HoverTower::provisionSubSurface() {
    platform::assertMainThread("HoverTower.provisionSubSurface");
    positionPanel();
    panel_->orderFront();
    panelShownAt_ = executor_->now();
    hoverPoll_.start(content_);
    return SubSurfaceHandle{
        dockEdge.orientation == Orientation::horizontal ? Orientation::vertical
                                                        : Orientation::horizontal,
        geometry.titleRow + geometry.maxCaptureSize.height * geometry.previewScale};
}

// Stops the poll before the views it watches are emptied. The panel itself is kept, so a later
// provisionSubSurface can show it again.
void HoverTower::retractSubSurface() {
    platform::assertMainThread("HoverTower.retractSubSurface");
    hoverPoll_.stop();
    clearContent();
    panel_->orderOut();
}

// Installing a primary column ends any beside column. The view, size and rows are all replaced
// before layoutColumns runs, so the layout does not meet a mix of old and new.
void HoverTower::installPrimaryColumn(const std::shared_ptr<platform::View>& view,
                                      const std::vector<std::shared_ptr<BoxItemView>>& rows,
                                      platform::Size size) {
    platform::assertMainThread("HoverTower.installPrimaryColumn");
    // Calls removeBesideColumn and not closeBesideColumn, which would add a layout pass with the
    // old primary column still in place.
    if (besideColumnView_) {
        removeBesideColumn();
    }
    // A view already in the backdrop is not added twice, and a null view adds nothing.
    if (view && view->superview() != content_.get()) {
        content_->addSubview(view);
    }
    primaryColumnView_ = view;
    primaryColumnSize_ = size;
    primaryRowViews_ = rows;
    layoutColumns();
}

// Does nothing, not even a layout, when no beside column is open.
void HoverTower::closeBesideColumn() {
    platform::assertMainThread("HoverTower.closeBesideColumn");
    if (!besideColumnView_) {
        return;
    }
    removeBesideColumn();
    layoutColumns();
}

// Needs an open beside column, since it uses the view without a check; both callers test for one
// first. It lays nothing out, which is left to them.
void HoverTower::removeBesideColumn() {
    besideColumnView_->removeFromSuperview();
    besideColumnView_.reset();
    besideRowViews_.clear();
    besideColumnSize_ = {};
    besideAnchorIdentity_.reset();
}

// Returns the tower to its empty state without hiding the panel or laying anything out. New state
// that belongs to the shown children must be reset here too, or it would carry over to the next
// showing.
void HoverTower::clearContent() {
    platform::assertMainThread("HoverTower.clearContent");
    // Each task is cancelled explicitly before the map lets go of it.
    for (auto& [identity, task] : pendingContentGrace_) {
        task.cancel();
    }
    pendingContentGrace_.clear();
    contentArrived_.clear();
    childSourceSizes_.clear();
    for (const auto& view : childViews_) {
        view->removeFromSuperview();
    }
    childViews_.clear();
    renderedChildIdentities_.clear();
    firstColumnCenter_.reset();
    primaryColumnView_.reset();
    primaryColumnSize_ = {};
    primaryRowViews_.clear();
    besideColumnView_.reset();
    besideRowViews_.clear();
    besideColumnSize_ = {};
    besideAnchorIdentity_.reset();
    // Takes what is left in the backdrop, columns included. The loop walks a copy, because
    // removing a view changes the backdrop's own list.
    const auto remaining = content_->subviews();
    for (const auto& view : remaining) {
        view->removeFromSuperview();
    }
}

// Builds the cell from its plan and returns it; adding it to a parent and recording it are left to
// the caller.
std::shared_ptr<BoxItemView> HoverTower::makeCellView(const CellPlan& plan) {
    platform::assertMainThread("HoverTower.makeCellView");
    const TowerChild& child = plan.child;
    // The callbacks hold the tower weakly, so a cell that outlives it does not keep it alive and
    // its clicks, drags and closes simply do nothing.
    const std::weak_ptr<HoverTower> weak = weak_from_this();
    BoxItemView::Parameters parameters;
    parameters.identity = child.identity;
    parameters.capabilityKeys = child.capabilityKeys;
    parameters.section = std::string(primarySectionAffinity);
    parameters.fillCornerRadius = 6;
    parameters.measurer = measurer_;
    parameters.imageSlot = plan.imageSlot;
    parameters.previewWidth = plan.previewWidth;
    parameters.previewImageRect = plan.previewImageRect;
    parameters.overlayCaption = plan.overlayCaption;
    parameters.fitsLabelsToField = true;
    parameters.marqueeSpeedMultiplier = geometry.marqueeSpeed;
    parameters.hoverEffect = HoverEffect::standard;
    parameters.hoverDrivenExternally = true;
    parameters.drawsLegibilityFill = true;
    parameters.badgeArrangement = BadgeArrangement::line;
    parameters.closeButtonCentersInRow = false;
    parameters.resolveImage = towerChildImageResolver(child);
    // The tower's handler is looked up at the click, not now, so one set or replaced after the
    // cell was built still takes effect. Dragging and closing work the same way.
    parameters.onClick = [weak](const ItemIdentity& identity) {
        if (const auto tower = weak.lock(); tower && tower->onChildActivate) {
            tower->onChildActivate(identity);
        }
    };
    parameters.onDragOut = [weak](BoxItemView& view, const platform::MouseEvent& event) {
        if (const auto tower = weak.lock(); tower && tower->onChildDragOut) {
            tower->onChildDragOut(view, event);
        }
    };
    // A child that cannot be closed leaves onClose empty instead of getting a callback that
    // ignores the request.
    if (canCloseTowerChild(child)) {
        parameters.onClose = [weak](const ItemIdentity& identity) {
            if (const auto tower = weak.lock(); tower && tower->onChildClose) {
                tower->onChildClose(identity);
            }
        };
    }
    // The parameters are moved away here and must not be read afterwards; `child` still refers to
    // the plan and stays usable.
    auto view = BoxItemView::make(std::move(parameters));
    view->setAccessibilityIdentifier(towerChildAccessibilityIdentifier(child.identity));
    view->applyResolvedBox(plan.box);
    return view;
}

} // namespace vorlane
