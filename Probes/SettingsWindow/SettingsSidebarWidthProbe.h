// The sidebar width check: on the inert fixture bar's settings model, the settings sidebar laid
// out 160 points wide must leave some row label overflowing the room beside its scroller (the
// fixture has a label that needs more), and laid out at the width it fits itself to must leave
// none. One synchronous pass that ends the process.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view sidebarWidthVariable = "VORLANE_PROBE_SIDEBAR_WIDTH";
inline constexpr std::string_view sidebarWidthDirVariable = "VORLANE_PROBE_SIDEBAR_WIDTH_DIR";
inline constexpr int sidebarNarrowWidth = 160;

// One row's line: "<prefix><title> level=<n> labelMaxX=<x> available=<room> overflow=<b>",
// numbers truncated toward zero; a label overflows when the room is less than its right edge.
std::string sidebarRowLine(std::string_view prefix, const std::string& title, int level,
                           double labelMaxX, double room, bool& overflow);

void runSettingsSidebarWidthProbe(const ProbeRun& run);

} // namespace vorlane::probes
