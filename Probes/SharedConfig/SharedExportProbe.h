// What a shared file written by the export may carry and what it must never carry, checked on a
// bar over an empty scratch store given a user's own arrangement (two user groups, pins, a
// membership edit and look edits, some on identities of a kind the bar has never seen) and two
// behaviour choices: the file names none of the bar's identities yet says how the bar behaves,
// the identities reach the bar-state file alone, the words a person sees never call the file an
// arrangement or a snapshot, the confirmation after a save explains what the file carries (an
// explanation on by default, declared in the settings and turned off and on through its
// control), a second export writes the same bytes, and the same bar loading its own file takes
// the file's choices while keeping its own arrangement, then writes back a file naming nobody.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view sharedExportVariable = "VORLANE_PROBE_SHARED_EXPORT";

void runSharedExportProbe(const ProbeRun& run);

} // namespace vorlane::probes
