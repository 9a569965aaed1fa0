// Whether making an application frontmost carries the display to the desktop of its window: the
// answer decides whether switching to an active window is a fast way to switch desktops. The
// probe builds no bar: it opens a disposable editor window at home, goes to a second desktop,
// makes the editor frontmost through the element tree, and waits for home to come back.
#pragma once

#include "Platform/Scheduling/Task.h"
#include "Probes/ApplicationVerbs/DesktopActivationStage.h"
#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view desktopSwitchVariable = "VORLANE_PROBE_DESKTOP_SWITCH";

// The two explanations, one of which follows the measurement.
inline constexpr std::string_view activationDragsVerdict =
    "VERDICT: activation DOES drag the OS to the window's desktop Space; a switch-to-active-window "
    "path is viable as the fast case, with the desktop overview tile press kept only as the "
    "no-window fallback.";
inline constexpr std::string_view activationStaysVerdict =
    "VERDICT: activation does NOT drag the OS to a desktop Space either; the desktop overview "
    "tile-press path remains the only reliable desktop switch, same as the fullscreen case.";

// The probe's entry: starts the run on the main executor; the run ends the process.
void runDesktopSwitchOnActivateProbe(const ProbeRun& run);

// The run itself, which ends through the services' output.
platform::Task<void> desktopSwitchOnActivation(DesktopActivationServices services);

// The final line and status: "DESKTOP SWITCH PROBE: OK" (0) with no failure, else "DESKTOP
// SWITCH PROBE: FAIL " and the failures joined by "," (1; 2 when the machine has fewer than two
// user desktops).
void finishDesktopSwitchProbe(ProbeReport& report, const std::vector<std::string>& failures,
                              int failedStatus = 1);

} // namespace vorlane::probes
