// Whether a user group opens the same way whichever side a dragged item comes from: on a fixture
// bar the item left of a two-member group is dragged onto the group's centre and dropped, then,
// on a fresh bar, the item right of it. Both hovers must run a pass with the expansion duration
// and give the group the same container size, and in both the dropped item must reach its place
// in exactly one glide that starts where it was let go, never fading in.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view expandSymmetryTag = "EXPAND-SYM-1";
// Two sizes, or two origins, closer than this on each axis count as the same.
inline constexpr double expandSymmetryTolerance = 0.5;
// A logged pass duration this close to the expansion duration counts as an expansion.
inline constexpr double expansionDurationTolerance = 0.001;

// What one approach saw.
struct ExpandApproachReading {
    // A pass during the hover over the group ran with the expansion duration.
    bool expansionSeen = false;
    // The pass durations logged during that hover, in seconds.
    std::vector<double> passDurations;
    // The group view's container size during the hover.
    platform::Size total;
    // The frames the dropped item's view glided from after the drop, one per glide.
    std::vector<platform::Rect> glides;
    // How often the dropped item's view was made to fade in instead of gliding.
    std::int64_t appearCount = 0;
    // The dragged item's frame at release, in the group view's coordinates.
    platform::Rect release;
};

// Whether one of the durations lies within the tolerance of the expansion duration.
bool expansionDurationSeen(const std::vector<double>& durations);

// The container size a group view states: its granted box, else its fold-host footprint, else
// its declared footprint, else zero by zero.
platform::Size groupContainerTotal(const std::optional<platform::Size>& granted,
                                   const std::optional<platform::Size>& foldHost,
                                   const std::optional<platform::Size>& declared);

// The three points of an approach, in the bar's coordinates: the neighbour's centre (S), the
// point halfway between the two centres along the bar at the group's cross centre (M), and the
// group's centre (G).
struct ExpandApproachPoints {
    platform::Point start;
    platform::Point midway;
    platform::Point group;
};
ExpandApproachPoints expandApproachPoints(const platform::Rect& neighbour,
                                          const platform::Rect& group, bool vertical);

// The rectangle of the dragged item's size centred on the release point, moved into the
// coordinates of a view whose frame starts at `groupOrigin`.
platform::Rect releaseInGroup(platform::Point release, platform::Size dragged,
                              platform::Point groupOrigin);

// "expansion=<yes|no([d, d, ...])> total=(w,h) glides=<n> from=<(x,y)|none> release=(x,y)
// appears=<n>", numbers of the sizes and origins with one decimal.
std::string describeApproachReading(const ExpandApproachReading& reading);

struct ExpandSymmetryVerdict {
    bool totalsMatch = false;
    bool passed = false;
    // "totalsMatch=<true|false> left[<left>] right[<right>]".
    std::string detail;
};
// Both approaches saw the expansion and the same container size, and in each the dropped item
// glided exactly once, from its release frame, and never faded in.
ExpandSymmetryVerdict expandSymmetryVerdict(const ExpandApproachReading& left,
                                            const ExpandApproachReading& right);

// One approach on a fresh fixture bar of the stage (its waits on the stage's executor), torn
// down before it answers; none when the fixture did not render (no group holding "x", no view
// for the group or the neighbour, no source for the neighbour).
platform::Task<std::optional<ExpandApproachReading>> runExpandApproach(bool fromLeft,
                                                                       ProbeBarStage stage);

void runExpandSymmetryProbe(const ProbeRun& run);

} // namespace vorlane::probes
