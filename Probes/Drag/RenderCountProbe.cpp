// The render count probe.
#include "Probes/Drag/RenderCountProbe.h"

#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"

#include <set>

namespace vorlane::probes {

namespace RenderCountChecks {

GhostCount countViews(const std::vector<std::string>& identities) {
    const std::set<std::string> distinct(identities.begin(), identities.end());
    return {identities.size(), distinct.size()};
}

bool noGhost(const GhostCount& count) {
    return count.viewCount == count.uniqueIdentities;
}

std::string ghostDetail(const GhostCount& count) {
    return "viewCount=" + std::to_string(count.viewCount) +
           " uniqueIdentities=" + std::to_string(count.uniqueIdentities);
}

} // namespace RenderCountChecks

namespace RenderCountChecks {

namespace {

constexpr std::string_view noFixture = "fixture group did not render";

platform::Task<void> driveRenderCount(ProbeRun run) {
    ProbeReport report(run.output);
    const std::string tag(criterion);
    const std::vector<WindowInfo> records{makeDragProbeWindow("x", "X"),
                                          makeDragProbeWindow("y", "Y"),
                                          makeDragProbeWindow("a", "A")};
    auto windows = probeWindowsOf(records);
    auto spaces = probeSpaceOf("probe.space", records);
    const auto bar = co_await makeProbeBarController(windows, spaces, false);
    if (!bar) {
        finishDragProbe(report, run.output, tag, false, noFixture, bar);
        co_return;
    }
    co_await writeGroupCreateDwellSetting(bar, "0");
    const std::vector<ItemIdentity> members{ItemIdentity{"probe.drag.x"},
                                            ItemIdentity{"probe.drag.y"}};
    driving::makeUserGroup(*bar, members);
    co_await refreshProbeBarUnlessDragging(bar);
    const std::string a = "probe.drag.a";
    const auto aView = probeFirstItemView(*bar, a);
    const auto& groups = inspection::userGroupRecords(*bar);
    const auto groupView =
        groups.empty() ? std::nullopt : probeFirstItemView(*bar, groups.front().identityToken);
    if (!aView || !groupView) {
        finishDragProbe(report, run.output, tag, false, noFixture, bar);
        co_return;
    }
    const bool vertical = probeBarIsVertical(*bar);
    const auto start = probeViewCentre(aView->frame(), vertical);
    const auto target = probeViewCentre(groupView->frame(), vertical);
    std::vector<platform::Point> path{start, target, target, target, target};
    (void)co_await simulateBarDrag(bar, a, a, std::move(path), false, *run.executor);
    std::vector<std::string> identities;
    for (const auto& view : probeTopLevelViews(*bar)) {
        identities.push_back(view.identity().token);
    }
    const auto count = countViews(identities);
    finishDragProbe(report, run.output, tag, noGhost(count), ghostDetail(count), bar);
}

} // namespace

} // namespace RenderCountChecks

void runRenderCountProbe(const ProbeRun& probe) {
    using namespace RenderCountChecks;
    platform::spawn(*probe.executor, &driveRenderCount, probe).detach();
}

} // namespace vorlane::probes
