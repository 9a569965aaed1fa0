// The drop geometry beside a user group, one frame per launch: the plain gaps on either side of
// a group stay reachable, so a drop in the middle of one lands there and the group takes nothing
// (GAP-ADJACENT-1); the stretches without any claim before the group, approached from its
// leading and from its trailing side, are equally wide and never empty, and the group's claim
// reaches equally far past its near edge on both sides (SIDE-MIRROR-1); and the same gesture
// slowed into stages for watching, ending with a drop in the trailing gap (GAP-ADJACENT-LIVE).
// The drag runs through the fixture bar's drop target one 2-point step at a time, and after each
// step the probe reads which item the drag would join if let go there.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view gapAdjacentVariable = "VORLANE_PROBE_GAP_ADJACENT";

namespace DragGapAdjacentProbe {

inline constexpr std::string_view gapAdjacentFrame = "GAP-ADJACENT-1";
inline constexpr std::string_view sideMirrorFrame = "SIDE-MIRROR-1";
inline constexpr std::string_view liveFrame = "GAP-ADJACENT-LIVE";

// How far the pointer travels between two samples, in points.
inline constexpr double sweepStep = 2.0;
// How far the two sides may differ, in points.
inline constexpr double mirrorTolerance = 2.0;

struct SweepPoint {
    // What the drop target is handed.
    platform::Point point;
    // The position along the main axis.
    double main = 0.0;

    bool operator==(const SweepPoint&) const = default;
};

struct ClaimSample {
    double main = 0.0;
    // "G" for the fixture group, the short name of any other target, "-" for none.
    std::string claim;

    bool operator==(const ClaimSample&) const = default;
};

// The identity without any "probe.drag.".
std::string shortName(std::string_view identity);
// "G" for the group's own identity, else the short name.
std::string orderToken(std::string_view identity, std::string_view groupToken);
// The claim of a join target: "-" without one.
std::string claimText(const std::optional<std::string>& target, std::string_view groupToken);

// Steps of 2 points from `from` toward `to`: the rounded half distance (halves away from zero),
// at least one, so the last point lies within 1 point of `to`. The cross coordinate is the
// middle of `across`.
std::vector<SweepPoint> sweepPoints(bool vertical, double from, double to,
                                    const platform::Rect& across);

// The runs of equal claims, each "claim[first..last]" with whole numbers, joined by spaces.
std::string formatClaimMap(const std::vector<ClaimSample>& samples);

// What the samples of one approach to the group say.
struct ApproachReading {
    // The width in points of the stretch without any claim.
    double neutral = 0.0;
    // How far before the group's near edge its claim begins; 0 when it never does.
    double overhang = 0.0;
    // How many samples claim the group.
    int groupClaims = 0;
};
// `nearEdge` is the group's start for an approach from its leading side (`fromTrailing` false)
// and its end from its trailing side.
ApproachReading readApproach(const std::vector<ClaimSample>& approach, double nearEdge,
                             bool fromTrailing);

// Both sides have a stretch without a claim and a claim of the group, and they mirror within the
// tolerance. Without a claim of the group on a side the overhangs say nothing, so that fails.
bool sideMirrorPassed(const ApproachReading& leading, const ApproachReading& trailing);
std::string sideMirrorDetail(const ApproachReading& leading, const ApproachReading& trailing,
                             bool held);

// The dropped item landed as the leg expected: not taken into a group and in the expected order.
bool orderMatches(const std::vector<std::string>& order, bool absorbed,
                  const std::vector<std::string>& expected);
std::string gapAdjacentDetail(const std::vector<std::string>& trailingOrder,
                              const std::vector<std::string>& leadingOrder, bool trailingAbsorbed,
                              bool leadingAbsorbed, bool held);

} // namespace DragGapAdjacentProbe

// The probe's entry for one of its frames; the run ends the process.
void runGapAdjacentProbe(const ProbeRun& run);

} // namespace vorlane::probes
