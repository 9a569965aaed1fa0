// The sync timeline probe.
#include "Probes/Drag/DragSyncTimelineProbe.h"

#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarDrag.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbeMotionRecords.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Seam/BarShapeReadings.h"
#include "Probes/Seam/GroupDriving.h"

#include <chrono>
#include <cmath>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view syncTimelineTag = "SYNC-1";
constexpr double durationTolerance = 0.001;
// The reorder leg's target lies this far past the target view's end along the main axis.
constexpr double pastTheEnd = 8.0;

std::vector<double> durationsSoFar(const BarController& bar) {
    const auto records = probeMotionRecords(bar);
    const auto& log = records->motionDurationLog();
    return {log.begin(), log.end()};
}

enum class SyncTimelineLeg { join, reorder };

// Enters at the dragged view's centre, empties the duration log right before the decisive move
// and copies it after the leg's pauses; the drag ends without a drop.
platform::Task<std::vector<double>> recordLeg(std::shared_ptr<BarController> bar,
                                              platform::Executor* executor, std::string dragged,
                                              std::string target, SyncTimelineLeg leg) {
    const auto draggedView = probeFirstItemView(*bar, dragged);
    const auto targetView = probeFirstItemView(*bar, target);
    if (!draggedView || !targetView) {
        co_return std::vector<double>{};
    }
    const auto start = probeViewCentre(draggedView->frame(), probeBarIsVertical(*bar));
    auto drag = ProbeBarDrag::enter(bar, dragged, start);
    if (!drag) {
        co_return std::vector<double>{};
    }
    co_await probePause(*executor, 150ms);
    const auto frame = targetView->frame();
    const auto centre = probeViewCentre(frame, probeBarIsVertical(*bar));
    const bool side = inspection::barEdge(*bar).orientation == Orientation::vertical;
    const auto point =
        leg == SyncTimelineLeg::join
            ? centre
            : probeAxisPoint(inspection::mainAxisMin(*bar, frame) +
                                 inspection::mainAxisLength(*bar, frame) + pastTheEnd,
                             side ? centre.x : centre.y, probeBarIsVertical(*bar));
    probeMotionRecords(*bar)->clearMotionDurationLog();
    drag->move(point);
    if (leg == SyncTimelineLeg::join) {
        co_await probePause(*executor, 300ms);
    } else {
        co_await probePause(*executor, 200ms);
        drag->move(point);
        co_await probePause(*executor, 200ms);
    }
    auto durations = durationsSoFar(*bar);
    drag->end(point);
    co_await probePause(*executor, 150ms);
    co_return durations;
}

platform::Task<void> driveSyncTimeline(ProbeRun run) {
    ProbeReport report(run.output);
    const auto x = makeDragProbeWindow("x", "X");
    const auto y = makeDragProbeWindow("y", "Y");
    const auto a = makeDragProbeWindow("a", "A");
    const std::vector<WindowInfo> records = {x, y, a, makeDragProbeWindow("b", "B"),
                                             makeDragProbeWindow("c", "C")};
    const auto bar = co_await makeProbeBarController(probeWindowsOf(records),
                                                     probeSpaceOf("probe.space", records), false);
    if (!bar) {
        report.failEarly(syncTimelineTag, "fixture group did not render");
        co_return;
    }
    co_await writeGroupCreateDwellSetting(bar, "0");
    driving::makeUserGroup(*bar, {x.identity, y.identity});
    co_await refreshProbeBarUnlessDragging(bar);
    const auto group = firstUserGroupIdentity(*bar);
    if (!group) {
        report.failEarly(syncTimelineTag, "fixture group did not render", probeBarStopper(bar));
        co_return;
    }
    const auto join =
        co_await recordLeg(bar, run.executor, a.identity.token, *group, SyncTimelineLeg::join);
    const auto reorder =
        co_await recordLeg(bar, run.executor, a.identity.token, records.back().identity.token,
                           SyncTimelineLeg::reorder);
    const bool passed = syncTimelinePassed(join, reorder);
    const std::string detail = "expansion=" + platform::formatDouble(syncExpansionDuration) +
                               " standard=" + platform::formatDouble(syncStandardDuration) +
                               " joinDurations=" + durationList(join) +
                               " reorderDurations=" + durationList(reorder);
    report.criterion(syncTimelineTag, passed, detail);
    report.finishStoppingController(syncTimelineTag, passed, detail, probeBarStopper(bar));
}

} // namespace

bool holdsDuration(const std::vector<double>& durations, double value) {
    return std::ranges::any_of(
        durations, [&](double each) { return std::abs(each - value) < durationTolerance; });
}

bool syncTimelinePassed(const std::vector<double>& joinDurations,
                        const std::vector<double>& reorderDurations) {
    return holdsDuration(joinDurations, syncExpansionDuration) &&
           !holdsDuration(reorderDurations, syncExpansionDuration) &&
           holdsDuration(reorderDurations, syncStandardDuration);
}

std::string durationList(const std::vector<double>& durations) {
    std::string text = "[";
    for (std::size_t index = 0; index < durations.size(); ++index) {
        text += (index == 0 ? "" : ", ") + platform::formatDouble(durations[index]);
    }
    return text + "]";
}

void runDragSyncTimelineProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveSyncTimeline, probe).detach();
}

} // namespace vorlane::probes
