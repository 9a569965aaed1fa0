// The canvas capture probe's run: set-up, the fill draw and fill modes, refusals, unreadable
// and undecodable media, the legs of the other parts in their places, the verdict.
#include "Probes/BarMedia/BarMediaCanvasScreenCaptureProbe.h"

#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Hosting/Media/BarMediaFormats.h"
#include "Hosting/Stores/AssetStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Probes/BarMedia/CanvasCaptureKit.h"
#include "Probes/BarMedia/CanvasCaptureVideoLegs.h"
#include "Probes/BarMedia/CanvasPageScripts.h"
#include "Probes/BarMedia/CanvasTaintLeg.h"
#include "Probes/BarMedia/OnscreenPanelCapture.h"
#include "Probes/BarMedia/SvgBackgroundLeg.h"
#include "Probes/Kit/ProbeBytes.h"
#include "Probes/Kit/ProbeFixtureFiles.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/LiveBarReadings.h"
#include "Vorlane/Controller/ControllerPorts.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The fixture is a picture of four quadrants, wider than it is high. Leg A relies on opposite
// quadrants having different colours.
constexpr int quadrantWidth = 200;
constexpr int quadrantHeight = 80;
// Width and height differ, so leg C's comparison of the reported size would also notice the two
// being swapped.
constexpr int oversizedWidth = 4000;
constexpr int oversizedHeight = 3100;
constexpr std::uint32_t undecodableSide = 64;
// The polling loops in this file share this pause; with the 5 s limits below, that comes to about
// 200 looks before a wait gives up.
constexpr auto pinPollPause = 25ms;
constexpr auto pinPollDeadline = 5s;
constexpr auto canvasLoadTimeout = 5s;

// Everything the legs share: one bar, one scratch asset store, one failure list.
struct CaptureRun {
    // It has to be declared before report, because members are initialised in the order of
    // declaration and report is built from probe.output.
    ProbeRun probe;
    ProbeReport report;
    // Failed criteria gather here, both from the legs in this file and from those printed with
    // printLeg. The verdict is OK only if it is still empty at the end.
    CriterionFailureList failures;
    StoreProbeBar bar;
    // Set by setUp once the bar exists; the captures and the legs of the other parts all work on
    // this one panel.
    PanelOnScreen panel;
    std::optional<fs::path> evidence;
    // The captured picture of each fill mode; unmeasured or failed captures have none.
    std::map<MediaFill, platform::CapturedImage> captures;
    // Set when the quadrant fixture is adopted and used in the text of the OK verdict.
    std::string adoptedHash;

    // The report reads the member probe, not the parameter, which has been moved from by then.
    CaptureRun(ProbeRun run) : probe(std::move(run)), report(probe.output) {}

    // Passes the failure list along with the result. A check reported some other way would not
    // reach the verdict.
    void criterion(std::string_view name, bool passed, std::string_view detail = {}) {
        reportProbeCriterionIntoTrackedList(report, name, passed, detail, failures);
    }
    fs::path fixture(std::string_view name) const { return bar.root / std::string(name); }
    // The pin is read from the live bar on each call, so a loop that polls it sees changes as they
    // land.
    std::optional<BarMaterial> pin() const { return inspection::pinnedMaterial(*bar.controller); }
    void setPin(BarMaterial material) const { driving::pinMaterial(*bar.controller, material); }
    inspection::ViewInstance installedSurface() const {
        return inspection::backgroundSurfaceInstance(*bar.controller);
    }
    BarMediaSummary canvasKind() const { return inspection::backgroundCanvasKind(*bar.controller); }
};

// Stops the bar, points the stores back and removes the scratch root.
void tearDown(CaptureRun& run) {
    // The bar stops first, so that it is no longer running on the stores and files that the next
    // call takes away.
    stopStoreProbeBar(run.bar);
    clearProbeStoresAndRemoveDirectory(run.bar.root);
}

// For failures after the bar has been built. It cleans up before ending the report, since ending
// the report is the run's last act.
void failSetUp(CaptureRun& run, const std::string& reason) {
    tearDown(run);
    run.report.endWith("FAIL " + std::string(barMediaCanvasCaptureTag) + " " + reason, 1);
}

// An image material naming, as a stored file, a hash whose bytes no store holds.
BarMaterial unreadableMaterial(std::string_view reference) {
    // The bytes serve only to make a hash and are dropped here without being stored. The material
    // is thus well formed, and it is the lookup of its file that fails.
    const auto bytes = makeUTF8Data(reference);
    return BarMaterial::image(ImageRef::file(AssetStore::hash(bytes)), MediaFill::fill,
                              BarMaterial::defaultFallback);
}

platform::Task<PanelCaptureOutcome> capture(std::shared_ptr<CaptureRun> run, std::string label) {
    // The coroutine holds its own shared pointer, so the panel and the evidence folder inside the
    // run outlive the wait.
    co_return co_await capturePanelSteadily(run->panel, std::move(label), run->evidence, true);
}

// Reports a capture: held as a precondition when captured, its unmeasured line, or failed with
// its detail; the picture when one was captured.
std::optional<platform::CapturedImage> reportCapture(CaptureRun& run, std::string_view name,
                                                     PanelCaptureOutcome outcome) {
    // An unmeasured capture is printed but does not enter the failure list, so a machine that
    // cannot show the panel does not fail for that alone. The caller gets no picture in that case
    // and has to leave out the checks that need one.
    switch (outcome.kind) {
    case PanelCaptureOutcome::Kind::captured:
        run.report.precondition(name);
        return std::move(outcome.image);
    case PanelCaptureOutcome::Kind::unmeasured:
        printUnmeasuredCriterion(run.report, name, outcome.text);
        return std::nullopt;
    case PanelCaptureOutcome::Kind::failed:
        run.criterion(name, false, outcome.text);
        return std::nullopt;
    }
    return std::nullopt;
}

// Writes the fill mode as the settings window does and applies it to the live bar, then waits
// (up to 5 s) for the pin to wear it; the leg goes on either way.
platform::Task<void> writeMode(std::shared_ptr<CaptureRun> run, MediaFill mode) {
    const std::string key(BundledMaterialExtension::fillConfigKey);
    co_await driving::writeSettingAsWindow(*run->bar.controller, builtin::materials, key,
                                           toString(mode));
    auto& executor = *run->probe.executor;
    const auto deadline = executor.now() + pinPollDeadline;
    for (;;) {
        // The optional is kept in a local because image points into it.
        const auto pin = run->pin();
        const auto* image = pin ? pin->as<BarMaterial::Image>() : nullptr;
        // A pin that is missing or is not an image counts as not there yet. The check comes before
        // the pause, so a mode already worn returns at once. A time-out is not reported here, and
        // the capture that follows then shows whatever is drawn.
        if ((image && image->fill == mode) || executor.now() >= deadline) {
            co_return;
        }
        co_await probePause(executor, pinPollPause);
    }
}

platform::Task<void> legA(std::shared_ptr<CaptureRun> run) {
    const std::string name = "leg-a-the-fill-mode-draw-was-captured-off-a-real-screen";
    auto outcome = co_await capture(run, "fill");
    auto image = reportCapture(*run, name, std::move(outcome));
    // Without a picture the map gets no entry for the fill mode, and leg B then leaves out the
    // comparisons that need it.
    if (!image) {
        co_return;
    }
    // The vertical fraction grows upwards: 0.75 is the upper half and 0.25 the lower. The two
    // points lie in diagonally opposite quadrants, so a strip showing one plain colour gives equal
    // samples and fails.
    const auto topLeft = bitmapColorAtFraction(*image, 0.25, 0.75);
    const auto bottomRight = bitmapColorAtFraction(*image, 0.75, 0.25);
    run->criterion("leg-a-the-captured-strip-carries-more-than-one-color", topLeft != bottomRight,
                   "top-left sample " + captureColorText(topLeft) + " vs bottom-right sample " +
                       captureColorText(bottomRight));
    // The picture is moved into the map, so this has to come after both samples are taken.
    run->captures[MediaFill::fill] = std::move(*image);
}

platform::Task<void> legB(std::shared_ptr<CaptureRun> run) {
    for (const auto mode : allMediaFills()) {
        // Leg A has already captured this mode as the pick itself drew it. Writing it here would
        // lose the difference between the draw at adoption and the explicit reapply that is
        // compared below.
        if (mode == MediaFill::fill) {
            continue;
        }
        co_await writeMode(run, mode);
        auto outcome = co_await capture(run, toString(mode));
        auto image = reportCapture(*run, modeCapturedCriterion(mode), std::move(outcome));
        if (image) {
            run->captures[mode] = std::move(*image);
        }
    }
    // The mode is written again after the others have been worn, so this is a real change. It also
    // leaves the bar in the fill mode for the legs that follow.
    co_await writeMode(run, MediaFill::fill);
    auto reappliedOutcome = co_await capture(run, "fill-reapplied");
    const auto reapplied = reportCapture(
        *run, "leg-b-fill-mode-was-captured-off-a-real-screen-after-an-explicit-reapply",
        std::move(reappliedOutcome));

    // find does not insert, whereas indexing the map would add an empty picture for a mode that
    // was never captured.
    const auto adopted = run->captures.find(MediaFill::fill);
    if (adopted != run->captures.end() && reapplied) {
        run->criterion(
            "leg-b-the-adopt-time-fill-draw-matches-an-explicit-reapply-of-the-same-mode",
            optionalColorArrayEqual(samplePanelGrid(adopted->second), samplePanelGrid(*reapplied)),
            "a mismatch here means the defect traces to the adopt path, not the fill mode itself");
    }
    const auto& modes = allMediaFills();
    for (std::size_t first = 0; first < modes.size(); ++first) {
        // Starting at first + 1 takes each pair once and never pairs a mode with itself: four
        // modes would give 3 + 2 + 1 = 6 comparisons.
        for (std::size_t second = first + 1; second < modes.size(); ++second) {
            const auto one = run->captures.find(modes[first]);
            const auto other = run->captures.find(modes[second]);
            // A pair with a missing capture is passed over and counts neither as a pass nor as a
            // failure, because reportCapture has already accounted for the missing picture.
            if (one == run->captures.end() || other == run->captures.end()) {
                continue;
            }
            run->criterion(drawDifferentlyCriterion(modes[first], modes[second]),
                           bitmapsDiffer(one->second, other->second),
                           "a full pixel scan over each capture must not read identical");
        }
    }
}

// The canvas the panel wears, waited for up to `timeout`: the bar installs a pick's canvas once
// its file has been measured, a moment after the pick lands.
platform::Task<inspection::WornCanvasPage> waitForInstalledCanvas(std::shared_ptr<CaptureRun> run,
                                                                  platform::Duration timeout) {
    auto& executor = *run->probe.executor;
    const auto deadline = executor.now() + timeout;
    for (;;) {
        auto view = inspection::wornCanvasPage(*run->bar.controller);
        // The look comes before the deadline check, so even a zero timeout gets one look. On a
        // time-out the empty view is returned, and the caller has to test for it.
        if (view || executor.now() >= deadline) {
            co_return view;
        }
        co_await probePause(executor, pinPollPause);
    }
}

// Whether the panel wears no surface within `timeout`.
platform::Task<bool> waitForNoSurface(std::shared_ptr<CaptureRun> run, platform::Duration timeout) {
    auto& executor = *run->probe.executor;
    const auto deadline = executor.now() + timeout;
    for (;;) {
        // A surface that is already gone gives true without a pause, and false means that one was
        // still there at the last look after the deadline.
        if (!run->installedSurface()) {
            co_return true;
        }
        if (executor.now() >= deadline) {
            co_return false;
        }
        co_await probePause(executor, pinPollPause);
    }
}

platform::Task<BarMediaPickOutcome> adoptScreenCapture(std::shared_ptr<CaptureRun> run,
                                                       fs::path path) {
    // The file goes through the bar's own media pick, so the refusals in leg C and the adoptions
    // elsewhere are judged by the same route.
    co_return co_await driving::pickMedia(*run->bar.controller, path.string());
}

platform::Task<void> legC(std::shared_ptr<CaptureRun> run) {
    // Pin, surface and store listing are noted before the first pick and compared after the last.
    // A change fails its criterion without telling which of the three picks caused it.
    const auto pinBefore = run->pin();
    const auto surfaceBefore = run->installedSurface();
    const auto assets = run->bar.root / "assets";
    const auto listingBefore = sortedFileNames(assets);

    // The fixtures are written to the root and not to its assets folder, so writing them does not
    // alter the listing. This one has an image's name but plain text inside, so a pick that went
    // by the name alone would not refuse it.
    const auto notMedia = run->fixture("not-media.png");
    writeProbeFixture(notMedia, makeUTF8Data("this is not an image"));
    const auto undrawable = co_await adoptScreenCapture(run, notMedia);
    run->criterion("leg-c-an-undrawable-file-is-refused",
                   undrawable.kind == BarMediaPickOutcome::Kind::undrawable,
                   "reported " + pickOutcomeText(undrawable));

    const auto empty = run->fixture("empty.png");
    writeProbeFixture(empty, std::vector<std::uint8_t>{});
    const auto emptyOutcome = co_await adoptScreenCapture(run, empty);
    // A file of no bytes must be reported as empty, not as undrawable, so the two refusals stay
    // apart.
    run->criterion("leg-c-an-empty-file-is-refused",
                   emptyOutcome.kind == BarMediaPickOutcome::Kind::emptyFile,
                   "reported " + pickOutcomeText(emptyOutcome));

    const std::string oversizedName = "leg-c-an-oversized-file-is-refused";
    // If the large picture cannot be made, the criterion fails instead of being skipped, so the
    // run cannot pass without having tried this refusal.
    if (const auto large = solidPNGData(oversizedWidth, oversizedHeight)) {
        const auto tooLarge = run->fixture("too-large.png");
        writeProbeFixture(tooLarge, *large);
        const auto outcome = co_await adoptScreenCapture(run, tooLarge);
        // The size in the outcome must match as well, since a refusal with wrong dimensions would
        // mislead whoever reads it.
        run->criterion(oversizedName,
                       outcome.kind == BarMediaPickOutcome::Kind::oversized &&
                           outcome.pixelWidth == oversizedWidth &&
                           outcome.pixelHeight == oversizedHeight,
                       "reported " + pickOutcomeText(outcome));
    } else {
        run->criterion(oversizedName, false, "could not build the oversized fixture");
    }

    // The notes from the start of the leg are used here, so a fourth refusal has to be added above
    // this line to be covered.
    run->criterion("leg-c-the-pin-is-unchanged", run->pin() == pinBefore);
    run->criterion("leg-c-the-installed-surface-is-unchanged",
                   run->installedSurface() == surfaceBefore);
    run->criterion("leg-c-the-store-is-unchanged", sortedFileNames(assets) == listingBefore);
}

platform::Task<void> legD(std::shared_ptr<CaptureRun> run) {
    // The pin is set directly, because a pick would need a readable file. Setting it does not
    // redraw the bar by itself here; the apply call on the next line follows for that.
    run->setPin(unreadableMaterial("bytes nobody stored"));
    driving::applyBarMaterial(*run->bar.controller);
    const bool noSurface = co_await waitForNoSurface(run, canvasLoadTimeout);
    run->criterion("leg-d-unreadable-media-installs-no-surface", noSurface);
    // The store answers whether it holds the file on its worker; the summary settles then.
    auto& executor = *run->probe.executor;
    // The wait for the surface may have used up its own 5 s, so the summary gets a fresh deadline.
    const auto deadline = executor.now() + canvasLoadTimeout;
    auto summary = run->canvasKind();
    // The loop ends on the expected kind or on the deadline, and the criterion after it judges the
    // last summary read.
    while (summary.kind != BarMediaSummary::Kind::unreadable && executor.now() < deadline) {
        co_await probePause(executor, pinPollPause);
        summary = run->canvasKind();
    }
    run->criterion("leg-d-unreadable-media-is-reported",
                   summary.kind == BarMediaSummary::Kind::unreadable);
    // This capture shows that the panel could be read in this state. No later check uses the
    // picture, so it is dropped.
    auto outcome = co_await capture(run, "floor");
    (void)reportCapture(*run, "leg-d-the-fallen-to-floor-panel-was-captured", std::move(outcome));
}

platform::Task<void> legF(std::shared_ptr<CaptureRun> run) {
    const auto path = run->fixture("undecodable.mov");
    // The file has to parse as a video and yet be impossible to decode, so that adoption succeeds
    // and the failure comes later, in the canvas page.
    writeProbeFixture(path, undecodableMP4Data(undecodableSide, undecodableSide));
    const auto outcome = co_await adoptScreenCapture(run, path);
    const std::string adoptedName =
        "leg-f-the-undecodable-video-was-adopted-its-container-parses-fine";
    if (outcome.kind != BarMediaPickOutcome::Kind::adopted) {
        run->criterion(adoptedName, false, "reported " + pickOutcomeText(outcome));
        co_return;
    }
    run->criterion(adoptedName, true);

    // Adoption does not mean that the canvas is already installed, so the leg waits for it before
    // asking for its page.
    const auto view = co_await waitForInstalledCanvas(run, canvasLoadTimeout);
    const auto page = wornCanvasPageOf(view, *run->probe.executor);
    bool loaded = false;
    // Without a page loaded stays false, so a canvas that never came and a page that never
    // finished loading both fail the criterion below.
    if (page) {
        loaded = co_await waitForCanvasPageLoad(page, canvasLoadTimeout);
    }
    if (!loaded) {
        run->criterion("leg-f-the-undecodable-videos-canvas-page-loaded", false);
        co_return;
    }

    // A loaded page has not necessarily given up on the video yet. The pause gives the panel time
    // to fall to the floor before it is captured.
    co_await probePause(*run->probe.executor, 1500ms);
    auto floorOutcome = co_await capture(run, "video-undecodable-floor");
    const auto floor = reportCapture(*run, "leg-f-the-fallen-to-floor-panel-was-captured",
                                     std::move(floorOutcome));
    if (!floor) {
        co_return;
    }
    // An unreadable material gives the reference, since leg D expects it to install no surface.
    // The video's own floor must be captured first, because this replaces it on the same panel.
    run->setPin(unreadableMaterial("leg-f reference floor"));
    driving::applyBarMaterial(*run->bar.controller);
    auto referenceOutcome = co_await capture(run, "video-undecodable-floor-reference");
    const auto reference =
        reportCapture(*run, "leg-f-a-reference-floor-capture-was-taken-to-compare-against",
                      std::move(referenceOutcome));
    // Without both captures there is nothing to compare, and reportCapture has already reported
    // the missing one.
    if (!reference) {
        co_return;
    }
    run->criterion("leg-f-the-captured-strip-matches-a-reference-floor-capture-not-any-video-frame",
                   optionalColorArrayEqual(samplePanelGrid(*floor), samplePanelGrid(*reference)));
}

// The set-up; false when it ended the run.
platform::Task<bool> setUp(std::shared_ptr<CaptureRun> run) {
    const auto tag = std::string(barMediaCanvasCaptureTag);
    auto bar = makeCanvasCaptureProbeBar(run->probe);
    if (!bar) {
        // No bar exists yet, so there is nothing to stop or remove and the report is ended
        // directly. The failures after this point go through failSetUp.
        run->report.endWith("FAIL " + tag + " the fixture bar could not be built", 1);
        co_return false;
    }
    run->bar = std::move(*bar);
    // Evidence goes only into a folder named by an absolute path; any other value writes none.
    if (const auto folder = run->probe.launch.variable(barMediaCanvasCaptureDirVariable);
        folder && fs::path(*folder).is_absolute()) {
        run->evidence = fs::path(*folder);
    }
    // Both are needed before any leg can run: the bar has to wear the program's media and there
    // has to be an asset store.
    if (!inspection::wearsProgramMedia(*run->bar.controller) || !run->bar.assets) {
        failSetUp(*run, "the fixture bar could not be built");
        co_return false;
    }
    // Its own time-outs would take the canvas away in the middle of a reading.
    driving::stopCanvasWatchdogLoop(*run->bar.controller);
    run->panel = panelOnScreen(run->bar.controller, run->probe);

    const auto quadrant = makeQuadrantFixturePNG(quadrantWidth, quadrantHeight);
    if (!quadrant) {
        failSetUp(*run, "could not build the quadrant fixture");
        co_return false;
    }
    const auto path = run->fixture("quadrant.png");
    writeProbeFixture(path, *quadrant);
    // The quadrant fixture comes in by the same pick that the other legs use, so a broken pick
    // stops the run here, before any leg is judged.
    const auto outcome = co_await adoptScreenCapture(run, path);
    if (outcome.kind != BarMediaPickOutcome::Kind::adopted) {
        failSetUp(*run, "the fixture pick did not land, it reported " + pickOutcomeText(outcome));
        co_return false;
    }
    run->adoptedHash = outcome.hash;
    // Three waits follow one another: the canvas is installed, its page loads, and a short pause
    // follows. Leg A captures straight after setUp, so leaving one out could catch the panel
    // before the fixture is drawn.
    const auto view = co_await waitForInstalledCanvas(run, canvasLoadTimeout);
    if (!view) {
        failSetUp(*run, "the pick installed no canvas surface");
        co_return false;
    }
    const auto page = wornCanvasPageOf(view, *run->probe.executor);
    const bool loaded = co_await waitForCanvasPageLoad(page, canvasLoadTimeout);
    if (!loaded) {
        failSetUp(*run, "the canvas page did not finish loading");
        co_return false;
    }
    co_await probePause(*run->probe.executor, 300ms);
    co_return true;
}

platform::Task<void> runProbe(ProbeRun probe) {
    platform::assertMainThread("BarMediaCanvasScreenCaptureProbe.run");
    // The run is shared, not owned by this coroutine alone, because each leg takes its own pointer
    // across its pauses.
    auto run = std::make_shared<CaptureRun>(std::move(probe));
    const bool ready = co_await setUp(run);
    // setUp has already ended the report and cleaned up whatever it had built, so nothing more may
    // be reported here.
    if (!ready) {
        co_return;
    }
    // The order matters: leg B compares with leg A's capture and ends in the fill mode, leg C
    // needs a pin and a surface that stay put, and leg D then replaces that pin with one that
    // draws nothing.
    co_await legA(run);
    co_await legB(run);
    co_await legC(run);
    co_await legD(run);
    // Each leg's list is held before it is printed: an awaited value is never a call's argument.
    const auto controller = run->bar.controller;
    const auto legE = co_await runVideoAutoplayLeg(controller, run->evidence, run->panel);
    // printLeg also receives the failure list, which is how the results of the legs from other
    // parts reach the verdict.
    printLeg(run->report, legE, run->failures);
    const auto legJ = co_await runVideoSpeedLeg(controller, run->panel);
    printLeg(run->report, legJ, run->failures);
    const auto legK = co_await runRealVideoSpeedLeg(controller, run->panel);
    printLeg(run->report, legK, run->failures);
    co_await legF(run);
    const auto legG = co_await runCanvasTaintAndReadbackLeg(controller, run->panel);
    printLeg(run->report, legG, run->failures);
    const auto legH = co_await runSVGBackgroundLeg(controller, run->bar.root / "assets",
                                                   run->evidence, run->panel, &run->report);
    printLeg(run->report, legH, run->failures);
    const auto legI = co_await runOwnersFileLeg(controller, run->panel);
    printLeg(run->report, legI, run->failures);

    // On both endings the bar is stopped, the scratch folder removed and the report ended, in that
    // order. Cleaning up after endWith would come too late, since that call closes the run.
    stopStoreProbeBar(run->bar);
    if (!run->failures.empty()) {
        run->report.fact(canvasCaptureFailureSummary(run->failures));
        clearProbeStoresAndRemoveDirectory(run->bar.root);
        run->report.endWith(canvasCaptureFailLine(run->failures), 1);
        co_return;
    }
    clearProbeStoresAndRemoveDirectory(run->bar.root);
    run->report.endWith("OK " + std::string(barMediaCanvasCaptureTag) + " " +
                            canvasCaptureVerdictText(run->adoptedHash),
                        0);
}

} // namespace

bool barMediaCanvasCaptureProbeRequested(const ProbeLaunch& launch) {
    // Only the presence of the variable is tested, so its value makes no difference.
    return launch.has(barMediaCanvasCaptureVariable);
}

std::optional<StoreProbeBar> makeCanvasCaptureProbeBar(const ProbeRun& run) {
    return startStoreProbeBar(run, barMediaCanvasCaptureName, true);
}

void runBarMediaCanvasCaptureProbe(const ProbeRun& run) {
    // The coroutine takes the run by value, so it does not depend on the caller's object once this
    // function has returned.
    platform::spawn(*run.executor, &runProbe, run).detach();
}

std::string pickOutcomeText(const BarMediaPickOutcome& outcome) {
    using Kind = BarMediaPickOutcome::Kind;
    switch (outcome.kind) {
    case Kind::adopted:
        return "adopted(hash: " + outcome.hash +
               ", wasAlreadyHeld: " + (outcome.wasAlreadyHeld ? "true" : "false") + ")";
    case Kind::oversized:
        return "oversized(pixelWidth: " + std::to_string(outcome.pixelWidth) +
               ", pixelHeight: " + std::to_string(outcome.pixelHeight) + ")";
    case Kind::unreadableSource:
        return "unreadableSource";
    case Kind::emptyFile:
        return "emptyFile";
    case Kind::undrawable:
        return "undrawable";
    case Kind::storeRefused:
        return "storeRefused";
    case Kind::unconverted:
        return "unconverted";
    }
    // This is reached only for a value outside the enumerators, as each case above returns.
    return "undrawable";
}

std::string drawDifferentlyCriterion(MediaFill first, MediaFill second) {
    // The names keep the order in which they are passed. Leg B passes them in the order of
    // allMediaFills, so a pair has the same criterion name in each run.
    return "leg-b-" + toString(first) + "-and-" + toString(second) + "-draw-differently";
}

std::string modeCapturedCriterion(MediaFill mode) {
    return "leg-b-" + toString(mode) + "-mode-was-captured-off-a-real-screen";
}

std::string canvasCaptureVerdictText(const std::string& adoptedHash) {
    // Apart from the hash the text is fixed and does not reflect single results. Unmeasured
    // readings do not prevent an OK, which is why its closing part says when readings go
    // unmeasured.
    return "the fixture drew through the canvas at hash " + adoptedHash +
           ", every refusal left the pin, "
           "the store, and the surface unchanged, unreadable media installed no surface "
           "and was reported, a real video drew with no gesture and stayed muted, a video "
           "the web engine could not decode was adopted with no error, and the owner's own "
           "reported iso5 file (leg I, #712) was adopted through the real pick path and "
           "typed as video by both the byte door and mediaKind, when present on this "
           "machine; every screen-capture reading (the fill-mode and floor-fallback "
           "panels) and every compositor-paced reading (the SVG's own SMIL clock, the "
           "0%/100% and owner-file pixel-advance windows, and the watchdog's own frame "
           "counter) is driven only while this panel is measurably being given "
           "compositor frames, and reads unmeasured whenever it is not: off "
           "VORLANE_PROBE_ALLOW_ONSCREEN, and on it whenever another window covers "
           "this panel";
}

std::string canvasCaptureFailureSummary(const std::vector<std::string>& failures) {
    // This is printed as a fact ahead of the closing line from canvasCaptureFailLine, and both
    // list the same failures.
    return "PROBE " + std::string(barMediaCanvasCaptureTag) + " FAILURES: " + joinedTexts(failures);
}

std::string canvasCaptureFailLine(const std::vector<std::string>& failures) {
    return "FAIL " + std::string(barMediaCanvasCaptureTag) + " failed: " + joinedTexts(failures);
}

} // namespace vorlane::probes
