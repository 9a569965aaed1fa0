// The join slot probe: the fresh samples and the forward sweep of each leg, on a bar of its own.
#include "Probes/Layout/JoinSlotProbe.h"

#include "Hosting/Interaction/ClosedInterval.h"
#include "Hosting/Interaction/MemberPreview.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/DragProbeFixture.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarShapeReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Sources/Composition/UserGroupStore.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <set>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

constexpr platform::Duration stepPause = 150ms;
constexpr std::size_t fixtureMemberCount = 3;

std::string numberList(const std::vector<std::int64_t>& values) {
    std::string text = "[";
    for (std::size_t index = 0; index < values.size(); ++index) {
        text += (index == 0 ? "" : ", ") + std::to_string(values[index]);
    }
    return text + "]";
}

template <class Values> std::size_t distinctCount(const Values& values) {
    return std::set<typename Values::value_type>(values.begin(), values.end()).size();
}

} // namespace

std::vector<double> strideValues(const ProbeStride& stride) {
    std::vector<double> values;
    if (stride.by == 0 || !std::isfinite(stride.by) || !std::isfinite(stride.from) ||
        !std::isfinite(stride.through)) {
        return values;
    }
    for (double index = 0;; index += 1) {
        const double value = std::fma(index, stride.by, stride.from);
        if (value == stride.through) {
            values.push_back(value);
            break;
        }
        if (stride.by > 0 ? value > stride.through : value < stride.through) {
            break;
        }
        values.push_back(value);
    }
    return values;
}

std::int64_t strideThroughCount(const ProbeStride& stride) {
    return static_cast<std::int64_t>(strideValues(stride).size());
}

std::string joinSlotMemberIdentity(int number) {
    return "window:" + std::string(joinSlotMemberOwner) + ":" + std::to_string(number);
}

WindowInfo joinSlotMemberWindow(int number) {
    WindowInfo window;
    window.identity = ItemIdentity{joinSlotMemberIdentity(number)};
    window.ownerBundleID = std::string(joinSlotMemberOwner);
    window.title = "M" + std::to_string(number);
    return window;
}

std::vector<JoinSlotLeg> joinSlotLegs() {
    return {{"aligned", {9001, 9002, 9003}}, {"divergent", {8001, 8002, 8003}}};
}

std::vector<MainSpan> memberSpansOf(double groupMin, const std::vector<platform::Rect>& members,
                                    bool vertical) {
    std::vector<MainSpan> spans;
    spans.reserve(members.size());
    for (const auto& frame : members) {
        const double start = groupMin + probeMainMin(frame, vertical);
        spans.push_back({start, start + probeMainLength(frame, vertical)});
    }
    return spans;
}

std::vector<std::int64_t> joinSlotContractIndices(const std::vector<MainSpan>& spans,
                                                  const ProbeStride& stride, double gap,
                                                  double draggedExtent) {
    std::vector<ClosedInterval> cells;
    cells.reserve(spans.size());
    for (const auto& span : spans) {
        cells.push_back({span.start, span.end});
    }
    std::vector<std::int64_t> indices;
    for (const double t : strideValues(stride)) {
        indices.push_back(
            MemberSlotPreview::layout(cells, gap, t, draggedExtent, std::nullopt).insertionIndex);
    }
    return indices;
}

std::vector<platform::Point> joinSlotDragPath(bool vertical, const ProbeStride& stride,
                                              const platform::Rect& draggedFrame) {
    const double cross = probeCrossMid(draggedFrame, vertical);
    std::vector<platform::Point> points;
    for (const double t : strideValues(stride)) {
        points.push_back(probeAxisPoint(t, cross, vertical));
    }
    return points;
}

JoinSlotStrides joinSlotStrides(double groupMin, double groupLength, double draggedExtent) {
    const double lo = groupMin;
    const double hi = groupMin + groupLength;
    const double inset = 0.2 * groupLength;
    const double sampleStep = (groupLength - 2 * inset - 2) * 0.125;
    const double sweepStep = (hi + draggedExtent - lo) / 24;
    return {{lo + inset + 1, hi - inset - 1, sampleStep}, {lo + 1, hi + draggedExtent, sweepStep}};
}

std::optional<std::int64_t> joinSlotReading(const std::optional<DragDraft>& draft,
                                            const std::string& groupToken,
                                            const ItemIdentity& dragged) {
    if (!draft) {
        return std::nullopt;
    }
    const auto members = draft->groupMembers(groupToken);
    if (!members) {
        return std::nullopt;
    }
    const auto found = std::find(members->begin(), members->end(), dragged);
    if (found == members->end()) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(found - members->begin());
}

JoinSlotLegResult joinSlotFreshVerdict(const std::vector<std::int64_t>& want,
                                       const std::vector<std::optional<std::int64_t>>& got) {
    std::vector<std::int64_t> counted;
    std::string gotText = "[";
    for (std::size_t index = 0; index < got.size(); ++index) {
        counted.push_back(got[index].value_or(-1));
        gotText += std::string(index == 0 ? "" : ", ") + "\"" +
                   (got[index] ? std::to_string(*got[index]) : std::string("nil")) + "\"";
    }
    gotText += "]";
    const bool discriminating = distinctCount(want) >= 2;
    JoinSlotLegResult result;
    result.passed = discriminating && counted == want;
    result.detail = "want=" + numberList(want) + " got=" + gotText +
                    (discriminating ? "" : " NOT-DISCRIMINATING");
    return result;
}

JoinSlotLegResult joinSlotSweepVerdict(const std::vector<std::int64_t>& readings) {
    const bool monotone = std::is_sorted(readings.begin(), readings.end());
    const std::size_t distinct = distinctCount(readings);
    JoinSlotLegResult result;
    result.passed = monotone && distinct >= 3;
    result.detail = "readings=" + numberList(readings) +
                    " monotone=" + (monotone ? "true" : "false") +
                    " distinct=" + std::to_string(distinct);
    return result;
}

JoinSlotLegResult joinSlotLegResult(const std::string& label, const JoinSlotLegResult& fresh,
                                    const JoinSlotLegResult& sweep) {
    return {fresh.passed && sweep.passed,
            label + "[fresh:" + fresh.detail + " sweep:" + sweep.detail + "]"};
}

JoinSlotLegResult joinSlotFixtureFailed(const std::string& label) {
    return {false, label + "=fixture-failed"};
}

JoinSlotVerdict joinSlotVerdict(std::string_view tag, const std::vector<JoinSlotLegResult>& legs,
                                const std::string& configBefore, const std::string& configAfter) {
    const bool held = configBefore == configAfter;
    bool passed = held;
    std::string detail;
    for (const auto& leg : legs) {
        passed = passed && leg.passed;
        detail += (detail.empty() ? "" : " ") + leg.detail;
    }
    detail += std::string(" cfg=") + (held ? "held" : "MUTATED");
    return {std::string(passed ? "OK " : "FAIL ") + std::string(tag) + " " + detail,
            passed ? 0 : 1};
}

namespace {

struct JoinSlotFixture {
    std::shared_ptr<BarController> controller;
    ItemIdentity dragged;
    std::string groupToken;
    std::vector<platform::Point> samplePoints;
    std::vector<std::int64_t> contractIndices;
    std::vector<platform::Point> sweepPath;
    // Every drag enters at the dragged view's centre.
    platform::Point origin;
};

double settledOrChromeGap(const inspection::LayoutReading& layout) {
    if (const auto gap = layout.settledGap) {
        return *gap;
    }
    return layout.chrome.effectiveGap();
}

platform::Task<std::optional<JoinSlotFixture>> makeJoinSlotFixture(JoinSlotLeg leg,
                                                                   ProbeBarStage stage) {
    const auto a = makeDragProbeWindow("a", "A");
    const auto b = makeDragProbeWindow("b", "B");
    // The member windows are the same in both legs; only the group's stored members differ.
    const std::vector<int> memberWindows = joinSlotLegs().front().memberNumbers;
    std::vector<WindowInfo> windows{a, b};
    for (const int number : memberWindows) {
        windows.push_back(joinSlotMemberWindow(number));
    }
    const auto built = co_await makeFixtureBar(std::move(windows), std::move(stage));
    const auto bar = built.controller;
    if (!bar) {
        tearDownProbeBar(bar);
        co_return std::nullopt;
    }
    co_await writeGroupCreateDwellSetting(bar, "0");
    std::vector<ItemIdentity> members;
    for (const int number : leg.memberNumbers) {
        members.push_back(ItemIdentity{joinSlotMemberIdentity(number)});
    }
    driving::makeUserGroup(*bar, members);
    co_await refreshProbeBarUnlessDragging(bar);

    const auto& records = inspection::userGroupRecords(*bar);
    const auto layout = inspection::layout(*bar);
    std::vector<platform::Rect> memberFrames;
    const bool groupShown =
        !records.empty() &&
        inspection::readItemView(*bar, records.front().identityToken, [&](const BoxItemView& view) {
            memberFrames = inspection::childItemFrames(view);
        });
    const auto groupView =
        groupShown ? inspection::itemView(*bar, records.front().identityToken) : std::nullopt;
    const auto draggedView = inspection::itemView(*bar, a.identity.token);
    const auto source = probeSourceID(*bar, a.identity.token);
    if (!layout || !groupView || !draggedView || !source ||
        memberFrames.size() != fixtureMemberCount) {
        tearDownProbeBar(bar);
        co_return std::nullopt;
    }
    const bool vertical = probeBarIsVertical(*bar);
    const platform::Rect groupFrame = groupView->frame;
    const platform::Rect draggedFrame = draggedView->frame;
    const double lo = inspection::mainAxisMin(*bar, groupFrame);
    const double d = inspection::mainAxisLength(*bar, draggedFrame);
    const auto strides = joinSlotStrides(lo, inspection::mainAxisLength(*bar, groupFrame), d);
    const auto spans = memberSpansOf(lo, memberFrames, vertical);

    JoinSlotFixture fixture;
    fixture.controller = bar;
    fixture.dragged = a.identity;
    fixture.groupToken = records.front().identityToken;
    fixture.contractIndices =
        joinSlotContractIndices(spans, strides.samples, settledOrChromeGap(*layout), d);
    fixture.samplePoints = joinSlotDragPath(vertical, strides.samples, draggedFrame);
    fixture.sweepPath = joinSlotDragPath(vertical, strides.sweep, draggedFrame);
    fixture.origin = probeAxisPoint(inspection::mainAxisMin(*bar, draggedFrame) + 0.5 * d,
                                    probeCrossMid(draggedFrame, vertical), vertical);
    co_return fixture;
}

std::optional<std::int64_t> readSlot(const JoinSlotFixture& fixture) {
    const auto session = inspection::dragSession(*fixture.controller);
    return joinSlotReading(session ? session->draft : std::nullopt, fixture.groupToken,
                           fixture.dragged);
}

// The dragged item's drag, its anchor and image size held, entered at the origin.
platform::Task<std::optional<DropTargetDrag>> enterDrag(JoinSlotFixture fixture,
                                                        platform::Executor* executor) {
    auto drag =
        DropTargetDrag::of(fixture.controller, fixture.dragged.token, fixture.dragged.token);
    if (drag) {
        drag->holdAnchor();
        drag->holdImageSize();
        drag->enter(fixture.origin);
    }
    co_await probePause(*executor, stepPause);
    co_return drag;
}

platform::Task<void> leaveDrag(JoinSlotFixture fixture, std::optional<DropTargetDrag> drag,
                               platform::Executor* executor) {
    if (drag) {
        drag->exit();
        drag->end(fixture.origin);
        drag->releaseAnchor();
        drag->releaseImageSize();
    }
    co_await probePause(*executor, stepPause);
}

platform::Task<JoinSlotLegResult> freshLeg(JoinSlotFixture fixture, platform::Executor* executor) {
    std::vector<std::optional<std::int64_t>> got;
    for (const auto& point : fixture.samplePoints) {
        auto drag = co_await enterDrag(fixture, executor);
        if (drag) {
            drag->move(point);
        }
        co_await probePause(*executor, stepPause);
        got.push_back(readSlot(fixture));
        co_await leaveDrag(fixture, std::move(drag), executor);
    }
    co_return joinSlotFreshVerdict(fixture.contractIndices, got);
}

platform::Task<JoinSlotLegResult> sweepLeg(JoinSlotFixture fixture, platform::Executor* executor) {
    std::vector<std::int64_t> readings;
    auto drag = co_await enterDrag(fixture, executor);
    for (const auto& point : fixture.sweepPath) {
        if (drag) {
            drag->move(point);
        }
        co_await probePause(*executor, stepPause);
        if (const auto slot = readSlot(fixture)) {
            readings.push_back(*slot);
        }
    }
    co_await leaveDrag(fixture, std::move(drag), executor);
    co_return joinSlotSweepVerdict(readings);
}

} // namespace

platform::Task<JoinSlotLegResult> runJoinSlotLeg(JoinSlotLeg leg, ProbeBarStage stage) {
    platform::assertMainThread("JoinSlotProbe.runLeg");
    platform::Executor* executor = stage.executor;
    const auto fixture = co_await makeJoinSlotFixture(leg, std::move(stage));
    if (!fixture || !executor) {
        if (fixture) {
            tearDownProbeBar(fixture->controller);
        }
        co_return joinSlotFixtureFailed(leg.label);
    }
    const auto fresh = co_await freshLeg(*fixture, executor);
    const auto sweep = co_await sweepLeg(*fixture, executor);
    tearDownProbeBar(fixture->controller);
    co_return joinSlotLegResult(leg.label, fresh, sweep);
}

namespace {

platform::Task<void> driveJoinSlot(ProbeRun run) {
    platform::assertMainThread("JoinSlotProbe.run");
    ProbeReport report(run.output);
    const std::string tag = run.frame.value_or(std::string(joinSlotTag));
    // One location for both readings, taken before any fixture bar moves the stores.
    const auto configFile = ConfigStore::url();
    const auto before = probeConfigFingerprint(configFile);
    auto stage = ProbeBarStage::program();
    if (!stage.executor) {
        stage.executor = run.executor;
    }
    const auto order = joinSlotLegs();
    std::vector<JoinSlotLegResult> legs;
    for (const auto& leg : order) {
        auto result = co_await runJoinSlotLeg(leg, stage);
        legs.push_back(std::move(result));
    }
    const auto verdict = joinSlotVerdict(tag, legs, before, probeConfigFingerprint(configFile));
    report.endWith(verdict.line, verdict.status);
}

} // namespace

void runJoinSlotProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveJoinSlot, run).detach();
}

} // namespace vorlane::probes
