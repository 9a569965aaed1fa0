// The region that keeps an open tower open while the pointer travels from the item to the
// panel: the item, the panel, and the corridor between them across the bar's axis.
#pragma once

#include "Engine/Layout/Orientation.h"
#include "Platform/Geometry/Geometry.h"

namespace vorlane {

class TowerKeepOpenRegion final {
public:
    TowerKeepOpenRegion() = delete;

    // Spans both rectangles along the bar's axis and fills exactly the gap between them across
    // it; zero thick when they touch or overlap across the bar. Screen coordinates, y upward.
    static platform::Rect corridor(const platform::Rect& item, const platform::Rect& panel,
                                   Orientation barAxis);
    // Whether the item, the panel or the corridor contains the point (half-open rectangles).
    static bool contains(platform::Point point, const platform::Rect& item,
                         const platform::Rect& panel, Orientation barAxis);
};

} // namespace vorlane
