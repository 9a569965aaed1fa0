// The side a dragged item comes from decides what its hover drafts. A loose window held over
// another makes a group with the dragged item first when it came from its own side, last when it
// came across the target's far edge; a loose item that entered a user group stays its member in
// the draft while the pointer holds just past the group's trailing edge. The drags go through the
// bar's drop target with computed points, the draft is read while the drag is in flight, and no
// drag is ever dropped.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/ProbeBarDrag.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Seam/BarHandle.h"
#include "Sources/Composition/DragDraft.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::platform {
class Executor;
}

namespace vorlane::probes {

inline constexpr std::string_view approachVariable = "VORLANE_PROBE_APPROACH";
inline constexpr std::string_view createSideLeg = "CREATE-SIDE-1";
inline constexpr std::string_view joinOuterHoldLeg = "JOIN-OUTER-HOLD";

// A point along the bar (main) and across it (cross).
struct AxisPoint {
    double main = 0.0;
    double cross = 0.0;

    bool operator==(const AxisPoint&) const = default;
};

// The three points of an approach over the spans of the dragged and the target view: the start,
// the approach point and the target's centre. From the dragged item's side the drag starts on the
// dragged item and passes halfway to the target; otherwise it starts 60 points past the target's
// far end and passes 12 points past it, across the target's middle.
std::vector<AxisPoint> approachPath(const ProbeBarSpan& dragged, const ProbeBarSpan& target,
                                    bool fromDraggedSide);

// Where a join is held just outside a group: half an item past its far end, across its middle.
AxisPoint outerHoldPoint(const ProbeBarSpan& group, double itemSize);

// The members of the draft's first group, with every "probe.drag." taken out of each; empty
// without a draft or a group in it.
std::vector<std::string> firstDraftGroupNames(const std::optional<DragDraft>& draft);

// Whether the draft's first group entry with the token lists the member.
bool draftGroupHoldsMember(const std::optional<DragDraft>& draft, const std::string& token,
                           const ItemIdentity& member);

// The words true and false in square brackets, separated by a comma and a blank.
std::string truthList(const std::vector<bool>& values);

// One approach drag of `dragged` onto `target`: enter, the approach point, the target's centre,
// two holds there, a sample of the draft's first group, the end without a drop; 150 ms after each
// step. Empty, driving nothing, when the dragged item has no source or either view is missing.
platform::Task<std::vector<std::string>>
driveApproachDrag(std::shared_ptr<BarController> controller, ItemIdentity dragged,
                  ItemIdentity target, bool fromDraggedSide, platform::Executor& executor);

// The probe's entry: runs the leg its frame names; the run ends the process.
void runDragApproachProbe(const ProbeRun& run);

} // namespace vorlane::probes
