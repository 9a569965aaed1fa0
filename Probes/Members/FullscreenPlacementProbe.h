// The three placements of full-screen items within a section (FULLSCREEN-PLACEMENT): four items,
// two of them full-screen, are arranged in place, gathered at the trailing end and gathered at
// the leading end, and each order is compared with the one expected; when a folder is named (or
// a private one when none is), each arrangement is drawn with real item views, outside any
// window, into a 214 x 64 picture. One verdict line.
#pragma once

#include "Probes/Kit/ProbeRun.h"
#include "Strategies/Layout/FullscreenPlacement.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view fullscreenPlacementVariable =
    "VORLANE_PROBE_FULLSCREEN_PLACEMENT";
inline constexpr std::string_view fullscreenPlacementFolderVariable =
    "VORLANE_PROBE_FULLSCREEN_PLACEMENT_PNG_DIR";

namespace FullscreenPlacementChecks {

inline constexpr std::string_view tag = "FULLSCREEN-PLACEMENT";

// The fixture identifiers in the placement's order for the mode.
std::vector<std::string> arrangedIdentities(FullscreenPlacement mode);
// The order each mode must give.
std::vector<std::string> expectedIdentities(FullscreenPlacement mode);

// Items side by side from x 0, 6 points apart: each one's x, and the extent of the row.
struct PlacedRow {
    std::vector<std::pair<std::string, double>> placed;
    double extent = 0;
};
PlacedRow layOutRow(const std::vector<std::pair<std::string, double>>& widths);

} // namespace FullscreenPlacementChecks

// The probe's entry; the run ends the process.
void runFullscreenPlacementProbe(const ProbeRun& run);

} // namespace vorlane::probes
