// The file-words check: the name, author and description an author gives a shared file travel
// from the part offer on the save panel, through the save door, into the written bytes exactly as
// typed, never reach the stored configuration or a retained version, and come back in the load
// door's review as the file carries them, with this build's own words never standing in for words
// the file left empty. It runs over a bar of its own, in a scratch store seeded with the launch's
// configuration.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view fileWordsVariable = "VORLANE_PROBE_FILE_WORDS";

void runSharedConfigFileWordsProbe(const ProbeRun& run);

} // namespace vorlane::probes
