// The file-kind check: a shared configuration file is told by its bytes and never by its name,
// the save door writes packages that carry the configuration and nothing else, every format
// version this build has written opens on every route while a newer build's file is refused
// without touching the disk, and neither an unexpected package entry nor a signature changes what
// a file does. It runs over a bar of its own, in a scratch store seeded with the launch's
// configuration.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view fileKindVariable = "VORLANE_PROBE_FILE_KIND";

void runSharedConfigFileKindProbe(const ProbeRun& run);

} // namespace vorlane::probes
