// The frame watchdog probe: the run over one started bar, its fixtures and the verdict.
#include "Probes/CanvasContainment/CanvasFrameWatchdogProbe.h"

#include "Engine/Configuration/BarMaterial.h"
#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Configuration/SettingsValue.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Hosting/Stores/AssetStore.h"
#include "Platform/Numbers/Clamp.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/PngEncoding.h"
#include "Probes/BarMedia/CanvasPageScripts.h"
#include "Probes/BarMedia/ProbeVideoFixture.h"
#include "Probes/CanvasContainment/CanvasContainmentKit.h"
#include "Probes/CanvasContainment/WaveShaderInstaller.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/LiveBarReadings.h"
#include "Probes/Seam/ShellDriving.h"
#include "Probes/Seam/StagedSteps.h"
#include "Probes/Stores/StoreProbeBar.h"
#include "Vorlane/Background/MediaFacts.h"
#include "Vorlane/Controller/ControllerPorts.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <utility>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view probeName = "canvas-frame-watchdog";
constexpr auto settlePause = 300ms;
constexpr auto checkInterval = 2s;
constexpr auto resumePause = 800ms;
constexpr auto frameReadPause = 700ms;
constexpr int frameReadAttempts = 3;
// The bar installs a new file's canvas once the file was measured, a moment after the apply;
// the page then loads. Neither is waited for longer than this.
constexpr auto frameWatchdogCanvasWait = 5s;
constexpr auto frameWatchdogCanvasPoll = 25ms;
// Every wait above is bounded and the whole run takes under a minute; past this a page call is
// stuck in the engine, and the run ends with the leg it was in rather than being killed.
constexpr auto runDeadline = 100s;

constexpr std::string_view passSummary =
    "every measurable shipped kind stayed healthy, a frozen page tripped and tore down, resume "
    "rebuilt a fresh drawing page, concealment never tripped it, a picked SVG read unmeasured "
    "only in its DOM-animated fill modes, and the toggle off left a frozen page running unpaused";

std::string mediaKey(const std::string& hash) {
    return "media:" + hash;
}

// Everything the legs share: the one bar, the report and leg b's frozen page.
struct WatchdogRun {
    ProbeRun probe;
    ProbeReport report;
    StoreProbeBar bar;
    inspection::WornCanvasPage frozenPage;
    bool onscreen = false;

    explicit WatchdogRun(ProbeRun run) : probe(std::move(run)), report(probe.output) {}

    platform::Executor& executor() const { return *probe.executor; }
    std::optional<std::string> watchedKey() const {
        const auto watchdog = inspection::canvasWatchdog(*bar.controller);
        return watchdog ? watchdog->watchedKey : std::nullopt;
    }
    CanvasFrameWatchdogAccumulator accumulator() const {
        CanvasFrameWatchdogAccumulator accumulator;
        if (const auto watchdog = inspection::canvasWatchdog(*bar.controller)) {
            accumulator.consecutiveMisses = watchdog->consecutiveMisses;
            accumulator.isTripped = watchdog->tripped;
        }
        return accumulator;
    }
    std::optional<std::string> pausedLabel() const {
        return inspection::suspendedCanvasLabel(*bar.controller);
    }
    inspection::WornCanvasPage wornPage() const {
        return inspection::wornCanvasPage(*bar.controller);
    }
    bool drawsSurface() const { return inspection::drawsBackgroundSurface(*bar.controller); }
    std::optional<BarMaterial> pinned() const {
        return inspection::pinnedMaterial(*bar.controller);
    }
    void pin(const std::string& hash, MediaFill fill) const {
        driving::pinMaterial(
            *bar.controller,
            BarMaterial::image(ImageRef::file(hash), fill, BundledMaterialExtension::floorColor));
    }
    void applyMaterial() const { driving::applyBarMaterial(*bar.controller); }
};

void tearDownFrameWatchdog(WatchdogRun& run) {
    stopStoreProbeBar(run.bar);
    clearProbeStoresAndRemoveDirectory(run.bar.root);
}

// Stops the bar, points the stores back, then the final line and the status.
void finish(WatchdogRun& run, bool passed, const std::string& detail) {
    tearDownFrameWatchdog(run);
    run.report.endWith((passed ? "OK " : "FAIL ") + std::string(canvasFrameWatchdogTag) + " " +
                           detail,
                       passed ? 0 : 1);
}

void finish(WatchdogRun& run, const CanvasFrameWatchdogVerdict& verdict) {
    tearDownFrameWatchdog(run);
    run.report.endWith(verdict.finalLine(), verdict.status);
}

platform::Task<void> pause(std::shared_ptr<WatchdogRun> run, platform::Duration delay) {
    co_await probePause(run->executor(), delay);
}

platform::Task<void> check(std::shared_ptr<WatchdogRun> run) {
    co_await staging::tickCanvasWatchdog(*run->bar.controller);
}

platform::Task<void> writeSetting(std::shared_ptr<WatchdogRun> run, std::string_view key,
                                  SettingsValue value) {
    co_await driving::writeSettingValueAsWindow(*run->bar.controller, builtin::materials,
                                                std::string(key), std::move(value));
}

platform::Task<void> writeBudget(std::shared_ptr<WatchdogRun> run, std::string text) {
    co_await writeSetting(run, BundledMaterialExtension::watchdogBudgetConfigKey,
                          SettingsValue::text(std::move(text)));
}

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::vector<std::uint8_t>> fixtureBytes(std::string_view kind) {
    if (kind == "shader") {
        const auto url = bundledWaveShaderURL();
        return url ? readWholeFile(*url) : std::nullopt;
    }
    if (kind == "image") {
        return makeWatchdogProbeImageFixture();
    }
    if (kind == "video") {
        const auto bytes = probeVideoFixtureBytes();
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    }
    return std::nullopt;
}

// Stores the kind's fixture in the bar's asset store and pins it, filled; the material
// is not applied. The stored hash, or none when the fixture could not be had or stored (the
// previous pin then stays).
platform::Task<std::optional<std::string>>
installWatchdogProbeMedia(std::shared_ptr<WatchdogRun> run, std::string kind) {
    auto bytes = fixtureBytes(kind);
    if (!bytes || !run->bar.assets) {
        co_return std::nullopt;
    }
    std::string hash;
    try {
        const auto store = run->bar.assets;
        const AssetWrite written = co_await store->store(std::move(*bytes));
        hash = written.hash;
    } catch (const platform::CancellationError&) {
        throw;
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
    run->pin(hash, MediaFill::fill);
    co_return hash;
}

// The canvas page the panel wears, waited for until it has loaded; empty when none came within
// the wait.
platform::Task<inspection::WornCanvasPage> waitForLoadedCanvas(std::shared_ptr<WatchdogRun> run) {
    auto& executor = run->executor();
    const auto deadline = executor.now() + frameWatchdogCanvasWait;
    auto worn = run->wornPage();
    while (!worn && executor.now() < deadline) {
        co_await probePause(executor, frameWatchdogCanvasPoll);
        worn = run->wornPage();
    }
    if (!worn) {
        co_return worn;
    }
    const auto page = wornCanvasPageOf(worn, executor);
    if (page) {
        const auto left = std::max(platform::Duration::zero(), deadline - executor.now());
        const bool loaded = co_await waitForCanvasPageLoad(page, left);
        (void)loaded;
    }
    co_return worn;
}

// Runs a body in the page as a function; its JSON value, none when it threw.
platform::Task<std::optional<std::string>>
callInPage(std::shared_ptr<WatchdogRun> run, inspection::WornCanvasPage worn, std::string body) {
    const auto page = wornCanvasPageOf(std::move(worn), run->executor());
    if (!page) {
        co_return std::nullopt;
    }
    std::string function = "function () { " + body + " }";
    std::string noArguments = "[]";
    co_return co_await page->call(std::move(function), std::move(noArguments));
}

// From now on the page's animation frames are never scheduled; a failure is ignored.
platform::Task<void> freezeCanvasPage(std::shared_ptr<WatchdogRun> run,
                                      inspection::WornCanvasPage view) {
    std::string script(freezeCanvasPageScript);
    const auto answer = co_await callInPage(run, std::move(view), std::move(script));
    (void)answer;
}

platform::Task<std::int64_t> readWatchdogFrames(std::shared_ptr<WatchdogRun> run,
                                                inspection::WornCanvasPage view) {
    std::string script(readWatchdogFramesScript);
    const auto answer = co_await callInPage(run, std::move(view), std::move(script));
    co_return watchdogFramesFromAnswer(answer);
}

// The watchdog's first check of a new canvas reads nothing, so its next one would count every
// frame the page drew since it loaded, before the freeze too. Reading the counter once zeroes it:
// from here on it counts only what the frozen page draws.
platform::Task<void> zeroFrameCount(std::shared_ptr<WatchdogRun> run,
                                    inspection::WornCanvasPage view) {
    const auto discarded = co_await readWatchdogFrames(std::move(run), std::move(view));
    (void)discarded;
}

// Installs the kind's fixture, applies it, waits for its canvas and freezes it when asked; the
// canvas page, empty when none came up.
platform::Task<inspection::WornCanvasPage> showKind(std::shared_ptr<WatchdogRun> run,
                                                    std::string kind, bool freeze) {
    const auto hash = co_await installWatchdogProbeMedia(run, std::move(kind));
    (void)hash;
    run->applyMaterial();
    co_await pause(run, settlePause);
    auto view = co_await waitForLoadedCanvas(run);
    if (view && freeze) {
        co_await freezeCanvasPage(run, view);
        co_await zeroFrameCount(run, view);
    }
    co_return view;
}

// The kind the legs freeze. A shader the graphics cannot draw lays a still floor down and asks
// for no frames, which the watchdog rightly never counts as a miss; a playing video asks for a
// frame on every display frame wherever it runs, so freezing it is a miss on any stage.
constexpr std::string_view frozenKind = "video";

platform::Task<inspection::WornCanvasPage> showShader(std::shared_ptr<WatchdogRun> run,
                                                      bool freeze) {
    return showKind(std::move(run), "shader", freeze);
}

platform::Task<void> legA(std::shared_ptr<WatchdogRun> run) {
    for (const auto kind : watchdogProbeKinds) {
        const auto hash = co_await installWatchdogProbeMedia(run, std::string(kind));
        const std::optional<std::string> key = hash ? std::optional(mediaKey(*hash)) : std::nullopt;
        std::optional<std::string> watchedFirst;
        if (key) {
            run->applyMaterial();
            co_await pause(run, settlePause);
            const auto view = co_await waitForLoadedCanvas(run);
            (void)view;
            co_await check(run);
            watchedFirst = run->watchedKey();
            co_await pause(run, checkInterval);
            co_await check(run);
        }
        const auto criterion = watchdogKindHealthCriterion(kind, key, watchedFirst,
                                                           run->watchedKey(), run->accumulator());
        run->report.criterion(criterion.name, criterion.passed, criterion.detail);
    }
}

// False when the run ended for want of a canvas.
platform::Task<bool> legB(std::shared_ptr<WatchdogRun> run) {
    co_await writeBudget(run, "5");
    const auto view = co_await showKind(run, std::string(frozenKind), false);
    if (!view) {
        finish(*run, false, "leg B could not install the shader canvas");
        co_return false;
    }
    run->frozenPage = view;
    co_await freezeCanvasPage(run, view);
    co_await zeroFrameCount(run, view);
    co_await check(run);
    for (int step = 0; step < 3; ++step) {
        co_await pause(run, checkInterval);
        co_await check(run);
    }
    const auto label = run->pausedLabel();
    run->report.criterion("leg-b-a-frozen-page-trips-the-watchdog", label.has_value(),
                          pausedLabelDetail(label));
    run->report.criterion("leg-b-the-tripped-surface-actually-tears-down", !run->drawsSurface());
    // As the status menu's resume row resumes it.
    driving::resumeSuspendedCanvas(*run->bar.controller);
    co_await pause(run, resumePause);
    co_return true;
}

platform::Task<void> legC(std::shared_ptr<WatchdogRun> run) {
    run->report.criterion("leg-c-resume-clears-the-pause", !run->pausedLabel().has_value());
    run->report.criterion("leg-c-resume-reinstalls-the-surface", run->drawsSurface());
    const auto resumed = run->wornPage();
    run->report.criterion("leg-c-resume-builds-a-genuinely-new-view",
                          resumed && resumed != run->frozenPage,
                          "the frozen instance must never be reused");
    std::int64_t reading = 0;
    for (int attempt = 0; attempt < frameReadAttempts; ++attempt) {
        co_await pause(run, frameReadPause);
        if (const auto view = run->wornPage()) {
            reading = co_await readWatchdogFrames(run, view);
        }
        if (reading != 0) {
            break;
        }
    }
    const std::string name = "leg-c-the-resumed-page-draws-again";
    if (run->onscreen) {
        run->report.criterion(name, reading > 0, "frames=" + std::to_string(reading));
    } else {
        run->report.unmeasured(name, watchdogOffscreenReason);
    }
    run->frozenPage = {};
}

platform::Task<void> legD(std::shared_ptr<WatchdogRun> run) {
    co_await writeBudget(run, "5");
    const auto frozen = co_await showKind(run, std::string(frozenKind), true);
    (void)frozen;
    driving::concealPanel(*run->bar.controller, driving::PanelConcealPath::withdrawn);
    for (int step = 0; step < 4; ++step) {
        co_await pause(run, checkInterval);
        co_await check(run);
    }
    const auto label = run->pausedLabel();
    run->report.criterion("leg-d-a-concealed-frozen-page-never-trips", !label.has_value(),
                          pausedLabelDetail(label));
    run->report.criterion("leg-d-concealment-never-advances-the-run",
                          run->accumulator().consecutiveMisses == 0);

    // The frozen page can never draw again, so it is replaced before the reveal: another picture
    // first, then the shader again, which builds a fresh page. Only a page that can draw says
    // anything about whether the revealed bar is healthy.
    const auto image = co_await installWatchdogProbeMedia(run, "image");
    (void)image;
    run->applyMaterial();
    co_await pause(run, settlePause);
    const auto restored = co_await showShader(run, false);
    (void)restored;

    driving::revealPanel(*run->bar.controller, driving::PanelConcealPath::withdrawn);
    run->applyMaterial();
    co_await pause(run, settlePause);
    co_await pause(run, checkInterval);
    // The first check after the reveal only starts watching again; the second measures.
    co_await check(run);
    co_await pause(run, checkInterval);
    co_await check(run);
    const auto accumulator = run->accumulator();
    const std::string name = "leg-d-the-revealed-page-is-healthy-again";
    if (run->onscreen) {
        run->report.criterion(name, !accumulator.isTripped && accumulator.consecutiveMisses == 0,
                              "consecutiveMisses=" + std::to_string(accumulator.consecutiveMisses));
    } else {
        run->report.unmeasured(name, watchdogOffscreenReason);
    }
}

// The identity the watchdog gives the pinned picture: its key, and whether its page is read,
// by the kind the stored bytes are.
platform::Task<std::optional<inspection::CanvasWatchTargetReading>>
currentWatchdogIdentity(std::shared_ptr<WatchdogRun> run) {
    const auto pinned = run->pinned();
    const auto hash = inspection::wornAssetHash(pinned);
    std::optional<std::vector<std::uint8_t>> bytes;
    if (hash && run->bar.assets) {
        try {
            const auto store = run->bar.assets;
            bytes = co_await store->data(*hash);
        } catch (const platform::CancellationError&) {
            throw;
        } catch (const std::exception&) {
            bytes.reset();
        }
    }
    co_return inspection::canvasWatchTarget(pinned, mediaKindToken(bytes));
}

// False when the run ended for want of the SVG fixture.
platform::Task<bool> legE(std::shared_ptr<WatchdogRun> run) {
    std::string hash;
    try {
        const auto store = run->bar.assets;
        if (!store) {
            throw std::runtime_error("no asset store");
        }
        const AssetWrite written = co_await store->store(watchdogProbeSvgFixture());
        hash = written.hash;
    } catch (const platform::CancellationError&) {
        throw;
    } catch (const std::exception&) {
        finish(*run, false, "leg E could not stage the SVG fixture");
        co_return false;
    }
    run->pin(hash, MediaFill::fill);
    const auto filled = co_await currentWatchdogIdentity(run);
    const auto fillCriterion = svgFillUnmeasuredCriterion(filled);
    run->report.criterion(fillCriterion.name, fillCriterion.passed, fillCriterion.detail);
    run->pin(hash, MediaFill::tile);
    const auto tiled = co_await currentWatchdogIdentity(run);
    const auto tileCriterion = svgTileMeasuredCriterion(tiled);
    run->report.criterion(tileCriterion.name, tileCriterion.passed, tileCriterion.detail);
    co_return true;
}

platform::Task<void> legF(std::shared_ptr<WatchdogRun> run) {
    co_await writeSetting(run, BundledMaterialExtension::watchdogEnabledConfigKey,
                          SettingsValue::boolean(false));
    const auto frozen = co_await showKind(run, std::string(frozenKind), true);
    (void)frozen;
    for (int step = 0; step < 4; ++step) {
        co_await pause(run, checkInterval);
        co_await check(run);
    }
    const auto label = run->pausedLabel();
    run->report.criterion("leg-f-the-toggle-off-never-pauses-a-frozen-page", !label.has_value(),
                          pausedLabelDetail(label));
    run->report.criterion("leg-f-the-toggle-off-leaves-the-page-installed", run->drawsSurface());
}

platform::Task<void> driveFrameWatchdog(ProbeRun probe) {
    platform::assertMainThread("CanvasFrameWatchdogProbe.run");
    auto run = std::make_shared<WatchdogRun>(std::move(probe));
    const std::string tag(canvasFrameWatchdogTag);
    armProbeWideDeadline(run->executor(), run->probe.output, tag, runDeadline);
    run->onscreen = probeAllowsOnscreen(run->probe.launch);
    auto bar = startStoreProbeBar(run->probe, probeName, true);
    if (!bar) {
        run->report.endWith("FAIL " + tag + " the fixture bar could not be built", 1);
        co_return;
    }
    run->bar = std::move(*bar);
    if (!inspection::canvasWatchdog(*run->bar.controller) || !run->bar.assets) {
        finish(*run, false, "the fixture bar could not be built");
        co_return;
    }
    // The probe's own checks are the only ones: the watchdog's loop would read in between.
    driving::stopCanvasWatchdogLoop(*run->bar.controller);
    co_await writeBudget(run, "1");

    enterProbeLeg("leg-a");
    co_await legA(run);
    enterProbeLeg("leg-b");
    const bool legBRan = co_await legB(run);
    if (!legBRan) {
        co_return;
    }
    enterProbeLeg("leg-c");
    co_await legC(run);
    enterProbeLeg("leg-d");
    co_await legD(run);
    enterProbeLeg("leg-e");
    const bool legERan = co_await legE(run);
    if (!legERan) {
        co_return;
    }
    enterProbeLeg("leg-f");
    co_await legF(run);

    const auto verdict = canvasFrameWatchdogVerdict(
        run->report.failures(), run->report.unmeasuredCriteria(), run->report.measuredAnything());
    for (const auto& line : verdict.summaryLines) {
        run->report.fact(line);
    }
    finish(*run, verdict);
}

} // namespace

bool canvasFrameWatchdogProbeRequested(const ProbeLaunch& launch) {
    return launch.has(canvasFrameWatchdogVariable);
}

std::optional<std::vector<std::uint8_t>> makeWatchdogProbeImageFixture() {
    constexpr int width = 24;
    constexpr int height = 16;
    const auto byte = [](double component) {
        return std::uint32_t(std::lround(component * 255.0));
    };
    // Opaque, so the premultiplied word is the straight one.
    const std::uint32_t word = (0xFFu << 24) | (byte(0.3) << 16) | (byte(0.6) << 8) | byte(0.9);
    auto bitmap = platform::Bitmap::blank(width, height, 1.0);
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), word);
    return platform::pngBytes(bitmap);
}

std::vector<std::uint8_t> watchdogProbeSvgFixture() {
    constexpr std::string_view text =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\">"
        "<rect width=\"100\" height=\"100\" fill=\"#334\">"
        "<animate attributeName=\"opacity\" values=\"1;0.2;1\" dur=\"1s\" "
        "repeatCount=\"indefinite\"/></rect></svg>";
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::int64_t watchdogFramesFromAnswer(const std::optional<std::string>& answerJson) {
    const auto number = pageAnswerNumber(answerJson);
    if (!number) {
        return 0;
    }
    // Beyond what a double holds exactly no count is real; the band keeps the conversion defined.
    constexpr double limit = 9007199254740992.0;
    return static_cast<std::int64_t>(platform::clampToBand(std::trunc(*number), -limit, limit));
}

LegCriterion watchdogKindHealthCriterion(std::string_view kind,
                                         const std::optional<std::string>& installedKey,
                                         const std::optional<std::string>& watchedAtFirstCheck,
                                         const std::optional<std::string>& watchedAtSecondCheck,
                                         const CanvasFrameWatchdogAccumulator& accumulator) {
    LegCriterion criterion;
    criterion.name = "leg-a-" + std::string(kind) + "-stays-healthy";
    if (!installedKey) {
        criterion.detail = "fixture not installed";
        return criterion;
    }
    criterion.detail = "consecutiveMisses=" + std::to_string(accumulator.consecutiveMisses);
    const bool watched =
        watchedAtFirstCheck == installedKey && watchedAtSecondCheck == installedKey;
    if (!watched) {
        criterion.detail +=
            " watched=" + watchedAtSecondCheck.value_or("nil") + " expected=" + *installedKey;
    }
    criterion.passed = watched && !accumulator.isTripped && accumulator.consecutiveMisses == 0;
    return criterion;
}

LegCriterion
svgFillUnmeasuredCriterion(const std::optional<inspection::CanvasWatchTargetReading>& identity) {
    LegCriterion criterion;
    criterion.name = "leg-e-a-picked-svg-in-fill-is-unmeasured";
    const bool keyed = identity && !identity->key.empty();
    criterion.passed = keyed && !identity->graded;
    criterion.detail = std::string("unmeasured=") +
                       (!keyed ? "no identity" : (identity->graded ? "false" : "true"));
    return criterion;
}

LegCriterion
svgTileMeasuredCriterion(const std::optional<inspection::CanvasWatchTargetReading>& identity) {
    LegCriterion criterion;
    criterion.name = "leg-e-a-picked-svg-in-tile-is-measured";
    const bool keyed = identity && !identity->key.empty();
    criterion.passed = keyed && identity->graded;
    criterion.detail =
        std::string("measured=") + (!keyed ? "no identity" : (identity->graded ? "true" : "false"));
    return criterion;
}

std::string pausedLabelDetail(const std::optional<std::string>& label) {
    return "watchdogPausedLabel=" + label.value_or("nil");
}

std::string CanvasFrameWatchdogVerdict::finalLine() const {
    const char* word = status == 0 ? "OK " : (status == 2 ? "UNMEASURED " : "FAIL ");
    return word + std::string(canvasFrameWatchdogTag) + " " + detail;
}

CanvasFrameWatchdogVerdict canvasFrameWatchdogVerdict(const std::vector<std::string>& failures,
                                                      const std::vector<std::string>& unmeasured,
                                                      bool measuredAnything) {
    const std::string tag(canvasFrameWatchdogTag);
    CanvasFrameWatchdogVerdict verdict;
    if (!failures.empty()) {
        verdict.summaryLines.push_back("PROBE " + tag + " FAILURES: " + joinedTexts(failures));
    }
    if (!unmeasured.empty()) {
        verdict.summaryLines.push_back("PROBE " + tag + " UNMEASURED: " + joinedTexts(unmeasured));
    }
    const std::string unmeasuredDetail = "unmeasured=" + joinedTexts(unmeasured) +
                                         ", no on-screen compositor, set "
                                         "VORLANE_PROBE_ALLOW_ONSCREEN=1 to drive it";
    if (!failures.empty()) {
        verdict.detail = "failed: " + joinedTexts(failures);
    } else if (!measuredAnything) {
        verdict.status = 2;
        verdict.detail =
            unmeasured.empty() ? std::string("no criterion was measured") : unmeasuredDetail;
    } else if (unmeasured.empty()) {
        verdict.passed = true;
        verdict.status = 0;
        verdict.detail = std::string(passSummary);
    } else {
        verdict.passed = true;
        verdict.status = 0;
        // The full summary would claim what the unmeasured legs never showed.
        verdict.detail = "every measured leg held; " + unmeasuredDetail;
    }
    return verdict;
}

void runCanvasFrameWatchdogProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveFrameWatchdog, run).detach();
}

} // namespace vorlane::probes
