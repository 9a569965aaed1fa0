// The group container cross-axis fit probe, and the crowded group fixture it shares.
#include "Probes/Layout/GroupContainerCrossFitProbe.h"

#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Kit/DragProbeFixture.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/Seam/ItemViewFacts.h"
#include "Sources/Composition/UserGroupStore.h"

#include <algorithm>
#include <cmath>

namespace vorlane::probes {

namespace GroupPressure {

// The two group members must come last: stageGroupUnderPressure finds them at positions
// plainWindowCount and plainWindowCount + 1.
std::vector<WindowInfo> fixtureWindows() {
    std::vector<WindowInfo> windows;
    windows.reserve(plainWindowCount + 2);
    for (int i = 0; i < plainWindowCount; ++i) {
        const auto number = std::to_string(i);
        windows.push_back(makeDragProbeWindow("p" + number, "Plain " + number));
    }
    windows.push_back(makeDragProbeWindow("x", "GroupMemberX"));
    windows.push_back(makeDragProbeWindow("y", "GroupMemberY"));
    return windows;
}

// An entry without an icon side of its own counts as full size. With an item size of 48, one entry
// at 30 and one without a side give 30 and 48. Items absent from the map add nothing.
std::vector<double> degradedIconSides(const std::map<std::int64_t, ItemDegradation>& degradations,
                                      double itemSize) {
    std::vector<double> sides;
    sides.reserve(degradations.size());
    for (const auto& [index, degradation] : degradations) {
        sides.push_back(degradation.iconSide.value_or(itemSize));
    }
    return sides;
}

// One icon below the item size is enough. An empty list gives false, so a bar with no degraded
// items is not under pressure.
bool pressureIsReal(const std::vector<double>& sides, double itemSize) {
    return std::any_of(sides.begin(), sides.end(), [&](double side) { return side < itemSize; });
}

// The slack keeps tiny rounding differences from counting as scaling: a length must be below the
// item size by more than scaleSlack. An empty list gives false.
bool anyScaledBelow(const std::vector<double>& lengths, double itemSize) {
    return std::any_of(lengths.begin(), lengths.end(),
                       [&](double length) { return length < itemSize - scaleSlack; });
}

// The first box that is present wins, in the order granted, fold host, declared. Only presence is
// tested, so a granted box of zero size still beats a larger declared one. With none of the three
// the result is 0 by 0.
platform::Size reportedBox(const std::optional<platform::Size>& granted,
                           const std::optional<platform::Size>& foldHost,
                           const std::optional<platform::Size>& declared) {
    if (granted) {
        return *granted;
    }
    if (foldHost) {
        return *foldHost;
    }
    return declared.value_or(platform::Size{0, 0});
}

platform::Size reportedBox(const BoxItemView& view) {
    const auto facts = inspection::factsOf(view);
    return reportedBox(facts.grantedContainerBox, facts.foldHostFootprint,
                       facts.declaredContainerFootprint);
}

std::string groupDidNotRenderDetail(std::size_t topLevelItems) {
    return "fixture group did not render items=" + std::to_string(topLevelItems);
}

// Stages the bar in a fixed order: settle, measure pressure, create the group, refresh, then look
// the group up. On failure it returns what it has so far, so callers must check record and
// groupView before using them.
platform::Task<StagedGroup> stageGroupUnderPressure(int refreshesAfterCreate, ProbeBarStage stage) {
    StagedGroup staged;
    const auto windows = fixtureWindows();
    const auto fixture = co_await makeFixtureBar(windows, stage);
    staged.bar = fixture.controller;
    if (!staged.bar || !inspection::layout(*staged.bar)) {
        co_return staged;
    }
    co_await refreshProbeBarUnlessDragging(staged.bar);
    co_await refreshProbeBarUnlessDragging(staged.bar);
    const double itemSize = inspection::layout(*staged.bar)->chrome.itemSize;
    // Pressure is judged before the group exists, so the answer describes the ungrouped windows
    // and is not affected by the group's own layout.
    staged.pressureIsReal = pressureIsReal(
        degradedIconSides(inspection::itemDegradations(*staged.bar), itemSize), itemSize);

    const std::vector<ItemIdentity> members{windows[plainWindowCount].identity,
                                            windows[plainWindowCount + 1].identity};
    driving::makeUserGroup(*staged.bar, members);
    for (int i = 0; i < refreshesAfterCreate; ++i) {
        co_await refreshProbeBarUnlessDragging(staged.bar);
    }
    // Without a record there is no token to look a view up by, so staging ends here with the bar
    // and the pressure result only.
    const auto records = inspection::userGroupRecords(*staged.bar);
    if (records.empty()) {
        co_return staged;
    }
    staged.record = records.front();
    staged.groupView = inspection::itemView(*staged.bar, staged.record->identityToken);
    co_return staged;
}

// An identity without a member plan gives an empty list. In the cross fit reading that leaves
// memberScaled false, so the check fails instead of passing on no data.
std::vector<platform::Rect> memberPlanFrames(const BarController& bar,
                                             const ItemIdentity& identity) {
    std::vector<platform::Rect> frames;
    if (const auto plan = inspection::memberPlan(bar, identity)) {
        for (const auto& arrangement : plan->arrangements) {
            frames.push_back(arrangement.frame);
        }
    }
    return frames;
}

} // namespace GroupPressure

namespace GroupCrossFit {

namespace {

// The cross axis runs across the bar: width on a vertical bar, height on a horizontal one. A 200
// by 48 box therefore has a cross extent of 48 on a horizontal bar.
double crossExtent(const BarController& bar, platform::Size size) {
    return probeBarIsVertical(bar) ? size.width : size.height;
}

} // namespace

bool frameMatchesReported(const Reading& reading) {
    return std::abs(reading.containerFrameCross - reading.reportedCross) <= frameSlack;
}

// One-sided, unlike frameMatchesReported: members may be smaller than the container but may not
// exceed it by more than the slack.
bool membersFitFrame(const Reading& reading) {
    return reading.maxMemberCross <= reading.containerFrameCross + frameSlack;
}

// Pressure and a scaled member are required because a group at full size would not exercise the
// fit at all. At least one member view is required because without any, nothing was compared with
// the frame.
bool passed(const Reading& reading) {
    return reading.pressureIsReal && reading.memberScaled && frameMatchesReported(reading) &&
           membersFitFrame(reading) && reading.memberViews >= 1;
}

std::string detail(const Reading& reading) {
    return "pressureIsReal=" + truthText(reading.pressureIsReal) +
           " memberScaled=" + truthText(reading.memberScaled) +
           " reportedCross=" + platform::formatDouble(reading.reportedCross) +
           " containerFrameCross=" + platform::formatDouble(reading.containerFrameCross) +
           " maxMemberCross=" + platform::formatDouble(reading.maxMemberCross) +
           " frameMatchesReported=" + truthText(frameMatchesReported(reading)) +
           " membersFitFrame=" + truthText(membersFitFrame(reading)) +
           " memberViews=" + std::to_string(reading.memberViews);
}

// The bar and groupView must both be set, as they are dereferenced unchecked. runStagedGroupCheck
// makes sure of this before it calls the judge.
Reading read(const GroupPressure::StagedGroup& staged) {
    const auto& bar = *staged.bar;
    const auto layout = inspection::layout(bar);
    // If the layout is gone the item size becomes 0, no ordinary length then counts as scaled, and
    // the check fails.
    const double itemSize = layout ? layout->chrome.itemSize : 0.0;

    GroupCrossFit::Reading reading;
    reading.pressureIsReal = staged.pressureIsReal;
    // The callback writes into reading by reference and reading is returned right afterwards, so
    // the results depend on the callback having run by the time this call returns.
    inspection::readItemView(bar, staged.groupView->identity, [&](const BoxItemView& view) {
        std::vector<double> heights;
        const auto facts = inspection::factsOf(view);
        for (const auto& frame : GroupPressure::memberPlanFrames(bar, facts.identity)) {
            heights.push_back(frame.size.height);
        }
        reading.memberScaled = GroupPressure::anyScaledBelow(heights, itemSize);
        reading.reportedCross = crossExtent(bar, GroupPressure::reportedBox(view));
        reading.containerFrameCross = crossExtent(bar, facts.frame.size);
        // These are the frames of the child item views, while the scaling test above uses the
        // planned frames. The fit is thus judged on the views themselves and not on the plan.
        for (const platform::Rect& member : inspection::childItemFrames(view)) {
            ++reading.memberViews;
            reading.maxMemberCross =
                std::max(reading.maxMemberCross, crossExtent(bar, member.size));
        }
    });
    return reading;
}

} // namespace GroupCrossFit

namespace {

GroupPressure::StagedVerdict judgeCrossFit(const GroupPressure::StagedGroup& staged) {
    const auto reading = GroupCrossFit::read(staged);
    return {GroupCrossFit::passed(reading), GroupCrossFit::detail(reading)};
}

} // namespace

// Shared by checks that need the same crowded group and differ only in the judge and the number of
// refreshes. The arguments are taken by value because the coroutine may outlive its caller's
// locals.
platform::Task<void> GroupPressure::runStagedGroupCheck(ProbeRun run, std::string tag,
                                                        int refreshesAfterCreate,
                                                        StagedJudge judge) {
    ProbeReport report(run.output);
    const auto stage = ProbeBarStage::program();
    auto staged = co_await stageGroupUnderPressure(refreshesAfterCreate, stage);
    const auto& bar = staged.bar;
    if (!staged.record || !staged.groupView) {
        // The item count helps tell the failures apart: 0 may mean that no bar was built, while a
        // larger number means that the bar has items but the group is absent.
        const std::size_t items = bar ? inspection::itemViews(*bar).size() : 0;
        finishDragProbe(report, run.output, tag, false, groupDidNotRenderDetail(items), bar);
        co_return;
    }
    const auto verdict = judge(staged);
    finishDragProbe(report, run.output, tag, verdict.passed, verdict.detail, bar);
}

// Asks for three refreshes after the group is created and before it is read. The task is detached,
// so nothing here waits for the verdict.
void runGroupCrossFitProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &GroupPressure::runStagedGroupCheck, run,
                    std::string(GroupCrossFit::tag), 3, &judgeCrossFit)
        .detach();
}

} // namespace vorlane::probes
