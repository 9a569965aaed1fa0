// The screen edge a bar sits on, as its orientation and cross side name it.
#pragma once

#include "Engine/Layout/CrossSide.h"
#include "Engine/Layout/Orientation.h"

namespace vorlane {

struct DockEdge {
    Orientation orientation = Orientation::horizontal;
    CrossSide crossSide = CrossSide::end;

    bool operator==(const DockEdge&) const = default;
};

} // namespace vorlane
