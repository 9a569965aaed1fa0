// The expansion symmetry probe: one approach from each side, each on a bar of its own.
#include "Probes/Layout/ExpandSymmetryProbe.h"

#include "Hosting/Focus/FrameMotionPolicy.h"
#include "Hosting/Interaction/PassMotionTiming.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Kit/DragProbeFixture.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/DragProbeReadings.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarDrag.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbeMotionRecords.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/Seam/ItemViewFacts.h"
#include "Sources/Composition/UserGroupStore.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

std::string oneDecimalPair(double a, double b) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f,%.1f)", a, b);
    return text;
}

std::string durationList(const std::vector<double>& durations) {
    std::string text = "[";
    for (std::size_t index = 0; index < durations.size(); ++index) {
        text += (index == 0 ? "" : ", ") + platform::formatDouble(durations[index]);
    }
    return text + "]";
}

bool near(double a, double b) {
    return std::abs(a - b) <= expandSymmetryTolerance;
}

bool glidedOnceFromRelease(const ExpandApproachReading& reading) {
    return reading.glides.size() == 1 &&
           near(reading.glides.front().origin.x, reading.release.origin.x) &&
           near(reading.glides.front().origin.y, reading.release.origin.y);
}

struct ApproachMotion {
    std::vector<platform::Rect> glides;
    std::int64_t appears = 0;
};

// The dragged item's member motion since its trace was armed.
ApproachMotion memberMotionOf(const ItemIdentity& identity) {
    ApproachMotion motion;
    for (const auto& decision : MemberMotionTrace::decisions(identity).value_or(
             std::vector<FrameMotionPolicy::Motion>{})) {
        if (const auto* move = decision.as<FrameMotionPolicy::Motion::Move>()) {
            motion.glides.push_back(move->from);
        } else if (decision.as<FrameMotionPolicy::Motion::Appear>()) {
            ++motion.appears;
        }
    }
    return motion;
}

} // namespace

bool expansionDurationSeen(const std::vector<double>& durations) {
    for (const double duration : durations) {
        if (std::abs(duration - PassMotionTiming::expansionDuration) <=
            expansionDurationTolerance) {
            return true;
        }
    }
    return false;
}

platform::Size groupContainerTotal(const std::optional<platform::Size>& granted,
                                   const std::optional<platform::Size>& foldHost,
                                   const std::optional<platform::Size>& declared) {
    return granted.value_or(foldHost.value_or(declared.value_or(platform::Size{})));
}

ExpandApproachPoints expandApproachPoints(const platform::Rect& neighbour,
                                          const platform::Rect& group, bool vertical) {
    const double neighbourMain =
        probeMainMin(neighbour, vertical) + 0.5 * probeMainLength(neighbour, vertical);
    const double groupMain = probeMainMin(group, vertical) + 0.5 * probeMainLength(group, vertical);
    const double groupCross = probeCrossMid(group, vertical);
    return {probeAxisPoint(neighbourMain, probeCrossMid(neighbour, vertical), vertical),
            probeAxisPoint(0.5 * (neighbourMain + groupMain), groupCross, vertical),
            probeAxisPoint(groupMain, groupCross, vertical)};
}

platform::Rect releaseInGroup(platform::Point release, platform::Size dragged,
                              platform::Point groupOrigin) {
    return probeRectCentredOn(release, dragged).offsetBy(-groupOrigin.x, -groupOrigin.y);
}

std::string describeApproachReading(const ExpandApproachReading& reading) {
    const std::string expansion =
        reading.expansionSeen ? "yes" : "no(" + durationList(reading.passDurations) + ")";
    const std::string from =
        reading.glides.empty()
            ? "none"
            : oneDecimalPair(reading.glides.front().origin.x, reading.glides.front().origin.y);
    return "expansion=" + expansion +
           " total=" + oneDecimalPair(reading.total.width, reading.total.height) +
           " glides=" + std::to_string(reading.glides.size()) + " from=" + from +
           " release=" + oneDecimalPair(reading.release.origin.x, reading.release.origin.y) +
           " appears=" + std::to_string(reading.appearCount);
}

ExpandSymmetryVerdict expandSymmetryVerdict(const ExpandApproachReading& left,
                                            const ExpandApproachReading& right) {
    ExpandSymmetryVerdict verdict;
    verdict.totalsMatch =
        near(left.total.width, right.total.width) && near(left.total.height, right.total.height);
    verdict.passed = verdict.totalsMatch && left.expansionSeen && right.expansionSeen &&
                     glidedOnceFromRelease(left) && glidedOnceFromRelease(right) &&
                     left.appearCount == 0 && right.appearCount == 0;
    verdict.detail = std::string("totalsMatch=") + (verdict.totalsMatch ? "true" : "false") +
                     " left[" + describeApproachReading(left) + "] right[" +
                     describeApproachReading(right) + "]";
    return verdict;
}

platform::Task<std::optional<ExpandApproachReading>> runExpandApproach(bool fromLeft,
                                                                       ProbeBarStage stage) {
    platform::assertMainThread("ExpandSymmetryProbe.runApproach");
    platform::Executor* executor = stage.executor;
    const auto a = makeDragProbeWindow("a", "A");
    const auto x = makeDragProbeWindow("x", "X");
    const auto y = makeDragProbeWindow("y", "Y");
    const auto b = makeDragProbeWindow("b", "B");
    std::vector<WindowInfo> windows{a, x, y, b};
    const auto fixture = co_await makeFixtureBar(std::move(windows), std::move(stage));
    const auto bar = fixture.controller;
    if (!bar || !executor) {
        tearDownProbeBar(bar);
        co_return std::nullopt;
    }
    co_await writeGroupCreateDwellSetting(bar, "0");
    driving::makeUserGroup(*bar, {x.identity, y.identity});
    co_await refreshProbeBarUnlessDragging(bar);

    const ItemIdentity neighbour = fromLeft ? a.identity : b.identity;
    const auto group = groupHoldingMember(inspection::userGroupRecords(*bar), x.identity.token);
    const auto groupView = group ? inspection::itemView(*bar, *group) : std::nullopt;
    const auto neighbourView = inspection::itemView(*bar, neighbour.token);
    const auto source = probeSourceID(*bar, neighbour.token);
    if (!group || !groupView || !neighbourView || !source) {
        tearDownProbeBar(bar);
        co_return std::nullopt;
    }
    const bool vertical = probeBarIsVertical(*bar);
    const platform::Size draggedSize = neighbourView->frame.size;
    const auto points = expandApproachPoints(neighbourView->frame, groupView->frame, vertical);

    // Sets the anchor identity and the drag image's size, then enters at S.
    auto entered = ProbeBarDrag::enter(bar, neighbour.token, points.start);
    if (!entered) {
        tearDownProbeBar(bar);
        co_return std::nullopt;
    }
    auto drag = std::move(*entered);
    co_await probePause(*executor, 150ms);
    drag.move(points.midway);
    co_await probePause(*executor, 150ms);
    const auto motion = probeMotionRecords(*bar);
    motion->clearMotionDurationLog();
    drag.move(points.group);
    co_await probePause(*executor, 300ms);
    drag.move(points.group);
    co_await probePause(*executor, 300ms);

    ExpandApproachReading reading;
    reading.passDurations.assign(motion->motionDurationLog().begin(),
                                 motion->motionDurationLog().end());
    reading.expansionSeen = expansionDurationSeen(reading.passDurations);
    platform::Point groupOrigin{};
    inspection::readItemView(*bar, *group, [&](const BoxItemView& view) {
        const auto hovered = inspection::factsOf(view);
        reading.total = groupContainerTotal(hovered.grantedContainerBox, hovered.foldHostFootprint,
                                            hovered.declaredContainerFootprint);
        groupOrigin = hovered.frame.origin;
    });

    // Only the motion the drop brings is read back.
    MemberMotionTrace::reset();
    MemberMotionTrace::watch(neighbour);
    (void)drag.drop(points.group);
    drag.end(points.group);
    co_await probePause(*executor, 300ms);
    co_await refreshProbeBarUnlessDragging(bar);

    const auto dropped = memberMotionOf(neighbour);
    reading.glides = dropped.glides;
    reading.appearCount = dropped.appears;
    reading.release = releaseInGroup(points.group, draggedSize, groupOrigin);
    MemberMotionTrace::reset();
    tearDownProbeBar(bar);
    co_return reading;
}

namespace {

platform::Task<void> driveExpandSymmetry(ProbeRun run) {
    platform::assertMainThread("ExpandSymmetryProbe.run");
    ProbeReport report(run.output);
    const std::string tag(expandSymmetryTag);
    auto stage = ProbeBarStage::program();
    if (!stage.executor) {
        stage.executor = run.executor;
    }
    const auto left = co_await runExpandApproach(true, stage);
    if (!left) {
        report.endWith("FAIL " + tag + " left-approach fixture did not render", 1);
        co_return;
    }
    const auto right = co_await runExpandApproach(false, stage);
    if (!right) {
        report.endWith("FAIL " + tag + " right-approach fixture did not render", 1);
        co_return;
    }
    const auto verdict = expandSymmetryVerdict(*left, *right);
    report.endWith((verdict.passed ? "OK " : "FAIL ") + tag + " " + verdict.detail,
                   verdict.passed ? 0 : 1);
}

} // namespace

void runExpandSymmetryProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveExpandSymmetry, run).detach();
}

} // namespace vorlane::probes
