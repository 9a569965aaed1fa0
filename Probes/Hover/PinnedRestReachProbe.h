// Every item of an overlapping bar reachable at rest, the pinned ones included: on fixture bars of
// 40 and then 80 windows, with the Trash on the bar and nothing hovered, each item's point just
// inside its trailing edge lies in the bar's content and the hit test there finds that item.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view pinnedRestReachVariable = "VORLANE_PROBE_PINNED_REST_REACH";
inline constexpr std::string_view pinnedRestReachTag = "PINNED-REST-REACH-1";

namespace PinnedRestReachProbe {

// The first five identities (at most) in square brackets, each in double quotes, separated by a
// comma and a blank.
std::string tokenList(const std::vector<std::string>& identities);

} // namespace PinnedRestReachProbe

void runPinnedRestReachProbe(const ProbeRun& run);

} // namespace vorlane::probes
