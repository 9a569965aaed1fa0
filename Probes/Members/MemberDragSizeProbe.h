// A member dragged out of its group shows at the size of a loose item, not at the reduced size it
// has inside the group (MEMBER-DRAG-SIZE-1): on a bar of one loose window and a user group of two
// more, labels off, the member's size inside the group is held against the loose item's, and the
// drag view the bar makes for the member against the loose size. One verdict line.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view memberDragSizeVariable = "VORLANE_PROBE_MEMBER_DRAG_SIZE";

namespace MemberDragSizeChecks {

inline constexpr double tolerance = 0.5;

struct DragSizeReading {
    platform::Size looseSize;
    platform::Size memberSize;
    platform::Size dragSize;
};
// The member is narrower inside its group than a loose item, by more than the tolerance.
bool reductionIsReal(const DragSizeReading& reading);
// Both sides of the drag view within the tolerance of the loose item's.
bool matchesLoose(const DragSizeReading& reading);
std::string dragSizeDetail(const DragSizeReading& reading);
// "reductionIsReal=<b> looseSize=(w, h) memberSize=(w, h)", the start of every detail.
std::string sizesDetail(const DragSizeReading& reading);

} // namespace MemberDragSizeChecks

// The probe's entry; the run ends the process.
void runMemberDragSizeProbe(const ProbeRun& run);

} // namespace vorlane::probes
