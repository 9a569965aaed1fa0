// The active indicator and the multiplicity slots of an item view.
#include "Vorlane/ItemViews/IndicatorBandView.h"

#include "Engine/Geometry/BarGeometry.h"
#include "Hosting/Interaction/ActiveItemMarking.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/Transaction.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vorlane {

namespace {

// The planted fault of the window slots: their ink is drawn with no alpha, so no slot shows.
constexpr std::string_view slotsDrawnClearFault = "indicator-slots-drawn-clear";
// The planted fault of a divided run: its segments are rounded at every corner, not at the
// run's two ends only.
constexpr std::string_view segmentsRoundEveryCornerFault = "indicator-segments-round-every-corner";

constexpr double maximumMarkThickness = 4;
constexpr double countTextShare = 0.8;
constexpr double countTextFloor = 7;
constexpr double countTextLargest = 11;

bool isContainer(const BoxItemView& view) {
    return view.grantedContainerBox || view.foldHostFootprint || view.declaredContainerFootprint;
}

// A rectangle from its extents along and across the bar.
platform::Rect orientedRect(Orientation orientation, double mainOrigin, double crossOrigin,
                            double mainLength, double crossLength) {
    if (orientation == Orientation::horizontal) {
        return {{mainOrigin, crossOrigin}, {mainLength, crossLength}};
    }
    return {{crossOrigin, mainOrigin}, {crossLength, mainLength}};
}

platform::Font countFont(double size) {
    return platform::Fonts::systemFont(size, platform::fontweight::semibold);
}

std::string countText(std::int64_t count) {
    return "+" + std::to_string(count);
}

// The corners a slot keeps rounded: all of them for dots and shares; else only the run's ends.
std::uint8_t maskedCorners(std::size_t index, std::size_t count, bool roundsEveryCorner,
                           Orientation orientation) {
    // Planted: a divided run rounds every segment as if each were a dot.
    if (roundsEveryCorner || count == 1 || platform::plantedFault(segmentsRoundEveryCornerFault)) {
        return platform::kAllCorners;
    }
    const bool horizontal = orientation == Orientation::horizontal;
    const std::uint8_t leading = horizontal ? platform::kMinXMinYCorner | platform::kMinXMaxYCorner
                                            : platform::kMinXMinYCorner | platform::kMaxXMinYCorner;
    const std::uint8_t trailing = horizontal
                                      ? platform::kMaxXMinYCorner | platform::kMaxXMaxYCorner
                                      : platform::kMinXMaxYCorner | platform::kMaxXMaxYCorner;
    if (index == 0) {
        return leading;
    }
    if (index + 1 == count) {
        return trailing;
    }
    return 0;
}

platform::SRGBColor halfAlpha(platform::SRGBColor color) {
    color.alpha = 0.5;
    return color;
}

} // namespace

platform::Rect IndicatorBandView::leafUnionFrame(const BoxItemView& view) {
    platform::Rect frame = platform::Rect::null();
    for (const auto& leaf : view.leafViews()) {
        // A marqueed label sits in its clip, in the clip's coordinates.
        if (!view.isMarqueeField(*leaf)) {
            frame = frame.unionWith(leaf->frame());
        }
    }
    return frame.isNull() ? view.bounds() : frame;
}

std::shared_ptr<platform::ImageView> IndicatorBandView::iconLeafView(const BoxItemView& view) {
    for (const auto& leaf : view.leafViews()) {
        if (auto image = std::dynamic_pointer_cast<platform::ImageView>(leaf)) {
            return image;
        }
    }
    return nullptr;
}

double IndicatorBandView::iconEdgeCoordinate(const BoxItemView& view, double fallback, double sign,
                                             Orientation orientation) {
    const auto icon = iconLeafView(view);
    if (!icon) {
        return sign > 0 ? fallback : 0;
    }
    const platform::Rect frame = icon->frame();
    if (orientation == Orientation::vertical) {
        return sign > 0 ? frame.maxX() : frame.minX();
    }
    return sign > 0 ? frame.maxY() : frame.minY();
}

double IndicatorBandView::markThickness(const Band& band) {
    return std::round(BarGeometry::activeIndicatorMarkThickness(
        band.thickness, band.thicknessFraction, maximumMarkThickness));
}

IndicatorBandView::MarkGeometry IndicatorBandView::markGeometry(const BoxItemView& view,
                                                                const Band& band) {
    const Orientation orientation = band.edge.orientation;
    const bool horizontal = orientation == Orientation::horizontal;
    MarkGeometry geometry;
    geometry.orientation = orientation;
    geometry.thickness = markThickness(band);
    platform::Rect anchor = leafUnionFrame(view);
    if (band.alignsToIcon) {
        if (const auto icon = iconLeafView(view)) {
            anchor = icon->frame();
        }
    }
    geometry.center = horizontal ? anchor.midX() : anchor.midY();
    geometry.extent = horizontal ? anchor.width() : anchor.height();
    const double cross = horizontal ? view.bounds().height() : view.bounds().width();
    const double sign = BarGeometry::activeIndicatorCrossSign(band.edge, band.towardCenter);
    const double side = platform::plantedFault(markCrossDirectionFlippedFault) ? -sign : sign;
    const double inner = iconEdgeCoordinate(view, cross, side, orientation);
    const double outer = side > 0 ? cross + band.thickness : -band.thickness;
    geometry.crossOrigin = (inner + outer) * 0.5 - geometry.thickness * 0.5;
    return geometry;
}

void IndicatorBandView::layoutActiveIndicator(BoxItemView& view) {
    platform::assertMainThread("BoxItemView.layoutActiveIndicator");
    if (!view.activeIndicatorBand || !(view.activeIndicatorBand->thickness > 0)) {
        return;
    }
    const Band band = *view.activeIndicatorBand;
    const MarkGeometry g = markGeometry(view, band);
    const bool container = isContainer(view);
    const std::int64_t slots = view.windowSetOrdinal ? view.windowSetOrdinal->slotCount : 0;
    // A run needs two windows; an item that draws one shows its frontmost window through the
    // solid slot, never through the indicator.
    const bool drawsRun = WindowSetMark::drawsSlotRun(band.multiplicity, slots, 2, container);
    layoutMultiplicitySlots(view, band, g, drawsRun);

    const auto& indicator = view.activeIndicatorLayer_;
    const bool show =
        view.isActive() && WindowSetMark::drawsSingleMark(band.style, drawsRun, container);
    if (!show) {
        indicator->setHidden(true);
        return;
    }
    double length =
        isBar(band.style)
            ? BarGeometry::activeIndicatorBarLength(g.extent, band.barWidthFraction, g.thickness)
            : g.thickness;
    length = std::min(length, g.extent);
    const double mainOrigin = std::round(g.center - length * 0.5);
    platform::Transaction::withoutActions([&] {
        indicator->setFrame(
            orientedRect(g.orientation, mainOrigin, g.crossOrigin, length, g.thickness));
        indicator->setCornerRadius(g.thickness * 0.5);
        indicator->setBackgroundColor(markColor(view));
        indicator->setHidden(false);
    });
}

bool IndicatorBandView::drawsCountText(const Band& band) {
    return namesTheRemainder(band.overflow) && countTextShare * band.thickness >= countTextFloor;
}

double IndicatorBandView::countFontSize(const Band& band) {
    return std::round(std::min(countTextShare * band.thickness, countTextLargest));
}

platform::Size IndicatorBandView::remainderLabelSize(std::int64_t count, double fontSize) {
    return platform::Fonts::textSize(countText(count), countFont(fontSize));
}

BarGeometry::IndicatorSlotRun IndicatorBandView::dotSlotRun(std::int64_t slots, const Band& band,
                                                            const MarkGeometry& geometry) {
    const IndicatorMainSpan span{geometry.center, geometry.extent};
    auto run = BarGeometry::indicatorSlotRun(span, slots, geometry.thickness);
    if (drawsCountText(band) && run.remainderIndex) {
        const std::int64_t count = std::max<std::int64_t>(slots - *run.remainderIndex, 1);
        const double width = remainderLabelSize(count, countFontSize(band)).width;
        run = BarGeometry::indicatorSlotRun(span, slots, geometry.thickness, width);
    }
    return run;
}

void IndicatorBandView::layoutMultiplicitySlots(BoxItemView& view, const Band& band,
                                                const MarkGeometry& g, bool drawsRun) {
    const std::int64_t n = view.windowSetOrdinal ? view.windowSetOrdinal->slotCount : 0;
    const std::optional<std::int64_t> active =
        view.windowSetOrdinal ? view.windowSetOrdinal->activeIndex : std::nullopt;
    const auto& remainder = view.multiplicityRemainderLayer_;

    BarGeometry::IndicatorSlotRun run;
    bool roundsEveryCorner = true;
    if (!drawsRun || n == 0) {
        remainder->setHidden(true);
        view.multiplicitySegmentRun =
            band.multiplicity == MultiplicityStyle::segments
                ? std::optional<BarGeometry::IndicatorSlotRun>(BarGeometry::IndicatorSlotRun{})
                : std::nullopt;
    } else if (band.multiplicity == MultiplicityStyle::segments) {
        run =
            BarGeometry::indicatorSegmentRun({g.center, g.extent}, n, active, band.barWidthFraction,
                                             g.thickness, band.segmentDivision);
        view.multiplicitySegmentRun = run;
        roundsEveryCorner = run.isPositionalShare;
    } else {
        run = dotSlotRun(n, band, g);
        view.multiplicitySegmentRun.reset();
    }

    auto& layers = view.multiplicitySlotLayers;
    const std::size_t count = run.slots.size();
    if (count == 0 && layers.empty()) {
        return;
    }
    while (layers.size() > count) {
        layers.back()->removeFromSuperlayer();
        layers.pop_back();
    }
    while (layers.size() < count) {
        auto layer = platform::Layer::make();
        layer->setTakesActions(false);
        layer->setHidden(true);
        view.layer()->addSublayer(layer);
        layers.push_back(std::move(layer));
    }
    if (count == 0) {
        return;
    }

    const auto solid = run.solidIndex(active);
    const platform::SRGBColor mark = markColor(view);
    const platform::SRGBColor dimmed = dimmedColor(view);
    std::optional<std::size_t> hiddenSlot;
    if (drawsCountText(band) && run.remainderIndex) {
        const std::int64_t r = *run.remainderIndex;
        const double fontSize = countFontSize(band);
        const std::int64_t shown = std::max<std::int64_t>(n - r, 1);
        const auto& slot = run.slots[static_cast<std::size_t>(r)];
        const platform::Size text = remainderLabelSize(shown, fontSize);
        const bool horizontal = g.orientation == Orientation::horizontal;
        const platform::Size oriented = horizontal ? text : platform::Size{text.height, text.width};
        const platform::Rect slotRect =
            orientedRect(g.orientation, std::round(slot.center - slot.size * 0.5), g.crossOrigin,
                         slot.size, g.thickness);
        platform::TextContent content;
        content.text = countText(shown);
        content.fontSize = fontSize;
        content.fontWeight = platform::fontweight::semibold;
        content.color = solid == r ? mark : dimmed;
        content.alignment = platform::TextAlignment::center;
        content.truncatesTail = false;
        platform::Transaction::withoutActions([&] {
            remainder->setText(content);
            remainder->setContentsScale(view.host() ? view.host()->backingScale() : 2.0);
            remainder->setFrame(
                {{slotRect.midX() - oriented.width * 0.5, slotRect.midY() - oriented.height * 0.5},
                 oriented});
            remainder->setHidden(false);
        });
        hiddenSlot = static_cast<std::size_t>(r);
    } else {
        remainder->setHidden(true);
    }

    platform::Transaction::withoutActions([&] {
        for (std::size_t i = 0; i < count; ++i) {
            const auto& slot = run.slots[i];
            const auto& layer = layers[i];
            if (hiddenSlot == i) {
                layer->setHidden(true);
                continue;
            }
            layer->setFrame(orientedRect(g.orientation, std::round(slot.center - slot.size * 0.5),
                                         g.crossOrigin, slot.size, g.thickness));
            layer->setCornerRadius(std::min(g.thickness, slot.size) * 0.5);
            layer->setMaskedCorners(maskedCorners(i, count, roundsEveryCorner, g.orientation));
            platform::SRGBColor ink =
                solid && static_cast<std::size_t>(*solid) == i ? mark : dimmed;
            // Planted: the slots lose their ink's alpha and are drawn clear.
            if (platform::plantedFault(slotsDrawnClearFault)) {
                ink.alpha = 0;
            }
            layer->setBackgroundColor(ink);
            layer->setHidden(false);
        }
    });
}

platform::SRGBColor IndicatorBandView::markColor(const BoxItemView& view) {
    if (view.markAppearance) {
        return platform::systemColor(platform::SystemColor::label, *view.markAppearance);
    }
    return markColor();
}

platform::SRGBColor IndicatorBandView::markColor() {
    return platform::SystemAppearance::shared().color(platform::SystemColor::label);
}

platform::SRGBColor IndicatorBandView::dimmedColor() {
    return halfAlpha(markColor());
}

platform::SRGBColor IndicatorBandView::dimmedColor(const BoxItemView& view) {
    return halfAlpha(markColor(view));
}

void IndicatorBandView::tintIndicatorLayers(BoxItemView& view) {
    const platform::SRGBColor mark = markColor(view);
    const platform::SRGBColor dimmed = dimmedColor(view);
    platform::Transaction::withoutActions([&] {
        view.activeIndicatorLayer_->setBackgroundColor(mark);
        for (const auto& layer : view.memberActiveIndicatorLayers) {
            if (platform::plantedFault(tintSkipsMemberMarksFault)) {
                break;
            }
            layer->setBackgroundColor(mark);
        }
        for (const auto& layer : view.multiplicitySlotLayers) {
            layer->setBackgroundColor(dimmed);
        }
    });
    if (!view.multiplicitySlotLayers.empty()) {
        view.setNeedsLayout(true);
    }
}

} // namespace vorlane
