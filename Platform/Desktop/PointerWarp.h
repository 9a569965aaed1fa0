// Putting the pointer straight at a point, as the bar's own gesture checks do: the window server
// moves it at once and no event of ours goes out (the server may still report motion itself, and
// a caller that waits for the desktop to react must expect that).
#pragma once

#include "Platform/Geometry/Geometry.h"

#include <vector>

namespace vorlane::platform {

// Main thread only; nothing throws.
class PointerWarping {
public:
    virtual ~PointerWarping() = default;

    // Moves the pointer to a point of the window server's display space (origin at the top left
    // of the primary screen, y down), as given: not clamped to any screen, posting no event.
    virtual void warpPointer(Point displayPoint) = 0;
};

// Moves the pointer to (x, y) of the screen space (origin at the bottom left of the first screen,
// y up) given the screens' frames in that space, the first screen first: y is mirrored about the
// first screen's top edge (its frame's maximum y), x passes unchanged, and the point goes to the
// window server even when it lies on no screen. Without a screen the pointer stays where it is.
void warpCursorToScreenPoint(double x, double y, const std::vector<Rect>& screenFrames,
                             PointerWarping& warping);

} // namespace vorlane::platform
