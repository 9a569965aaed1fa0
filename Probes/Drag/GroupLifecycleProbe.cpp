// The group lifecycle probe.
#include "Probes/Drag/GroupLifecycleProbe.h"

#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"

#include <algorithm>
#include <chrono>

namespace vorlane::probes {

namespace GroupLifecycleChecks {

bool draftGroupsHold(const std::vector<std::pair<std::string, std::vector<std::string>>>& groups,
                     std::string_view identity) {
    return std::any_of(groups.begin(), groups.end(), [identity](const auto& group) {
        return std::find(group.second.begin(), group.second.end(), identity) != group.second.end();
    });
}

bool createAbortPassed(const CreateAbortReading& reading) {
    return reading.materialized && reading.bAfter == std::optional<std::size_t>(0) &&
           reading.groupsRemaining == 0 && reading.aAfter && reading.cAfter &&
           *reading.aAfter == *reading.cAfter + 1;
}

std::string createAbortDetail(const CreateAbortReading& reading) {
    return "materialized=" + std::string(reading.materialized ? "true" : "false") +
           " groupsRemaining=" + std::to_string(reading.groupsRemaining) +
           " bBefore=" + probeOrdinalText(reading.bBefore) +
           " bAfter=" + probeOrdinalText(reading.bAfter) +
           " aAfter=" + probeOrdinalText(reading.aAfter) +
           " order=" + probeQuotedList(reading.order);
}

bool memberFloorPassed(const MemberFloorReading& reading) {
    return reading.groupGone && reading.xOrdinalAfter == reading.groupOrdinalBefore;
}

std::string memberFloorDetail(const MemberFloorReading& reading) {
    return "groupGone=" + std::string(reading.groupGone ? "true" : "false") +
           " groupOrdinalBefore=" + probeOrdinalText(reading.groupOrdinalBefore) +
           " xOrdinalAfter=" + probeOrdinalText(reading.xOrdinalAfter) +
           " order=" + probeQuotedList(reading.order);
}

std::vector<std::string> keepOnly(const std::vector<std::string>& order,
                                  const std::vector<std::string>& kept) {
    std::vector<std::string> filtered;
    for (const auto& identity : order) {
        if (std::find(kept.begin(), kept.end(), identity) != kept.end()) {
            filtered.push_back(identity);
        }
    }
    return filtered;
}

} // namespace GroupLifecycleChecks

namespace GroupLifecycleChecks {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view noRender = "fixture items did not render";
constexpr std::string_view noGroup = "fixture group did not render";
constexpr std::string_view noRunEnd = "no rendered item to release past";
// How far past the last item the pointer lets go.
constexpr double releaseBeyondRun = 40;

struct GroupLifecycleFixture {
    std::vector<WindowInfo> windows;
    bool makesGroup = false;
};

GroupLifecycleFixture fixtureFor(std::string_view frame) {
    const auto windows = [](std::vector<std::pair<std::string, std::string>> names) {
        std::vector<WindowInfo> records;
        for (const auto& [name, title] : names) {
            records.push_back(makeDragProbeWindow(name, title));
        }
        return records;
    };
    if (frame == createAbortFrame) {
        return {windows({{"a", "A"}, {"b", "B"}, {"c", "C"}}), false};
    }
    if (frame == memberFloorFrame) {
        return {windows({{"x", "X"}, {"y", "Y"}, {"a", "A"}}), true};
    }
    return {windows({{"a", "A"}, {"x", "X"}, {"y", "Y"}, {"b", "B"}}), true};
}

std::size_t storedGroupCount(const BarController& bar) {
    return inspection::userGroupRecords(bar).size();
}

std::optional<std::string> firstGroupToken(const BarController& bar) {
    const auto& records = inspection::userGroupRecords(bar);
    if (records.empty()) {
        return std::nullopt;
    }
    return records.front().identityToken;
}

bool materializedFor(const BarController& bar, const std::string& identity) {
    const auto session = inspection::dragSession(bar);
    if (!session || !session->draft) {
        return false;
    }
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    for (const auto& [token, members] : session->draft->groups()) {
        std::vector<std::string> names;
        for (const auto& member : members) {
            names.push_back(member.token);
        }
        groups.emplace_back(token, std::move(names));
    }
    return draftGroupsHold(groups, identity);
}

platform::Task<void> createAbort(ProbeRun run, std::shared_ptr<BarController> bar,
                                 ProbeReport* report) {
    const std::string tag(createAbortFrame);
    auto& executor = *run.executor;
    const auto a = dragProbeIdentity("a");
    const auto b = dragProbeIdentity("b");
    const auto c = dragProbeIdentity("c");
    const auto aView = probeFirstItemView(*bar, a);
    const auto bView = probeFirstItemView(*bar, b);
    const auto cView = probeFirstItemView(*bar, c);
    if (!aView || !bView || !cView) {
        finishDragProbe(*report, run.output, tag, false, noRender, bar);
        co_return;
    }
    const bool vertical = probeBarIsVertical(*bar);
    CreateAbortReading reading;
    reading.bBefore = probeOrdinalIn(probeBarOrder(*bar), b);
    const auto start = probeViewCentre(aView->frame(), vertical);
    const auto hover = probeViewCentre(bView->frame(), vertical);
    const auto runEnd = probeItemRunMainAxisEnd(*bar);
    if (!runEnd) {
        finishDragProbe(*report, run.output, tag, false, noRunEnd, bar);
        co_return;
    }
    const auto release = probeAxisPoint(*runEnd + releaseBeyondRun,
                                        probeCrossMid(cView->frame(), vertical), vertical);
    const auto drag = DropTargetDrag::of(bar, a, a);
    if (!drag) {
        finishDragProbe(*report, run.output, tag, false, "fixture item A resolved no source", bar);
        co_return;
    }
    drag->holdAnchor();
    drag->enter(start);
    co_await probePause(executor, 150ms);
    drag->move(hover);
    co_await probePause(executor, 300ms);
    reading.materialized = materializedFor(*bar, a);
    drag->move(release);
    co_await probePause(executor, 150ms);
    (void)drag->drop(release);
    drag->end(release);
    drag->releaseAnchor();
    co_await probePause(executor, 150ms);
    co_await refreshProbeBarUnlessDragging(bar);

    reading.groupsRemaining = storedGroupCount(*bar);
    reading.order = probeBarOrder(*bar);
    reading.bAfter = probeOrdinalIn(reading.order, b);
    reading.aAfter = probeOrdinalIn(reading.order, a);
    reading.cAfter = probeOrdinalIn(reading.order, c);
    finishDragProbe(*report, run.output, tag, createAbortPassed(reading),
                    createAbortDetail(reading), bar);
}

platform::Task<void> memberFloor(ProbeRun run, std::shared_ptr<BarController> bar,
                                 ProbeReport* report) {
    const std::string tag(memberFloorFrame);
    co_await refreshProbeBarUnlessDragging(bar);
    const auto token = firstGroupToken(*bar);
    const auto groupView = token ? probeFirstItemView(*bar, *token) : std::nullopt;
    const auto aView = probeFirstItemView(*bar, dragProbeIdentity("a"));
    if (!groupView || !aView) {
        finishDragProbe(*report, run.output, tag, false, noGroup, bar);
        co_return;
    }
    const bool vertical = probeBarIsVertical(*bar);
    MemberFloorReading reading;
    reading.groupOrdinalBefore = probeOrdinalIn(probeBarOrder(*bar), *token);
    const auto centre = probeViewCentre(groupView->frame(), vertical);
    const auto runEnd = probeItemRunMainAxisEnd(*bar);
    if (!runEnd) {
        finishDragProbe(*report, run.output, tag, false, noRunEnd, bar);
        co_return;
    }
    const auto release = probeAxisPoint(*runEnd + releaseBeyondRun,
                                        probeCrossMid(aView->frame(), vertical), vertical);
    std::vector<platform::Point> points{centre, release, release};
    (void)co_await simulateBarDrag(bar, *token, dragProbeIdentity("y"), std::move(points), true,
                                   *run.executor);
    co_await refreshProbeBarUnlessDragging(bar);
    reading.groupGone = storedGroupCount(*bar) == 0;
    reading.order = probeBarOrder(*bar);
    reading.xOrdinalAfter = probeOrdinalIn(reading.order, dragProbeIdentity("x"));
    finishDragProbe(*report, run.output, tag, memberFloorPassed(reading),
                    memberFloorDetail(reading), bar);
}

platform::Task<void> dissolve(ProbeRun run, std::shared_ptr<BarController> bar,
                              ProbeReport* report) {
    const std::string tag(dissolveFrame);
    co_await refreshProbeBarUnlessDragging(bar);
    const auto token = firstGroupToken(*bar);
    const auto groupView = token ? probeFirstItemView(*bar, *token) : std::nullopt;
    const auto bView = probeFirstItemView(*bar, dragProbeIdentity("b"));
    if (!groupView || !bView) {
        finishDragProbe(*report, run.output, tag, false, noGroup, bar);
        co_return;
    }
    const bool vertical = probeBarIsVertical(*bar);
    const auto centre = probeViewCentre(groupView->frame(), vertical);
    const double gapMain =
        (probeMainEnd(groupView->frame(), vertical) + probeMainMin(bView->frame(), vertical)) / 2;
    const auto gap = probeAxisPoint(gapMain, probeCrossMid(bView->frame(), vertical), vertical);
    std::vector<platform::Point> points{centre, gap, gap};
    (void)co_await simulateBarDrag(bar, *token, dragProbeIdentity("y"), std::move(points), true,
                                   *run.executor);
    co_await refreshProbeBarUnlessDragging(bar);
    const std::vector<std::string> expected{dragProbeIdentity("x"), dragProbeIdentity("y"),
                                            dragProbeIdentity("a"), dragProbeIdentity("b")};
    const auto filtered = keepOnly(probeBarOrder(*bar), expected);
    finishDragProbe(*report, run.output, tag, filtered == expected,
                    "order=" + probeQuotedList(filtered), bar);
}

platform::Task<void> runGroupLifecycleFrame(ProbeRun run) {
    ProbeReport report(run.output);
    const std::string frame = run.frame.value_or("");
    if (frame != createAbortFrame && frame != memberFloorFrame && frame != dissolveFrame) {
        report.endWith("FAIL " + frame + " unknown frame", 1);
        co_return;
    }
    const auto fixture = fixtureFor(frame);
    auto windows = probeWindowsOf(fixture.windows);
    auto spaces = probeSpaceOf("probe.space", fixture.windows);
    const auto bar = co_await makeProbeBarController(windows, spaces, false);
    if (!bar) {
        finishDragProbe(report, run.output, frame, false, fixture.makesGroup ? noGroup : noRender,
                        bar);
        co_return;
    }
    if (frame == createAbortFrame) {
        co_await writeGroupCreateDwellSetting(bar, "0");
        co_await createAbort(run, bar, &report);
        co_return;
    }
    const std::vector<ItemIdentity> members{ItemIdentity{dragProbeIdentity("x")},
                                            ItemIdentity{dragProbeIdentity("y")}};
    driving::makeUserGroup(*bar, members);
    if (frame == memberFloorFrame) {
        co_await memberFloor(run, bar, &report);
    } else {
        co_await dissolve(run, bar, &report);
    }
}

} // namespace

} // namespace GroupLifecycleChecks

void runGroupLifecycleProbe(const ProbeRun& probe) {
    using namespace GroupLifecycleChecks;
    platform::spawn(*probe.executor, &runGroupLifecycleFrame, probe).detach();
}

} // namespace vorlane::probes
