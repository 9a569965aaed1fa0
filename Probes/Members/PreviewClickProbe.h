// The click and scroll contract of a Space preview container (PREVIEW-CLICK-1): on a bar with a
// home and an away Space, a click on a member switches to the away Space once and raises exactly
// that window; a click on the container itself, both of its actions (activate and cycle), and a
// scroll over its own surface or over a member each switch to the away Space once and raise
// nothing. The doubles only record, and the interactions enter at each view's resolved
// interaction point rather than through the pointer's hit test; the verdict says both. A bar
// configured without the Spaces source measures nothing. One verdict line.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view previewClickVariable = "VORLANE_PROBE_PREVIEW_CLICK";

namespace PreviewClickChecks {

inline constexpr std::string_view tag = "PREVIEW-CLICK-1";
inline constexpr std::string_view blindSpots =
    "blindSpots=recorded-switch-no-real-Space,scope-entered-below-the-hit-test";

struct Outcome {
    bool passed = false;
    std::string detail;
};
// "member=<m> container=<c> cycle=<y> scroll=<s> blindSpots=...", passed when all four passed.
Outcome verdict(const Outcome& member, const Outcome& container, const Outcome& cycle,
                const Outcome& scroll);
// "[" + the entries joined with " " + "]".
std::string bracketed(const std::vector<std::string>& entries);

} // namespace PreviewClickChecks

// The probe's entry; the run ends the process.
void runPreviewClickProbe(const ProbeRun& run);

} // namespace vorlane::probes
