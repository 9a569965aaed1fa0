// The panel corner shape probe: the chrome's corner settings reach the container that clips the
// bar panel's surface. A fixture bar over a private copy of the stored configuration is given
// the shipped shape, the continuous curve, two squared corners and the circular curve again;
// after each the stored shape and the clip container's corners are read, three pictures of the
// panel are written as evidence, and one verdict line carries every observation.
#pragma once

#include "Engine/Layout/PhysicalEdge.h"
#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view panelCornerShapeVariable = "VORLANE_PROBE_PANEL_CORNER_SHAPE";
inline constexpr std::string_view panelCornerShapeDirVariable =
    "VORLANE_PROBE_PANEL_CORNER_SHAPE_DIR";
inline constexpr std::string_view panelCornerShapeTag = "PANEL-CORNER-SHAPE";

namespace PanelCornerShapeProbe {

// The corners leg C squares stay rounded away from the screen edge: start-outer and end-outer
// resolved on the bar's edge, as the layer's corner bits.
std::int64_t expectedCorners(PhysicalEdge edge);
// "left", "right", "top" or "bottom".
std::string edgeName(PhysicalEdge edge);
// "all" for the four corners, else the set's number.
std::string cornerText(std::int64_t corners);

struct Legs {
    bool a = false;
    bool b = false;
    bool c = false;
    bool d = false;
    bool e = false;
};
// "OK PANEL-CORNER-SHAPE the stored corner set and curve both reach the live panel's own clip
// [<observations joined by " | ">]", status 0; else "FAIL PANEL-CORNER-SHAPE <the first failing
// leg's reason> [...]", status 1.
struct Verdict {
    std::string line;
    int status = 0;
};
Verdict verdict(const Legs& legs, const std::vector<std::string>& observations);

} // namespace PanelCornerShapeProbe

// Starts the probe's task, which ends the process.
void runPanelCornerShapeProbe(const ProbeRun& run);

} // namespace vorlane::probes
