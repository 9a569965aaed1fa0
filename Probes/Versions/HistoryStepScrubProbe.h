// The history step scrub probe (HISTORY-STEP-SCRUB): on a fixture bar over private stores, with a
// settings window of its own and an empty settings undo stack, the step header's back and forward
// controls walk the retained versions: back first previews the newest, then each older one, and
// stops at the oldest; forward walks back to the newest and stops there. A preview changes the
// live configuration without writing the configuration file; the header's Apply writes it and
// keeps the bar state as it was; Cancel goes back to what was live; the Apply and Cancel pair
// shows exactly while a version is previewed.
#pragma once

#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeRun.h"

#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view historyStepScrubVariable = "VORLANE_PROBE_HISTORY_STEP_SCRUB";
inline constexpr std::string_view historyStepScrubTag = "HISTORY-STEP-SCRUB";

// Started by start-up's chain when the launch sets VORLANE_PROBE_HISTORY_STEP_SCRUB, whatever its
// value: starts the probe as a task on the run's executor; the task ends the process.
void runHistoryStepScrubProbe(const ProbeRun& run);

// The probe's task on a given stage (tests stage their own bar base, executor and screens).
platform::Task<void> runHistoryStepScrub(ProbeRun run, ProbeBarStage stage);

} // namespace vorlane::probes
