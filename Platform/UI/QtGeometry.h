// Inside the kit: the toolkit's geometry as the kit's. Declares Qt's types without including Qt.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/Geometry/ScreenSpace.h"

class QRect;

namespace vorlane::platform {

// The toolkit's rectangle as it stands, in the toolkit's coordinates (top left, y down).
Rect toRect(const QRect& rect);
// Global coordinates against the toolkit's, as the primary screen stands now (at the origin
// without one).
ScreenSpace primaryScreenSpace();

} // namespace vorlane::platform
