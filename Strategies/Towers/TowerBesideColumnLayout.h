// Where a tower's nested column stands beside its primary column: the side along the bar it
// takes and how far across it sits, so its far edge lines up with the row it belongs to.
#pragma once

#include <optional>

namespace vorlane {

class TowerBesideColumnLayout final {
public:
    TowerBesideColumnLayout() = delete;

    // The visible frame's extent along the bar, in screen coordinates.
    struct AlongRange {
        double minimum = 0;
        double maximum = 0;
    };

    // Whether the nested column (extent `extent` with its gap) goes after a primary column that
    // starts at `alongOrigin` and is `primaryExtent` long: when it fits after it within the
    // visible range, or when it fits on neither side; before it when only that side has room.
    // A column of no extent, or no visible range, goes after.
    static bool goesAfter(double alongOrigin, double primaryExtent, double extent,
                          const std::optional<AlongRange>& visible);

    // The nested column's origin across the bar inside a panel `panelCross` thick (coordinates
    // growing away from the panel's origin): its far edge at the anchor row's far edge
    // (`anchorEdge`, the panel's own far edge without one), kept inside the panel.
    static double crossOrigin(double panelCross, double nestedCross,
                              const std::optional<double>& anchorEdge);
};

} // namespace vorlane
