// The hover rise live probe.
#include "Probes/Hover/HoverRiseLiveProbe.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Hover/HoverProbeKit.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"

#include <chrono>

namespace vorlane::probes {

namespace HoverRiseLiveProbe {

namespace {

// Drives a six-window fixture bar through a fixed series of pointer moves and records what the
// item views say after each one. The run fills a Reading step by step, and the pure functions on
// Reading then turn it into a pass or fail and a report line. Later steps compare with the rest
// state read first, so the order of the moves matters. Lifts have to differ by more than the half
// point below to count as a rise or a fall.
constexpr double riseThreshold = 0.5;

} // namespace

bool rose(const Reading& reading) {
    return reading.restLift + riseThreshold < reading.risenLift;
}

// Measures the drop from the peak, not the return to rest, because an item beside the hovered one
// may stay partly lifted. From a peak of 9, a lift of 3 passes and 8.5 does not.
bool peakFellBack(const Reading& reading) {
    return reading.fallBackLift < reading.risenLift - riseThreshold;
}

bool neighborRose(const Reading& reading) {
    return reading.neighborRestLift + riseThreshold < reading.neighborRisenLift;
}

// The sweep time is not judged either; like the display state it is only printed.
bool passes(const Reading& reading) {
    return rose(reading) && reading.heldItsFrame && reading.hitTestResolves &&
           reading.isTopmostSubview && reading.hovered && peakFellBack(reading) &&
           neighborRose(reading) && reading.revertedExactly && reading.clickStillResolves &&
           reading.offDrawsNoRise;
}

// The lifts fallBackLift and neighborRisenLift show up only through peakFellBack and neighborRose,
// not as numbers of their own.
std::string detail(const Reading& reading) {
    return "rose=" + truthText(rose(reading)) + " restLift=" + liftText(reading.restLift) +
           " risenLift=" + liftText(reading.risenLift) +
           " heldItsFrame=" + truthText(reading.heldItsFrame) +
           " hitTestResolves=" + truthText(reading.hitTestResolves) +
           " isTopmostSubview=" + truthText(reading.isTopmostSubview) +
           " hovered=" + truthText(reading.hovered) +
           " peakFellBack=" + truthText(peakFellBack(reading)) +
           " neighborRose=" + truthText(neighborRose(reading)) +
           " neighborRestLift=" + liftText(reading.neighborRestLift) +
           " revertedExactly=" + truthText(reading.revertedExactly) +
           " sweepSeconds=" + platform::formatFixed(reading.sweepSeconds, 4) +
           " clickStillResolves=" + truthText(reading.clickStillResolves) +
           " offDrawsNoRise=" + truthText(reading.offDrawsNoRise) +
           " displayAsleep=" + truthText(reading.displayAsleep);
}

} // namespace HoverRiseLiveProbe

namespace {

using Chrome = BundledChromeStrategyExtension;
using HoverRiseLiveProbe::Reading;

struct Held {
    double lift = 0;
    platform::Rect frame;
};

// A missing item reads as no lift and a zero frame, so comparing it with a real rest frame fails
// instead of stopping the run.
Held heldOf(const BarController& bar, const std::string& identity) {
    const auto item = hoverItem(bar, identity);
    return item ? Held{hoverLiftOf(*item), item->frame} : Held{0, platform::Rect::zero()};
}

bool resolvesTo(const BarController& bar, platform::Point point, const std::string& identity) {
    return inspection::topLevelItemAtScreenPoint(bar, point) == identity;
}

platform::Task<void> runRiseLive(ProbeRun probe) {
    platform::assertMainThread("HoverRiseLiveProbe.run");
    ProbeReport report(probe.output);
    const std::string tag(hoverRiseLiveTag);
    const auto bar = co_await makeHoverFixtureBar("hr", "Rise window ", 6);
    if (!bar) {
        report.failEarly(tag, "no fixture bar could be built");
        co_return;
    }
    // Stops the bar and ends the report but cannot leave the coroutine, so each call must be
    // followed by co_return.
    const auto fail = [&](const std::string& detail) {
        finishHoverProbe(report, probe.output, tag, false, detail, bar);
    };
    co_await writeChromeHoverSetting(bar, std::string(Chrome::hoverEffectConfigKey), "rise");
    co_await writeChromeHoverSetting(bar, std::string(Chrome::hoverRiseMagnitudeConfigKey),
                                     platform::formatDouble(45.0));

    const auto items = inspection::hoverItems(*bar);
    // Three is the least that gives the middle item a following neighbour: 3 items use indices 1
    // and 2, 6 items use 3 and 4.
    if (items.size() < 3) {
        fail("fewer than 3 items rendered, items=" + std::to_string(items.size()));
        co_return;
    }
    const auto& first = items[items.size() / 2];
    const auto& next = items[items.size() / 2 + 1];
    if (!first.screenFrame || !next.screenFrame) {
        fail("a screen frame did not resolve");
        co_return;
    }
    // Checked up front because hoverLiftOf answers 0 without a translation, which would look like
    // a rise that did not happen rather than one that could not be read.
    if (!first.contentTranslation || !next.contentTranslation) {
        fail("unmeasured=[contentLayer] a content group resolved no layer, so no lift can be read");
        co_return;
    }
    const std::string hovered = first.identity;
    const std::string neighbour = next.identity;
    const platform::Point centre = rectCentre(*first.screenFrame);
    const platform::Point neighbourCentre = rectCentre(*next.screenFrame);

    Reading reading;
    driving::movePointer(*bar, hoverOffBarPoint);
    const Held rest = heldOf(*bar, hovered);
    reading.restLift = rest.lift;
    reading.neighborRestLift = heldOf(*bar, neighbour).lift;

    driving::movePointer(*bar, centre);
    // If the item cannot be found, the fields keep their defaults of 0 and false, and the verdict
    // fails.
    if (const auto peak = hoverItem(*bar, hovered)) {
        reading.risenLift = hoverLiftOf(*peak);
        reading.heldItsFrame = peak->frame == rest.frame;
        reading.isTopmostSubview = peak->topmost;
        reading.hovered = peak->hovered;
    }
    reading.hitTestResolves = resolvesTo(*bar, centre, hovered);

    // Goes straight from one item to the next without leaving the bar, so this reads the handover
    // between neighbours.
    driving::movePointer(*bar, neighbourCentre);
    reading.fallBackLift = heldOf(*bar, hovered).lift;
    reading.neighborRisenLift = heldOf(*bar, neighbour).lift;

    driving::movePointer(*bar, hoverOffBarPoint);
    const Held left = heldOf(*bar, hovered);
    // Compared with no tolerance: any leftover lift or shift of the frame counts as not reverted.
    reading.revertedExactly = left.lift == rest.lift && left.frame == rest.frame;

    // Along the bar from the hovered item's leading edge to the neighbour's trailing one.
    const bool vertical = inspection::isVertical(*bar);
    const double from = vertical ? first.screenFrame->minY() : first.screenFrame->minX();
    const double to = vertical ? next.screenFrame->maxY() : next.screenFrame->maxX();
    const auto started = std::chrono::steady_clock::now();
    // Moves in steps of 4 along the bar while the cross position stays at the hovered item's
    // centre. From 100 to 190 that is 23 moves, the last at 188.
    for (double main = from; main <= to; main += 4) {
        driving::movePointer(*bar, vertical ? platform::Point{centre.x, main}
                                            : platform::Point{main, centre.y});
    }
    reading.sweepSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    driving::movePointer(*bar, centre);
    // No click is sent; this repeats the hit test to see that the item is still found at its
    // centre after the sweep.
    reading.clickStillResolves = resolvesTo(*bar, centre, hovered);
    driving::movePointer(*bar, hoverOffBarPoint);

    co_await writeChromeHoverSetting(bar, std::string(Chrome::hoverEffectConfigKey), "default");
    driving::movePointer(*bar, centre);
    const Held off = heldOf(*bar, hovered);
    // Judged against the rest state read while the rise was on, so the hovered item has to keep
    // both the lift and the frame it had then.
    reading.offDrawsNoRise = off.lift == rest.lift && off.frame == rest.frame;
    driving::movePointer(*bar, hoverOffBarPoint);
    reading.displayAsleep = allDisplaysAsleep();

    finishHoverProbe(report, probe.output, tag, HoverRiseLiveProbe::passes(reading),
                     HoverRiseLiveProbe::detail(reading), bar);
}

} // namespace

// Only starts the run; the result arrives later through the report, from the detached task.
void runHoverRiseLiveProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &runRiseLive, probe).detach();
}

} // namespace vorlane::probes
