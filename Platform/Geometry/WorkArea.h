// Where a window asked for a frame comes to rest: inside the area windows may fill on the screen
// it is on, the screen less what panels and bars reserve along its edges. Both desktops keep the
// frames their windows are asked for to that area, as the window server the bar was made for
// does, so a window asked larger than the screen never hangs off it. Rectangles are in
// window-server coordinates (origin top left of the primary screen, y down).
#pragma once

#include "Platform/Geometry/Geometry.h"

#include <optional>
#include <vector>

namespace vorlane::platform {

struct ScreenArea {
    Rect frame;
    // The frame less what the desktop's panels and bars reserve.
    Rect visibleFrame;

    bool operator==(const ScreenArea&) const = default;
};

// The frame moved, and where it is larger than the area shrunk, so that it lies inside the area.
// A frame already inside is returned as it is.
Rect clampedInside(const Rect& frame, const Rect& area);
// The visible frame of the screen the frame shares the most area with; the first screen's when it
// meets none. Absent when there is no screen.
std::optional<Rect> workAreaOf(const Rect& frame, const std::vector<ScreenArea>& screens);
// The frame kept inside workAreaOf(); as it is when there is no screen.
Rect frameInsideWorkArea(const Rect& frame, const std::vector<ScreenArea>& screens);

} // namespace vorlane::platform
