// The canvas containment probe: on real canvas web views made by the program's own factory, it
// shows that the media canvas is sealed (dialogs go nowhere, canvases share no cookie, pages
// reach no network, page scripts and second navigations never run, pushed values stay values,
// the rule list and the content policy each deny alone, the asset door serves only what is
// pinned). It builds no bar and touches none of the user's stores; one line per criterion, then
// the verdict, status 0 or 1.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

// The criterion that records the system the probe ran on; never judged, never a failure.
inline constexpr std::string_view containmentBuildCriterion = "ac3.5-macos-build";

// Whether the launch's environment holds the probe's variable, whatever its value.
bool canvasContainmentProbeRequested();

// The verdict lines after every leg, for the failures in the order reported and the system's
// version text: the failures line and the FAIL line, or the one OK line.
std::vector<std::string> canvasContainmentVerdictLines(const std::vector<std::string>& failures,
                                                       std::string_view systemVersion);

// Runs every leg, then the verdict; ends the process.
void runCanvasContainmentProbe(const ProbeRun& run);

} // namespace vorlane::probes
