// The marks an item view draws in the thin band between its icon and the bar's outer edge: the
// active indicator (a dot or short bar under the item of the frontmost window) and the
// multiplicity slot run (one dot or segment per window, the frontmost one solid, the others
// dimmed, the last slot giving way to a "+N" count text when the windows do not fit). Run by the
// item view's layout pass; the layers live on the item view.
#pragma once

#include "Engine/Geometry/IndicatorGeometry.h"
#include "Engine/Layout/Orientation.h"
#include "Platform/Geometry/Color.h"
#include "Platform/Geometry/Geometry.h"
#include "Vorlane/ItemViews/BoxItemView.h"

#include <cstdint>
#include <memory>

#include <string_view>

namespace vorlane {

// The planted fault of the mark's placement: the mark goes to the other side of the icon.
inline constexpr std::string_view markCrossDirectionFlippedFault =
    "indicator-mark-cross-direction-flipped";
// The planted fault of the marks' ink: a new appearance leaves the member marks in the old one.
inline constexpr std::string_view tintSkipsMemberMarksFault = "indicator-tint-skips-member-marks";

class IndicatorBandView final {
public:
    IndicatorBandView() = delete;

    using Band = BoxItemView::ActiveIndicatorBand;

    // Where the marks of one layout go: the anchor's middle and length along the bar, the mark
    // thickness (whole points, 1 to 4) and the mark's lower coordinate across the bar.
    struct MarkGeometry {
        Orientation orientation = Orientation::horizontal;
        double center = 0;
        double extent = 0;
        double thickness = 0;
        double crossOrigin = 0;

        bool operator==(const MarkGeometry&) const = default;
    };

    // The union of the leaf views' frames; the view's bounds without leaf views.
    static platform::Rect leafUnionFrame(const BoxItemView& view);
    // The first leaf view that is an image view.
    static std::shared_ptr<platform::ImageView> iconLeafView(const BoxItemView& view);
    // The icon's edge on the side of `sign` across the bar (its max for a positive sign);
    // without an icon, `fallback` for a positive sign, else 0.
    static double iconEdgeCoordinate(const BoxItemView& view, double fallback, double sign,
                                     Orientation orientation);

    // The band's thickness times its fraction (a fraction of 1 or more, or NaN, takes the whole
    // band), clamped to 1 … 4 and rounded to a whole point.
    static double markThickness(const Band& band);
    // The mark centred between the icon's edge and the band's far side, on the screen-centre
    // side of the icon when the band says so, else on the edge side.
    static MarkGeometry markGeometry(const BoxItemView& view, const Band& band);

    // The layout step: slots when the item draws a run of two or more windows, else the
    // indicator when the item is active. Group containers draw neither. Without a band (or with
    // one of no thickness) the marks keep their last state.
    static void layoutActiveIndicator(BoxItemView& view);
    static void layoutMultiplicitySlots(BoxItemView& view, const Band& band,
                                        const MarkGeometry& geometry, bool drawsRun);
    // One dot per window; with an exact overflow and room for a count text, the remainder slot
    // is as wide as its text.
    static BarGeometry::IndicatorSlotRun dotSlotRun(std::int64_t slots, const Band& band,
                                                    const MarkGeometry& geometry);
    // The count text is drawn for an exact overflow when 0.8 × the band is at least 7 points.
    static bool drawsCountText(const Band& band);
    // The smaller of 0.8 × the band and 11, rounded to a whole point.
    static double countFontSize(const Band& band);
    // The size of "+" and the count in the semibold system font of that size.
    static platform::Size remainderLabelSize(std::int64_t count, double fontSize);

    // The indicator and the marks of active members in the mark colour, every slot dimmed; the
    // view is asked for layout so that its solid slot comes back.
    static void tintIndicatorLayers(BoxItemView& view);
    // The label colour in the view's mark appearance, and the same at half alpha.
    static platform::SRGBColor markColor(const BoxItemView& view);
    static platform::SRGBColor dimmedColor(const BoxItemView& view);
    // The same in the program's own appearance.
    static platform::SRGBColor markColor();
    static platform::SRGBColor dimmedColor();
};

} // namespace vorlane
