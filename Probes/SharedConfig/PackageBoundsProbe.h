// Shared packages at the package reader's bounds, offered to a running bar over a scratch store:
// each package past one bound is refused by that bound's own sentence before any review, moves
// no value and writes no byte anywhere; an over-sized file is refused from its head alone;
// entry names that look like paths create nothing; entries of another kind are refused by name;
// the user's own configuration imports loose and packaged and sits far inside every bound; the
// same refusal comes back from a launch restore, a recovered version and the damage check; and
// the real store folder stays byte for byte as it was.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view packageBoundsVariable = "VORLANE_PROBE_PACKAGE_BOUNDS";

void runPackageBoundsProbe(const ProbeRun& run);

} // namespace vorlane::probes
