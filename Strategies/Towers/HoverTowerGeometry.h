// How big a hover tower's parts are, how it fills, sorts and aligns, and where it sits against
// the bar. Decoded from the hover tower extension's settings bag at each use, with a default and
// a clamp for every field; it also carries the placement formulas the tower panel uses to put
// itself beside the item that opened it.
#pragma once

#include "Engine/Configuration/SettingsBag.h"
#include "Engine/Layout/Orientation.h"
#include "Platform/Geometry/Geometry.h"
#include "Strategies/Towers/HoverTowerChildOrder.h"
#include "Strategies/Towers/HoverTowerOptions.h"
#include "Strategies/Towers/HoverTowerPreviewShape.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace vorlane {

struct HoverTowerGeometry {
    // Keys.
    static constexpr std::string_view titleRowKey = "title-row";
    static constexpr std::string_view contentPadKey = "content-pad";
    static constexpr std::string_view minContentWidthKey = "min-content-width";
    static constexpr std::string_view barOffsetKey = "bar-offset";
    static constexpr std::string_view maxCaptureWidthKey = "max-capture-width";
    static constexpr std::string_view maxCaptureHeightKey = "max-capture-height";
    static constexpr std::string_view iconSideKey = "icon-side";
    static constexpr std::string_view headerStyleKey = "header-style";
    static constexpr std::string_view gridFillKey = "grid-fill";
    static constexpr std::string_view lineCapKey = "line-cap";
    static constexpr std::string_view previewScaleKey = "preview-scale";
    static constexpr std::string_view previewAspectKey = "preview-aspect";
    static constexpr std::string_view previewAlignmentKey = "preview-align";
    static constexpr std::string_view towerAlignmentKey = "tower-align";
    static constexpr std::string_view lineAlignmentKey = "line-align";
    static constexpr std::string_view nestedOpenKey = "nested-open";
    static constexpr std::string_view towerOrderKey = "tower-order";
    static constexpr std::string_view towerOrderDirectionKey = "tower-order-direction";
    static constexpr std::string_view marqueeSpeedKey = "marquee-speed";

    // Defaults.
    static constexpr double defaultTitleRow = 20;
    static constexpr double defaultContentPad = 8;
    static constexpr double defaultMinContentWidth = 120;
    static constexpr double defaultBarOffset = 4;
    static constexpr platform::Size defaultMaxCaptureSize{220, 150};
    static constexpr double defaultIconSide = 44;
    static constexpr HoverTowerHeaderStyle defaultHeaderStyle = HoverTowerHeaderStyle::overlay;
    static constexpr HoverTowerGridFill defaultGridFill = HoverTowerGridFill::along;
    static constexpr std::int64_t defaultLineCap = 5;
    static constexpr double defaultPreviewScale = 1;
    static HoverTowerPreviewAspect defaultPreviewAspect() {
        return HoverTowerPreviewAspect::screen();
    }
    static constexpr HoverTowerAlignment defaultPreviewAlignment = HoverTowerAlignment::start;
    static constexpr HoverTowerAlignment defaultTowerAlignment = HoverTowerAlignment::center;
    static constexpr HoverTowerAlignment defaultLineAlignment = HoverTowerAlignment::start;
    static constexpr HoverTowerChildOrder defaultChildOrder = HoverTowerChildOrder::none;
    static constexpr HoverTowerOrderDirection defaultOrderDirection =
        HoverTowerOrderDirection::ascending;
    static constexpr HoverTowerNestedOpen defaultNestedOpen = HoverTowerNestedOpen::beside;
    static constexpr double defaultMarqueeSpeed = 1;

    // Bands; the sizes and paddings use the chrome's extent band, 0 to extentCeiling.
    static constexpr HoverTowerRange barOffsetRange{-32, 64};
    static constexpr HoverTowerRange lineCapRange{1, 10};
    static constexpr HoverTowerRange previewScaleRange{0.5, 1.5};
    static constexpr HoverTowerRange marqueeSpeedRange{0.25, 3};
    static constexpr double extentCeiling = 4096;

    double titleRow = defaultTitleRow;
    double contentPad = defaultContentPad;
    double minContentWidth = defaultMinContentWidth;
    // Negative values overlap the bar.
    double barOffset = defaultBarOffset;
    // The largest preview box before previewScale.
    platform::Size maxCaptureSize = defaultMaxCaptureSize;
    platform::Size iconSize{defaultIconSide, defaultIconSide};
    HoverTowerHeaderStyle headerStyle = defaultHeaderStyle;
    HoverTowerGridFill gridFill = defaultGridFill;
    // Previews in one line before the tower wraps.
    std::int64_t lineCap = defaultLineCap;
    double previewScale = defaultPreviewScale;
    HoverTowerPreviewAspect previewAspect = defaultPreviewAspect();
    HoverTowerAlignment previewAlignment = defaultPreviewAlignment;
    HoverTowerAlignment towerAlignment = defaultTowerAlignment;
    HoverTowerAlignment lineAlignment = defaultLineAlignment;
    HoverTowerNestedOpen nestedOpen = defaultNestedOpen;
    HoverTowerChildOrder childOrder = defaultChildOrder;
    HoverTowerOrderDirection orderDirection = defaultOrderDirection;
    double marqueeSpeed = defaultMarqueeSpeed;

    // Every field given or not; a missing one takes its default.
    struct Values {
        std::optional<double> titleRow;
        std::optional<double> contentPad;
        std::optional<double> minContentWidth;
        std::optional<double> barOffset;
        std::optional<double> maxCaptureWidth;
        std::optional<double> maxCaptureHeight;
        std::optional<double> iconSide;
        std::optional<HoverTowerHeaderStyle> headerStyle;
        std::optional<HoverTowerGridFill> gridFill;
        std::optional<std::int64_t> lineCap;
        std::optional<double> previewScale;
        std::optional<HoverTowerPreviewAspect> previewAspect;
        std::optional<HoverTowerAlignment> previewAlignment;
        std::optional<HoverTowerAlignment> towerAlignment;
        std::optional<HoverTowerAlignment> lineAlignment;
        std::optional<HoverTowerNestedOpen> nestedOpen;
        std::optional<HoverTowerChildOrder> childOrder;
        std::optional<HoverTowerOrderDirection> orderDirection;
        std::optional<double> marqueeSpeed;
    };

    // The given values, defaults for the rest, then every band applied: the sizes and paddings to
    // 0 ... 4096 (a negative or NaN one to 0), the others to their bands (NaN to the lower end).
    static HoverTowerGeometry make(const Values& values);
    // Reads a bag; a key that is absent, or holds a value of a kind the field does not take,
    // gives the default:
    // - numbers: an integer or a double, or a text that reads whole as a C-locale number (no
    //   leading blank); a truth value, or a result that is not finite, is refused. The line cap
    //   is such a number rounded half away from zero;
    // - options and the order: a text equal to one of the tokens (letter case counts);
    // - the preview aspect: a text HoverTowerPreviewAspect::parse reads, else screen.
    // Then clamped as make() does.
    static HoverTowerGeometry fromBag(const SettingsBag& bag);
    // Every field at its default.
    static const HoverTowerGeometry& defaults();

    // maxCaptureSize with both sides times previewScale.
    platform::Size scaledCaptureSize() const;
    // The largest box of that width-to-height ratio inside the scaled capture size; the scaled
    // capture size itself for a ratio that is not finite and above 0, or for an empty size.
    platform::Size uniformCellBox(double aspect) const;
    // Scaled capture width and the padding on both sides.
    double verticalTowerBreadth() const;
    // Scaled capture height, the title row and the padding on both sides.
    double horizontalTowerBreadth() const;
    // The title row less 4, at least 12.
    double headerIconSide() const;
    // Half the content padding.
    double captionPad() const;

    // The origin of a panel `panelExtent` long along the bar's axis (x for a horizontal bar, y
    // for a vertical one) aligned against the anchor, then kept within visibleLow ...
    // visibleHigh; a panel longer than that span starts at visibleLow. `start` is the anchor's
    // left for a horizontal bar and its top for a vertical one. `centerFirstColumn` centres the
    // first column's centre on the anchor, or the panel when none is given.
    static double towerAlongOrigin(const platform::Rect& anchor, Orientation barAxis,
                                   double panelExtent, HoverTowerAlignment alignment,
                                   double visibleLow, double visibleHigh,
                                   std::optional<double> firstColumnCenter);
    // Across the bar: the panel starts barOffset past the bar's high side when the screen's
    // interior lies on that side (innerSign 0 or above), else it ends barOffset before the low
    // side.
    static double towerCrossOrigin(double barLow, double barHigh, double panelExtent,
                                   double barOffset, double innerSign);
    // The room between the tower's cross origin and the visible edge it grows toward; never
    // below 0.
    static double towerStackingRoom(double barLow, double barHigh, double barOffset,
                                    double innerSign, double visibleLow, double visibleHigh);

    bool operator==(const HoverTowerGeometry&) const = default;
};

} // namespace vorlane
