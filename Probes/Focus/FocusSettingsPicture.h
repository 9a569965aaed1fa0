// The picture of Focus mode's settings page as the settings window builds it, with maximizing
// switched on so every row that depends on it shows: the evidence of the focus settings
// persistence probe. Nothing is judged on it.
#pragma once

#include "Vorlane/Shell/ProbeLaunch.h"

#include <string>

namespace vorlane::probes {

// Builds the page of `focusID` in a detached pane 700 by 700 points and writes it as
// "focus-maximized-on.png" into the folder VORLANE_PROBE_FOCUS_SETTINGS_DIR names. A folder
// that is refused, a pane that cannot be drawn or a write that fails makes no file, silently.
void writeFocusSettingsPicture(const ProbeLaunch& launch, const std::string& focusID);

} // namespace vorlane::probes
