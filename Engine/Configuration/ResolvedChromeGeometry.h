// Where the bar ended up on a screen once its chrome was resolved: its frame, the edge it sits on
// and the cross side its content aligns to.
#pragma once

#include "Engine/Layout/CrossSide.h"
#include "Engine/Layout/PhysicalEdge.h"
#include "Platform/Geometry/Geometry.h"

namespace vorlane {

struct ResolvedChromeGeometry {
    platform::Rect frame;
    PhysicalEdge edge = PhysicalEdge::bottom;
    CrossSide crossAlignment = CrossSide::start;

    // Frames are equal when they cover the same area (a rectangle given with a negative size
    // equals its standardized form, and the null rectangle equals itself); edges and alignments
    // by case.
    bool operator==(const ResolvedChromeGeometry& other) const;
};

} // namespace vorlane
