// The side and the cross offset of a tower's nested column.
#include "Strategies/Towers/TowerBesideColumnLayout.h"

#include <algorithm>

namespace vorlane {

bool TowerBesideColumnLayout::goesAfter(double alongOrigin, double primaryExtent, double extent,
                                        const std::optional<AlongRange>& visible) {
    if (!(extent > 0) || !visible) {
        return true;
    }
    if (alongOrigin + primaryExtent + extent <= visible->maximum) {
        return true;
    }
    // Before it only when that side has the room; with room on neither side it goes after.
    return alongOrigin - extent < visible->minimum;
}

double TowerBesideColumnLayout::crossOrigin(double panelCross, double nestedCross,
                                            const std::optional<double>& anchorEdge) {
    const double edge = anchorEdge.value_or(panelCross);
    return std::min(std::max(panelCross - nestedCross, 0.0), std::max(edge - nestedCross, 0.0));
}

} // namespace vorlane
