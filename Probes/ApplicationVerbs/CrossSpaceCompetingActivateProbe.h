// Activation across desktops with a competing window: when the bar raises an editor window that
// lives on another desktop while the same application keeps a window on the current one, the
// display must end up, and stay, on the raised window's desktop. The probe builds no bar: over
// the live window and Space services it opens a disposable editor window at home and another
// on a second desktop, then five times goes home, asks for the other desktop and raises the
// window there, and reads where the display settles 0, 0.5, 1 and 2 s later.
#pragma once

#include "Platform/Scheduling/Task.h"
#include "Probes/ApplicationVerbs/DesktopActivationStage.h"
#include "Probes/Kit/ProbeRun.h"

#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view crossSpaceActivateVariable = "VORLANE_PROBE_CROSS_SPACE_ACTIVATE";

// The probe's entry: starts the run on the main executor; the run ends the process.
void runCrossSpaceCompetingActivateProbe(const ProbeRun& run);

// The run itself, which ends through the services' output: "CROSS SPACE COMPETING ACTIVATE
// PROBE: OK" (status 0) or ": FAIL " and the failed criteria (status 1; 2 when the machine has
// fewer than two user desktops).
platform::Task<void> crossSpaceCompetingActivation(DesktopActivationServices services);

} // namespace vorlane::probes
