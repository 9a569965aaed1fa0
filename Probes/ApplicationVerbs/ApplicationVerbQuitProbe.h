// The Quit row of the bar's item menus, checked against live instances of the fixture editor:
// a window item's menu ends its verbs block with "Quit", an application group's menu offers a
// bare "Quit" (beside a divided "Force Quit" while that is shown, never "Quit <name>"), a launcher
// pin's menu carries the whole block, and choosing Quit on each ends the instance it names.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view applicationVerbQuitVariable =
    "VORLANE_PROBE_APPLICATION_VERB_QUIT";

// The probe's entry: starts the run on the main executor; the run ends the process.
void runApplicationVerbQuitProbe(const ProbeRun& run);

} // namespace vorlane::probes
