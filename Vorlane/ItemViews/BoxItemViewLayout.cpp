// The item view's layout pass and drawn extent.
#include "Vorlane/ItemViews/BoxItemView.h"

#include "Engine/Geometry/BarGeometry.h"
#include "Engine/Geometry/HoverGeometry.h"
#include "Engine/Geometry/IndicatorGeometry.h"
#include "Engine/Layout/FlexArrangement.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Numbers/Clamp.h"
#include "Platform/UI/Transaction.h"
#include "Vorlane/ItemViews/IndicatorBandView.h"
#include "Vorlane/ItemViews/ItemBadgeViews.h"
#include "Vorlane/ItemViews/ItemLegibility.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace vorlane {

namespace {

// The planted fault of a view drawn smaller than its bounds (a member in its group): its content
// is laid out again at the frame's size instead of keeping its natural size.
constexpr std::string_view contentAtFrameSizeFault = "item-content-laid-at-frame-size";
// Planted: the icon leaf keeps the image slot's full size however far its cell is squeezed.
constexpr std::string_view leafKeepsItsSizeFault = "squeezed-leaf-keeps-its-size";

// An arranged frame (y down from the top of a space `height` tall) in view coordinates.
platform::Rect flipped(const platform::Rect& frame, double height) {
    // Both y axes measure to the near edge, so the frame's height is subtracted too: in a space 40
    // tall, a frame 10 tall at y 4 from the top gets y 26, with its upper edge at 36.
    return {{frame.origin.x, height - frame.origin.y - frame.size.height}, frame.size};
}

platform::Size evaluated(const ExtentDeclaration& declaration, double scalar) {
    return declaration.size(scalar);
}

} // namespace

platform::Size BoxItemView::slotLeafExtent(const Leaf& leaf, Axis axis) const {
    // The slot is used as it stands, as a square, and sizingScalar does not scale it. An image
    // with a size of its own, or a view built without a slot, goes to the measurer instead.
    if (const auto* image = leaf.as<Leaf::Image>();
        image && !image->size && parameters_.imageSlot) {
        return {*parameters_.imageSlot, *parameters_.imageSlot};
    }
    return evaluated(parameters_.measurer->extent(leaf, axis), sizingScalar);
}

// Unlike slotLeafExtent, this has no image slot rule, so an image without a size in a caption is
// measured like any other leaf.
platform::Size BoxItemView::captionLeafExtent(const Leaf& leaf, Axis axis) const {
    return evaluated(parameters_.measurer->extent(leaf, axis), sizingScalar);
}

std::shared_ptr<platform::View> BoxItemView::previewView() const {
    if (previewClipView_) {
        return previewClipView_;
    }
    return imageView();
}

void BoxItemView::layout() {
    const platform::Rect ownBounds = platform::plantedFault(contentAtFrameSizeFault)
                                         ? platform::Rect{bounds().origin, frame().size}
                                         : bounds();
    contentView_->setFrame(ownBounds);
    // Until a box has been applied only the content view gets a frame; everything below may rely
    // on resolvedBox_ being set.
    if (!resolvedBox_) {
        return;
    }
    const FlexBox& box = resolvedBox_->box;
    const Axis axis = box.direction;
    // The frames come in leaf order with y down, and are matched by index to leafViews_ and
    // leafShapes_. The loop checks only the views and the frames for length, so leafShapes_ must
    // hold at least as many entries as leafViews_.
    const auto frames = arrangedLeafFrames(
        box, ownBounds.size, [this, axis](const Leaf& leaf) { return slotLeafExtent(leaf, axis); });
    const std::shared_ptr<platform::View> preview =
        parameters_.previewWidth ? previewView() : nullptr;
    for (std::size_t i = 0; i < leafViews_.size() && i < frames.size(); ++i) {
        // A running marquee owns its field's frame; setting it here would disturb the scroll.
        if (isMarqueeField(*leafViews_[i])) {
            continue;
        }
        platform::Rect frame = frames[i];
        // Under the standard hover effect icons are inset in every pass, hovered or not. The
        // preview is exempt, but only in a view built with a preview width, because preview is
        // null otherwise.
        const bool shrinks = leafShapes_[i].is<Leaf::Image>() &&
                             parameters_.hoverEffect == HoverEffect::standard &&
                             !(preview && leafViews_[i] == preview);
        if (shrinks) {
            frame = BarGeometry::hoverInsetFrame(frame, 0.1);
        }
        leafViews_[i]->setFrame(flipped(frame, ownBounds.height()));
    }
    if (preview) {
        const platform::Rect at = preview->frame();
        // The preview keeps the y and height from the leaf pass but takes its declared width,
        // centred on a whole coordinate: 160 in a width of 201 leaves 20.5, rounded to x 21. This
        // comes before layoutCaptionStrip, which reads the preview's frame.
        const double x = std::round((ownBounds.width() - *parameters_.previewWidth) / 2);
        preview->setFrame({{x, at.origin.y}, {*parameters_.previewWidth, at.size.height}});
    }
    if (platform::plantedFault(leafKeepsItsSizeFault) && parameters_.imageSlot) {
        if (const auto leaf = imageView()) {
            const platform::Rect at = leaf->frame();
            leaf->setFrame({at.origin, {*parameters_.imageSlot, *parameters_.imageSlot}});
        }
    }
    // From here on the steps read the leaf frames set above: labels are trimmed from them, the
    // caption hangs on the preview and the meter on the icon.
    fitLabels(leafViews_, leafShapes_, ownBounds.width());
    layoutCaptionStrip();
    layoutCloseChip();
    ItemBadgeViews::layoutBadges(*this);
    layoutMeter();

    // Layer changes up to the commit take effect at once instead of animating, so nothing in
    // between may return early. A lift that should glide goes through applyPlacedHoverLift outside
    // this pass.
    platform::Transaction::begin();
    platform::Transaction::setDisableActions(true);
    layoutFillLayers();
    // Set after layoutFillLayers so that this radius is the one that stands. Roundness is a share
    // of half the shorter side: bounds of 40 by 30 give 7.5 at 0.5, and 15, fully round ends, at
    // 1.
    if (parameters_.fillCornerRoundness) {
        const double side = std::max(std::min(ownBounds.width(), ownBounds.height()), 0.0);
        const double roundness = platform::clampToBand(*parameters_.fillCornerRoundness, 0.0, 1.0);
        fillLayer_->setCornerRadius(side * roundness * 0.5);
    }
    IndicatorBandView::layoutActiveIndicator(*this);
    ItemLegibility::applyPass(*this);
    applyHoverLift();
    platform::Transaction::commit();
}

void BoxItemView::fitLabels(const std::vector<std::shared_ptr<platform::View>>& views,
                            const std::vector<Leaf>& leaves, double fieldWidth) const {
    for (std::size_t i = 0; i < views.size() && i < leaves.size(); ++i) {
        if (!leaves[i].is<Leaf::Label>()) {
            continue;
        }
        const auto label = std::dynamic_pointer_cast<platform::Label>(views[i]);
        if (!label || isMarqueeField(*label)) {
            continue;
        }
        platform::Rect frame = label->frame();
        double width = frame.size.width;
        // Widening goes to the right only, and the field's edge then caps it: at x 20 in a field
        // of 100, a label that needs 90 gets 80. Without fitsLabelsToField the arranged width is
        // kept and only trimmed. A label starting at or past the edge gets width 0.
        if (parameters_.fitsLabelsToField) {
            width = std::max(width, label->fittingSize().width);
        }
        const double x = std::max(frame.origin.x, 0.0);
        width = std::min(width, std::max(fieldWidth - x, 0.0));
        label->setFrame({{x, frame.origin.y}, {width, frame.size.height}});
    }
}

void BoxItemView::layoutCaptionStrip() {
    if (!captionStrip_ || !parameters_.overlayCaption) {
        return;
    }
    const std::shared_ptr<platform::View> anchor =
        previewClipView_ ? previewClipView_ : std::shared_ptr<platform::View>(imageView());
    if (!anchor) {
        return;
    }
    const platform::Rect anchorFrame = anchor->frame();
    const double width = anchorFrame.width();
    const FlexBox& caption = *parameters_.overlayCaption;
    const Axis axis = caption.direction;
    const LeafExtent extent = [this, axis](const Leaf& leaf) {
        return captionLeafExtent(leaf, axis);
    };
    // The caption is arranged twice: first at the anchor's width with no height, to learn how tall
    // it comes out, then in a strip of exactly that height.
    const double height = arrange(caption, platform::Size{width, 0}, extent).crossExtent;
    // With y up, this sets the strip's upper edge on the anchor's: an anchor from y 10 to 110 puts
    // a strip 20 tall at y 90.
    captionStrip_->setFrame({{anchorFrame.minX(), anchorFrame.maxY() - height}, {width, height}});
    const auto frames = arrangedLeafFrames(caption, {width, height}, extent);
    for (std::size_t i = 0; i < captionLeafViews_.size() && i < frames.size(); ++i) {
        if (isMarqueeField(*captionLeafViews_[i])) {
            continue;
        }
        captionLeafViews_[i]->setFrame(flipped(frames[i], height));
    }
    fitLabels(captionLeafViews_, captionLeafShapes_, width);
}

void BoxItemView::layoutCloseChip() {
    if (!closeButton_) {
        return;
    }
    const platform::Rect ownBounds = bounds();
    // Items whose shorter side is under 13 show no chip: 12 leaves 9, 15 leaves 12, and from 19 up
    // the chip stays at 16.
    const double side = std::clamp(std::min(ownBounds.width(), ownBounds.height()) - 3, 0.0, 16.0);
    if (side < 10) {
        // Too small to hit: hidden, even while the item is hovered.
        closeButton_->setHidden(true);
        return;
    }
    const bool centred = parameters_.closeButtonCentersInRow;
    // In an item of 120 by 90 the corner chip lands at x 101, y 71, 3 in from the right and upper
    // edges. Centred in a row of 200 by 30 it lands at x 174, y 7.
    const double x = ownBounds.width() - (centred ? 10 : 3) - side;
    const double y = centred ? (ownBounds.height() - side) / 2 : ownBounds.height() - 3 - side;
    closeButton_->setFrame({{x, y}, {side, side}});
    closeButton_->layer()->setCornerRadius(side / 2);
    // Visibility is set again in each pass, so a chip hidden for lack of room returns once a
    // hovered item has grown.
    closeButton_->setHidden(!hovered_);
    // A hot chip stays red across layout passes.
    closeButton_->setChipHovered(closeButton_->isChipHovered());
}

void BoxItemView::layoutMeter() {
    if (!placedMeter_ || !resolvedBox_ || !resolvedBox_->decoration.meter) {
        return;
    }
    // The null rectangle adds nothing to a union, so the first leaf's frame is taken whole;
    // starting from zero would stretch the anchor to the origin.
    platform::Rect anchor = platform::Rect::null();
    if (const auto icon = imageView()) {
        anchor = icon->frame();
    } else {
        for (const auto& view : leafViews_) {
            anchor = anchor.unionWith(view->frame());
        }
        if (anchor.isNull()) {
            anchor = bounds();
        }
    }
    const platform::Rect run = BarGeometry::meterRun(anchor);
    placedMeter_->setFrame(run);
    const double runHeight = run.height();
    placedMeter_->layer()->setCornerRadius(runHeight * 0.5);
    placedMeter_->layer()->setBorderWidth(runHeight * 0.14);
    // The fill is kept inside the border, which is as thick as this inset: a run 5 tall has a
    // border of 0.7 and an inner height of 3.6.
    const platform::Rect inner = placedMeter_->bounds().insetBy(runHeight * 0.14, runHeight * 0.14);
    const platform::Rect fill =
        inner.isNull() ? platform::Rect::null()
                       : BarGeometry::meterFill(inner, resolvedBox_->decoration.meter->fraction());
    // An empty fill hides the whole meter, border included.
    placedMeter_->setHidden(run.isEmpty() || fill.isEmpty());
    if (!placedMeter_->subviews().empty()) {
        // The meter's first subview is taken to be its fill, so nothing may be inserted before it.
        const auto& fillView = placedMeter_->subviews().front();
        fillView->setFrame(fill.isNull() ? platform::Rect::zero() : fill);
        fillView->setHidden(fill.isEmpty());
        fillView->layer()->setCornerRadius(fill.isNull() ? 0 : fill.height() * 0.5);
    }
}

void BoxItemView::applyHoverLift() {
    // Without an orientation the current translation is left alone, so a lift is taken back by
    // setting the offset to 0 while the orientation is still set.
    if (!hoverLiftOrientation) {
        return;
    }
    const platform::Point translation = *hoverLiftOrientation == Orientation::horizontal
                                            ? platform::Point{0, hoverLiftOffset}
                                            : platform::Point{hoverLiftOffset, 0};
    // Planted: the lift moves the whole item (frame, indicator and all) instead of its content.
    if (platform::plantedFault("hover-lift-moves-frame")) {
        static std::unordered_map<const BoxItemView*, platform::Point> moved;
        // Only the difference from the last translation is added to the frame, so repeated passes
        // do not pile up: going from 0 to 6 moves it by 6, and the next pass by 0.
        const platform::Point before = moved[this];
        moved[this] = translation;
        const platform::Rect rect = frame();
        setFrame({{rect.minX() + translation.x - before.x, rect.minY() + translation.y - before.y},
                  rect.size});
        return;
    }
    // Moving the content's layer leaves all frames as laid out, so the fill and indicator stay in
    // place and later passes start from unlifted positions.
    contentView_->layer()->setTranslation(translation);
}

platform::Rect BoxItemView::drawnExtent() const {
    // Subview frames do not include the layer translation set by applyHoverLift, so the lift is
    // added here.
    platform::Size displacement{0, 0};
    // Planted: the extent stays where the content rests, so a lifted item's image loses its ink.
    if (hoverLiftOrientation && !platform::plantedFault("drawn-extent-ignores-lift")) {
        displacement = *hoverLiftOrientation == Orientation::horizontal
                           ? platform::Size{0, hoverLiftOffset}
                           : platform::Size{hoverLiftOffset, 0};
    }
    std::vector<platform::Rect> frames;
    for (const auto& view : contentView_->subviews()) {
        frames.push_back(view->frame());
    }
    platform::Rect extent = BarGeometry::drawnExtent(frames, displacement, bounds());
    for (const auto& child : childItemViews()) {
        if (child->isHidden()) {
            continue;
        }
        // A child reports its extent in its own bounds; the shift brings it into this view's. With
        // a frame at x 40 and bounds at x 0, an extent starting at -4 starts at 36 here.
        extent = extent.unionWith(
            child->drawnExtent().offsetBy(child->frame().minX() - child->bounds().minX(),
                                          child->frame().minY() - child->bounds().minY()));
    }
    return extent;
}

} // namespace vorlane
