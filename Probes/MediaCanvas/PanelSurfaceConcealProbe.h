// The panel surface conceal probe: on a live fixture bar it drives the panel's three conceal
// paths and checks that a concealed panel's background surface never draws (legs A-C, around
// events that re-apply the bar), that a reveal gives back the visible render at once (D), the
// geometry (H) and the same surface view (E), that a window in front of a visible bar does not
// stop it (G), that no background the picker offers keeps drawing concealed (F), and, through the
// canvas legs, that a canvas's own clocks stop while concealed and resume (I, K, L, M). One
// verdict line; status 0, 1, or 2 when nothing failed but a leg could not measure.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Probes/Kit/BackgroundPickerOptions.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/MediaCanvas/PanelSurfaceConcealCanvasLegs.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {
class BarController;
} // namespace vorlane

namespace vorlane::probes {

inline constexpr std::string_view panelSurfaceConcealTag = "PANEL-SURFACE-CONCEAL";
inline constexpr std::string_view panelSurfaceConcealDirVariable =
    "VORLANE_PROBE_PANEL_SURFACE_CONCEAL_DIR";

// "(0.0, -300000.0, 1440.0, 64.0)": each number in its shortest form that reads back the same,
// with at least one fractional digit.
std::string concealRectText(const platform::Rect& rect);
// "nil", or "Optional(" + the rectangle + ")".
std::string concealZoneText(const std::optional<platform::Rect>& zone);

// What the legs came to, as the verdict weighs it.
struct PanelSurfaceConcealTally {
    int foundDrawing = 0;
    bool dFailed = false;
    bool hFailed = false;
    std::size_t surfaceCount = 0;
    bool gHeld = false;
    bool fFailed = false;
    std::size_t fOptionCount = 0;
    ConcealLegOutcome i;
    ConcealLegOutcome k;
    ConcealLegOutcome l;
    ConcealLegOutcome m;
    bool modal = false;
    // ABC, D, H, E, G, F, I, K, L, M, modal.
    std::vector<std::string> details;
    // G's detail.
    std::string gDetail;
};

struct PanelSurfaceConcealVerdict {
    std::string line;
    int status = 1;
};

// The first failure in the probe's order of reasons, else OK, else UNMEASURED naming the legs
// that could not measure.
PanelSurfaceConcealVerdict panelSurfaceConcealVerdict(const PanelSurfaceConcealTally& tally);

void runPanelSurfaceConcealProbe(const ProbeRun& run);

} // namespace vorlane::probes
