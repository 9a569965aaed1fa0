// Decoding, bounding and placing a hover tower's geometry.
#include "Strategies/Towers/HoverTowerGeometry.h"

#include "Engine/Configuration/ChromeConfig.h"
#include "Platform/Numbers/Clamp.h"
#include "Platform/Text/NumberText.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vorlane {

namespace {

// For example, a bar offset of 100 comes back as 64 and one of -50 as -32.
double banded(double value, HoverTowerRange range) {
    return platform::clampToBand(value, range.lower, range.upper);
}

// The pointer leads into the bag, so it is good only while the bag lives and the entry stays in
// place. Null means the key is absent.
const SettingsValue* stored(const SettingsBag& bag, std::string_view key) {
    const auto entry = bag.values.find(std::string(key));
    return entry == bag.values.end() ? nullptr : &entry->second;
}

// An integer, a double, or a text read whole as a number; finite, else nothing.
std::optional<double> storedNumber(const SettingsBag& bag, std::string_view key) {
    const SettingsValue* value = stored(bag, key);
    if (!value) {
        return std::nullopt;
    }
    // Stays empty when the value is none of the three kinds, which the check below treats like an
    // absent key.
    std::optional<double> number;
    if (const auto integer = value->asInt()) {
        number = static_cast<double>(*integer);
    } else if (const auto real = value->asDouble()) {
        number = *real;
    } else if (const auto text = value->asText()) {
        number = platform::parseCFloatingPoint(*text);
    }
    // Has to happen before make(): a NaN would be clamped there to the lower end of its band,
    // giving a bar offset of -32 where the default of 4 is wanted.
    if (!number || !std::isfinite(*number)) {
        return std::nullopt;
    }
    return number;
}

std::optional<std::string> storedText(const SettingsBag& bag, std::string_view key) {
    const SettingsValue* value = stored(bag, key);
    return value ? value->asText() : std::nullopt;
}

// A stored token through its parser; anything else gives nothing.
template <class Parse>
auto storedOption(const SettingsBag& bag, std::string_view key, Parse parse)
    -> decltype(parse(std::string_view{})) {
    // The parser must return an optional, as the fallthrough returns nullopt. An absent key, a
    // value that is not text and an unknown token all end the same way, and make() puts the
    // default in.
    if (const auto text = storedText(bag, key)) {
        return parse(*text);
    }
    return std::nullopt;
}

} // namespace

// The defaults pass through the same clamps as given values. Only a missing value is replaced: a
// title row given as 0 stays 0 and does not become 20.
HoverTowerGeometry HoverTowerGeometry::make(const Values& values) {
    HoverTowerGeometry geometry;
    geometry.titleRow = ChromeConfig::clampedExtent(values.titleRow.value_or(defaultTitleRow));
    geometry.contentPad =
        ChromeConfig::clampedExtent(values.contentPad.value_or(defaultContentPad));
    geometry.minContentWidth =
        ChromeConfig::clampedExtent(values.minContentWidth.value_or(defaultMinContentWidth));
    geometry.barOffset = banded(values.barOffset.value_or(defaultBarOffset), barOffsetRange);
    // Each side falls back separately, so a width of 300 without a height gives 300 by 150.
    geometry.maxCaptureSize = platform::Size{
        ChromeConfig::clampedExtent(values.maxCaptureWidth.value_or(defaultMaxCaptureSize.width)),
        ChromeConfig::clampedExtent(
            values.maxCaptureHeight.value_or(defaultMaxCaptureSize.height))};
    const double iconSide = ChromeConfig::clampedExtent(values.iconSide.value_or(defaultIconSide));
    geometry.iconSize = platform::Size{iconSide, iconSide};
    geometry.headerStyle = values.headerStyle.value_or(defaultHeaderStyle);
    geometry.gridFill = values.gridFill.value_or(defaultGridFill);
    // Clamped as an integer, with the band's double ends converted: 0 becomes 1 and 25 becomes 10.
    geometry.lineCap = platform::clampToBand(values.lineCap.value_or(defaultLineCap),
                                             static_cast<std::int64_t>(lineCapRange.lower),
                                             static_cast<std::int64_t>(lineCapRange.upper));
    geometry.previewScale =
        banded(values.previewScale.value_or(defaultPreviewScale), previewScaleRange);
    geometry.previewAspect = values.previewAspect.value_or(defaultPreviewAspect());
    geometry.previewAlignment = values.previewAlignment.value_or(defaultPreviewAlignment);
    geometry.towerAlignment = values.towerAlignment.value_or(defaultTowerAlignment);
    geometry.lineAlignment = values.lineAlignment.value_or(defaultLineAlignment);
    geometry.nestedOpen = values.nestedOpen.value_or(defaultNestedOpen);
    geometry.childOrder = values.childOrder.value_or(defaultChildOrder);
    geometry.orderDirection = values.orderDirection.value_or(defaultOrderDirection);
    geometry.marqueeSpeed =
        banded(values.marqueeSpeed.value_or(defaultMarqueeSpeed), marqueeSpeedRange);
    return geometry;
}

// Only reads and converts; the final bounds are left to make(), so both ways of building a
// geometry obey the same limits.
HoverTowerGeometry HoverTowerGeometry::fromBag(const SettingsBag& bag) {
    Values values;
    values.titleRow = storedNumber(bag, titleRowKey);
    values.contentPad = storedNumber(bag, contentPadKey);
    values.minContentWidth = storedNumber(bag, minContentWidthKey);
    values.barOffset = storedNumber(bag, barOffsetKey);
    values.maxCaptureWidth = storedNumber(bag, maxCaptureWidthKey);
    values.maxCaptureHeight = storedNumber(bag, maxCaptureHeightKey);
    values.iconSide = storedNumber(bag, iconSideKey);
    // The band is one wider at each end, 0 to 11, and make() narrows it to 1 to 10. So 2.5 rounds
    // to 3, while 1e300 becomes 11 here and 10 in the end.
    if (const auto cap = storedNumber(bag, lineCapKey)) {
        // Banded before the conversion, so that no finite number can overflow it.
        values.lineCap = static_cast<std::int64_t>(std::round(
            platform::clampToBand(*cap, lineCapRange.lower - 1, lineCapRange.upper + 1)));
    }
    values.previewScale = storedNumber(bag, previewScaleKey);
    values.marqueeSpeed = storedNumber(bag, marqueeSpeedKey);
    values.headerStyle = storedOption(bag, headerStyleKey, parseHoverTowerHeaderStyle);
    values.gridFill = storedOption(bag, gridFillKey, parseHoverTowerGridFill);
    values.previewAlignment = storedOption(bag, previewAlignmentKey, parseHoverTowerAlignment);
    values.towerAlignment = storedOption(bag, towerAlignmentKey, parseHoverTowerAlignment);
    values.lineAlignment = storedOption(bag, lineAlignmentKey, parseHoverTowerAlignment);
    values.nestedOpen = storedOption(bag, nestedOpenKey, parseHoverTowerNestedOpen);
    values.childOrder = storedOption(bag, towerOrderKey, parseHoverTowerChildOrder);
    values.orderDirection =
        storedOption(bag, towerOrderDirectionKey, parseHoverTowerOrderDirection);
    values.previewAspect = storedOption(bag, previewAspectKey, HoverTowerPreviewAspect::parse);
    return make(values);
}

const HoverTowerGeometry& HoverTowerGeometry::defaults() {
    // Built once through make(), so it equals the result of fromBag() on an empty bag.
    static const HoverTowerGeometry geometry = make(Values{});
    return geometry;
}

platform::Size HoverTowerGeometry::scaledCaptureSize() const {
    return platform::Size{maxCaptureSize.width * previewScale,
                          maxCaptureSize.height * previewScale};
}

platform::Size HoverTowerGeometry::uniformCellBox(double aspect) const {
    const platform::Size scaled = scaledCaptureSize();
    const double width = scaled.width;
    const double height = scaled.height;
    // A NaN ratio fails the first comparison and an infinite one the second. The size tests matter
    // because a stored capture side may be clamped to 0.
    if (aspect > 0 && std::isfinite(aspect) && width > 0 && height > 0) {
        // Tries the full width first and falls back to the full height. In 220 by 150, a ratio of
        // 16:9 needs a height of 123.75 and keeps the width; 1:1 would need 220, so the box
        // becomes 150 by 150.
        if (width / aspect <= height) {
            return platform::Size{width, width / aspect};
        }
        return platform::Size{aspect * height, height};
    }
    return scaled;
}

double HoverTowerGeometry::verticalTowerBreadth() const {
    // With the defaults 220 + 2 * 8 = 236.
    return scaledCaptureSize().width + 2 * contentPad;
}

double HoverTowerGeometry::horizontalTowerBreadth() const {
    // With the defaults 150 + 20 + 2 * 8 = 186.
    return scaledCaptureSize().height + titleRow + 2 * contentPad;
}

double HoverTowerGeometry::headerIconSide() const {
    // The default row of 20 gives 16; the floor of 12 takes over for rows under 16.
    return std::max(titleRow - 4, 12.0);
}

double HoverTowerGeometry::captionPad() const {
    return contentPad * 0.5;
}

double HoverTowerGeometry::towerAlongOrigin(const platform::Rect& anchor, Orientation barAxis,
                                            double panelExtent, HoverTowerAlignment alignment,
                                            double visibleLow, double visibleHigh,
                                            std::optional<double> firstColumnCenter) {
    const bool horizontal = barAxis == Orientation::horizontal;
    const double low = horizontal ? anchor.minX() : anchor.minY();
    const double high = horizontal ? anchor.maxX() : anchor.maxY();
    double origin = 0;
    // Coordinates grow upward, so on a vertical bar the start is the high end and the two edge
    // cases swap. For an anchor from 500 to 540 and a panel of 200, start gives 500 on a
    // horizontal bar and 340 on a vertical one.
    switch (alignment) {
    case HoverTowerAlignment::start:
        origin = horizontal ? low : high - panelExtent;
        break;
    case HoverTowerAlignment::end:
        origin = horizontal ? high - panelExtent : low;
        break;
    case HoverTowerAlignment::center:
        origin = (low + high) / 2 - panelExtent / 2;
        break;
    case HoverTowerAlignment::centerFirstColumn:
        // The centre is measured from the panel's low edge. With the anchor's middle at 520, a
        // first column centred at 60 puts the origin at 460; without one the result is that of
        // center, 420.
        origin = (low + high) / 2 - firstColumnCenter.value_or(panelExtent / 2);
        break;
    }
    // Must come before the clamps: for a panel of 1200 in a span from 0 to 1000 the last line
    // would give -200.
    if (panelExtent > visibleHigh - visibleLow) {
        return visibleLow;
    }
    // As the panel fits here, pulling it back from the high edge cannot push it below visibleLow.
    // An origin of 900 for a panel of 200 in 0 to 1000 becomes 800.
    origin = std::max(origin, visibleLow);
    return std::min(origin, visibleHigh - panelExtent);
}

double HoverTowerGeometry::towerCrossOrigin(double barLow, double barHigh, double panelExtent,
                                            double barOffset, double innerSign) {
    // For a bar from 0 to 40 and an offset of 4 the panel starts at 44; an offset of -8 starts it
    // at 32, over the bar.
    if (innerSign >= 0) {
        return barHigh + barOffset;
    }
    return barLow - barOffset - panelExtent;
}

double HoverTowerGeometry::towerStackingRoom(double barLow, double barHigh, double barOffset,
                                             double innerSign, double visibleLow,
                                             double visibleHigh) {
    // Repeats the near edge used by towerCrossOrigin(), so the two formulas have to change
    // together. A bar ending at 40 with an offset of 4 and a visible edge at 1000 leaves 956.
    const double room =
        innerSign >= 0 ? visibleHigh - (barHigh + barOffset) : barLow - barOffset - visibleLow;
    return room > 0 ? room : 0.0;
}

} // namespace vorlane
