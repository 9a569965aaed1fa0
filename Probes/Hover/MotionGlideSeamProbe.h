// The motion glide seam probe: when the bar sends item views to new frames they must glide there,
// passing through places between start and end, both the top-level items and the members inside
// a group container. Over a fixture bar of four windows, the first two grouped, each motion path
// is asked for a move of 48 points along the bar over 0.18 s, and the presentation of every
// moving view is sampled while it runs: a leg glides when some view shows two samples strictly
// inside the span it travelled, and no view went unread.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view motionGlideSeamVariable = "VORLANE_PROBE_MOTION_GLIDE_SEAM";
inline constexpr std::string_view motionGlideSeamTag = "MOTION-GLIDE-SEAM";

namespace MotionGlideSeamProbe {

// One view's samples along the main axis, a missing one where its layer could not be read.
using Series = std::vector<std::optional<double>>;

struct LegOutcome {
    bool passed = false;
    // "<leg>OK=<b> <leg>Interior=[...] [unmeasured=[...] ]<leg>Tracked=<n>".
    std::string detail;
    // The per-item lines, in identity order.
    std::vector<std::string> lines;
};

// The samples strictly inside the span less half a point at each end.
int interiorCount(const std::vector<double>& samples);
LegOutcome evaluate(const std::string& leg, const std::map<std::string, Series>& samples);

} // namespace MotionGlideSeamProbe

void runMotionGlideSeamProbe(const ProbeRun& run);

} // namespace vorlane::probes
