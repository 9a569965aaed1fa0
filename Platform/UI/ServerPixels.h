// The toolkit's coordinates against the window system's own pixels. At a scale above 1 the
// toolkit counts each screen in units of several of the server's pixels, from the screen's top
// left corner (which both count alike); whatever the program tells the server about places on the
// screen, or reads back from it, goes through here.
#pragma once

#include "Platform/Geometry/Geometry.h"

namespace vorlane::platform {

// The toolkit's rectangle (top left, y down) in the server's pixels, scaled by the screen that
// holds its centre (the primary screen when none does). Unchanged without screens.
Rect toServerPixels(const Rect& toolkitRect);
// The server's rectangle in the toolkit's coordinates, scaled by the screen whose pixels hold
// its centre (the primary screen when none does).
Rect fromServerPixels(const Rect& serverRect);

} // namespace vorlane::platform
