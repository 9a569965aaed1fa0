// The settings step control probe (SETTINGS-STEP): on a fixture bar over private stores it opens a
// settings window of its own, changes a key binding through the settings coordinator and steps the
// change back and forward with the step header's buttons and with the step commands' keys, mixing
// the two; a burst of edits steps back as one; the buttons say what is true of the stack at every
// moment (availability, what a step reaches, the key in force, even when that key is overridden,
// contested or cleared), keep a keyboard loop of their own and answer the space bar; and the
// user's own files and retained versions stay as they were.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view settingsStepTag = "SETTINGS-STEP";

// Started by the router when the launch sets VORLANE_PROBE_SETTINGS_STEP, whatever its value.
// Starts the probe as a task on the run's executor; the task ends the process.
void runSettingsStepControlProbe(const ProbeRun& run);

} // namespace vorlane::probes
