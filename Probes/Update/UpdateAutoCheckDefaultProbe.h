// The automatic update check default: a fresh updater for the running copy, over the program's
// standard user defaults (a scratch root's in a probe launch, so no choice of the user's is read),
// must not check for updates on its own. The copy's update.json says what it ships; the probe
// reads what the updater makes of it and prints the setting's name with its value, then its
// verdict: 0 when the checks are off, 1 when they are on, 2 when the copy has no update.json to
// read (a build folder: install a throwaway copy first).
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view updateAutoCheckDefaultVariable =
    "VORLANE_PROBE_UPDATE_AUTO_CHECK_DEFAULT";

void runUpdateAutoCheckDefaultProbe(const ProbeRun& run);

} // namespace vorlane::probes
