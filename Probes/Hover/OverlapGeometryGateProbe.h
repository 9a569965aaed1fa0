// The overlap geometry gate on a fixture bar of five windows, its items sized to their content:
// the roster grows twice while the bar is below the number of items it fits without compaction.
// After the first growth the trailing new item is reached just inside its trailing edge (the
// overlap hover marks it, and both hit tests of the pointer find it); after the second the panel
// must have moved along the bar and the render pass must have evaluated the overlap hover again.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view overlapGeometryGateVariable =
    "VORLANE_PROBE_OVERLAP_GEOMETRY_GATE";
inline constexpr std::string_view overlapGeometryGateTag = "OVERLAP-GEOMETRY-GATE-1";

namespace OverlapGeometryGateProbe {

// The items that fit along the main axis without compaction: (available − 2 × end pad, at least
// 0) ÷ (item size + gap), truncated; 65 when a slot is 1 point or less.
int unpressuredCapacity(double available, double endPad, double itemSize, double gap);
// The total window counts after each growth: max(trunc(0.4 × capacity), 15), then
// max(first + 10, trunc(0.75 × capacity)).
int firstTarget(int capacity);
int secondTarget(int capacity);

} // namespace OverlapGeometryGateProbe

void runOverlapGeometryGateProbe(const ProbeRun& run);

} // namespace vorlane::probes
