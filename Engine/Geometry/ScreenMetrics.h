// A screen as the bar geometry sees it: its whole frame and the part of it left visible by the
// system's own menu bar and dock, both in screen coordinates (origin bottom left, y up).
#pragma once

#include "Platform/Geometry/Geometry.h"

namespace vorlane {

struct ScreenMetrics {
    platform::Rect frame;
    platform::Rect visibleFrame;

    // How far the visible frame stops below the top of the screen.
    double menuBarHeight() const { return frame.maxY() - visibleFrame.maxY(); }

    bool operator==(const ScreenMetrics&) const = default;
};

} // namespace vorlane
