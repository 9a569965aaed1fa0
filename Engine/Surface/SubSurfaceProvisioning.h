// What shows and hides the sub-surface an item expands into (the hover tower is the built-in
// one) and reports its geometry.
#pragma once

#include "Engine/Surface/SubSurfaceHandle.h"

namespace vorlane {

// Implemented by the sub-surface's panel. Main thread only.
class SubSurfaceProvisioning {
public:
    virtual ~SubSurfaceProvisioning() = default;

    // Shows (or prepares) the sub-surface and reports its axis and extent.
    virtual SubSurfaceHandle provisionSubSurface() = 0;
    // Hides the sub-surface.
    virtual void retractSubSurface() = 0;
};

} // namespace vorlane
