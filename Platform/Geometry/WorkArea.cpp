// Frames kept inside the area windows may fill.
#include "Platform/Geometry/WorkArea.h"

#include <algorithm>

namespace vorlane::platform {

Rect clampedInside(const Rect& frame, const Rect& area) {
    const double width = std::min(frame.width(), area.width());
    const double height = std::min(frame.height(), area.height());
    // The far edge first, then the near one, so an area of no extent still gives its own origin.
    const double x = std::max(area.minX(), std::min(frame.minX(), area.maxX() - width));
    const double y = std::max(area.minY(), std::min(frame.minY(), area.maxY() - height));
    return {{x, y}, {width, height}};
}

std::optional<Rect> workAreaOf(const Rect& frame, const std::vector<ScreenArea>& screens) {
    if (screens.empty()) {
        return std::nullopt;
    }
    const ScreenArea* best = &screens.front();
    double bestShared = 0.0;
    for (const auto& screen : screens) {
        const double width = std::min(frame.maxX(), screen.frame.maxX()) -
                             std::max(frame.minX(), screen.frame.minX());
        const double height = std::min(frame.maxY(), screen.frame.maxY()) -
                              std::max(frame.minY(), screen.frame.minY());
        const double shared = width > 0.0 && height > 0.0 ? width * height : 0.0;
        if (shared > bestShared) {
            best = &screen;
            bestShared = shared;
        }
    }
    return best->visibleFrame;
}

Rect frameInsideWorkArea(const Rect& frame, const std::vector<ScreenArea>& screens) {
    const auto area = workAreaOf(frame, screens);
    return area ? clampedInside(frame, *area) : frame;
}

} // namespace vorlane::platform
