// A drag leaves no ghost behind: after an item rests over a user group and leaves without a
// drop, the bar holds exactly one top-level view per identity. One verdict line.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view renderCountVariable = "VORLANE_PROBE_RENDER_COUNT";

namespace RenderCountChecks {

inline constexpr std::string_view criterion = "GHOST-1";

struct GhostCount {
    std::size_t viewCount = 0;
    std::size_t uniqueIdentities = 0;
};

GhostCount countViews(const std::vector<std::string>& identities);
bool noGhost(const GhostCount& count);
// "viewCount=<n> uniqueIdentities=<m>".
std::string ghostDetail(const GhostCount& count);

} // namespace RenderCountChecks

// The probe's entry; the run ends the process.
void runRenderCountProbe(const ProbeRun& run);

} // namespace vorlane::probes
