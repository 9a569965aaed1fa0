// The keep-open corridor between a tower's item and its panel.
#include "Strategies/Towers/TowerKeepOpenRegion.h"

#include <algorithm>

namespace vorlane {

platform::Rect TowerKeepOpenRegion::corridor(const platform::Rect& item,
                                             const platform::Rect& panel, Orientation barAxis) {
    if (barAxis == Orientation::horizontal) {
        const double x = std::min(item.minX(), panel.minX());
        const double width = std::max(item.maxX(), panel.maxX()) - x;
        const double y = std::min(item.maxY(), panel.maxY());
        const double height = std::max(std::max(item.minY(), panel.minY()) - y, 0.0);
        return platform::Rect{{x, y}, {width, height}};
    }
    const double y = std::min(item.minY(), panel.minY());
    const double height = std::max(item.maxY(), panel.maxY()) - y;
    const double x = std::min(item.maxX(), panel.maxX());
    const double width = std::max(std::max(item.minX(), panel.minX()) - x, 0.0);
    return platform::Rect{{x, y}, {width, height}};
}

bool TowerKeepOpenRegion::contains(platform::Point point, const platform::Rect& item,
                                   const platform::Rect& panel, Orientation barAxis) {
    return item.contains(point) || panel.contains(point) ||
           corridor(item, panel, barAxis).contains(point);
}

} // namespace vorlane
