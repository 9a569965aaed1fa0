// What every leg of the drag draft lifecycle probe shares: its run (the launch, the report, the
// fixture bar and the drag it may hold open), the fixture bar of lettered windows, the pauses,
// the drag steps through the bar's drop target, and the two ways a leg ends. Main thread only.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Drag/DraftLifecycleVerdicts.h"
#include "Probes/Kit/DragProbeDriving.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Seam/BarHandle.h"
#include "Sources/Composition/UserGroupRecord.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

struct DraftLeg {
    DraftLeg(ProbeRun run, std::string legTag, ProbeBarStage barStage)
        : probe(std::move(run)), report(probe.output), tag(std::move(legTag)),
          stage(std::move(barStage)) {}

    ProbeRun probe;
    ProbeReport report;
    std::string tag;
    // Where the fixture bar is built: the program's stage, or a test's.
    ProbeBarStage stage;
    std::shared_ptr<BarController> bar;
    // The drag through the drop target, from its enter to its end, and where it last was.
    std::optional<ProbeDragDriver> drag;
    std::optional<platform::Point> lastPoint;
};

using DraftLegRun = std::shared_ptr<DraftLeg>;

// The leg's bar over one window per name (identity "probe.drag.<name>", its title the name in
// upper case), in the given order, on the one Space "probe.space"; whether it came up.
platform::Task<bool> startDraftLegBar(DraftLegRun leg, std::vector<std::string> names);

// Waits on the launch's executor; a cancelled wait counts as waited.
platform::Task<void> draftLegPause(DraftLegRun leg, platform::Duration delay);

// The user groups the bar's store holds, in its order.
std::vector<UserGroupRecord> draftLegStoredGroups(const BarController& bar);
// The identities of the fixture windows `names`, in order.
std::vector<ItemIdentity> draftWindowIdentities(std::initializer_list<const char*> names);

// Zero holds before a group is created or joined.
platform::Task<void> writeZeroHolds(DraftLegRun leg);
// One render pass unless a drag is in flight.
platform::Task<void> refreshDraftLegBar(DraftLegRun leg);

// The drag of `dragged` under `sourceID` begins: anchored on `anchor`, its image size set when
// one is given, then entered at `point`.
void enterDrag(DraftLeg& leg, const std::string& sourceID, const std::string& dragged,
               const std::string& anchor, platform::Point point,
               std::optional<platform::Size> imageSize = std::nullopt);
void moveDrag(DraftLeg& leg, platform::Point point);
// Ends the drag at `point`, with no drop; `clearAnchor` also lets go of the anchor and the drag
// image size.
void endDrag(DraftLeg& leg, platform::Point point, bool clearAnchor);

// The leg's bar could not give it what it needs: any open drag ended, the bar stopped, the stores
// restored, "FAIL <tag> <reason>", status 1.
void failDraftLeg(DraftLeg& leg, std::string_view reason);
// The verdict: any open drag ended, the criterion line with what was judged, then the bar
// stopped, the stores restored and "OK <tag> <detail>" (status 0) or "FAIL <tag> <detail>"
// (status 1).
void finishDraftLeg(DraftLeg& leg, const DraftVerdict& verdict);

// The legs, each ending the process.
platform::Task<void> runLeaveLand(DraftLegRun leg);
platform::Task<void> runCrossGroupAbort(DraftLegRun leg);
platform::Task<void> runCreateHold(DraftLegRun leg);
platform::Task<void> runInGroupHide(DraftLegRun leg);
platform::Task<void> runJoinHide(DraftLegRun leg);
platform::Task<void> runCreateHide(DraftLegRun leg);
platform::Task<void> runCrossGroupJoinHide(DraftLegRun leg);
platform::Task<void> runCancelRevert(DraftLegRun leg);
platform::Task<void> runCancelRevertGroup(DraftLegRun leg);

} // namespace vorlane::probes
