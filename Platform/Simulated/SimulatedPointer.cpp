// The simulated pointer's warp.
#include "Platform/Simulated/SimulatedPointer.h"

namespace vorlane::platform {

void SimulatedPointer::warpPointer(Point displayPoint) {
    location_ = displayPoint;
}

} // namespace vorlane::platform
