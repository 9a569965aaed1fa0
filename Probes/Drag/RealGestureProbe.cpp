// The real gesture probe.
#include "Probes/Drag/RealGestureProbe.h"

#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/Application.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarDrag.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbeMotionRecords.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Kit/RealPointerGesture.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarShapeReadings.h"

#include <chrono>
#include <cmath>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

constexpr double realGestureGrabOffset = 10;
constexpr double shortTravel = 44;
constexpr double deliveryFloor = 20;

// The stored order with the fixture's common prefix taken off each identity.
std::vector<std::string> shortOrder(const BarController& bar) {
    std::vector<std::string> order;
    for (const auto& view : inspection::itemViews(bar)) {
        std::string identity = view.identity;
        for (auto at = identity.find(dragProbeIdentityPrefix); at != std::string::npos;
             at = identity.find(dragProbeIdentityPrefix)) {
            identity.erase(at, dragProbeIdentityPrefix.size());
        }
        order.push_back(std::move(identity));
    }
    return order;
}

// Asks for a render pass every 40 ms while no drag is in flight, until cancelled.
platform::Task<void> churn(std::shared_ptr<BarController> bar, platform::Executor* executor) {
    for (;;) {
        co_await platform::checkCancellation();
        co_await refreshProbeBarUnlessDragging(bar);
        co_await probePause(*executor, 40ms);
    }
}

platform::Task<void> driveRealGesture(ProbeRun run) {
    ProbeReport report(run.output);
    const std::string frame = run.frame.value_or("SETTLE-REAL-1");
    auto* poster = run.desktop.pointerEvents.get();
    const auto threaded = poster ? poster->threadedPoster() : nullptr;
    if (!probeAllowsOnscreen(run.launch) || !platform::applicationDrawsOnXServer() || !threaded) {
        report.refuseOffscreen(frame, realGestureUnmeasuredReason);
        co_return;
    }
    const bool busy = frame == "SETTLE-REAL-BUSY-1";
    const bool shortLeg = frame == "SETTLE-REAL-SHORT-1";
    const auto configURL = ConfigStore::url();
    const auto before = probeConfigFingerprint(configURL);

    const auto a = makeDragProbeWindow("a", "A");
    const auto c = makeDragProbeWindow("c", "C");
    const auto d = makeDragProbeWindow("d", "D");
    const std::vector<WindowInfo> records = {a, makeDragProbeWindow("b", "B"), c, d};
    const auto bar = co_await makeProbeBarController(probeWindowsOf(records),
                                                     probeSpaceOf("probe.space", records), false);
    if (!bar) {
        report.failEarly(frame, "fixture did not render");
        co_return;
    }
    const auto stop = probeBarStopper(bar);
    driving::raisePanel(*bar);
    co_await probePause(*run.executor, 800ms);

    const auto aView = inspection::itemView(*bar, a.identity.token);
    const auto cView = inspection::itemView(*bar, c.identity.token);
    const auto dView = inspection::itemView(*bar, d.identity.token);
    const bool contained =
        inspection::readItemContainerView(*bar, a.identity.token, [](const platform::View&) {});
    if (!aView || !cView || !dView || !contained) {
        report.failEarly(frame, "fixture did not render", stop);
        co_return;
    }
    const bool side = inspection::barEdge(*bar).orientation == Orientation::vertical;
    const auto slot = aView->frame;
    const auto cFrame = cView->frame;
    const auto dFrame = dView->frame;
    const double cross = side ? cFrame.midX() : cFrame.midY();
    const auto intendedStart =
        probeAxisPoint(inspection::mainAxisMin(*bar, slot) +
                           0.5 * inspection::mainAxisLength(*bar, slot) + realGestureGrabOffset,
                       side ? slot.midX() : slot.midY(), probeBarIsVertical(*bar));
    const double targetMain =
        shortLeg
            ? inspection::mainAxisMin(*bar, slot) + 0.5 * inspection::mainAxisLength(*bar, slot) +
                  shortTravel
            : (inspection::mainAxisMin(*bar, cFrame) + inspection::mainAxisLength(*bar, cFrame) +
               inspection::mainAxisMin(*bar, dFrame)) /
                  2;
    const auto screens = ProbeBarStage::program().screens;
    std::optional<BarDisplayPoint> mappedStart;
    std::optional<BarDisplayPoint> mappedTarget;
    inspection::readItemContainerView(*bar, a.identity.token, [&](const platform::View& container) {
        mappedStart = pixelAlignedBarPoint(container, intendedStart, *screens);
        mappedTarget = pixelAlignedBarPoint(
            container, probeAxisPoint(targetMain, cross, probeBarIsVertical(*bar)), *screens);
    });
    if (!mappedStart || !mappedTarget) {
        report.failEarly(frame, "could not map to display space", stop);
        co_return;
    }
    const auto start = mappedStart->bar;
    const auto target = mappedTarget->bar;
    const auto screenStart = mappedStart->display;
    const auto screenTarget = mappedTarget->display;

    const auto motion = probeMotionRecords(*bar);
    motion->resetMoveDecisionCount(a.identity);
    motion->unwatchMoveOrigins(a.identity);
    motion->watchMoveOrigins(a.identity);
    const auto endsBefore = inspection::itemDragsEnded();
    platform::TaskHandle<void> churning;
    if (busy) {
        churning = platform::spawn(*run.executor, &churn, bar, run.executor);
    }
    // Measured along the bar's main axis, so a side bar's gesture is measured where it travels.
    const auto delivery =
        co_await deliverPointerDrag(threaded, screenStart, screenTarget, settledDragTiming(), side);
    co_await probePause(*run.executor, 1200ms);
    churning.cancel();
    const double planned = delivery.planned;
    const double travelled = delivery.travelled;
    if (gestureUnderDelivered(planned, travelled)) {
        report.failEarly(frame,
                         underDeliveredDetail(probeOneDecimal(travelled), probeOneDecimal(planned)),
                         stop);
        co_return;
    }
    const auto glides =
        motion->watchedMoveOrigins(a.identity).value_or(std::vector<platform::Rect>{});
    const auto orderList = shortOrder(*bar);
    const auto order = quotedTexts(orderList);
    const bool reordered =
        orderList.size() > 2 && orderList[0] == "b" && orderList[1] == "c" && orderList[2] == "a";
    if (!shortLeg && !reordered) {
        report.failEarly(frame,
                         "INCONCLUSIVE, the posted gesture did not reorder the bar: order=" +
                             order + " glides=" + std::to_string(glides.size()) +
                             ". Re-run; this is event delivery, not the settle path.",
                         stop);
        co_return;
    }
    const platform::Rect expected{
        {target.x - (start.x - slot.origin.x), target.y - (start.y - slot.origin.y)}, slot.size};
    if (glides.empty()) {
        report.failEarly(frame,
                         "reordered but no glide recorded, order=" + order +
                             " glides=0 expectedRelease=" + probeOneDecimalRect(expected) +
                             " preDragSlot=" + probeOneDecimalRect(slot),
                         stop);
        co_return;
    }
    const auto first = glides.front();
    const auto glideStart = probeGlideStart(first.origin, expected.origin, slot.origin);
    const double dx = glideStart.dx;
    const double dy = glideStart.dy;
    const bool atSlot = glideStart.atSlot;
    const bool held = probeConfigFingerprint(configURL) == before;
    // This window system has no slide-back of a refused drag to disarm; what stays measured is
    // that the drag source's end ran.
    const bool sourceEnded = inspection::itemDragsEnded() > endsBefore;
    const bool passed = glideStart.atExpected && glides.size() == 1 && held && sourceEnded;
    const std::string detail =
        "from=" + probeOneDecimalRect(first) + " release=" + probeOneDecimalRect(expected) +
        " preDragSlot=" + probeOneDecimalRect(slot) + " delta=(" + probeOneDecimal(dx) + "," +
        probeOneDecimal(dy) + ") glides=" + std::to_string(glides.size()) +
        " delivered=" + probeOneDecimal(travelled) +
        "pt startedAtPreDragSlot=" + truthText(atSlot) + " order=" + order +
        " cfg=" + (held ? "held" : "MUTATED") +
        " unmeasured=slideBack(no system slide-back on this platform) dragSourceEnded=" +
        truthText(sourceEnded);
    report.criterion(frame, passed, detail);
    report.finishStoppingController(frame, passed, detail, stop);
}

} // namespace

bool gestureUnderDelivered(double planned, double travelled) {
    return planned >= deliveryFloor ? travelled < deliveryFloor : travelled < planned;
}

std::string underDeliveredDetail(std::string_view travelled, std::string_view planned) {
    return "INCONCLUSIVE, the posted gesture under-delivered: travelled " + std::string(travelled) +
           "pt of an intended " + std::string(planned) +
           "pt. Re-run; this is event delivery, not the settle path.";
}

void runRealGestureProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveRealGesture, probe).detach();
}

} // namespace vorlane::probes
