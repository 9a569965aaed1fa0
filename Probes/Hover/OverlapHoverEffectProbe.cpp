// The overlap hover effect probe.
#include "Probes/Hover/OverlapHoverEffectProbe.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Hover/HoverProbeKit.h"
#include "Probes/Hover/OverlapProbeKit.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Vorlane/Controller/BarDriving.h"
#include "Vorlane/Controller/BarReadings.h"

#include <chrono>

namespace vorlane::probes {

namespace {

constexpr int effectWindowCount = 40;

platform::Task<void> runHoverEffect(ProbeRun probe) {
    platform::assertMainThread("OverlapHoverEffectProbe.run");
    ProbeReport report(probe.output);
    const std::string tag(overlapHoverEffectTag);
    const auto fixture = co_await makeOverlapFixture("h", "Window ", effectWindowCount);
    const auto bar = fixture.bar;
    if (!bar) {
        report.failEarly(tag, "no fixture bar could be built");
        co_return;
    }
    const auto fail = [&](const std::string& detail) {
        finishHoverProbe(report, probe.output, tag, false, detail, bar);
    };
    co_await probePause(*probe.executor, std::chrono::seconds(1));
    const std::string items = "items=" + std::to_string(effectWindowCount);
    if (!inspection::barOverlapActive(*bar)) {
        fail("overlap never engaged at " + items);
        co_return;
    }
    const auto target = lastReachableWindowItem(*bar, fixture.windowSet);
    if (!target) {
        fail("no window view resolved a reachable trailing point");
        co_return;
    }
    driving::movePointer(*bar, trailingPointOf(*bar, *target->screenFrame));
    const auto onTarget = hoveredIdentities(*bar);
    const bool exactlyOne = onTarget.size() == 1;
    const bool coveredCard = !onTarget.empty() && onTarget.front() == target->identity;

    driving::movePointer(*bar, hoverOffBarPoint);
    const bool revertedOffCard = hoveredIdentities(*bar).empty();

    bool leadingWashes = false;
    const auto views = inspection::hoverItems(*bar);
    if (!views.empty() && views.front().screenFrame) {
        const std::string leading = views.front().identity;
        driving::movePointer(*bar, rectCentre(*views.front().screenFrame));
        const auto onLeading = hoveredIdentities(*bar);
        leadingWashes = onLeading.size() == 1 && onLeading.front() == leading;
    }

    finishHoverProbe(
        report, probe.output, tag, exactlyOne && coveredCard && revertedOffCard && leadingWashes,
        items + " overlapActive=" + truthText(inspection::barOverlapActive(*bar)) +
            " exactlyOne=" + truthText(exactlyOne) + " coveredCard=" + truthText(coveredCard) +
            " revertedOffCard=" + truthText(revertedOffCard) +
            " leadingWashes=" + truthText(leadingWashes),
        bar);
}

} // namespace

void runOverlapHoverEffectProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &runHoverEffect, probe).detach();
}

} // namespace vorlane::probes
