// The tower's list view: row plans, the rows, and the scroll view past twelve rows.
#include "Vorlane/Towers/MemberStripView.h"

#include "Engine/Rendering/RenderLowering.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Strategies/Towers/TowerListLayout.h"
#include "Vorlane/ItemViews/BoxItemView.h"

#include <algorithm>
#include <utility>

namespace vorlane {

namespace {

FlexChild fixedChild(Leaf leaf) {
    return FlexChild{0, FlexContent::leaf(std::move(leaf))};
}

} // namespace

// The strip has to be owned by a shared pointer before it is built, because makeRow takes a weak
// reference to it through shared_from_this.
std::shared_ptr<MemberStripView>
MemberStripView::make(std::shared_ptr<const LeafExtentResolving> measurer,
                      const HoverTowerGeometry& geometry) {
    return std::make_shared<MemberStripView>(std::move(measurer), geometry);
}

MemberStripView::MemberStripView(std::shared_ptr<const LeafExtentResolving> measurer,
                                 const HoverTowerGeometry& geometry)
    : View(platform::Rect::zero()), measurer(std::move(measurer)), geometry(geometry) {}

// The room kept free at the row's trailing end. rowPlan adds it to the width and makeRow uses it
// as padding, so both must get the same number for the title to fit.
double MemberStripView::trailingReserve(const TowerChild& child) {
    if (!canCloseTowerChild(child)) {
        return 10;
    }
    if (const auto* composed = child.render.as<RenderSpec::Composed>()) {
        // Two badges give 32 + 4 + 4 + 8 + 26 = 74, which is 34 + 20 * 2. With no badges the
        // result is 34, the same as for a closable child that is not composed.
        const auto badges = double(composed->attributes.badges.size());
        // 16 per badge, 4 between them, then 4, 8 and the chip's 26.
        return 34 + 20 * badges;
    }
    return 34;
}

platform::Size MemberStripView::build(const std::vector<TowerChild>& children) {
    platform::assertMainThread("MemberStripView.build");
    // Rows and scroll view of an earlier build go first, so the strip can be built again without
    // stacking old rows under new ones.
    clear();
    // An empty list leaves the strip without rows and still reports a size above zero.
    if (children.empty()) {
        return {1, 1};
    }
    std::vector<RowPlan> plans;
    std::vector<double> widths;
    plans.reserve(children.size());
    // The layout needs all widths at once, so every row is planned before any is made. The plans
    // are kept so that makeRow need not choose the icon and title again.
    for (const TowerChild& child : children) {
        plans.push_back(rowPlan(child, maxRowWidth));
        widths.push_back(plans.back().width);
    }
    const TowerListLayout layout =
        TowerListLayout::lay(widths, rowHeight, maxRowWidth, maxVisibleRows, verticalPadding);
    // The smallest of the three counts bounds the loop, so no index runs past the end should the
    // layout return fewer rows than there are children.
    const std::size_t count = std::min({children.size(), plans.size(), layout.rows.size()});
    std::vector<std::shared_ptr<BoxItemView>> made;
    made.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto row = makeRow(children[i], plans[i]);
        row->setFrame(layout.rows[i].frame);
        made.push_back(std::move(row));
    }
    rows = made;
    if (layout.needsScroll) {
        installScrollView(rows, layout.contentSize, layout.visibleSize);
    } else {
        for (const auto& row : rows) {
            addSubview(row);
        }
    }
    layoutSubtreeIfNeeded();
    // The visible size, not the content size: a scrolling list takes up only the part that shows.
    return layout.visibleSize;
}

// Each row is taken from whatever view holds it, be it the strip itself or the scroll view's
// document.
void MemberStripView::clear() {
    for (const auto& row : rows) {
        row->removeFromSuperview();
    }
    rows.clear();
    if (scrollView) {
        scrollView->removeFromSuperview();
        scrollView.reset();
    }
}

MemberStripView::RowPlan MemberStripView::rowPlan(const TowerChild& child, double maxWidth) const {
    // The header icon and an empty title are the starting values, and a child whose render is not
    // composed keeps both.
    RowPlan plan{towerHeaderIconRef(child.identity), "", 0};
    if (const auto* composed = child.render.as<RenderSpec::Composed>()) {
        const RenderAttributes& attributes = composed->attributes;
        plan.title = attributes.label.value_or("");
        const ImageRef ownImage = ImageRef::hostImage(child.identity.token);
        // An image named by the attributes wins unless it is the child's own host image. That one
        // is used only when the child's picture differs from the application icon; otherwise the
        // header icon stays.
        if (attributes.image && !(*attributes.image == ownImage)) {
            plan.bodyRef = *attributes.image;
        } else if (!(child.image == child.appIcon)) {
            plan.bodyRef = ownImage;
        }
    }
    double text = fixedRowWidth;
    if (!plan.title.empty()) {
        text += BoxItemView::makeSingleLineLabel(plan.title, BoxItemView::labelFont())
                    ->fittingSize()
                    .width;
    }
    // With a title 100 wide and one badge on a closable child this is the fixed width + 100 + 54,
    // cut to the maximum. An empty title adds nothing.
    plan.width = std::min(maxWidth, text + trailingReserve(child));
    return plan;
}

std::shared_ptr<BoxItemView> MemberStripView::makeRow(const TowerChild& child,
                                                      const RowPlan& plan) {
    platform::assertMainThread("MemberStripView.makeRow");
    const ResolvedBox lowered = RenderLowering::lowerToBox(
        child.render, ItemArrangement::defaultArrangement(), true, BadgeCornerSurvival::all(), {});
    // The lowered box supplies the decoration only: its resting fill is dropped here and its
    // content is replaced below by the icon and title.
    ResolvedBox box = lowered;
    box.decoration.restFill.reset();
    FlexBox flex;
    flex.direction = Axis::row;
    flex.gap = iconTitleGap;
    flex.padding = FlexPadding{leadingPadding, trailingReserve(child), crossPadding, crossPadding};
    flex.align = CrossAlign::center;
    flex.justify = MainAlign::start;
    flex.children = {fixedChild(Leaf::image(plan.bodyRef, iconSide)),
                     fixedChild(Leaf::label(plan.title))};
    box.box = std::move(flex);

    // The strip owns its rows and the rows own these callbacks, so a strong pointer here would
    // form a cycle and keep the strip alive.
    const std::weak_ptr<MemberStripView> weak =
        std::static_pointer_cast<MemberStripView>(shared_from_this());
    BoxItemView::Parameters parameters;
    parameters.identity = child.identity;
    parameters.capabilityKeys = child.capabilityKeys;
    parameters.section = std::string(primarySectionAffinity);
    parameters.fillCornerRadius = 4;
    parameters.measurer = measurer;
    parameters.fitsLabelsToField = true;
    parameters.marqueeSpeedMultiplier = geometry.marqueeSpeed;
    parameters.hoverEffect = HoverEffect::washOnly;
    // The tower hands these rows to its hover poll in layoutColumns, so hover reaches them from
    // there.
    parameters.hoverDrivenExternally = true;
    parameters.drawsLegibilityFill = true;
    parameters.badgeArrangement = BadgeArrangement::line;
    parameters.closeButtonCentersInRow = true;
    parameters.resolveImage = towerChildImageResolver(child);
    // The strip's callback is looked up at the time of the click. If the strip is gone or has no
    // callback, the click does nothing.
    parameters.onClick = [weak](const ItemIdentity& identity) {
        if (const auto strip = weak.lock(); strip && strip->onActivate) {
            strip->onActivate(identity);
        }
    };
    parameters.onDragOut = [weak](BoxItemView& view, const platform::MouseEvent& event) {
        if (const auto strip = weak.lock(); strip && strip->onDragOut) {
            strip->onDragOut(view, event);
        }
    };
    // The same test as in trailingReserve, so a row has a close callback exactly when room for the
    // close chip was reserved.
    if (canCloseTowerChild(child)) {
        parameters.onClose = [weak](const ItemIdentity& identity) {
            if (const auto strip = weak.lock(); strip && strip->onClose) {
                strip->onClose(identity);
            }
        };
    }
    auto row = BoxItemView::make(std::move(parameters));
    row->setAccessibilityIdentifier(towerChildAccessibilityIdentifier(child.identity));
    row->applyResolvedBox(box);
    return row;
}

void MemberStripView::installScrollView(const std::vector<std::shared_ptr<BoxItemView>>& rowViews,
                                        platform::Size contentSize, platform::Size visibleSize) {
    // Has the full content size because the row frames were laid out in content coordinates.
    auto document = std::make_shared<platform::View>(platform::Rect{{0, 0}, contentSize});
    for (const auto& row : rowViews) {
        document->addSubview(row);
    }
    auto scroll = std::make_shared<platform::ScrollView>(platform::Rect{{0, 0}, visibleSize});
    scroll->setDrawsBackground(false);
    scroll->setHasVerticalScroller(true);
    scroll->setHasHorizontalScroller(false);
    scroll->setAutohidesScrollers(true);
    scroll->setHasBorder(false);
    scroll->setDocumentView(document);
    addSubview(scroll);
    // Starts the list at the end with the highest y. With content 400 high and 300 visible the
    // offset is 100, which shows 100 to 400. The document must already be set, as it is what gets
    // scrolled.
    scroll->scrollToPoint({0, contentSize.height - visibleSize.height});
    scroll->reflectScrolledClipView();
    // Kept so that clear can remove it before the next build.
    scrollView = std::move(scroll);
}

} // namespace vorlane
