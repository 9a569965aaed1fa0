// The vertical mirror between the screen space and the window server's display space.
#include "Platform/Desktop/PointerWarp.h"

namespace vorlane::platform {

void warpCursorToScreenPoint(double x, double y, const std::vector<Rect>& screenFrames,
                             PointerWarping& warping) {
    if (screenFrames.empty()) {
        return;
    }
    // The first screen's frame starts at the origin of the screen space, so its top edge is the
    // line about which the two spaces mirror each other; other screens are not consulted.
    const double mirror = screenFrames.front().maxY();
    warping.warpPointer(Point{x, mirror - y});
}

} // namespace vorlane::platform
