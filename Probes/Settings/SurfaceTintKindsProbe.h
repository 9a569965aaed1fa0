// The surface tint check: one shared tint of the materials settings, written and applied as a
// user's change is, must draw over every kind the Background picker offers (the bar's own
// drawing and the bar read off the screen both coming at least 4 units closer to the tint at full
// strength), leave no trace at zero, and draw over a picked page and a picked vector picture
// that draw their own document.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view surfaceTintKindsTag = "SURFACE-TINT-KINDS";
inline constexpr std::string_view surfaceTintKindsVariable = "VORLANE_PROBE_SURFACE_TINT_KINDS";

// What the walk and the picked legs gathered, kind by kind, as the verdict words them.
struct SurfaceTintTallies {
    int optionsOffered = 0;
    int identicalCount = 0;
    std::vector<std::string> unmeasuredA, differedA;
    std::vector<std::string> movedB, didNotMoveB, unmeasuredB;
    std::vector<std::string> movedC, didNotMoveC, unmeasuredC;
    std::vector<std::string> movedD, drewOwnDocument, unmeasuredD, didNotMoveD;
};

// The verdict line: "OK SURFACE-TINT-KINDS one shared tint draws over every kind the picker
// offers. " and the four legs' details joined by "; ", or "FAIL SURFACE-TINT-KINDS failed: " and
// the failed legs' names before them. Leg a fails with a kind that differed or with none
// identical; leg b with a kind that did not move or with none that moved; legs c and d likewise.
struct SurfaceTintVerdict {
    std::string line;
    bool passed = false;
};
SurfaceTintVerdict surfaceTintVerdict(const SurfaceTintTallies& tallies);

// Starts the check as a task; it ends the process (0, 1, or 2 for a refused evidence folder).
// Main thread only.
void runSurfaceTintKindsProbe(const ProbeRun& run);

} // namespace vorlane::probes
