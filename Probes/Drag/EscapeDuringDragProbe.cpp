// The escape during drag probe.
#include "Probes/Drag/EscapeDuringDragProbe.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/DragProbeFixture.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/ProbeBarDrag.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Menus/ItemMenuRowChecks.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Sources/Composition/UserGroupStore.h"

#include <chrono>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

constexpr platform::Duration enterPause = 120ms;
constexpr platform::Duration settlePause = 200ms;
// How far past the far end of the last window the drag is held.
constexpr double pastFarEnd = 40.0;

platform::Task<void> driveEscapeDuringDrag(ProbeRun probe) {
    platform::assertMainThread("EscapeDuringDragProbe.run");
    ProbeReport report(probe.output);
    auto& executor = *probe.executor;
    const std::string tag(escapeDuringDragTag);
    const auto x = makeDragProbeWindow("x", "X");
    const auto y = makeDragProbeWindow("y", "Y");
    const auto z = makeDragProbeWindow("z", "Z");
    const auto a = makeDragProbeWindow("a", "A");
    const auto b = makeDragProbeWindow("b", "B");
    std::vector<WindowInfo> windows{x, y, z, a, b};
    const auto fixture = co_await makeFixtureBar(std::move(windows));
    const auto bar = fixture.controller;
    if (!bar) {
        report.failEarly(tag, "fixture group did not render");
        co_return;
    }
    driving::makeUserGroup(*bar, {x.identity, y.identity, z.identity});
    co_await refreshProbeBarUnlessDragging(bar);

    const auto store = inspection::userGroupRecords(*bar);
    if (store.empty()) {
        report.finishStoppingController(tag, false, "fixture group did not render",
                                        probeBarStopper(bar));
        co_return;
    }
    const std::string groupToken = store.front().identityToken;
    const auto groupFrame = draggedItemFrame(*bar, groupToken);
    const auto bFrame = draggedItemFrame(*bar, b.identity.token);
    if (!groupFrame || !bFrame) {
        report.finishStoppingController(tag, false, "fixture group did not render",
                                        probeBarStopper(bar));
        co_return;
    }
    EscapeReading reading;
    reading.orderBefore = probeBarOrder(*bar);
    reading.groupsBefore = groupRoster(store);
    const auto bSpan = probeBarSpan(*bar, *bFrame);
    const auto target =
        probeAxisPoint(bSpan.mainEnd() + pastFarEnd, bSpan.crossMid, probeBarIsVertical(*bar));
    // Member y is dragged out of its group, starting on the group's view.
    auto entered = ProbeBarDrag::enterUnder(bar, groupToken, y.identity.token,
                                            probeViewCentre(*groupFrame, probeBarIsVertical(*bar)));
    if (!entered) {
        report.finishStoppingController(tag, false, "group resolved no source",
                                        probeBarStopper(bar));
        co_return;
    }
    auto drag = std::move(*entered);
    co_await probePause(executor, enterPause);
    drag.move(target);
    co_await probePause(executor, settlePause);
    if (const auto session = inspection::dragSession(*bar)) {
        reading.draftedMidGesture = draftedMidGesture(session->draft, session->seedDraft);
    }
    // The cancelled gesture: an end with neither a drop nor an exit before it.
    drag.end(target);
    co_await probePause(executor, settlePause);
    co_await refreshProbeBarUnlessDragging(bar);
    reading.orderAfter = probeBarOrder(*bar);
    reading.groupsAfter = groupRoster(inspection::userGroupRecords(*bar));
    const auto sessionAfter = inspection::dragSession(*bar);
    reading.noDraftAfter = sessionAfter && !sessionAfter->draft;
    const std::string detail = escapeDetail(reading);
    // The group's token changes with every run and the verdict's order names it; this line
    // names none, so a lane can require it.
    report.criterion("a-cancelled-drag-leaves-the-bar-as-it-was", reading.passed(),
                     std::string("draftedMidGesture=") + truthText(reading.draftedMidGesture) +
                         " reverted=" + truthText(reading.reverted()) +
                         " noDraftAfter=" + truthText(reading.noDraftAfter));
    report.criterion(tag, reading.passed(), detail);
    report.finishStoppingController(tag, reading.passed(), detail, probeBarStopper(bar));
}

} // namespace

GroupRoster groupRoster(const std::vector<UserGroupRecord>& records) {
    GroupRoster roster;
    for (const auto& record : records) {
        std::vector<std::string> members;
        for (const auto& member : record.memberIdentities) {
            members.push_back(member.token);
        }
        roster.emplace_back(record.identityToken, std::move(members));
    }
    return roster;
}

bool draftedMidGesture(const std::optional<DragDraft>& draft,
                       const std::optional<DragDraft>& seed) {
    if (!draft) {
        return false;
    }
    return !seed || *draft != *seed;
}

std::string escapeDetail(const EscapeReading& reading) {
    return std::string("draftedMidGesture=") + truthText(reading.draftedMidGesture) +
           " reverted=" + truthText(reading.reverted()) +
           " noDraftAfter=" + truthText(reading.noDraftAfter) +
           " orderAfter=" + quotedTitleList(reading.orderAfter);
}

void runEscapeDuringDragProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveEscapeDuringDrag, run).detach();
}

} // namespace vorlane::probes
