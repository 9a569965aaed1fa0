// The wrapped playback probe: its fixtures, the wrapper-state read, its judgements, its legs in
// order and its verdict.
#include "Probes/MediaCanvas/MediaWrappedPlaybackProbe.h"

#include "Hosting/Canvas/MediaWrapperDocument.h"
#include "Hosting/Materials/MediaKind.h"
#include "Hosting/Media/AssetSchemeHandler.h"
#include "Hosting/Stores/AssetStore.h"
#include "Platform/Crypto/Base64.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/Screens.h"
#include "Platform/Web/WebCanvasView.h"
#include "Probes/BarMedia/CanvasPageScripts.h"
#include "Probes/CanvasContainment/CanvasContainmentKit.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/MediaCanvas/MediaHTMLSurfaceProbe.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <utility>

namespace vorlane::probes {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Past this the probe ends failed, naming the leg it was in: a page stuck in the engine must not
// hold the process.
constexpr platform::Duration wrappedPlaybackDeadline = 90s;
constexpr platform::Duration mediaPushSettle = 1400ms;
constexpr platform::Duration wrappedPlaybackSpeedSettle = 1400ms;
constexpr platform::Duration playingSampleGap = 380ms;
constexpr int playingSampleCount = 5;
// The held readings are taken at 0, 900 and 1070 ms: 420 and 110 ms into the 480 ms cycle.
constexpr platform::Duration heldSecondAfter = 900ms;
constexpr platform::Duration heldThirdAfter = 170ms;
constexpr std::string_view foreignDocumentBaseSuffix = "://wrapped-probe/";

constexpr std::string_view rasterFixtureBase64 =
    "R0lGODlhEAAQAJEAAP8AAAAAAAAAAAAAACH/C05FVFNDQVBFMi4wAwEAAAAh+QQIDAAAACwAAAAAEAAQAAACHQR8mLrc/"
    "mCMMcYYY4wxxhhFURRFURRFURRF0VIAACH5BAgMAAAALAAAAAAQABAAgQD/"
    "AAAAAAAAAAAAAAIdBHyYutz+YIwxxhhjjDHGGEVRFEVRFEVRFEXRUgAAIfkECAwAAAAsAAAAABAAEACBAAD/"
    "AAAAAAAAAAAAAh0EfJi63P5gjDHGGGOMMcYYRVEURVEURVEURdFSAAAh+QQIDAAAACwAAAAAEAAQAIH//"
    "wAAAAAAAAAAAAACHQR8mLrc/mCMMcYYY4wxxhhFURRFURRFURRF0VIAADs=";

constexpr std::string_view passedHead =
    "a picked animated raster draws as its own element in the app's wrapper, and the page holds "
    "no canvas. ";
constexpr std::string_view unmeasuredSpeeds =
    "unmeasured=speeds-between-zero-and-full-for-a-raster, because this engine exposes no rate, "
    "no seek and no pause for a raster's own animation clock. ";

std::string wholeNumber(double value) {
    if (!std::isfinite(value)) {
        return "0";
    }
    return std::to_string(static_cast<long long>(std::trunc(value)));
}

double numberEntry(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number()) {
        return 0;
    }
    return found->get<double>();
}

} // namespace

bool wrappedPlaybackProbeRequested(const ProbeLaunch& launch) {
    return launch.has(wrappedPlaybackVariable);
}

std::optional<std::vector<std::uint8_t>> wrappedRasterFixture() {
    return platform::base64Decode(rasterFixtureBase64);
}

std::optional<std::vector<std::uint8_t>> makeStillPNG() {
    auto bitmap = platform::Bitmap::blank(40, 24, 1.0);
    // sRGB (0.9, 0.3, 0.1) at full alpha: 230, 77, 26.
    const std::uint32_t argb = 0xFF000000u | (230u << 16) | (77u << 8) | 26u;
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), argb);
    return platform::pngBytes(bitmap);
}

std::optional<WrapperState> wrapperStateFrom(const std::optional<std::string>& answerJson) {
    if (!answerJson) {
        return std::nullopt;
    }
    const auto value = nlohmann::json::parse(*answerJson, nullptr, false);
    if (!value.is_object()) {
        return std::nullopt;
    }
    WrapperState state;
    if (const auto setters = value.find("setters"); setters != value.end()) {
        state.settersText = setters->dump();
        state.setters = setters->is_boolean() && setters->get<bool>();
    }
    state.width = numberEntry(value, "width");
    state.height = numberEntry(value, "height");
    if (const auto source = value.find("source"); source != value.end() && source->is_string()) {
        state.source = source->get<std::string>();
    }
    return state;
}

std::string wrapperStateScript() {
    return "(function(){var none={setters:false,width:0,height:0,source:''};"
           "var f=document.getElementById('vorlane-media-frame');if(!f){return none;}"
           "try{var w=f.contentWindow;var d=f.contentDocument;if(!w||!d){return none;}"
           "var s=typeof w.__vorlaneWrapped==='function'&&"
           "typeof w.__vorlaneWrappedPlayback==='function'&&"
           "typeof w.__vorlaneWrappedSize==='function';"
           "var z=s?w.__vorlaneWrappedSize():null;"
           "var i=d.getElementById('vorlane-wrapped-image');"
           "return {setters:s,width:(s&&z)?z.width:0,height:(s&&z)?z.height:0,"
           "source:i?(i.currentSrc||''):''};}catch(e){return none;}})()";
}

bool wrapperSizeIs(const std::optional<WrapperState>& state, int width, int height) {
    return state && state->width == width && state->height == height;
}

std::string wrapperSizeDetail(const std::optional<WrapperState>& state, int width, int height) {
    const double reportedWidth = state ? state->width : 0;
    const double reportedHeight = state ? state->height : 0;
    return "reported " + wholeNumber(reportedWidth) + "x" + wholeNumber(reportedHeight) +
           ", the file declares " + std::to_string(width) + "x" + std::to_string(height);
}

bool sourceNamesOwnBytes(std::string_view source, std::string_view hash) {
    const std::string suffix =
        "/" + std::string(hash) + "?" + std::string(MediaWrapperDocument::bytesQuery);
    return !hash.empty() && source.ends_with(suffix);
}

std::string foreignScriptDocument(std::string_view policy) {
    return policyDocument(policy, "__probeForeignRan");
}

bool rasterPlays(const std::vector<PixelTriple>& samples) {
    std::set<std::string> distinct;
    for (const auto& sample : samples) {
        distinct.insert(pixelTripleText(sample));
    }
    return distinct.size() > 1;
}

std::string playingDetail(const std::vector<PixelTriple>& samples) {
    std::vector<std::string> texts;
    std::set<std::string> distinct;
    for (const auto& sample : samples) {
        texts.push_back(pixelTripleText(sample));
        distinct.insert(texts.back());
    }
    return "screen route, mid-strip sRGB over 1.9s: " + joinedTexts(texts, " then ") + ", " +
           std::to_string(distinct.size()) +
           " distinct frames of the fixture's four. unmeasured=the rate a person sees, since "
           "this probe's window is not the frontmost app and the engine throttles a background "
           "window's own clock";
}

int largestPairDifference(const std::vector<PixelTriple>& readings) {
    int largest = 0;
    for (std::size_t first = 0; first < readings.size(); ++first) {
        for (std::size_t second = first + 1; second < readings.size(); ++second) {
            largest = std::max(largest, channelDifference(readings[first], readings[second]));
        }
    }
    return largest;
}

bool rasterHeld(const std::vector<PixelTriple>& readings) {
    return readings.size() >= 2 && largestPairDifference(readings) < heldDifferenceLimit;
}

std::string heldReadingsDetail(const std::vector<PixelTriple>& readings) {
    std::vector<std::string> texts;
    for (const auto& reading : readings) {
        texts.push_back(pixelTripleText(reading));
    }
    return "screen route, mid-strip sRGB " + joinedTexts(texts, " then ") +
           ", channel difference " + std::to_string(largestPairDifference(readings));
}

platform::Rect wrappedPlaybackStrip(const platform::Rect& screenFrame) {
    return {{screenFrame.minX() + 80, screenFrame.maxY() - 600}, {320, 140}};
}

std::string wrappedEvidenceName(std::string_view label) {
    return "wrapped-" + std::string(label) + ".png";
}

WrappedPlaybackVerdict wrappedPlaybackVerdict(const std::vector<std::string>& failures,
                                              std::string_view joinedRecords) {
    const std::string tag(wrappedPlaybackTag);
    const std::string head = failures.empty() ? std::string(passedHead)
                                              : "failed: " + joinedTexts(failures, ", ") + ". ";
    const std::string detail = head + std::string(unmeasuredSpeeds) + std::string(joinedRecords);
    if (failures.empty()) {
        return {"OK " + tag + " " + detail, 0};
    }
    return {"FAIL " + tag + " " + detail, 1};
}

namespace {

struct WrappedPlaybackRun {
    explicit WrappedPlaybackRun(ProbeRun launch) : probe(std::move(launch)), report(probe.output) {}

    ProbeRun probe;
    ProbeReport report;
    fs::path folder;
    std::shared_ptr<AssetStore> store;
    std::string rasterHash;
    std::string stillHash;
    std::optional<fs::path> evidence;
    // The main canvas lives until the process ends.
    MediaProbeCanvas main;

    platform::Executor& executor() const { return *probe.executor; }
    std::set<std::string> permitted() const { return {rasterHash, stillHash}; }
};

platform::Task<bool> stageWrappedPlaybackFixtures(WrappedPlaybackRun* run) {
    const auto raster = wrappedRasterFixture();
    const auto still = makeStillPNG();
    if (!raster || !still) {
        co_return false;
    }
    try {
        const auto rasterWrite = co_await run->store->store(*raster);
        run->rasterHash = rasterWrite.hash;
        const auto stillWrite = co_await run->store->store(*still);
        run->stillHash = stillWrite.hash;
    } catch (const platform::CancellationError&) {
        throw;
    } catch (const std::exception&) {
        co_return false;
    }
    co_return true;
}

platform::Task<void> pushWrappedMedia(std::shared_ptr<CanvasPage> page, std::string hash) {
    if (!page) {
        co_return;
    }
    std::string url = mediaAssetAddress(hash);
    std::string kind(MediaKindToken::image);
    co_await callSetMedia(page, std::move(url), std::move(kind), "fill", 0.12, 0.12, 0.12, 1.0);
    co_await probePause(page->executor(), mediaPushSettle);
}

platform::Task<std::optional<WrapperState>> readWrapperState(std::shared_ptr<CanvasPage> page) {
    const auto answer = co_await page->evaluate(wrapperStateScript());
    co_return wrapperStateFrom(answer);
}

// "ran" when the foreign inline script ran under the wrapper's policy, "blocked" otherwise.
platform::Task<std::string> foreignScriptVerdict(fs::path storeFolder,
                                                 platform::Executor* executor) {
    auto canvas = makeMediaProbeCanvas(std::move(storeFolder), {}, *executor);
    if (!canvas) {
        co_return "blocked";
    }
    std::string html = foreignScriptDocument(MediaWrapperDocument::policy());
    std::string base =
        std::string(AssetSchemeHandler::scheme) + std::string(foreignDocumentBaseSuffix);
    co_await loadProbePage(canvas, std::move(html), std::move(base));
    const auto answer = co_await canvas.page->evaluate("window.__probeForeignRan === true");
    const bool ran = answer && *answer == "true";
    co_return ran ? "ran" : "blocked";
}

// Legs a to e; false when the probe has ended early.
platform::Task<bool> pageAndWrapperLegs(WrappedPlaybackRun* run) {
    namespace criterion = WrappedPlaybackCriterion;
    const std::string tag(wrappedPlaybackTag);
    enterProbeLeg("leg-a");
    run->main = makeMediaProbeCanvas(run->folder, run->permitted(), run->executor());
    co_await loadCanvasPage(run->main);
    std::optional<std::string> answer;
    if (run->main) {
        answer = co_await run->main.page->evaluate(
            "({ready: document.readyState === 'complete' && "
            "typeof window.__vorlaneSetMedia === 'function' && "
            "typeof window.__vorlaneSetPlaybackSpeed === 'function', "
            "canvases: document.getElementsByTagName('canvas').length})");
    }
    nlohmann::json value;
    if (answer) {
        value = nlohmann::json::parse(*answer, nullptr, false);
    }
    bool ready = false;
    double canvases = -1;
    if (value.is_object()) {
        const auto readyEntry = value.find("ready");
        ready = readyEntry != value.end() && readyEntry->is_boolean() && readyEntry->get<bool>();
        const auto count = value.find("canvases");
        if (count != value.end() && count->is_number()) {
            canvases = count->get<double>();
        }
    }
    reportProbeCriterionWithRecord(run->report, criterion::legA, ready && canvases == 0,
                                   "canvas elements=" + wholeNumber(canvases));
    if (!ready) {
        run->report.endWith("FAIL " + tag + " the media page never loaded", 1);
        co_return false;
    }

    enterProbeLeg("leg-b");
    co_await pushWrappedMedia(run->main.page, run->rasterHash);
    const auto state = co_await readWrapperState(run->main.page);
    const bool settersDefined = state && state->setters;
    const std::string settersText =
        state && state->settersText ? *state->settersText : std::string("unreadable");
    reportProbeCriterionWithRecord(run->report, criterion::legB, settersDefined,
                                   "setters defined=" + settersText);

    enterProbeLeg("leg-c");
    const std::string foreign = co_await foreignScriptVerdict(run->folder, run->probe.executor);
    reportProbeCriterionWithRecord(run->report, criterion::legC, foreign == "blocked",
                                   "a foreign inline script " + foreign);

    enterProbeLeg("leg-d");
    reportProbeCriterionWithRecord(run->report, criterion::legD, wrapperSizeIs(state, 16, 16),
                                   wrapperSizeDetail(state, 16, 16));

    enterProbeLeg("leg-e");
    const std::string source = state && state->source ? *state->source : std::string();
    reportProbeCriterionWithRecord(run->report, criterion::legE,
                                   sourceNamesOwnBytes(source, run->rasterHash),
                                   "the element names " + (source.empty() ? "nothing" : source));
    co_return true;
}

void reportBothUnmeasured(WrappedPlaybackRun* run, std::string_view reason) {
    reportProbeCriterionUnmeasured(run->report, WrappedPlaybackCriterion::legF, reason);
    reportProbeCriterionUnmeasured(run->report, WrappedPlaybackCriterion::legG, reason);
}

// Legs f and g, on a canvas of their own shown on screen.
platform::Task<void> measureWrappedPlayback(WrappedPlaybackRun* run) {
    namespace criterion = WrappedPlaybackCriterion;
    enterProbeLeg("leg-f");
    const bool allowsOnscreen = probeAllowsOnscreen(run->probe.launch);
    std::optional<platform::Rect> frame;
    {
        const platform::QtScreens screens;
        if (const auto screen = screens.main()) {
            frame = screen->frame;
        }
    }
    if (!allowsOnscreen || !frame) {
        reportBothUnmeasured(run, "no-onscreen-opt-in");
        co_return;
    }
    const auto capture = run->probe.desktop.screenCapture;
    const bool capturable = co_await canCaptureSurfaceStrips(capture);
    if (!capturable) {
        reportBothUnmeasured(run, "no-shareable-display, check the display is awake");
        co_return;
    }
    auto& executor = run->executor();
    const platform::Rect strip = wrappedPlaybackStrip(*frame);
    auto canvas = makeMediaProbeCanvas(run->folder, run->permitted(), executor,
                                       {strip.width(), strip.height()});
    if (!canvas) {
        reportProbeCriterionWithRecord(run->report, criterion::legF, false,
                                       "no canvas could be made");
        reportProbeCriterionWithRecord(run->report, criterion::legG, false,
                                       "no canvas could be made");
        co_return;
    }
    OnscreenCanvasWindow window(canvas.view, strip, allowsOnscreen);
    co_await loadCanvasPage(canvas);
    co_await pushWrappedMedia(canvas.page, run->rasterHash);
    co_await pushPlaybackSpeed(canvas.page, 100);
    co_await probePause(executor, wrappedPlaybackSpeedSettle);

    std::vector<PixelTriple> samples;
    for (int index = 0; index < playingSampleCount; ++index) {
        if (index > 0) {
            co_await probePause(executor, playingSampleGap);
        }
        std::string name = wrappedEvidenceName("free-" + std::to_string(index));
        const auto image = co_await captureSurfaceStrip(capture, strip, run->evidence, name);
        if (!image) {
            samples.clear();
            break;
        }
        samples.push_back(centrePixel(*image));
    }
    if (samples.empty()) {
        reportProbeCriterionUnmeasured(run->report, criterion::legF, "capture-absent");
    } else {
        reportProbeCriterionWithRecord(run->report, criterion::legF, rasterPlays(samples),
                                       playingDetail(samples));
    }

    enterProbeLeg("leg-g");
    co_await pushPlaybackSpeed(canvas.page, 0);
    co_await probePause(executor, wrappedPlaybackSpeedSettle);
    std::vector<PixelTriple> held;
    const std::vector<std::pair<std::string, platform::Duration>> heldCaptures{
        {"held-first", platform::Duration::zero()},
        {"held-second", heldSecondAfter},
        {"held-third", heldThirdAfter}};
    for (const auto& [label, gap] : heldCaptures) {
        if (gap > platform::Duration::zero()) {
            co_await probePause(executor, gap);
        }
        std::string name = wrappedEvidenceName(label);
        const auto image = co_await captureSurfaceStrip(capture, strip, run->evidence, name);
        if (!image) {
            held.clear();
            break;
        }
        held.push_back(centrePixel(*image));
    }
    window.orderOut();
    if (held.empty()) {
        reportProbeCriterionUnmeasured(run->report, criterion::legG, "capture-absent");
    } else {
        reportProbeCriterionWithRecord(run->report, criterion::legG, rasterHeld(held),
                                       heldReadingsDetail(held));
    }
}

platform::Task<void> stillImageLeg(WrappedPlaybackRun* run) {
    enterProbeLeg("leg-h");
    co_await pushWrappedMedia(run->main.page, run->stillHash);
    const auto state = co_await readWrapperState(run->main.page);
    reportProbeCriterionWithRecord(run->report, WrappedPlaybackCriterion::legH,
                                   wrapperSizeIs(state, 40, 24), wrapperSizeDetail(state, 40, 24));
}

void finishWrappedPlaybackProbe(WrappedPlaybackRun* run) {
    const auto verdict =
        wrappedPlaybackVerdict(run->report.failures(), joinedProbeRecords(run->report));
    run->report.endWith(verdict.line, verdict.status);
}

platform::Task<void> driveWrappedPlayback(ProbeRun probe) {
    platform::assertMainThread("MediaWrappedPlaybackProbe.run");
    auto state = std::make_shared<WrappedPlaybackRun>(std::move(probe));
    WrappedPlaybackRun* run = state.get();
    armProbeWideDeadline(run->executor(), run->probe.output, std::string(wrappedPlaybackTag),
                         wrappedPlaybackDeadline);
    if (const auto folder = run->probe.launch.variable(wrappedPlaybackCaptureDirVariable)) {
        run->evidence = fs::path(*folder);
    }
    enterProbeLeg("fixtures");
    run->folder = makeProbeScratchFolder(wrappedPlaybackScratchPrefix);
    run->store = makeScratchAssetStore(run->folder);
    const bool staged = co_await stageWrappedPlaybackFixtures(run);
    if (!staged) {
        run->report.endWith(
            "FAIL " + std::string(wrappedPlaybackTag) + " could not stage the raster fixtures", 1);
        co_return;
    }
    const bool loaded = co_await pageAndWrapperLegs(run);
    if (!loaded) {
        co_return;
    }
    co_await measureWrappedPlayback(run);
    co_await stillImageLeg(run);
    finishWrappedPlaybackProbe(run);
}

} // namespace

void runMediaWrappedPlaybackProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveWrappedPlayback, run).detach();
}

} // namespace vorlane::probes
