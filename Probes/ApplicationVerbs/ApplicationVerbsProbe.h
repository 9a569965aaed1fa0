// The application verbs block of the item menu, checked against live instances of the fixture
// editor: Hide hides the application, Show in its place shows it again, Hide Others hides the
// other instance and never the clicked one, Show in Files opens one file manager window, Show
// All Windows brings every window forward, the block stands below the item's own rows, and
// switching each verb off through its setting removes its rows and leaves the rest of the menu
// as it was. Hidden is read from the windows' own state, never from what the verbs remember.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view applicationVerbsVariable = "VORLANE_PROBE_APPLICATION_VERBS";

// The probe's entry: starts the run on the main executor; the run ends the process.
void runApplicationVerbsProbe(const ProbeRun& run);

} // namespace vorlane::probes
