// The terminal commit fit check: a started fixture bar crowded with 300 windows of 300 owners, so
// that the layout squeezes a plain item's cell more than a point below half the item size; the
// icon leaf of that cell must then be no longer along the bar than the cell, within a point.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view terminalCommitFitVariable = "VORLANE_PROBE_TERMINAL_COMMIT_FIT";

struct TerminalCommitFit {
    double floorIconSide = 0;
    bool terminalEngaged = false;
    bool leafFitsCell = false;
};

// The two facts for a configured item size and the cell's and leaf's extents along the bar.
TerminalCommitFit terminalCommitFit(double itemSize, double cellMain, double leafMain);

// "floorIconSide=<n> cellMain=<n> leafMain=<n> terminalEngaged=<b> leafFitsCell=<b>".
std::string terminalCommitFitDetail(const TerminalCommitFit& fit, double cellMain, double leafMain);

// Starts the probe as a task; it ends the process (0 or 1). Main thread only.
void runTerminalCommitFitProbe(const ProbeRun& run);

} // namespace vorlane::probes
