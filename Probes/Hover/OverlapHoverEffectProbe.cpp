// The overlap hover effect probe.
#include "Probes/Hover/OverlapHoverEffectProbe.h"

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

// Moves the pointer through three places on an overlapped fixture bar and reads which items are
// marked after each move. engagedOverlap supplies the bar and a covered but reachable target, or
// the reason there is none. The steps run in a fixed order: target, off the bar, leading item.
// Clearing the marks in between keeps a mark left from the target from being mistaken for one the
// leading item caused.
constexpr int effectWindowCount = 40;

platform::Task<void> runHoverEffect(ProbeRun probe) {
    platform::assertMainThread("OverlapHoverEffectProbe.run");
    ProbeReport report(probe.output);
    const std::string tag(overlapHoverEffectTag);
    const auto engaged = co_await engagedOverlap("h", effectWindowCount, probe.executor);
    const auto& fixture = engaged.fixture;
    const auto bar = fixture.bar;
    if (!bar) {
        report.failEarly(tag, "no fixture bar could be built");
        co_return;
    }
    const auto fail = [&](const std::string& detail) {
        finishHoverProbe(report, probe.output, tag, false, detail, bar);
    };
    const std::string items = "items=" + std::to_string(effectWindowCount);
    const auto& target = engaged.target;
    if (!target) {
        fail(engaged.failure);
        co_return;
    }
    // The screen frame can be dereferenced here because lastReachableWindowItem returns only items
    // that have one.
    driving::movePointer(*bar, trailingPointOf(*bar, *target->screenFrame));
    const auto onTarget = hoveredIdentities(*bar);
    const bool exactlyOne = onTarget.size() == 1;
    // Kept apart from exactlyOne so the report tells failures apart: two marks with the target
    // first give exactlyOne false and coveredCard true.
    const bool coveredCard = !onTarget.empty() && onTarget.front() == target->identity;

    driving::movePointer(*bar, hoverOffBarPoint);
    const bool revertedOffCard = hoveredIdentities(*bar).empty();

    bool leadingWashes = false;
    // The items are read afresh, and leadingWashes stays false if there are none or the first has
    // no screen frame.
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
