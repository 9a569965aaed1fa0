// Whether the Background page offers its "Speed" row only for a media kind that plays at a rate
// of its own: the page drawn through the settings window's own page builder over the inert
// fixture bar, once with a kind that grades its rate and once with one that does not.
#pragma once

#include "Hosting/Materials/MediaKind.h"
#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view speedRowVisibilityVariable = "VORLANE_PROBE_SPEED_ROW_VISIBILITY";
inline constexpr std::string_view speedRowVisibilityFolderVariable =
    "VORLANE_PROBE_SPEED_ROW_VISIBILITY_DIR";

// The first kind, in table order, that grades its own rate and the first that does not; none
// when the table lacks either.
struct SpeedRowKindPair {
    std::string gradable;
    std::string ungradable;
};
std::optional<SpeedRowKindPair> speedRowKindPair(const std::vector<MediaKind>& kinds);

// Checks and ends the process (0 or 1; 2 with no pair to draw or a refused evidence folder).
// Main thread only.
void runSpeedRowVisibilityProbe(const ProbeRun& run);

} // namespace vorlane::probes
