// The panel reserve claim live probe: the hovers, the readings between them and the verdict.
#include "Probes/Panel/PanelReserveClaimLiveProbe.h"

#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Geometry/BarGeometry.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Hover/HoverProbeKit.h"
#include "Probes/Kit/ProbeMotionRecords.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Panel/PanelProbeText.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarShapeReadings.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"

#include <chrono>
#include <cmath>
#include <vector>

namespace vorlane::probes {

namespace PanelReserveClaimLiveProbe {

// Moves the pointer on and off one item of a live fixture bar and fills a Reading with the panel's
// reserve and frames at each stage. The geometry helpers work out what the reserve and the grown
// frame should be, the coroutine collects the measured values beside them, and passes and facts
// turn the finished Reading into verdict and text. The order of the moves matters: each claim is
// read straight after its move, while each release gets a wait first.
double outwardSign(const DockEdge& edge) {
    const auto physical = BarGeometry::physicalEdge(edge);
    return physical == PhysicalEdge::left || physical == PhysicalEdge::bottom ? 1.0 : -1.0;
}

// Coordinates grow rightward and upward, so a right or top bar has to move its origin as well as
// its size to keep the outer side in place. A right bar at x 1000 and 80 wide with a reserve of 44
// becomes x 956 and 124 wide; a left bar would keep x and only widen.
platform::Rect expectedGrownFrame(const platform::Rect& current, double reserve,
                                  const DockEdge& edge) {
    // Written as a negation so that NaN, like zero and negative reserves, leaves the frame as it
    // is.
    if (!(reserve > 0)) {
        return current;
    }
    platform::Rect grown = current;
    switch (BarGeometry::physicalEdge(edge)) {
    case PhysicalEdge::left:
        grown.size.width += reserve;
        break;
    case PhysicalEdge::right:
        grown.origin.x -= reserve;
        grown.size.width += reserve;
        break;
    case PhysicalEdge::top:
        grown.origin.y -= reserve;
        grown.size.height += reserve;
        break;
    case PhysicalEdge::bottom:
        grown.size.height += reserve;
        break;
    }
    return grown;
}

// The first test matters for small expectations: a reserve of 0 against an expected 1 is within
// the tolerance and must still fail. The bound is exclusive, so 44 matches 45.4 but not 45.5.
bool depthMatches(double reserve, double expected) {
    return reserve > 0 && std::abs(reserve - expected) < 1.5;
}

// Both halves are needed: the first rejects a reserve that stayed at the earlier magnitude's
// depth, the second a deeper one that misses the geometry.
bool deeperAtFullMagnitude(const Reading& reading) {
    return reading.fullMagnitudeReserve > reading.hoverReserve &&
           std::abs(reading.fullMagnitudeReserve - reading.fullExpected) < 1.5;
}

// The idle reserve has to be exactly 0, with no tolerance. At least one counted release check is
// required too, so a reserve that vanished without one does not pass. Target, thickness, item size
// and the reserve before settling are reported but not judged.
bool passes(const Reading& reading) {
    return reading.idleReserve == 0 && reading.idleCoversTheBarAlone &&
           reading.grewByItsOwnReserve && depthMatches(reading.hoverReserve, reading.expected) &&
           reading.releasedReserve && reading.returnedToIdleFrame && reading.reclaimed &&
           reading.releaseChecks > 0 && deeperAtFullMagnitude(reading);
}

// The two derived facts call the same functions as passes, so the printed line cannot disagree
// with the verdict about them.
std::string facts(const Reading& reading) {
    return "idleReserve=" + panelPointText(reading.idleReserve) +
           " idleCoversTheBarAlone=" + truthText(reading.idleCoversTheBarAlone) +
           " hoverReserve=" + panelPointText(reading.hoverReserve) +
           " expected=" + panelPointText(reading.expected) +
           " grewByItsOwnReserve=" + truthText(reading.grewByItsOwnReserve) +
           " depthMatchesTheDrawnGeometry=" +
           truthText(depthMatches(reading.hoverReserve, reading.expected)) +
           " releasedReserve=" + truthText(reading.releasedReserve) +
           " returnedToIdleFrame=" + truthText(reading.returnedToIdleFrame) +
           " reclaimed=" + truthText(reading.reclaimed) +
           " fullMagnitudeReserve=" + panelPointText(reading.fullMagnitudeReserve) +
           " fullExpected=" + panelPointText(reading.fullExpected) +
           " deeperAtFullMagnitude=" + truthText(deeperAtFullMagnitude(reading)) +
           " idleFrame=" + panelRectText(reading.idleFrame) +
           " grownFrame=" + panelRectText(reading.grownFrame) +
           " target=" + panelRectText(reading.target) +
           " thickness=" + panelPointText(reading.thickness) +
           " itemSize=" + panelPointText(reading.itemSize) +
           " reserveBeforeSettle=" + panelPointText(reading.reserveBeforeSettle) +
           " releaseChecks=" + std::to_string(reading.releaseChecks);
}

} // namespace PanelReserveClaimLiveProbe

namespace {

using namespace std::chrono_literals;
using Chrome = BundledChromeStrategyExtension;
using PanelReserveClaimLiveProbe::Reading;

// Every wait of the run: long enough for a release check the pass scheduled to have run.
constexpr platform::Duration claimWait = 320ms;
constexpr std::string_view magnitudeKey = Chrome::hoverRiseMagnitudeConfigKey;

// Two frames match when BarGeometry sees no need to set one to the other; differences that rule
// ignores are ignored here as well.
bool framesMatch(const platform::Rect& read, const platform::Rect& heldTo) {
    return !BarGeometry::shouldSetFrame(read, heldTo);
}

// A bar without a reserve reading counts as 0, which the checks that ask for a positive reserve
// turn down.
double reserveOf(const BarController& bar) {
    return inspection::growthReserve(bar).value_or(0);
}

platform::Rect panelFrameOf(const BarController& bar) {
    const auto frames = inspection::panelFrames(bar);
    return frames ? frames->panelFrame : platform::Rect::zero();
}

platform::Rect currentFrameOf(const BarController& bar) {
    const auto frames = inspection::panelFrames(bar);
    return frames ? frames->currentFrame : platform::Rect::zero();
}

double itemSizeOf(const BarController& bar) {
    return inspection::activeChrome(bar).value_or(ChromeConfig{}).itemSize;
}

// The reserve depth the drawn geometry needs now: the visible item views moved across the bar
// by the rise's peak lift, and how far the farthest reaches past the bar's band, in whole points.
double expectedReserve(const BarController& bar) {
    // The magnitude is read back from the stored setting, so the same function serves the run at
    // 45 and the one at 100.
    const auto magnitude =
        inspection::storedSetting(bar, builtin::chrome, std::string(magnitudeKey));
    const double peak = Chrome::hoverRisePeakLift(magnitude, itemSizeOf(bar));
    std::vector<platform::Rect> frames;
    // Hidden views are left out, as they draw nothing that could reach past the band.
    for (const auto& view : inspection::itemViews(bar)) {
        if (!view.hidden) {
            frames.push_back(view.frame);
        }
    }
    // The lift is signed because outward means growing coordinates on a left or bottom bar and
    // shrinking ones on a right or top bar.
    const double overhang = BarGeometry::crossOverhang(
        frames, inspection::barThickness(bar).value_or(0),
        peak * PanelReserveClaimLiveProbe::outwardSign(inspection::barEdge(bar)),
        inspection::barEdge(bar));
    // Rounded up so the reserve covers the whole overhang: 30.2 needs 31.
    return std::ceil(overhang);
}

// Both writes are awaited one after the other, so the rise and its magnitude have been written
// once this returns. The magnitude is stored as text, 45 as "45.0".
platform::Task<void> applyHoverRise(std::shared_ptr<BarController> bar, double magnitude) {
    co_await writeChromeHoverSetting(bar, std::string(Chrome::hoverEffectConfigKey), "rise");
    co_await writeChromeHoverSetting(bar, std::string(magnitudeKey),
                                     platform::formatDouble(magnitude));
}

platform::Task<void> runReserveClaim(ProbeRun probe) {
    platform::assertMainThread("PanelReserveClaimLiveProbe.run");
    ProbeReport report(probe.output);
    const std::string tag(panelReserveClaimLiveTag);
    const auto bar = co_await makeHoverFixtureBar("rc", "Reserve window ", 6);
    if (!bar) {
        report.failEarly(tag, "no fixture bar could be built");
        co_return;
    }
    // Once the bar exists, every exit goes through finishHoverProbe with it, failures included.
    const auto fail = [&](const std::string& detail) {
        finishHoverProbe(report, probe.output, tag, false, detail, bar);
    };
    // Starting at 45 leaves room for the later step to 100, which has to claim a deeper reserve.
    co_await applyHoverRise(bar, 45);
    const auto items = inspection::hoverItems(*bar);
    if (items.size() < 3) {
        fail("fewer than 3 items rendered, items=" + std::to_string(items.size()));
        co_return;
    }
    // With six items this is index 3, which has neighbours on both sides.
    const auto& middle = items[items.size() / 2];
    if (!middle.screenFrame) {
        fail("a screen frame did not resolve");
        co_return;
    }
    // Taken once, before the first hover, and used for all three, so each claim answers the same
    // pointer position.
    const platform::Point hoverPoint = rectCentre(*middle.screenFrame);
    const auto records = probeMotionRecords(*bar);
    auto& executor = *probe.executor;
    Reading reading;

    // The pointer is first put off the bar and given time, so a hover left from before cannot
    // enter the idle readings.
    driving::movePointer(*bar, hoverOffBarPoint);
    co_await probePause(executor, claimWait);
    reading.idleReserve = reserveOf(*bar);
    reading.idleFrame = panelFrameOf(*bar);
    reading.idleCoversTheBarAlone = framesMatch(reading.idleFrame, currentFrameOf(*bar));

    // The claim happens inside the pointer's move: read without waiting.
    driving::movePointer(*bar, hoverPoint);
    reading.hoverReserve = reserveOf(*bar);
    reading.grownFrame = panelFrameOf(*bar);
    // Held against the reserve just measured, not the expected one: this judges whether the frame
    // follows the reserve, while depthMatches judges the depth by itself.
    reading.grewByItsOwnReserve =
        framesMatch(reading.grownFrame,
                    PanelReserveClaimLiveProbe::expectedGrownFrame(
                        currentFrameOf(*bar), reading.hoverReserve, inspection::barEdge(*bar)));
    reading.expected = expectedReserve(*bar);

    // Reset after the claim and before the pointer leaves, so that the count covers this release
    // alone.
    records->resetGrowthReserveReleaseCount();
    driving::movePointer(*bar, hoverOffBarPoint);
    // Read before anything is awaited, so it shows the reserve as the move itself left it.
    reading.reserveBeforeSettle = reserveOf(*bar);
    co_await probePause(executor, claimWait);
    reading.releaseChecks = records->growthReserveReleaseCount();
    reading.releasedReserve = reserveOf(*bar) == 0;
    reading.returnedToIdleFrame = framesMatch(panelFrameOf(*bar), reading.idleFrame);

    driving::movePointer(*bar, hoverPoint);
    // Any positive reserve will do here; the depth was measured on the first hover.
    reading.reclaimed = reserveOf(*bar) > 0;
    // The reserve gets time to be released before the magnitude changes, so that the next reading
    // comes from a new claim.
    driving::movePointer(*bar, hoverOffBarPoint);
    co_await probePause(executor, claimWait);

    co_await applyHoverRise(bar, 100);
    driving::movePointer(*bar, hoverPoint);
    // Reserve and expectation are read in the same hover with no wait between them, so both
    // describe one state of the bar.
    reading.fullMagnitudeReserve = reserveOf(*bar);
    reading.fullExpected = expectedReserve(*bar);
    driving::movePointer(*bar, hoverOffBarPoint);
    co_await probePause(executor, claimWait);

    reading.target = currentFrameOf(*bar);
    reading.thickness = inspection::barThickness(*bar).value_or(0);
    reading.itemSize = itemSizeOf(*bar);
    finishHoverProbe(report, probe.output, tag, PanelReserveClaimLiveProbe::passes(reading),
                     PanelReserveClaimLiveProbe::facts(reading), bar);
}

} // namespace

// The coroutine takes its ProbeRun by value and so keeps its own copy after this call has returned
// and the handle is detached.
void runPanelReserveClaimLiveProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &runReserveClaim, run).detach();
}

} // namespace vorlane::probes
