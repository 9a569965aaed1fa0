// The panel no-material reserve floor probe: a bare bar panel, wearing no material, grown by a
// reserve of 44 points keeps its floor inside the bar's own rectangle. The window server's
// capture of the panel is taken before and after the claim: before it the panel is the bar's
// frame alone, after it the panel has grown while its captured pixels, fully transparent outer
// rows and columns trimmed, keep the size they had. Both captures go to the evidence folder.
#pragma once

#include "Platform/Desktop/WindowCapture.h"
#include "Probes/Kit/ProbeRun.h"

#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view panelNoMaterialReserveFloorVariable =
    "VORLANE_PROBE_PANEL_NO_MATERIAL_RESERVE_FLOOR";
inline constexpr std::string_view panelNoMaterialReserveFloorDirVariable =
    "VORLANE_PROBE_PANEL_NO_MATERIAL_RESERVE_FLOOR_DIR";
inline constexpr std::string_view panelNoMaterialReserveFloorTag =
    "PANEL-NO-MATERIAL-RESERVE-FLOOR";

namespace PanelNoMaterialReserveFloorProbe {

// The pixel size of a capture once its outer rows and columns whose every pixel is fully
// transparent are left out; 0 x 0 when every pixel is.
struct TrimmedSize {
    int width = 0;
    int height = 0;
    bool operator==(const TrimmedSize&) const = default;
};
TrimmedSize trimmedSize(const platform::CapturedImage& image);

} // namespace PanelNoMaterialReserveFloorProbe

// Starts the probe's task, which ends the process.
void runPanelNoMaterialReserveFloorProbe(const ProbeRun& run);

} // namespace vorlane::probes
