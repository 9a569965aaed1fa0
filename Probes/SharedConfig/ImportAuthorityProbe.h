// The import authority check: on a fixture bar over a scratch store seeded with the launch's
// configuration, a shared file written elsewhere takes no authority here. The part that binds
// keys opens unchecked and the sender's binding lands only when the recipient keeps that part
// (and then live, with no relaunch); a claim of the top trust class changes no class the bar's
// loader gives and no trust the defaults keep; a lockfile entry for an extension this machine
// lacks loads nothing; a bag the file does not declare is skipped and named, a declared one is
// stored without its extension; a file this machine wrote restores with no review; and no
// written file carries an identity of the arrangement, loses a bag on a round trip, or opens a
// modal on the way.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view importAuthorityName = "import-authority";

void runImportAuthorityProbe(const ProbeRun& run);

} // namespace vorlane::probes
