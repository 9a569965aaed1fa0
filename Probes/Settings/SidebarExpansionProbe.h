// Whether an open section of the settings sidebar stays open when the sidebar's outline view
// reloads: a sidebar over two nodes of the probe's own (a parent and its child), the parent
// opened, the outline reloaded. Nothing is stored, read or shown.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view sidebarExpansionVariable = "VORLANE_PROBE_SIDEBAR_EXPANSION";

// "OK" or "FAIL: expanded before=<b> after=<b>", as the probe ends on its two readings.
std::string sidebarExpansionVerdictLine(bool expandedBefore, bool expandedAfter);

// Checks and ends the process (0 or 1). Main thread only.
void runSidebarExpansionProbe(const ProbeRun& run);

} // namespace vorlane::probes
