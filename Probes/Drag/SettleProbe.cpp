// The settle probe.
#include "Probes/Drag/SettleProbe.h"

#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbeMotionRecords.h"

#include <cmath>

namespace vorlane::probes {

namespace SettleChecks {

bool startsAt(const platform::Rect& start, const platform::Rect& expected) {
    return std::abs(start.origin.x - expected.origin.x) <= originTolerance &&
           std::abs(start.origin.y - expected.origin.y) <= originTolerance;
}

std::string motionText(const std::optional<FrameMotionPolicy::Motion>& motion) {
    if (!motion) {
        return "none";
    }
    if (const auto* move = motion->as<FrameMotionPolicy::Motion::Move>()) {
        return "move from " + probeOneDecimalRect(move->from);
    }
    return motion->as<FrameMotionPolicy::Motion::Snap>() ? "snap" : "appear";
}

bool settleOncePassed(std::int64_t moveCount) {
    return moveCount == 1;
}

std::string settleOnceDetail(std::int64_t moveCount) {
    return "moveCount=" + std::to_string(moveCount);
}

bool settleBackPassed(const SettleBackReading& reading) {
    const bool neighbourGlides =
        reading.neighbour && reading.neighbour->as<FrameMotionPolicy::Motion::Move>();
    return neighbourGlides && !reading.glides.empty() &&
           startsAt(reading.glides.front(), reading.expected);
}

std::string settleBackDetail(const SettleBackReading& reading) {
    return "decision=" + motionText(reading.neighbour) +
           " draggedGlides=" + std::to_string(reading.glides.size()) + " draggedFrom=" +
           (reading.glides.empty() ? std::string("none")
                                   : probeOneDecimalRect(reading.glides.front())) +
           " expectedDraggedFrom=" + probeOneDecimalRect(reading.expected);
}

bool settleOriginPassed(const SettleOriginReading& reading) {
    return reading.glides.size() == 1 && startsAt(reading.glides.front(), reading.release);
}

std::string settleOriginDetail(const SettleOriginReading& reading) {
    if (reading.glides.empty()) {
        return "from=none release=" + probeOneDecimalRect(reading.release);
    }
    const auto& from = reading.glides.front();
    const double dx = std::abs(from.origin.x - reading.release.origin.x);
    const double dy = std::abs(from.origin.y - reading.release.origin.y);
    return "from=" + probeOneDecimalRect(from) +
           " release=" + probeOneDecimalRect(reading.release) +
           " preDragSlot=" + probeOneDecimalRect(reading.preDragSlot) + " delta=(" +
           probeOneDecimal(dx) + "," + probeOneDecimal(dy) +
           ") glides=" + std::to_string(reading.glides.size()) +
           " startedAtPreDragSlot=" + (startsAt(from, reading.preDragSlot) ? "true" : "false");
}

std::string noGlideDetail(std::int64_t moveCount) {
    return "no glide recorded for the dropped item, moveCount=" + std::to_string(moveCount);
}

} // namespace SettleChecks

namespace SettleChecks {

namespace {

platform::Task<void> runSettleFrame(ProbeRun run) {
    ProbeReport report(run.output);
    const std::string frame = run.frame.value_or("");
    if (frame != settleOnceFrame && frame != settleBackFrame && frame != settleOriginFrame) {
        report.endWith("FAIL " + frame + " unknown frame", 1);
        co_return;
    }
    const bool back = frame == settleBackFrame;
    std::vector<WindowInfo> records{makeDragProbeWindow("a", "A"), makeDragProbeWindow("b", "B"),
                                    makeDragProbeWindow("c", "C")};
    if (!back) {
        records.push_back(makeDragProbeWindow("d", "D"));
    }
    auto windows = probeWindowsOf(records);
    auto spaces = probeSpaceOf("probe.space", records);
    const auto bar = co_await makeProbeBarController(windows, spaces, false);
    const std::string a = dragProbeIdentity("a");
    const auto aView = bar ? probeFirstItemView(*bar, a) : std::nullopt;
    const auto cView = bar ? probeFirstItemView(*bar, dragProbeIdentity("c")) : std::nullopt;
    const auto dView =
        bar && !back ? probeFirstItemView(*bar, dragProbeIdentity("d")) : std::nullopt;
    if (!aView || !cView || (!back && !dView)) {
        finishDragProbe(report, run.output, frame, false, "fixture items did not render", bar);
        co_return;
    }
    const bool vertical = probeBarIsVertical(*bar);
    const auto aFrame = aView->frame();
    const auto cFrame = cView->frame();
    const auto start = probeViewCentre(aFrame, vertical);
    const double cross = probeCrossMid(cFrame, vertical);
    const auto motion = probeMotionRecords(*bar);
    const ItemIdentity dragged{a};

    if (back) {
        const auto inside = probeAxisPoint(probeMainEnd(cFrame, vertical) - 4, cross, vertical);
        const auto away = probeAxisPoint(probeMainEnd(cFrame, vertical) + 400, cross, vertical);
        armProbeGlideStarts(*motion, a);
        std::vector<platform::Point> points{start, inside, away};
        (void)co_await simulateBarDrag(bar, a, a, std::move(points), false, *run.executor);
        SettleBackReading reading;
        const auto& decisions = motion->lastMotionDecisions();
        if (const auto found = decisions.find(ItemIdentity{dragProbeIdentity("b")});
            found != decisions.end()) {
            reading.neighbour = found->second;
        }
        reading.glides = probeGlideStarts(*motion, a);
        reading.expected = probeRectCentredOn(away, aFrame.size);
        finishDragProbe(report, run.output, frame, settleBackPassed(reading),
                        settleBackDetail(reading), bar);
        co_return;
    }

    const double gapMain =
        (probeMainEnd(cFrame, vertical) + probeMainMin(dView->frame(), vertical)) * 0.5;
    const auto gap = probeAxisPoint(gapMain, cross, vertical);
    motion->resetMoveDecisionCount(dragged);
    if (frame == settleOriginFrame) {
        armProbeGlideStarts(*motion, a);
    }
    std::vector<platform::Point> points{start, gap};
    (void)co_await simulateBarDrag(bar, a, a, std::move(points), true, *run.executor);
    const auto moves = motion->moveDecisionCount(dragged);
    if (frame == settleOnceFrame) {
        finishDragProbe(report, run.output, frame, settleOncePassed(moves), settleOnceDetail(moves),
                        bar);
        co_return;
    }
    SettleOriginReading reading;
    reading.glides = probeGlideStarts(*motion, a);
    reading.release = probeRectCentredOn(gap, aFrame.size);
    reading.preDragSlot = aFrame;
    if (reading.glides.empty()) {
        finishDragProbe(report, run.output, frame, false, noGlideDetail(moves), bar);
        co_return;
    }
    finishDragProbe(report, run.output, frame, settleOriginPassed(reading),
                    settleOriginDetail(reading), bar);
}

} // namespace

} // namespace SettleChecks

void runSettleProbe(const ProbeRun& probe) {
    using namespace SettleChecks;
    platform::spawn(*probe.executor, &runSettleFrame, probe).detach();
}

} // namespace vorlane::probes
