// The history step list sync probe (HISTORY-STEP-LIST-DESYNC): on a fixture bar over private
// stores with two retained versions, the History page's list and the settings window's step
// header share one preview. A row chosen in the list previews its version live and opens the
// header's Apply and Cancel; a step back in the header then moves the live configuration, the
// coordinator's previewed version, the list's highlight and the list's Apply title together to the
// older version; and the list's own Apply commits what is live, never the row it chose before the
// header moved. Pictures of the list go to the folder VORLANE_PROBE_HISTORY_STEP_LIST_DESYNC_DIR
// names, only when it is set.
#pragma once

#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeRun.h"

#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view historyStepListDesyncVariable =
    "VORLANE_PROBE_HISTORY_STEP_LIST_DESYNC";
inline constexpr std::string_view historyStepListDesyncDirVariable =
    "VORLANE_PROBE_HISTORY_STEP_LIST_DESYNC_DIR";
inline constexpr std::string_view historyStepListDesyncTag = "HISTORY-STEP-LIST-DESYNC";

// Started by start-up's chain when the launch sets VORLANE_PROBE_HISTORY_STEP_LIST_DESYNC,
// whatever its value: starts the probe as a task on the run's executor; the task ends the process.
void runHistoryStepListDesyncProbe(const ProbeRun& run);

// The probe's task on a given stage (tests stage their own bar base, executor and screens).
platform::Task<void> runHistoryStepListDesync(ProbeRun run, ProbeBarStage stage);

} // namespace vorlane::probes
