// Whether the bar's thickness has one source: right after the program's bar starts over the
// desktop's live services, the thickness the layout derives, the panel's extent across the bar,
// the resolved chrome frame's extent and the thickness behind the reserved screen zone are one
// number.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view thicknessVariable = "VORLANE_PROBE_THICKNESS";

// "OK" when the four are exactly equal (a value that is not a number equals nothing), else
// "FAIL: thickness diverged (derived=... substrate=... chrome=... reserve=...)".
std::string thicknessVerdictLine(double derived, double substrate, double chrome, double reserve);

// Builds, starts and reads the bar, then ends the process (0 or 1). Main thread only.
void runThicknessProbe(const ProbeRun& run);

} // namespace vorlane::probes
