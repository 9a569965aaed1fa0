// The sub-surface an expansion opens into, as the strategy sees it: the direction its rows stack
// in and the extent of one row.
#pragma once

#include "Engine/Layout/Orientation.h"

namespace vorlane {

struct SubSurfaceHandle {
    Orientation axis = Orientation::horizontal;
    double extent = 0.0;

    bool operator==(const SubSurfaceHandle&) const = default;
};

} // namespace vorlane
