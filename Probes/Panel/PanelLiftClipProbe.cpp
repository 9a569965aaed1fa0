// The panel lift clip probe: the hovers, the three drawings, the mark and the verdict.
#include "Probes/Panel/PanelLiftClipProbe.h"

#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Geometry/BarGeometry.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/PngEncoding.h"
#include "Probes/Hover/HoverProbeKit.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Panel/PanelProbeText.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarShapeReadings.h"
#include "Probes/Seam/StagedSteps.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

namespace vorlane::probes {

namespace PanelLiftClipProbe {

// Expects two bitmaps of the same size and an index inside them; changedLines checks this before
// it calls.
bool lineDiffers(const platform::Bitmap& a, const platform::Bitmap& b, int index, bool byColumns) {
    const int length = byColumns ? a.height : a.width;
    // The step of two halves the work, at the price that a change confined to odd positions goes
    // unseen. A line of 5 pixels is read at 0, 2 and 4.
    for (int along = 0; along < length; along += 2) {
        const int x = byColumns ? index : along;
        const int y = byColumns ? along : index;
        const auto p = a.pixel(x, y);
        const auto q = b.pixel(x, y);
        for (int shift = 0; shift < 32; shift += 8) {
            if (std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) > 24) {
                return true;
            }
        }
    }
    return false;
}

// An empty result can mean that the drawings are equal or that they could not be compared. judge
// treats both as a lift that changed nothing, and fails. Only the first drawing is tested for
// emptiness, since the size comparison covers the second.
std::vector<int> changedLines(const std::optional<platform::Bitmap>& a,
                              const std::optional<platform::Bitmap>& b, bool byColumns) {
    std::vector<int> changed;
    if (!a || !b || a->isEmpty() || a->width != b->width || a->height != b->height) {
        return changed;
    }
    const int lines = byColumns ? a->width : a->height;
    for (int index = 0; index < lines; ++index) {
        if (lineDiffers(*a, *b, index, byColumns)) {
            changed.push_back(index);
        }
    }
    return changed;
}

// Works purely on the collected readings and never touches the bar, so it can be run on made-up
// values. A reading left at its default takes part in the arithmetic as zero.
Verdict judge(const Readings& r) {
    const bool vertical = r.edge.orientation == Orientation::vertical;
    const auto physical = BarGeometry::physicalEdge(r.edge);
    // The drawing's size in pixels across the bar, the direction in which the panel grows. A
    // drawing that was not obtained counts as 0.
    const auto depthOf = [vertical](const std::optional<platform::Bitmap>& drawn) {
        return drawn ? (vertical ? drawn->width : drawn->height) : 0;
    };
    // All three terms are in points from the screen edge outward. An item whose edge stands at 58,
    // with no overhang and a lift of 40, reaches 98 and fits in content 104 deep.
    const double liftedReach = r.itemTop + r.contentOverhang + r.peakLift;
    const bool fitsGeometrically = liftedReach <= r.contentExtent;
    // The scale is taken along the bar because the reserve adds depth across it and leaves this
    // side alone. A drawing 1200 pixels long for 600 points gives 2, and a reserve of 44 points
    // then covers 88 lines. Without a drawing or a length the scale falls back to 1, which also
    // avoids a division by zero.
    const double pixelScale =
        r.lifted && r.contentLength > 0
            ? (vertical ? r.lifted->height : r.lifted->width) / r.contentLength
            : 1.0;
    const int reserveRows = int(std::round(pixelScale * r.liftedReserve));
    const auto changed = changedLines(r.rest, r.lifted, vertical);
    const int liftedRows = depthOf(r.lifted);
    const int noReserveRows = depthOf(r.noReserve);
    // Changed lines are counted at both ends of the drawing. Only the end holding the reserve
    // decides the verdict; the other count is there for the detail text.
    const auto changedAtFirst =
        std::count_if(changed.begin(), changed.end(), [&](int line) { return line < reserveRows; });
    const auto changedAtLast = std::count_if(
        changed.begin(), changed.end(), [&](int line) { return line >= liftedRows - reserveRows; });
    // The panel grows away from its screen edge: up from a bottom bar, so its reserve is the
    // drawing's first rows; down from a top bar, its last; right from a left bar, its last
    // columns; left from a right bar, its first.
    const bool bandFirst = physical == PhysicalEdge::bottom || physical == PhysicalEdge::right;
    const bool changesPicture = !changed.empty();
    // One changed line inside the band is enough, as it shows that the lifted item was drawn into
    // the reserve.
    const bool redrawsBand = (bandFirst ? changedAtFirst : changedAtLast) > 0;
    // Compared exactly in whole pixels: with a reserve of 88 lines, a lifted drawing of 208 needs
    // one of 120 without the reserve.
    const bool shallower = liftedRows - noReserveRows == reserveRows;
    // Tells whether the mark was still on the item when the overhang was read. With an earlier
    // overhang of 3 the reading must lie within half a point of 13, and the last hover must have
    // won a reserve.
    const bool markSurvived =
        r.loopReserve > 0 && std::abs(r.markOverhangReads - (r.contentOverhang + 10)) < 0.5;
    // The expected reserve is rounded up to a whole point, so 43.5 before the mark calls for
    // exactly 54 with it. A change to how the panel rounds its reserve has to be matched here.
    const bool markDeepens =
        markSurvived && r.reserveWithTheMark == std::ceil(r.liftedReserve + 10);
    // The reserve after the pointer leaves must be exactly 0; a small remainder fails. A mark that
    // did not survive also fails the verdict, although the detail lists that measure as
    // unmeasured.
    const bool passed = changesPicture && r.liftedReserve > 0 && r.releasedReserve == 0 &&
                        fitsGeometrically && redrawsBand && shallower && markDeepens;
    // The labels say rows for either orientation; on a vertical bar the numbers are columns.
    const std::string detail =
        "itemSize=" + panelPointText(r.itemSize) + " thickness=" + panelPointText(r.thickness) +
        " peakLift=" + panelPointText(r.peakLift) +
        " liftedReserve=" + panelPointText(r.liftedReserve) +
        " releasedReserve=" + panelPointText(r.releasedReserve) +
        " contentOverhang=" + panelPointText(r.contentOverhang) +
        " liftedReach=" + panelPointText(liftedReach) +
        " contentExtent=" + panelPointText(r.contentExtent) +
        " fitsGeometrically=" + truthText(fitsGeometrically) +
        " pixelScale=" + panelPointText(pixelScale) +
        " reserveRows=" + std::to_string(reserveRows) +
        " liftedRows=" + std::to_string(liftedRows) +
        " noReserveRows=" + std::to_string(noReserveRows) +
        " changedRows=" + std::to_string(changed.size()) +
        " changedAtFirstRows=" + std::to_string(changedAtFirst) +
        " changedAtLastRows=" + std::to_string(changedAtLast) +
        " reserveBand=" + (bandFirst ? "first" : "last") +
        " theLiftChangesThePicture=" + truthText(changesPicture) +
        " theLiftRedrawsTheReserveBand=" + truthText(redrawsBand) +
        " cutIsShallowerByTheReserve=" + truthText(shallower) +
        " markOverhangReads=" + panelPointText(r.markOverhangReads) +
        " reserveWithTheMark=" + panelPointText(r.reserveWithTheMark) +
        " theMarkDeepensTheReserve=" + truthText(markDeepens) + " unmeasured=" +
        (markSurvived ? "none"
                      : "the badge-shaped overhang, its mark did not survive to the hover") +
        " displayAsleep=" + truthText(r.displayAsleep);
    return {passed, detail};
}

} // namespace PanelLiftClipProbe

namespace {

using namespace std::chrono_literals;
using Chrome = BundledChromeStrategyExtension;

// Allowed after every pointer move and every change of the reserve, so that readings and drawings
// are taken once the panel has had time to react.
constexpr platform::Duration liftWait = 640ms;
// Each attempt waits twice, so a hover that never wins a reserve gives up after 20 x 2 x 640 ms,
// about 26 seconds.
constexpr int hoverAttempts = 20;

// An absent reading becomes 0, which callers treat as no reserve held.
double liftReserveOf(const BarController& bar) {
    return inspection::growthReserve(bar).value_or(0);
}

// Hovers away and onto the item, waiting after each, until the panel holds a reserve or the
// attempts run out: the reserve that ended the loop, 0 when none came.
platform::Task<double> hoverUntilReserved(std::shared_ptr<BarController> bar,
                                          platform::Executor* executor, platform::Point point) {
    for (int attempt = 0; attempt < hoverAttempts; ++attempt) {
        // Leaving first makes each attempt a new entry onto the item instead of a move within it.
        // On success the pointer stays on the item, which the lifted drawing depends on.
        driving::movePointer(*bar, hoverOffBarPoint);
        co_await probePause(*executor, liftWait);
        driving::movePointer(*bar, point);
        co_await probePause(*executor, liftWait);
        if (const double reserve = liftReserveOf(*bar); reserve > 0) {
            co_return reserve;
        }
    }
    co_return 0.0;
}

// A drawing that is absent, cannot be encoded or cannot be written is skipped without a report
// line. The verdict is unaffected, since judge compares the bitmaps in memory.
void writeDrawing(const std::filesystem::path& folder, const std::string& name,
                  const std::optional<platform::Bitmap>& drawn, ProbeReport& report) {
    if (!drawn) {
        return;
    }
    const auto png = platform::pngBytes(*drawn);
    if (!png) {
        return;
    }
    if (const auto written = writeProbeEvidence(folder, name + ".png", *png)) {
        report.fact("EVIDENCE " + written->string());
    }
}

// The composited screen's pixels are not read on this desktop: the panel's own drawing is what
// the measures compare.
void noteScreenCapture(const std::string& name, bool onScreen, ProbeReport& report) {
    report.fact(std::string(panelLiftClipTag) + " unmeasured=" + name +
                (onScreen ? " (the composited screen is not captured here; the measures read "
                            "the panel's own drawing)"
                          : " (the panel sits clear of every display, so there is no composited "
                            "pixel to capture. Set VORLANE_PROBE_ALLOW_ONSCREEN=1 for the "
                            "composited image)"));
}

// Hidden items are left out and an absent reading counts as 0, so the result is never negative and
// is 0 for a bar without visible items.
double largestContentOverhang(const BarController& bar) {
    double most = 0;
    for (const auto& view : inspection::itemViews(bar)) {
        if (!view.hidden) {
            most = std::max(most,
                            inspection::itemContentCrossOverhang(bar, view.identity).value_or(0));
        }
    }
    return most;
}

// How far a rectangle of the content stands out from the screen edge across a panel of
// `content` size, and how deep the content is across the bar.
std::pair<double, double> outerReach(const platform::Rect& rect, platform::Size content,
                                     PhysicalEdge edge) {
    // Coordinates run up from the bottom, so top and right bars measure back from the far side. In
    // content 104 high, a rectangle from y = 10 to 58 reaches 58 on a bottom bar, and one from 46
    // to 94 also reaches 58 on a top bar.
    switch (edge) {
    case PhysicalEdge::bottom:
        return {rect.maxY(), content.height};
    case PhysicalEdge::top:
        return {content.height - rect.minY(), content.height};
    case PhysicalEdge::left:
        return {rect.maxX(), content.width};
    case PhysicalEdge::right:
        return {content.width - rect.minX(), content.width};
    }
    return {rect.maxY(), content.height};
}

// Takes its run by value, because the coroutine goes on after the function that spawned it has
// returned. The stages depend on their order: each leaves the pointer and the reserve in the state
// the next one starts from, and judge sees the readings only once all are in.
platform::Task<void> runLiftClip(ProbeRun probe) {
    platform::assertMainThread("PanelLiftClipProbe.run");
    ProbeReport report(probe.output);
    const std::string tag(panelLiftClipTag);
    const auto folder = probeEvidenceFolder(probe.launch, panelLiftClipDirVariable,
                                            "vorlane-probe-panel-lift-clip-");
    if (!folder.folder) {
        report.finishUnmeasured(tag, folder.missingReason());
        co_return;
    }
    const auto bar = co_await makeHoverFixtureBar("lc", "Lift clip window ", 6);
    if (!bar) {
        report.failEarly(tag, "no fixture bar could be built");
        co_return;
    }
    // Usable only once the bar exists, since it hands the bar to the finishing step. It does not
    // leave the coroutine, so each call needs its own co_return.
    const auto fail = [&](const std::string& detail) {
        finishHoverProbe(report, probe.output, tag, false, detail, bar);
    };
    // Both settings have to be written before the first hover, as they select the effect that
    // claims the reserve.
    co_await writeChromeHoverSetting(bar, std::string(Chrome::hoverEffectConfigKey), "rise");
    co_await writeChromeHoverSetting(bar, std::string(Chrome::hoverRiseMagnitudeConfigKey), "100");

    const auto items = inspection::hoverItems(*bar);
    if (items.size() < 3) {
        fail("fewer than 3 items rendered, items=" + std::to_string(items.size()));
        co_return;
    }
    // A reference into items, used until the marks are removed, so items must stay alive and
    // unchanged. Six items give index 3, and the minimum of three gives index 1.
    const auto& middle = items[items.size() / 2];
    const auto middleView = inspection::itemView(*bar, middle.identity);
    if (!middle.screenFrame || !middleView) {
        fail("the scene did not resolve a view it needs");
        co_return;
    }
    const platform::Point hoverPoint = rectCentre(*middle.screenFrame);
    const auto edge = BarGeometry::physicalEdge(inspection::barEdge(*bar));
    const bool onScreen = probeAllowsOnscreen(probe.launch);
    auto* executor = probe.executor;

    PanelLiftClipProbe::Readings readings;
    readings.edge = inspection::barEdge(*bar);
    readings.itemSize = inspection::activeChrome(*bar).value_or(ChromeConfig{}).itemSize;
    readings.thickness = inspection::barThickness(*bar).value_or(0);
    // The magnitude text must be the same as the one written to the setting above, or the computed
    // lift would not describe the hover being measured.
    readings.peakLift = Chrome::hoverRisePeakLift(std::string("100"), readings.itemSize);

    if (co_await hoverUntilReserved(bar, executor, hoverPoint) <= 0) {
        fail("a real hover never took a reserve, so nothing below was measured");
        co_return;
    }
    report.precondition("the-hover-claims-a-reserve");

    // Lifted.
    readings.liftedReserve = liftReserveOf(*bar);
    // Taken while the pointer still rests on the item, where hoverUntilReserved left it.
    readings.lifted = inspection::panelPicture(*bar);
    writeDrawing(*folder.folder, "panel-lift-clip-lifted", readings.lifted, report);
    noteScreenCapture("panel-lift-clip-screen-lifted", onScreen, report);
    // Read before the mark is added, because judge uses it as the baseline that the mark must
    // exceed by 10 points.
    readings.contentOverhang = largestContentOverhang(*bar);
    const auto content = inspection::panelFrames(*bar);
    const auto itemInContent = inspection::contentRectInWindow(*bar, middleView->frame);
    // judge adds the overhang and the peak lift to this reach. If either frame is absent, reach
    // and extent both stay 0, and any positive lift then fails the fit test.
    if (content && itemInContent) {
        const auto [reach, extent] = outerReach(*itemInContent, content->panelFrame.size, edge);
        readings.itemTop = reach;
        readings.contentExtent = extent;
    }

    // Released.
    driving::movePointer(*bar, hoverOffBarPoint);
    co_await probePause(*executor, liftWait);
    readings.releasedReserve = liftReserveOf(*bar);

    // At rest with the band claimed again.
    staging::claimGrowthReserve(*bar, readings.liftedReserve);
    co_await probePause(*executor, liftWait);
    readings.rest = inspection::panelPicture(*bar);
    writeDrawing(*folder.folder, "panel-lift-clip-rest", readings.rest, report);
    noteScreenCapture("panel-lift-clip-screen-rest", onScreen, report);
    if (const auto frames = inspection::panelFrames(*bar)) {
        // The side along the bar, which judge divides into the lifted drawing's pixels to get the
        // scale.
        readings.contentLength = readings.edge.orientation == Orientation::vertical
                                     ? frames->panelFrame.size.height
                                     : frames->panelFrame.size.width;
    }

    // Lifted with the band taken away.
    driving::movePointer(*bar, hoverPoint);
    co_await probePause(*executor, liftWait);
    staging::claimGrowthReserve(*bar, 0);
    co_await probePause(*executor, liftWait);
    readings.noReserve = inspection::panelPicture(*bar);
    writeDrawing(*folder.folder, "panel-lift-clip-no-reserve", readings.noReserve, report);
    noteScreenCapture("panel-lift-clip-screen-no-reserve", onScreen, report);

    // A badge-shaped mark overhanging the item's outer edge by 10 points.
    const auto bounds = middleView->frame.size;
    // The mark sits 4 points inside the item's outer edge and 10 beyond it. On a bottom bar with
    // an item 48 high it spans y 44 to 58; on top and right bars the outer edge is at 0, hence the
    // origin of -10.
    const platform::Rect mark =
        edge == PhysicalEdge::bottom ? platform::Rect{{4, bounds.height - 4}, {10, 14}}
        : edge == PhysicalEdge::top  ? platform::Rect{{4, -10}, {10, 14}}
        : edge == PhysicalEdge::left ? platform::Rect{{bounds.width - 4, 4}, {14, 10}}
                                     : platform::Rect{{-10, 4}, {14, 10}};
    driving::addContentMark(*bar, middle.identity, mark);
    // The previous stage left the pointer on the item with its reserve forced to 0, so a new hover
    // is needed for the panel to claim one that takes the mark into account.
    readings.loopReserve = co_await hoverUntilReserved(bar, executor, hoverPoint);
    readings.reserveWithTheMark = liftReserveOf(*bar);
    readings.markOverhangReads =
        inspection::itemContentCrossOverhang(*bar, middle.identity).value_or(0);
    // The marks go only after the reserve and the overhang have been read, as both readings depend
    // on them.
    driving::removeContentMarks(*bar, middle.identity);
    driving::movePointer(*bar, hoverOffBarPoint);
    // Reported in the detail as context for the reader; it does not enter the verdict.
    readings.displayAsleep = allDisplaysAsleep();

    const auto verdict = PanelLiftClipProbe::judge(readings);
    finishHoverProbe(report, probe.output, tag, verdict.passed, verdict.detail, bar);
}

} // namespace

// Returns at once, while the detached task continues on the executor, which must therefore not be
// null.
void runPanelLiftClipProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &runLiftClip, run).detach();
}

} // namespace vorlane::probes
