// The launch environment precedence probe: a fixture bar launched over an empty store with the
// interface-test overrides of edge (left), sizing (full axis) and grouping (flat) handed to it as
// its launch environment must still show those one second after its start, although the built-in
// preset it seeds carries the bottom edge, content-hugging sizing and grouping.
#pragma once

#include "Engine/Configuration/ChromeSizing.h"
#include "Engine/Layout/CrossSide.h"
#include "Engine/Layout/Orientation.h"
#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view launchEnvPrecedenceVariable =
    "VORLANE_PROBE_LAUNCH_ENV_PRECEDENCE";
inline constexpr std::string_view launchEnvPrecedenceTag = "LAUNCH-ENV-OVERRIDE-PRECEDENCE";

struct LaunchEnvReading {
    Orientation orientation = Orientation::horizontal;
    CrossSide crossSide = CrossSide::end;
    ChromeSizing sizing = ChromeSizing::contentHugging;
    bool groupedActive = true;
};

// Vertical on the start side, full axis, flat: what the overrides asked for.
bool overridesWon(const LaunchEnvReading& reading);
// "orientation=<case> crossSide=<case> sizing=<case> groupedActive=<b> (requested ...)".
std::string launchEnvDetail(const LaunchEnvReading& reading);

void runLaunchEnvPrecedenceProbe(const ProbeRun& run);

} // namespace vorlane::probes
