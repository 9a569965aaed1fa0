// The HTML surface probe's bar legs (a real pick, the failure report and its recovery) and its
// screen legs (the surface changing, the floor colour of a page that never loads).
#include "Probes/MediaCanvas/HTMLSurfaceLegs.h"

#include "Hosting/Media/BarMediaFormats.h"
#include "Hosting/Stores/AssetStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Screens.h"
#include "Platform/Web/WebCanvasView.h"
#include "Probes/BarMedia/BarMediaCanvasScreenCaptureProbe.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarPartsReadings.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/CanvasActs.h"
#include "Probes/Stores/StoreProbeBar.h"
#include "Vorlane/Background/MediaPick.h"
#include "Vorlane/Controller/ControllerPorts.h"

#include <fstream>
#include <span>
#include <system_error>
#include <utility>

namespace vorlane::probes {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr std::string_view pickBarName = "html-surface";
constexpr std::string_view wiringBarName = "html-wiring";
// The bar learns the kind of a picked file from the store's worker, on a later turn: the row
// still reads "nothing chosen" until then.
constexpr platform::Duration rowSettleLimit = 3s;
constexpr platform::Duration rowSettlePoll = 50ms;

void writeIgnoringError(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string hashOf(const std::string& bytes) {
    return AssetStore::hash(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// Whether a started bar runs the program's own settings and media; when it does, its canvas
// watchdog is cancelled first.
bool readyForLeg(const StoreProbeBar& bar) {
    if (!bar.controller || !inspection::wearsProgramMedia(*bar.controller) ||
        !inspection::bridgesSettings(*bar.controller)) {
        return false;
    }
    // Its own time-outs would take the canvas away in the middle of the leg.
    driving::cancelCanvasWatchdog(*bar.controller);
    return true;
}

// The row once the adopted file's kind has been learnt (or the limit passed).
platform::Task<BarMediaSummary> settledRow(std::shared_ptr<const BarController> bar,
                                           platform::Executor* executor) {
    const auto deadline = executor->now() + rowSettleLimit;
    auto row = inspection::backgroundCanvasKind(*bar);
    while (row == BarMediaSummary::nothingChosen() && executor->now() < deadline) {
        co_await probePause(*executor, rowSettlePoll);
        row = inspection::backgroundCanvasKind(*bar);
    }
    co_return row;
}

void endBar(const StoreProbeBar& bar) {
    stopStoreProbeBar(bar);
    clearProbeStoresAndRemoveDirectory(bar.root);
}

// The main screen's frame; none without one.
std::optional<platform::Rect> mainScreenFrame() {
    const platform::QtScreens screens;
    if (const auto screen = screens.main()) {
        return screen->frame;
    }
    return std::nullopt;
}

} // namespace

platform::Rect surfaceChangeStrip(const platform::Rect& screenFrame) {
    return {{screenFrame.minX() + 80, screenFrame.maxY() - 400}, {400, 160}};
}

platform::Rect floorColourStrip(const platform::Rect& screenFrame) {
    return {{screenFrame.minX() + 80, screenFrame.maxY() - 600}, {400, 160}};
}

std::string htmlSurfaceEvidenceName(std::string_view label) {
    return "html-surface-" + std::string(label) + ".png";
}

bool failureReportLands(const BarMediaSummary& before, const BarMediaSummary& after, bool raised,
                        std::string_view notice, std::string_view hash) {
    return before == BarMediaSummary::drawingDocument() && after == BarMediaSummary::unreadable() &&
           raised && notice.find('/') == std::string_view::npos &&
           (hash.empty() || notice.find(hash) == std::string_view::npos);
}

bool surfaceChanged(PixelTriple first, PixelTriple second) {
    return channelDifference(first, second) > surfaceChangeThreshold;
}

std::string surfaceChangeDetail(PixelTriple first, PixelTriple second) {
    return "screen route, mid-strip sRGB " + pixelTripleText(first) + " then " +
           pixelTripleText(second) + ", channel difference " +
           std::to_string(channelDifference(first, second));
}

std::string floorColourDetail(bool asleep, PixelTriple first, PixelTriple second) {
    return "screen route, display asleep=" + truthText(asleep) + ", expected sRGB " +
           pixelTripleText(floorColourTriple) + ", read " + pixelTripleText(first) + " then " +
           pixelTripleText(second);
}

// ---- Leg B ----

platform::Task<void> stagePickedPage(std::string pageBytes,
                                     std::shared_ptr<HTMLSurfaceLegRun> run) {
    platform::assertMainThread("stagePickedPage");
    const auto name = HTMLSurfaceCriterion::legB;
    const fs::path file = run->root / "picked-surface.html";
    writeIgnoringError(file, pageBytes);
    // The bar's own store over a fresh scratch root stands for the leg's pick store.
    auto bar = startStoreProbeBar(run->probe, pickBarName, true);
    if (!bar || !readyForLeg(*bar)) {
        if (bar) {
            endBar(*bar);
        }
        reportProbeCriterionWithRecord(*run->report, name, false,
                                       "the probe bar could not be built");
        co_return;
    }
    const BarMediaPickOutcome outcome =
        co_await driving::pickMedia(*bar->controller, file.string());
    const std::string expected = hashOf(pageBytes);
    const BarMediaSummary row = co_await settledRow(bar->controller, run->probe.executor);
    const bool unreadableNotice =
        inspection::backgroundCanvasKind(*bar->controller) == BarMediaSummary::unreadable();
    endBar(*bar);
    const bool holds = outcome.kind == BarMediaPickOutcome::Kind::adopted &&
                       outcome.hash == expected && !outcome.wasAlreadyHeld &&
                       row == BarMediaSummary::drawingDocument() && !unreadableNotice;
    reportProbeCriterionWithRecord(*run->report, name, holds,
                                   "outcome=" + pickOutcomeText(outcome) + " row=" + row.text() +
                                       " unreadableNotice=" + truthText(unreadableNotice));
}

// ---- Legs K1 and K2 ----

platform::Task<void> stageWiringPick(std::string pageBytes,
                                     std::shared_ptr<HTMLSurfaceLegRun> run) {
    platform::assertMainThread("stageWiringPick");
    const fs::path file = run->root / "wiring-surface.html";
    writeIgnoringError(file, pageBytes);
    auto bar = startStoreProbeBar(run->probe, wiringBarName, true);
    if (!bar || !readyForLeg(*bar)) {
        if (bar) {
            endBar(*bar);
        }
        reportProbeCriterionWithRecord(*run->report, HTMLSurfaceCriterion::legK1, false,
                                       "the probe bar could not be built");
        reportProbeCriterionWithRecord(*run->report, HTMLSurfaceCriterion::legK2, false,
                                       "the probe bar could not be built");
        co_return;
    }
    // The adoption's outcome is not judged here: the legs judge the row whatever it was.
    (void)co_await driving::pickMedia(*bar->controller, file.string());
    const BarMediaSummary before = co_await settledRow(bar->controller, run->probe.executor);
    driving::reportCanvasDrawFailed(*bar->controller, true);
    const BarMediaSummary after = inspection::backgroundCanvasKind(*bar->controller);
    const bool raised =
        inspection::backgroundCanvasKind(*bar->controller) == BarMediaSummary::unreadable();
    const std::string notice(BarMediaText::unreadableNotice);
    driving::reportCanvasDrawFailed(*bar->controller, false);
    const BarMediaSummary final = inspection::backgroundCanvasKind(*bar->controller);
    const bool cleared =
        inspection::backgroundCanvasKind(*bar->controller) != BarMediaSummary::unreadable();
    endBar(*bar);

    reportProbeCriterionWithRecord(
        *run->report, HTMLSurfaceCriterion::legK1,
        failureReportLands(before, after, raised, notice, hashOf(pageBytes)),
        "before=" + before.text() + " after=" + after.text() +
            " unreadableNotice=" + truthText(raised) + " notice=\"" + notice + "\"");
    reportProbeCriterionWithRecord(*run->report, HTMLSurfaceCriterion::legK2,
                                   final == BarMediaSummary::drawingDocument() && cleared,
                                   "after=" + final.text() +
                                       " unreadableNotice=" + (cleared ? "false" : "true"));
}

// ---- Leg I ----

platform::Task<void> measureSurfaceChange(fs::path storeFolder, std::set<std::string> permitted,
                                          std::string hash,
                                          std::shared_ptr<HTMLSurfaceLegRun> run) {
    platform::assertMainThread("measureSurfaceChange");
    const auto name = HTMLSurfaceCriterion::legI;
    const auto frame = mainScreenFrame();
    const bool allowsOnscreen = probeAllowsOnscreen(run->probe.launch);
    if (!allowsOnscreen || !frame) {
        reportProbeCriterionUnmeasured(*run->report, name, "no-onscreen-opt-in");
        co_return;
    }
    const auto capture = run->probe.desktop.screenCapture;
    const bool capturable = co_await canCaptureSurfaceStrips(capture);
    if (!capturable) {
        reportProbeCriterionUnmeasured(*run->report, name,
                                       "no-shareable-display, check the display is awake");
        co_return;
    }
    auto& executor = *run->probe.executor;
    const platform::Rect strip = surfaceChangeStrip(*frame);
    auto canvas = makeMediaProbeCanvas(std::move(storeFolder), std::move(permitted), executor,
                                       {strip.width(), strip.height()});
    if (!canvas) {
        reportProbeCriterionWithRecord(*run->report, name, false, "no canvas could be made");
        co_return;
    }
    OnscreenCanvasWindow window(canvas.view, strip, allowsOnscreen);
    co_await loadCanvasPage(canvas);
    co_await pushPageMedia(canvas.page, hash);
    co_await pushPlaybackSpeed(canvas.page, 100);
    co_await probePause(executor, 1400ms);
    std::string firstName = htmlSurfaceEvidenceName("first");
    const auto first = co_await captureSurfaceStrip(capture, strip, run->evidence, firstName);
    co_await probePause(executor, 1100ms);
    std::string secondName = htmlSurfaceEvidenceName("second");
    const auto second = co_await captureSurfaceStrip(capture, strip, run->evidence, secondName);
    window.orderOut();
    if (!first || !second) {
        reportProbeCriterionUnmeasured(*run->report, name, "capture-absent");
        co_return;
    }
    const PixelTriple a = centrePixel(*first);
    const PixelTriple b = centrePixel(*second);
    reportProbeCriterionWithRecord(*run->report, name, surfaceChanged(a, b),
                                   surfaceChangeDetail(a, b));
}

// ---- Leg M ----

platform::Task<void> measureFloorColour(fs::path storeFolder, std::string hash,
                                        std::shared_ptr<HTMLSurfaceLegRun> run) {
    platform::assertMainThread("measureFloorColour");
    const auto name = HTMLSurfaceCriterion::legM;
    const bool asleep = allDisplaysAsleep();
    const auto frame = mainScreenFrame();
    const bool allowsOnscreen = probeAllowsOnscreen(run->probe.launch);
    if (!allowsOnscreen || !frame) {
        reportProbeCriterionUnmeasured(*run->report, name,
                                       "no-onscreen-opt-in, display asleep=" + truthText(asleep));
        co_return;
    }
    const auto capture = run->probe.desktop.screenCapture;
    const bool capturable = co_await canCaptureSurfaceStrips(capture);
    if (!capturable) {
        reportProbeCriterionUnmeasured(*run->report, name,
                                       "no-shareable-display, display asleep=" + truthText(asleep));
        co_return;
    }
    auto& executor = *run->probe.executor;
    const platform::Rect strip = floorColourStrip(*frame);
    std::set<std::string> permitted{hash};
    auto canvas = makeMediaProbeCanvas(std::move(storeFolder), std::move(permitted), executor,
                                       {strip.width(), strip.height()});
    if (!canvas) {
        reportProbeCriterionWithRecord(*run->report, name, false, "no canvas could be made");
        co_return;
    }
    OnscreenCanvasWindow window(canvas.view, strip, allowsOnscreen);
    co_await loadCanvasPage(canvas);
    std::string url = mediaAssetAddress(hash);
    std::string kind = "html";
    std::string fill = "fill";
    co_await callSetMedia(canvas.page, std::move(url), std::move(kind), std::move(fill), 0.2, 0.6,
                          0.9, 1.0);
    co_await probePause(executor, 1800ms);
    std::string firstName = htmlSurfaceEvidenceName("floor-first");
    const auto first = co_await captureSurfaceStrip(capture, strip, run->evidence, firstName);
    co_await probePause(executor, 1100ms);
    std::string secondName = htmlSurfaceEvidenceName("floor-second");
    const auto second = co_await captureSurfaceStrip(capture, strip, run->evidence, secondName);
    window.orderOut();
    if (!first || !second) {
        reportProbeCriterionUnmeasured(*run->report, name,
                                       "capture-absent, display asleep=" + truthText(asleep));
        co_return;
    }
    const PixelTriple a = centrePixel(*first);
    const PixelTriple b = centrePixel(*second);
    reportProbeCriterionWithRecord(*run->report, name,
                                   channelsWithinTolerance(a, floorColourTriple) &&
                                       channelsWithinTolerance(b, floorColourTriple),
                                   floorColourDetail(asleep, a, b));
}

} // namespace vorlane::probes
