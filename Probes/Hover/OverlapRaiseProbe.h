// The overlap raise on a fixture bar of forty windows, where the items must overlap: pointing
// just inside the trailing edge of the last window item still reachable raises it to the top of
// the item container and the hit test there finds it; pointing at the leading-most other such
// item then takes the raise from it, so only one item stands raised at a time.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view overlapRaiseVariable = "VORLANE_PROBE_OVERLAP_RAISE";
inline constexpr std::string_view overlapRaiseTag = "OVERLAP-RAISE-1";

void runOverlapRaiseProbe(const ProbeRun& run);

} // namespace vorlane::probes
