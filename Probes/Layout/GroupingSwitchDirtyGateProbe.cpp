// The grouping switch probe.
#include "Probes/Layout/GroupingSwitchDirtyGateProbe.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/SettingsWriting.h"

#include <algorithm>
#include <chrono>

namespace vorlane::probes {

namespace GroupingSwitchChecks {

// An empty list gives false, so a bar that drew nothing while grouped fails the precondition that
// passed() checks.
bool showsGroupView(const std::vector<std::string>& identities) {
    return std::any_of(identities.begin(), identities.end(),
                       [](const std::string& identity) { return identity.starts_with("group:"); });
}

// Fills Reading by position. Its first two fields are both bool, so reordering them in the struct
// would swap their meanings here without a compile error.
Reading readingOf(const std::vector<std::string>& grouped, const std::vector<std::string>& flat) {
    return {showsGroupView(grouped), showsGroupView(flat), flat};
}

// The precondition stops an empty success: if grouping never made a group, the flat list would be
// free of groups anyway. Grouped {"group:x"} and flat {"a", "b"} pass; grouped {"a", "b"} fails
// whatever follows.
bool passed(const Reading& reading) {
    return reading.groupedPrecondition && !reading.staleGroupViewAfterFlatSwitch;
}

std::string detail(const Reading& reading) {
    return std::string("groupedPrecondition=") + (reading.groupedPrecondition ? "true" : "false") +
           " staleGroupViewAfterFlatSwitch=" +
           (reading.staleGroupViewAfterFlatSwitch ? "true" : "false") +
           " flatIdentities=" + probeQuotedList(reading.flatIdentities);
}

} // namespace GroupingSwitchChecks

namespace {

using namespace std::chrono_literals;

// Copies the tokens out, so the grouped reading stays as it was when later passes change the
// views.
std::vector<std::string> topLevelIdentities(const BarController& bar) {
    std::vector<std::string> identities;
    for (const auto& view : probeTopLevelViews(bar)) {
        identities.push_back(view.identity().token);
    }
    return identities;
}

// measureGroupingSwitch is no coroutine itself, so its early returns need a ready-made task. The
// null bar in the result is what driveGroupingSwitch tests.
platform::Task<GroupingSwitchRun> nothingBuilt() {
    co_return GroupingSwitchRun{};
}

// Owns the controller by value, which keeps the bar alive across every suspension. The executor is
// a bare pointer and must outlive the task.
platform::Task<GroupingSwitchRun> switchBothWays(std::shared_ptr<BarController> controller,
                                                 platform::Executor* executor) {
    auto bar = std::move(controller);
    driving::startBar(*bar);
    co_await probePause(*executor, 300ms);
    driving::setGrouping(*bar, true);
    co_await probePause(*executor, 300ms);
    co_await refreshProbeBarUnlessDragging(bar);
    // Must be read before grouping goes off; it is the only evidence that a group ever showed.
    const auto grouped = topLevelIdentities(*bar);
    driving::setGrouping(*bar, false);
    co_await probePause(*executor, 300ms);
    co_await refreshProbeBarUnlessDragging(bar);
    const auto flat = topLevelIdentities(*bar);
    co_return GroupingSwitchRun{bar, GroupingSwitchChecks::readingOf(grouped, flat)};
}

} // namespace

// The setup runs as a plain call, and only the switching is a coroutine. The stage is a by-value
// parameter that ends on return, so just its executor pointer is handed on.
platform::Task<GroupingSwitchRun> measureGroupingSwitch(ProbeBarStage stage) {
    platform::assertMainThread("measureGroupingSwitch");
    auto base = stage.barBase();
    if (!base) {
        return nothingBuilt();
    }
    // Both windows belong to one application: grouping by application makes a group only of
    // two windows or more.
    const std::string owner(groupingSwitchFixtureOwner);
    std::vector<WindowInfo> records{makeDragProbeWindow("a", "A", owner),
                                    makeDragProbeWindow("b", "B", owner)};
    auto windows = probeWindowsOf(records);
    auto spaces = probeSpaceOf("probe.space", records);
    // The base, windows and spaces are moved from here and must not be used below.
    auto controller = buildProbeBarController(std::move(*base), std::move(windows),
                                              std::move(spaces), false, stage);
    if (!controller) {
        return nothingBuilt();
    }
    return switchBothWays(std::move(controller), stage.executor);
}

namespace {

// Takes the run by value, so the coroutine does not depend on the reference its starter was given.
platform::Task<void> driveGroupingSwitch(ProbeRun run) {
    platform::assertMainThread("GroupingSwitchDirtyGateProbe.run");
    ProbeReport report(run.output);
    const std::string tag(GroupingSwitchChecks::criterion);
    const auto measured = co_await measureGroupingSwitch();
    if (!measured.bar) {
        finishDragProbe(report, run.output, tag, false, "no fixture bar could be built", nullptr);
        co_return;
    }
    finishDragProbe(report, run.output, tag, GroupingSwitchChecks::passed(measured.reading),
                    GroupingSwitchChecks::detail(measured.reading), measured.bar);
}

} // namespace

void runGroupingSwitchDirtyGateProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveGroupingSwitch, probe).detach();
}

} // namespace vorlane::probes
