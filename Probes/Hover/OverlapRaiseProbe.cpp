// The overlap raise probe.
#include "Probes/Hover/OverlapRaiseProbe.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Hover/HoverProbeKit.h"
#include "Probes/Hover/OverlapProbeKit.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"

#include <chrono>

namespace vorlane::probes {

namespace {

constexpr int raiseWindowCount = 40;

bool topmost(const BarController& bar, const std::string& identity) {
    const auto item = hoverItem(bar, identity);
    return item && item->topmost;
}

platform::Task<void> runRaise(ProbeRun probe) {
    platform::assertMainThread("OverlapRaiseProbe.run");
    ProbeReport report(probe.output);
    const std::string tag(overlapRaiseTag);
    const auto engaged = co_await engagedOverlap("r", raiseWindowCount, probe.executor);
    const auto& fixture = engaged.fixture;
    const auto bar = fixture.bar;
    if (!bar) {
        report.failEarly(tag, "no fixture bar could be built");
        co_return;
    }
    const auto fail = [&](const std::string& detail) {
        finishHoverProbe(report, probe.output, tag, false, detail, bar);
    };
    const std::string items = "items=" + std::to_string(raiseWindowCount);
    const auto& target = engaged.target;
    if (!target) {
        fail(engaged.failure);
        co_return;
    }
    const auto point = trailingPointOf(*bar, *target->screenFrame);
    driving::movePointer(*bar, point);
    const bool isTopmost = topmost(*bar, target->identity);
    const bool hitTest = inspection::topLevelItemAtScreenPoint(*bar, point) == target->identity;

    std::optional<inspection::HoverItemReading> second;
    for (const auto& item : inspection::hoverItems(*bar)) {
        if (fixture.windowSet.contains(item.identity) && item.identity != target->identity &&
            item.screenFrame && reachableOnBar(*bar, trailingPointOf(*bar, *item.screenFrame))) {
            second = item;
            break;
        }
    }
    if (!second) {
        fail("no second reachable window view to test loneness");
        co_return;
    }
    driving::movePointer(*bar, rectCentre(*second->screenFrame));
    const bool superseded = !topmost(*bar, target->identity);

    finishHoverProbe(report, probe.output, tag, isTopmost && hitTest && superseded,
                     items + " overlapActive=" + truthText(inspection::barOverlapActive(*bar)) +
                         " topmost=" + truthText(isTopmost) + " hitTestResolves=" +
                         truthText(hitTest) + " superseded=" + truthText(superseded),
                     bar);
}

} // namespace

void runOverlapRaiseProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &runRaise, probe).detach();
}

} // namespace vorlane::probes
