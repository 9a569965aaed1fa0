// A key press carrying the live Open Settings combination, typed while the settings window is in
// front, must reach the bar's keymap and run its Open Settings action. The keymap's own monitor
// watches only other programs' input, so the press goes into the settings window (opened off
// screen), which hands every key it leaves untaken to the keymap; a local monitor of the probe's
// own confirms the press was delivered at all.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view openSettingsMonitorVariable =
    "VORLANE_PROBE_OPEN_SETTINGS_MONITOR";

// The probe's entry: starts the run on the main executor; the run ends the process.
void runOpenSettingsMonitorProbe(const ProbeRun& run);

} // namespace vorlane::probes
