// A user group with the overlap step off: on a fixture bar of forty windows gathered into one
// user group, turning the overlap compaction step off must lay the members out side by side
// (none overlapping its neighbour, none collapsed to nothing) and grow the group along the bar
// compared with the step on.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Probes/Kit/ProbeRun.h"

#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view overlapDisabledGroupVariable =
    "VORLANE_PROBE_OVERLAP_DISABLED_GROUP";
inline constexpr std::string_view overlapDisabledGroupTag = "OVERLAP-DISABLED-GROUP-1";

namespace OverlapDisabledGroupProbe {

// A member's start and length along the bar.
struct Span {
    double start = 0;
    double length = 0;
};
struct MemberFindings {
    bool overlap = false;
    bool degenerate = false;
};
// Sorted by start: some member 0.5 points long or less is degenerate; some neighbour ending
// more than 0.5 points past the next one's start overlaps.
MemberFindings measureMembers(std::vector<Span> members);
// Neither finding, and the group longer with the step off by more than half a point.
bool holds(double enabledFootprint, double disabledFootprint, const MemberFindings& findings);

} // namespace OverlapDisabledGroupProbe

void runOverlapDisabledGroupProbe(const ProbeRun& run);

} // namespace vorlane::probes
