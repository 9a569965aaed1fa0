// A Space switched away and straight back leaves the bar showing the windows of the Space it
// returned to and none of the other's: a fixture bar over two made-up Spaces switches from the
// first to the second and back, settling after each switch.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <set>
#include <string>
#include <vector>

namespace vorlane::probes {

// Whether `shown` holds every identity of `expected` and none of `absent`.
bool showsOnly(const std::set<std::string>& shown, const std::vector<std::string>& expected,
               const std::vector<std::string>& absent);

void runDragSpaceDitherProbe(const ProbeRun& run);

} // namespace vorlane::probes
