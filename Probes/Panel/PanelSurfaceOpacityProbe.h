// The panel surface opacity probe: a live fixture bar walks every option the Background picker
// offers and holds the panel's blend decision (whether it claims to be opaque) against what its
// surface really draws, through sixteen legs: the options, a fill losing alpha and a picture, cut
// corners, a live swap, concealment, chrome ticks, values that draw nothing special, the shared
// opacity control and its floor, the materials at the floor, a tint sweep, the claim under tint,
// the background pixel reader with and without tint, the tinted floor and a pinned material, tint
// ticks, and the no-surface and media kinds.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view panelSurfaceOpacityVariable =
    "VORLANE_PROBE_PANEL_SURFACE_OPACITY";
inline constexpr std::string_view panelSurfaceOpacityDirVariable =
    "VORLANE_PROBE_PANEL_SURFACE_OPACITY_DIR";
inline constexpr std::string_view panelSurfaceOpacityTag = "PANEL-SURFACE-OPACITY";

namespace PanelSurfaceOpacity {

// What the verdict reads of each leg: whether it passed, and for a leg that could not measure
// on this platform why (it then neither passes nor fails the run).
struct LegOutcome {
    char leg = 'A';
    bool passed = false;
    std::optional<std::string> unmeasured;
};

// The failure text of a leg, as the verdict names the first failing one.
std::string_view failureText(char leg);

// Whether a sweep of distances moved toward the colour: at least two, each at most the one before
// it plus 0.01.
bool monotonicToward(const std::vector<double>& distances);

// The verdict line: the first failing leg in the order A to P with its text, else a blocking
// alert when one stood, else the pass text naming the legs that could not measure; the details
// joined by " | " in brackets. Its status: 0 for a pass, 1 otherwise.
struct Verdict {
    std::string line;
    int status = 1;
};
Verdict verdictOf(const std::vector<LegOutcome>& legs, bool modal,
                  const std::vector<std::string>& details);

} // namespace PanelSurfaceOpacity

void runPanelSurfaceOpacityProbe(const ProbeRun& run);

} // namespace vorlane::probes
