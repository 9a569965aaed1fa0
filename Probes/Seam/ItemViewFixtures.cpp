/*
 * Builds item views from a plain description and drives them by hand, and reads the layers, parts
 * and frames of an item view. A FixtureItem is turned into the view's construction parameters, and
 * the FixtureItemView made from it shares ownership of the resulting view and forwards calls to
 * it. Some setters only store a value, while others also request layout or apply the change at
 * once, so the caller has to know which kind it used before reading a result. Indicator bands
 * cross the seam in both directions through a pair of field-by-field conversions.
 */
#include "Probes/Seam/ItemViewFixtures.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Transaction.h"
#include "Probes/Seam/BarSeamParts.h"
#include "Probes/Seam/GroupReadings.h"
#include "Probes/Seam/ItemReadings.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/RenderPassParts.h"

#include <utility>

namespace vorlane {

namespace {

// Must stay the mirror of seamBand: a field added to the band but not copied here would silently
// keep the default of the view's own struct.
BoxItemView::ActiveIndicatorBand productBand(const inspection::IndicatorBand& band) {
    BoxItemView::ActiveIndicatorBand made;
    made.thickness = band.thickness;
    made.edge = band.edge;
    made.style = band.style;
    made.overflow = band.overflow;
    made.multiplicity = band.multiplicity;
    made.segmentDivision = band.segmentDivision;
    made.towardCenter = band.towardCenter;
    made.alignsToIcon = band.alignsToIcon;
    made.barWidthFraction = band.barWidthFraction;
    made.thicknessFraction = band.thicknessFraction;
    return made;
}

// The values are matched by position, so their order has to follow the members of IndicatorBand;
// two neighbours of the same type would swap without an error.
inspection::IndicatorBand seamBand(const BoxItemView::ActiveIndicatorBand& band) {
    return {band.thickness,        band.edge,         band.style,
            band.overflow,         band.multiplicity, band.segmentDivision,
            band.towardCenter,     band.alignsToIcon, band.barWidthFraction,
            band.thicknessFraction};
}

std::optional<BoxItemView::ActiveIndicatorBand>
productBand(const std::optional<inspection::IndicatorBand>& band) {
    return band ? std::optional(productBand(*band)) : std::nullopt;
}

// A vector of mutable handles does not convert to a vector of const ones, so the handles are
// copied one by one. The layers themselves are shared, not cloned, and stay alive while the result
// is held.
std::vector<std::shared_ptr<const platform::Layer>>
constLayers(const std::vector<std::shared_ptr<platform::Layer>>& layers) {
    return {layers.begin(), layers.end()};
}

} // namespace

namespace inspection {

std::optional<IndicatorBand> indicatorBandOf(const BarController& bar) {
    const auto render = seam::renderOf(bar);
    return render ? std::optional(seamBand(render->activeIndicatorBand())) : std::nullopt;
}

std::optional<IndicatorBand> indicatorBandOf(const BoxItemView& view) {
    return view.activeIndicatorBand ? std::optional(seamBand(*view.activeIndicatorBand))
                                    : std::nullopt;
}

ItemViewLayers layersOf(const BoxItemView& view) {
    ItemViewLayers layers;
    layers.fill = view.fillLayer();
    layers.focusRing = view.focusRingLayer();
    layers.focusRingFill = view.focusRingFillLayer();
    layers.activeIndicator = view.activeIndicatorLayer();
    layers.multiplicityRemainder = view.multiplicityRemainderLayer();
    layers.memberActiveIndicators = constLayers(view.memberActiveIndicatorLayers);
    layers.multiplicitySlots = constLayers(view.multiplicitySlotLayers);
    layers.multiplicitySlotFillPlates = constLayers(view.multiplicitySlotFillPlates());
    for (const auto& placed : view.legibilityFillPlates()) {
        layers.legibilityFillPlates.push_back(
            {placed.plate, placed.markWasDrawn, placed.landedBelowMark});
    }
    return layers;
}

ItemViewParts partsOf(const BoxItemView& view) {
    ItemViewParts parts;
    // The begin and end iterators come from two separate calls, which works only while leafViews()
    // returns a reference to one stored vector; the same holds for captionLeafViews() below.
    parts.leaves.assign(view.leafViews().begin(), view.leafViews().end());
    parts.image = view.imageView();
    parts.captionStrip = view.captionStrip();
    parts.captionLeaves.assign(view.captionLeafViews().begin(), view.captionLeafViews().end());
    parts.meter = view.placedMeter();
    return parts;
}

platform::Rect drawnExtentOf(const BoxItemView& view) {
    return view.drawnExtent();
}

platform::Point fromWindow(const BoxItemView& view, platform::Point point) {
    return view.convertFromWindow(point);
}

// A leaf's frame is in its superview's coordinates, so each one is taken through the window into
// the item view's own space. With a parent at (10, 4) in the view and no scaling or flipping, a
// leaf at (2, 3) is reported at (12, 7). A leaf without a superview keeps its frame unconverted.
std::vector<platform::Rect> leafFramesOf(const BoxItemView& view) {
    std::vector<platform::Rect> frames;
    for (const auto& leaf : view.leafViews()) {
        const platform::View* parent = leaf->superview();
        frames.push_back(parent ? view.convertFromWindow(parent->convertToWindow(leaf->frame()))
                                : leaf->frame());
    }
    return frames;
}

} // namespace inspection

namespace driving {

namespace {

// Takes the item by value so that its strings and callbacks can be moved out; each moved member is
// spent afterwards and must not be read again further down.
BoxItemView::Parameters parametersOf(FixtureItem item) {
    BoxItemView::Parameters parameters;
    parameters.identity = std::move(item.identity);
    parameters.capabilityKeys = std::move(item.capabilityKeys);
    parameters.traits = std::move(item.traits);
    parameters.section = std::move(item.section);
    parameters.fillCornerRadius = item.fillCornerRadius;
    parameters.fillCornerRoundness = item.fillCornerRoundness;
    parameters.measurer = std::move(item.measurer);
    parameters.imageSlot = item.imageSlot;
    parameters.previewWidth = item.previewWidth;
    parameters.overlayCaption = std::move(item.overlayCaption);
    parameters.marqueeSpeedMultiplier = item.marqueeSpeedMultiplier;
    parameters.activeIndicatorBand = productBand(item.band);
    parameters.hoverEffect = item.hoverEffect;
    parameters.badgeSize = item.badgeSize;
    parameters.badgeArrangement = item.badgeArrangement;
    parameters.drawsLegibilityFill = item.drawsLegibilityFill;
    parameters.surfaceTone = item.surfaceTone;
    parameters.readBackgroundPixels = std::move(item.readBackgroundPixels);
    // The flag becomes a close handler that does nothing; without it onClose is left at its
    // default.
    if (item.closeChip) {
        parameters.onClose = [](const ItemIdentity&) {};
    }
    // Wrapped only when a resolver was given, so that the view never receives a lambda around an
    // empty function. An image the resolver does not find stays nullopt.
    if (item.resolveImage) {
        parameters.resolveImage = [resolve = std::move(item.resolveImage)](
                                      const ImageRef& ref) -> std::optional<LeafImage> {
            if (auto image = resolve(ref)) {
                return LeafImage{std::move(*image), false};
            }
            return std::nullopt;
        };
    }
    return parameters;
}

} // namespace

FixtureItemView::FixtureItemView(FixtureItem item)
    : view_(BoxItemView::make(parametersOf(std::move(item)))) {
    platform::assertMainThread("FixtureItemView");
}

const BoxItemView& FixtureItemView::view() const {
    return *view_;
}

// Shares ownership, so the view can outlive the fixture, unlike the reference view() lends.
std::shared_ptr<platform::View> FixtureItemView::asView() const {
    return view_;
}

void FixtureItemView::setFrame(const platform::Rect& frame) {
    view_->setFrame(frame);
}

void FixtureItemView::applyBox(const ResolvedBox& box) {
    view_->applyResolvedBox(box);
}

// Does nothing on a view that is already active, so repeated calls request no further layout.
// setActive below passes the flag on without requesting layout here.
void FixtureItemView::makeActive() {
    if (!view_->isActive()) {
        view_->setActive(true);
        view_->setNeedsLayout(true);
    }
}

void FixtureItemView::setActive(bool active) {
    view_->setActive(active);
}

// Shows the ring and hides its fill, each only if the view has that layer. An already focused view
// is left untouched, including whatever was done to its ring layers since.
void FixtureItemView::focusByKeyboard() {
    if (view_->isKeyboardFocused()) {
        return;
    }
    view_->setKeyboardFocused(true);
    if (view_->focusRingLayer()) {
        view_->focusRingLayer()->setHidden(false);
    }
    if (view_->focusRingFillLayer()) {
        view_->focusRingFillLayer()->setHidden(true);
    }
    view_->setNeedsLayout(true);
}

void FixtureItemView::setWindowCount(const inspection::WindowCount& count) {
    view_->windowSetOrdinal = BoxItemView::WindowSetOrdinal{count.slotCount, count.activeIndex};
}

void FixtureItemView::setBand(const std::optional<inspection::IndicatorBand>& band) {
    view_->activeIndicatorBand = productBand(band);
}

std::shared_ptr<platform::Layer> FixtureItemView::activeMarkLayer() const {
    return view_->activeIndicatorLayer();
}

// Replaces the whole list; layersOf reads the same list back as memberActiveIndicators.
void FixtureItemView::setMemberActiveMarks(std::vector<std::shared_ptr<platform::Layer>> marks) {
    view_->memberActiveIndicatorLayers = std::move(marks);
}

// Colours only the layers that exist at the time of the call, and leaves the member marks alone;
// slots added later need another call.
void FixtureItemView::paintMarks(const platform::SRGBColor& color) {
    if (const auto& mark = view_->activeIndicatorLayer()) {
        mark->setBackgroundColor(color);
    }
    for (const auto& slot : view_->multiplicitySlotLayers) {
        slot->setBackgroundColor(color);
    }
}

void FixtureItemView::repaintForAppearance() {
    view_->viewDidChangeEffectiveAppearance();
}

void FixtureItemView::applyLegibility() {
    view_->applyLegibility();
}

void FixtureItemView::setNeedsLayout() {
    view_->setNeedsLayout(true);
}

// The orientation is stored every time, but the lift is applied only when the offset differs. With
// 6 already stored, a call with 6 and another orientation moves nothing by itself; applyHoverLift
// applies regardless.
void FixtureItemView::placeHoverLift(Orientation orientation, double offset) {
    view_->hoverLiftOrientation = orientation;
    if (offset != view_->hoverLiftOffset) {
        view_->hoverLiftOffset = offset;
        view_->applyPlacedHoverLift();
    }
}

// Follows the same list as placedBadgesOf, so equal indices mean the same badge as long as the
// badges are not placed anew between the two calls.
std::vector<std::shared_ptr<platform::View>> FixtureItemView::badgeViews() const {
    std::vector<std::shared_ptr<platform::View>> views;
    for (const auto& placed : view_->placedBadges()) {
        views.push_back(placed.view);
    }
    return views;
}

void FixtureItemView::setHovered(bool hovered) {
    view_->setHovered(hovered);
}

void FixtureItemView::layoutSubtreeIfNeeded() {
    view_->layoutSubtreeIfNeeded();
}

FixtureCloseChip makeCloseChip(const platform::Rect& frame, bool hovered) {
    auto chip = std::make_shared<BoxItemView::CloseButton>();
    chip->setFrame(frame);
    chip->setHidden(false);
    chip->setChipHovered(hovered);
    return {chip, chip->glyph()};
}

// Measures a throwaway label made with the view's own label maker and font, so the width follows
// any change to either.
double labelLeafFittingWidth(const std::string& text) {
    return BoxItemView::makeSingleLineLabel(text, BoxItemView::labelFont())->fittingSize().width;
}

void FixtureItemView::declareContainerFootprint(platform::Size footprint) {
    view_->declaredContainerFootprint = footprint;
}

void FixtureItemView::applyHoverLift(Orientation orientation, double offset) {
    view_->hoverLiftOrientation = orientation;
    view_->hoverLiftOffset = offset;
    view_->applyPlacedHoverLift();
}

void FixtureItemView::glideHoverLift(Orientation orientation, double offset, double seconds) {
    view_->hoverLiftOrientation = orientation;
    if (offset == view_->hoverLiftOffset) {
        return;
    }
    // Stored before the animation starts because applyPlacedHoverLift takes no arguments and works
    // from the view's fields. The closure holds its own handle, which keeps the view alive even if
    // the fixture is destroyed first.
    view_->hoverLiftOffset = offset;
    platform::Transaction::animateViews(platform::seconds(seconds),
                                        platform::TimingFunction::easeOut(),
                                        [view = view_] { view->applyPlacedHoverLift(); });
}

std::vector<std::shared_ptr<platform::View>> FixtureItemView::leafViews() const {
    return view_->leafViews();
}

std::shared_ptr<platform::View> FixtureItemView::contentView() const {
    return view_->contentView();
}

// The count is passed on by reference, so the host function can write to the caller's variable.
std::vector<std::shared_ptr<const void>>
FixtureItemView::reconcileMembers(const BarController& bar, const std::vector<SourceItem>& members,
                                  const std::vector<MemberArrangement>& arrangements,
                                  int& constructions, double dx, double dy) {
    return inspection::reconcileMembersOnHost(bar, *view_, members, arrangements, constructions, dx,
                                              dy);
}

} // namespace driving

namespace inspection {

platform::Bitmap drawingOf(const driving::FixtureItemView& view) {
    // asView() yields a plain view, which selects the general drawing overload; the temporary
    // handle lasts until the call has returned.
    return drawingOf(*view.asView());
}

} // namespace inspection

} // namespace vorlane
