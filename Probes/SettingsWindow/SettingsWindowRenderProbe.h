// The real settings window over a started fixture bar: every destination of its sidebar shown in
// turn and drawn into a picture, the step header drawn, the shown page's widget tree printed, and
// the user's own configuration and bar-state files proved untouched. The window stands far off
// every screen, whatever the on-screen allowance says.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <map>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view settingsWindowVariable = "VORLANE_PROBE_SETTINGS_WINDOW";
inline constexpr std::string_view settingsWindowFolderVariable =
    "VORLANE_PROBE_SETTINGS_WINDOW_DIR";
inline constexpr std::string_view settingsWindowTagVariable = "VORLANE_PROBE_SETTINGS_WINDOW_TAG";
inline constexpr std::string_view settingsWindowSeedVariable = "VORLANE_PROBE_SETTINGS_WINDOW_SEED";

// A destination's picture name: its title lowercased, each space then each "/" made "-".
std::string settingsWindowImageName(const std::string& title);
// The name again, "-2", "-3", … after it for the second and later destinations that give it;
// `seen` counts the names given so far.
std::string distinctImageName(const std::string& name, std::map<std::string, int>& seen);

// Starts the run on the main thread's executor; the run ends the process (0 or 1).
void runSettingsWindowRenderProbe(const ProbeRun& run);

} // namespace vorlane::probes
