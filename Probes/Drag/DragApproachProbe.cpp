// The drag approach probe.
#include "Probes/Drag/DragApproachProbe.h"

#include "Engine/Configuration/ChromeRegistry.h"
#include "Engine/Configuration/ChromeStrategy.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/DragProbeFixture.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Menus/ItemMenuRowChecks.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Sources/Composition/UserGroupStore.h"

#include <algorithm>
#include <chrono>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

// Each read of the draft in this probe comes after one of these pauses, so a sample shows the
// state after the preceding move has had time to act, not the state at the call itself.
constexpr platform::Duration dragApproachStepPause = 150ms;
// runCreateSide compares bare names such as "a", so this text has to match what the fixture's
// tokens carry in front of the name; otherwise a correct order would still fail the comparison.
constexpr std::string_view fixturePrefix = "probe.drag.";
// The item size of a chrome that states none.
constexpr double defaultItemSize = 36.0;
// Five samples mean four repeated moves and one end: samples 0 to 3 are followed by a move to the
// same point, sample 4 by the end of the drag.
constexpr int holdSamples = 5;

// Path points are computed along and across the bar and become x and y only here, so approachPath
// and outerHoldPoint need no case for a vertical bar.
platform::Point onBar(const BarController& controller, const AxisPoint& point) {
    return probeAxisPoint(point.main, point.cross, probeBarIsVertical(controller));
}

// Feeds the distance of the outer hold: without an active chrome the fallback of 36 puts that hold
// 18 points past the group.
double activeItemSize(const BarController& controller) {
    const auto chrome = inspection::activeChrome(controller);
    return chrome ? chrome->itemSize : defaultItemSize;
}

// Looks the session up afresh on each call. No session and a session without a draft both come
// back as none, so a caller cannot tell them apart.
std::optional<DragDraft> liveDraft(const BarController& controller) {
    const auto session = inspection::dragSession(controller);
    return session ? session->draft : std::nullopt;
}

// driveApproachDrag is a plain function that returns a task, not a coroutine, so its early exits
// need a task that yields an empty list.
platform::Task<std::vector<std::string>> noMembers() {
    co_return std::vector<std::string>{};
}

// The entered drag's moves, sample and end; the enter was at the path's start.
platform::Task<std::vector<std::string>> approachDrag(std::shared_ptr<BarController> controller,
                                                      ProbeBarDrag drag,
                                                      std::vector<platform::Point> path,
                                                      platform::Executor* executor) {
    // The coroutine holds this shared pointer across its pauses, so the controller outlives the
    // drag even if the caller lets go of its own.
    const auto bar = std::move(controller);
    const auto hold = path.back();
    co_await probePause(*executor, dragApproachStepPause);
    // The path must have three points, as approachPath returns: the first was used up by the
    // enter, and the next two are indexed directly.
    drag.move(path[1]);
    co_await probePause(*executor, dragApproachStepPause);
    drag.move(path[2]);
    co_await probePause(*executor, dragApproachStepPause);
    // The hold point is the path's last, the same as path[2], so this move and the next repeat the
    // target's centre without travelling.
    drag.move(hold);
    co_await probePause(*executor, dragApproachStepPause);
    drag.move(hold);
    co_await probePause(*executor, dragApproachStepPause);
    // Must come before the end, because the draft belongs to the drag session. The names are
    // copied out, so they stay valid once that session is over.
    const auto members = firstDraftGroupNames(liveDraft(*bar));
    drag.end(hold);
    co_await probePause(*executor, dragApproachStepPause);
    co_return members;
}

// Drives the same pair twice on one bar, first from a's own side and then from beyond b, and
// expects the two drafts in opposite order. The second drag needs the first to have ended without
// a drop, or the windows would no longer be loose.
platform::Task<void> runCreateSide(ProbeRun run) {
    platform::assertMainThread("DragApproachProbe.runCreateSide");
    ProbeReport report(run.output);
    const std::string tag(createSideLeg);
    const auto a = makeDragProbeWindow("a", "A");
    const auto b = makeDragProbeWindow("b", "B");
    std::vector<WindowInfo> windows{a, b};
    const auto fixture = co_await makeFixtureBar(std::move(windows));
    const auto bar = fixture.controller;
    if (!bar) {
        report.failEarly(tag, "fixture did not render");
        co_return;
    }
    // The setting is written and the bar refreshed before either drag, so both run under the same
    // value and on frames read after the refresh.
    co_await writeGroupCreateDwellSetting(bar, "0");
    co_await refreshProbeBarUnlessDragging(bar);
    const auto forward =
        co_await driveApproachDrag(bar, a.identity, b.identity, true, *run.executor);
    const auto backward =
        co_await driveApproachDrag(bar, a.identity, b.identity, false, *run.executor);
    // A drag that could not be driven, or a draft without a group, yields an empty list. That
    // equals neither expected list, so it fails here without a check of its own.
    const bool passed = forward == std::vector<std::string>{"a", "b"} &&
                        backward == std::vector<std::string>{"b", "a"};
    const std::string detail =
        "forward=" + quotedTitleList(forward) + " backward=" + quotedTitleList(backward);
    report.criterion(tag, passed, detail);
    report.finishStoppingController(tag, passed, detail, probeBarStopper(bar));
}

// Groups x and y, takes a through the group's centre to a point just past its end, and samples the
// draft repeatedly there. A single sample in which a is missing from the group fails the leg.
platform::Task<void> runJoinOuterHold(ProbeRun run) {
    platform::assertMainThread("DragApproachProbe.runJoinOuterHold");
    ProbeReport report(run.output);
    const std::string tag(joinOuterHoldLeg);
    auto& executor = *run.executor;
    const auto x = makeDragProbeWindow("x", "X");
    const auto y = makeDragProbeWindow("y", "Y");
    const auto a = makeDragProbeWindow("a", "A");
    std::vector<WindowInfo> windows{x, y, a};
    const auto fixture = co_await makeFixtureBar(std::move(windows));
    const auto bar = fixture.controller;
    if (!bar) {
        report.failEarly(tag, "fixture did not render");
        co_return;
    }
    co_await writeGroupCreateDwellSetting(bar, "0");
    // The group has to exist before the refresh, since its frame is looked up by its token
    // afterwards.
    driving::makeUserGroup(*bar, {x.identity, y.identity});
    co_await refreshProbeBarUnlessDragging(bar);

    // The group's token is found by searching the records for the one that lists x; it stays empty
    // when none does, and the check below then ends the leg.
    std::optional<std::string> groupToken;
    for (const auto& record : inspection::userGroupRecords(*bar)) {
        const auto& members = record.memberIdentities;
        if (std::find(members.begin(), members.end(), x.identity) != members.end()) {
            groupToken = record.identityToken;
            break;
        }
    }
    const auto draggedFrame = draggedItemFrame(*bar, a.identity.token);
    const auto groupFrame = groupToken ? draggedItemFrame(*bar, *groupToken) : std::nullopt;
    if (!groupToken || !draggedFrame || !groupFrame) {
        report.finishStoppingController(tag, false, "fixture did not render", probeBarStopper(bar));
        co_return;
    }
    const auto groupCentre = probeViewCentre(*groupFrame, probeBarIsVertical(*bar));
    const auto hold =
        onBar(*bar, outerHoldPoint(probeBarSpan(*bar, *groupFrame), activeItemSize(*bar)));
    auto entered = ProbeBarDrag::enter(bar, a.identity.token,
                                       probeViewCentre(*draggedFrame, probeBarIsVertical(*bar)));
    if (!entered) {
        // No source resolves the dragged window, so nothing was driven.
        report.finishStoppingController(tag, false, "fixture did not render", probeBarStopper(bar));
        co_return;
    }
    auto drag = std::move(*entered);
    std::vector<bool> samples;
    co_await probePause(executor, dragApproachStepPause);
    // The item has to enter the group before it is held outside; the leg measures whether
    // membership lasts past the edge, not whether it begins there.
    drag.move(groupCentre);
    co_await probePause(executor, dragApproachStepPause);
    drag.move(hold);
    co_await probePause(executor, dragApproachStepPause);
    for (int sample = 0; sample < holdSamples; ++sample) {
        // Read before the next move or end, so each sample reflects the previous move after its
        // pause, and the last one is still taken with the drag in flight.
        samples.push_back(draftGroupHoldsMember(liveDraft(*bar), *groupToken, a.identity));
        if (sample + 1 < holdSamples) {
            drag.move(hold);
        } else {
            drag.end(hold);
        }
        co_await probePause(executor, dragApproachStepPause);
    }
    // An empty list would pass, so this verdict depends on the sample count staying above zero.
    const bool passed = std::all_of(samples.begin(), samples.end(), [](bool held) { return held; });
    const std::string detail = "joinedEachHover=" + truthList(samples);
    report.criterion(tag, passed, detail);
    report.finishStoppingController(tag, passed, detail, probeBarStopper(bar));
}

platform::Task<void> runLeg(ProbeRun run) {
    // A run without a frame becomes an empty leg name, which matches neither leg and is reported
    // as unknown.
    const std::string leg = run.frame.value_or("");
    if (leg == createSideLeg) {
        co_await runCreateSide(run);
    } else if (leg == joinOuterHoldLeg) {
        co_await runJoinOuterHold(run);
    } else {
        ProbeReport report(run.output);
        report.failEarly(leg, "unknown frame");
    }
}

} // namespace

// With a dragged centre at 18 and a target from 40 to 76, the near side gives 18, 38 and 58 along
// the bar; the far side gives 136, 88 and 58. Both end on the same centre, so only the direction
// of travel differs.
std::vector<AxisPoint> approachPath(const ProbeBarSpan& dragged, const ProbeBarSpan& target,
                                    bool fromDraggedSide) {
    const AxisPoint centre{target.mainCentre(), target.crossMid};
    if (fromDraggedSide) {
        return {AxisPoint{dragged.mainCentre(), dragged.crossMid},
                AxisPoint{(dragged.mainCentre() + target.mainCentre()) * 0.5, target.crossMid},
                centre};
    }
    return {AxisPoint{target.mainEnd() + 60.0, target.crossMid},
            AxisPoint{target.mainEnd() + 12.0, target.crossMid}, centre};
}

// A group ending at 200 with an item size of 36 is held at 218.
AxisPoint outerHoldPoint(const ProbeBarSpan& group, double itemSize) {
    return AxisPoint{group.mainEnd() + itemSize * 0.5, group.crossMid};
}

std::vector<std::string> firstDraftGroupNames(const std::optional<DragDraft>& draft) {
    std::vector<std::string> names;
    if (!draft) {
        return names;
    }
    const auto groups = draft->groups();
    if (groups.empty()) {
        return names;
    }
    // The names keep the draft's member order, which is the very thing runCreateSide compares.
    for (const auto& member : groups.front().second) {
        std::string name = member.token;
        // The search resumes where the erased text stood, so a second copy directly behind the
        // first is caught as well.
        for (auto found = name.find(fixturePrefix); found != std::string::npos;
             found = name.find(fixturePrefix, found)) {
            name.erase(found, fixturePrefix.size());
        }
        names.push_back(std::move(name));
    }
    return names;
}

bool draftGroupHoldsMember(const std::optional<DragDraft>& draft, const std::string& token,
                           const ItemIdentity& member) {
    if (!draft) {
        return false;
    }
    for (const auto& [groupToken, members] : draft->groups()) {
        if (groupToken == token) {
            // The first entry with the token decides, even when the member is missing from it;
            // later entries are not consulted.
            return std::find(members.begin(), members.end(), member) != members.end();
        }
    }
    return false;
}

std::string truthList(const std::vector<bool>& values) {
    std::string text = "[";
    for (std::size_t index = 0; index < values.size(); ++index) {
        text += (index ? ", " : "") + std::string(values[index] ? "true" : "false");
    }
    return text + "]";
}

// The checks, the path and the enter run during the call itself; the moves, pauses and sample are
// left to the returned task.
platform::Task<std::vector<std::string>>
driveApproachDrag(std::shared_ptr<BarController> controller, ItemIdentity dragged,
                  ItemIdentity target, bool fromDraggedSide, platform::Executor& executor) {
    platform::assertMainThread("driveApproachDrag");
    if (!controller) {
        return noMembers();
    }
    const auto draggedFrame = draggedItemFrame(*controller, dragged.token);
    const auto targetFrame = draggedItemFrame(*controller, target.token);
    if (!draggedFrame || !targetFrame) {
        return noMembers();
    }
    std::vector<platform::Point> path;
    for (const auto& point :
         approachPath(probeBarSpan(*controller, *draggedFrame),
                      probeBarSpan(*controller, *targetFrame), fromDraggedSide)) {
        path.push_back(onBar(*controller, point));
    }
    auto drag = ProbeBarDrag::enter(controller, dragged.token, path.front());
    if (!drag) {
        return noMembers();
    }
    // The controller is moved only here, after its last use. The task keeps a bare pointer to the
    // executor, which therefore has to outlive it.
    return approachDrag(std::move(controller), std::move(*drag), std::move(path), &executor);
}

// runLeg takes the run by value, so the detached task does not depend on the reference passed in
// here.
void runDragApproachProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &runLeg, run).detach();
}

} // namespace vorlane::probes
