// The drag draft lifecycle probe: one leg per launch, named by VORLANE_PROBE_DRAFT, over a fixture
// bar of lettered probe windows on isolated stores. Two legs edit the drag session's draft
// directly (a member leaving its group and landing, committed; a member moved into another group,
// aborted); the others hover a bar item through the bar's drop target and end the drag without a
// drop, reading what the draft formed, which member surfaces the group views hide, and whether a
// cancelled drag left the bar as it was. Each leg prints its criterion and one verdict line under
// its own name and ends the process: 0 passed, 1 failed or its fixture did not come up.
#pragma once

#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view draftVariable = "VORLANE_PROBE_DRAFT";

// The nine leg names, in the gate's order (the router takes a launch only with one of them,
// letter case counting).
const std::vector<std::string_view>& draftLegNames();

// The named leg with its fixture bar built on `stage`; the entry runs it on the program's.
platform::Task<void> runDraftLeg(ProbeRun run, std::string name, ProbeBarStage stage);

// The probe's entry: starts the named leg on the launch's executor; the leg ends the process.
// A name outside the nine prints "FAIL <name> unknown frame" and ends with status 1.
void runDragDraftLifecycleProbe(const ProbeRun& run);

} // namespace vorlane::probes
