// The overlap hover effect on a fixture bar of forty windows, where the items must overlap:
// pointing just inside the trailing edge of the last window item still reachable marks that item
// alone; pointing far off every screen clears every mark; pointing at the leading item's centre
// marks the leading item alone.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view overlapHoverEffectVariable = "VORLANE_PROBE_OVERLAP_HOVER_EFFECT";
inline constexpr std::string_view overlapHoverEffectTag = "OVERLAP-HOVER-EFFECT-1";

void runOverlapHoverEffectProbe(const ProbeRun& run);

} // namespace vorlane::probes
