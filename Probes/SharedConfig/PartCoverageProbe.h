// Every setting in exactly one part, checked on a bar over a scratch store seeded with the
// launch's configuration: each settings destination becomes one part or binds nothing, a pane
// declared while the bar runs becomes a part and leaves with its extension, no field is bound by
// two destinations, the General part holds its own keys, every value the configuration carries
// resolves to one part or to a value of no setting, every member the format writes is walked, the
// chrome declaration and the written chrome agree, the members older builds wrote stay outside
// the format, a declared part this build lacks is named, and no identity reaches any part.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view partCoverageVariable = "VORLANE_PROBE_PART_COVERAGE";

void runPartCoverageProbe(const ProbeRun& run);

} // namespace vorlane::probes
