// The segmented mark contrast check: an item view that stands for several windows draws its
// active mark as a run of slots along its edge (a place per window, or a track with the active
// window's share on it), with a plate, the halo, around each slot where the slot alone would not
// stand out. Three item views are built here, outside any bar and off screen, over a dark
// surface: four places, a crowded track of forty windows with its share, and four places again
// once the surface under the first turned light and once the program's appearance turned dark
// under another. Each is drawn into a bitmap of its own; pixels at each slot's centre and one
// point below it (on its halo) are weighed as contrast ratios, and one line gives every reading.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Bitmap.h"
#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes::marks {

inline constexpr std::string_view segmentContrastVariable = "VORLANE_PROBE_SEGMENT_CONTRAST";
inline constexpr std::string_view segmentContrastEvidenceVariable =
    "VORLANE_PROBE_SEGMENT_CONTRAST_DIR";
inline constexpr std::string_view segmentContrastTag = "SEGMENT-CONTRAST-1";
// A ratio passes at this value; the lines print the floor of a mark that is not text, 3.00.
inline constexpr double segmentContrastPassFloor = 2.88;

// True when every ratio reaches the pass floor (2.88 passes, 2.879 does not); true when empty.
bool allMeetFloor(const std::vector<double>& ratios);

// A slot's centre, and the point of its halo one point below its lower edge.
platform::Point slotCentre(const platform::Rect& slot);
platform::Point haloPoint(const platform::Rect& slot);

// A drawing of the host view: its bitmap (none when nothing was drawn) and the rectangle of the
// host's coordinates it covers. Slot frames handed to the criteria are in the host's coordinates.
struct SegmentPicture {
    std::optional<platform::Bitmap> bitmap;
    platform::Rect bounds;
};

// One criterion group's line and whether it passed (an unmeasured group never passes).
struct SegmentGroupResult {
    std::string line;
    bool passed = false;
};

// The divided places over the dark surface: every visible slot against its own halo (and, for
// the record, against the bare surface at `surfacePoint`). Fewer slots than `expectedPlaces`,
// no bitmap or no surface sample leave the group unmeasured.
SegmentGroupResult dividedPlaces(const SegmentPicture& picture,
                                 const std::vector<platform::Rect>& slots, int expectedPlaces,
                                 platform::Point surfacePoint);
// The crowded run: exactly two visible slots, the track and its share; each against its own
// halo decides, the track against the bare surface and the share against the bare track are
// reported.
SegmentGroupResult trackAndShare(const SegmentPicture& picture,
                                 const std::vector<platform::Rect>& slots,
                                 platform::Point surfacePoint);
// The places against their halos again, after a change: "AC4 surfaceChangeRatios=..." or
// "AC4b appearanceChangeRatios=...".
SegmentGroupResult placesAfterChange(std::string_view group, std::string_view listName,
                                     const SegmentPicture& picture,
                                     const std::vector<platform::Rect>& slots, int expectedPlaces);

// "OK|FAIL SEGMENT-CONTRAST-1 pixelRoute=rawSelfRender <lines joined by "; "> paths=<paths
// joined by ",">".
std::string segmentContrastVerdict(bool passing, const std::vector<std::string>& lines,
                                   const std::vector<std::string>& paths);

void runSegmentContrastProbe(const ProbeRun& run);

} // namespace vorlane::probes::marks
