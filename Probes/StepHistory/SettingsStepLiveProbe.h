// The step header of the settings window the program itself opens, on the running bar: the
// window shows, its step-back button carries the live shortcut of the settings undo command,
// follows an edit made through the settings coordinator without anyone refreshing it, and a
// click on it steps that same history back; the user's own configuration keeps its bytes.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view settingsStepLiveVariable = "VORLANE_PROBE_SETTINGS_STEP_LIVE";
inline constexpr std::string_view settingsStepLiveFolderVariable =
    "VORLANE_PROBE_SETTINGS_STEP_LIVE_DIR";

// What the step-back caption must begin with once the edit is the step to take back: "Undoes "
// and the name the window's model gives the edited row, or "your last change" when it gives
// none.
std::string expectedStepBackCaptionStart(const std::optional<std::string>& rowName);

// The header followed the history: step back was off before the edit, is on after it, and its
// caption names the edit.
bool headerFollowedTheEdit(bool enabledBefore, bool enabledAfter, const std::string& caption,
                           const std::string& expectedStart);

void runSettingsStepLiveProbe(const ProbeRun& run);

} // namespace vorlane::probes
