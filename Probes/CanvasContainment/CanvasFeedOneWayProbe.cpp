// The one-way feed probe: its pure checks, its page scripts, its three legs and its verdict.
#include "Probes/CanvasContainment/CanvasFeedOneWayProbe.h"

#include "Hosting/Canvas/CanvasContentRuleList.h"
#include "Hosting/Canvas/CanvasPages.h"
#include "Hosting/Media/AssetSchemeHandler.h"
#include "Hosting/Stores/AssetStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/Web/CanvasWebViewFactory.h"
#include "Platform/Web/WebCanvasView.h"
#include "Probes/BarMedia/BarMediaCanvasScreenCaptureProbe.h"
#include "Probes/BarMedia/CanvasCaptureKit.h"
#include "Probes/BarMedia/CanvasPageScripts.h"
#include "Probes/BarMedia/SvgTimelineReadings.h"
#include "Probes/CanvasContainment/CanvasContainmentKit.h"
#include "Probes/CanvasContainment/WaveShaderInstaller.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeScratch.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarPartsReadings.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Stores/StoreProbeBar.h"
#include "Probes/Support/ProbeWebBridge.h"
#include "Vorlane/Background/AssetSchemeAnswer.h"
#include "Vorlane/Controller/ControllerPorts.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <set>
#include <system_error>

namespace vorlane::probes {

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// Past this the run ends failed, naming the leg it was in: every wait is bounded, but a page
// can hold the engine in a call that never returns.
constexpr platform::Duration feedOneWayDeadline = std::chrono::seconds(90);
// How long the page gets to run a pushed call before its capture is read.
constexpr platform::Duration pushSettle = 300ms;
// How long a capture still missing after that is looked for, and how often.
constexpr platform::Duration captureWait = 3s;
constexpr platform::Duration capturePoll = 100ms;
// How long a pick's canvas may take to be installed and its page to load.
constexpr platform::Duration feedOneWayCanvasWait = 5s;
constexpr platform::Duration feedOneWayCanvasPoll = 25ms;

constexpr std::string_view okSummary =
    "every shipped push (the shader source, media, concealment) carried only a plain value with "
    "no identity-token prefix, the media URL's hash matched a fresh re-hash of the picked bytes, "
    "and no message-handler name was reachable from inside a real containment page";

} // namespace

bool carriesNoIdentityToken(const std::optional<std::string>& captured) {
    if (!captured) {
        return false;
    }
    return std::none_of(identityTokenMarkers.begin(), identityTokenMarkers.end(),
                        [&captured](std::string_view marker) {
                            return captured->find(marker) != std::string::npos;
                        });
}

std::string makeSetterCaptureScript(std::string_view setterName, std::string_view captureName) {
    const std::string setter = nlohmann::json(std::string(setterName)).dump();
    const std::string capture = nlohmann::json(std::string(captureName)).dump();
    return "(function(){var previous=window[" + setter + "];window[" + setter +
           "]=function(){window[" + capture +
           "]=JSON.stringify(Array.prototype.slice.call(arguments));"
           "if(typeof previous==='function'){return previous.apply(this,arguments);}"
           "return undefined;};return typeof previous==='function';})()";
}

std::string optionalTextDescription(const std::optional<std::string>& text) {
    if (!text) {
        return "nil";
    }
    std::string escaped;
    for (const char character : *text) {
        if (character == '"' || character == '\\') {
            escaped += '\\';
        }
        escaped += character;
    }
    return "Optional(\"" + escaped + "\")";
}

std::string capturedDetail(const std::optional<std::string>& captured) {
    return "captured=" + optionalTextDescription(captured);
}

std::optional<std::string> answeredText(const std::optional<std::string>& answerJson) {
    if (!answerJson) {
        return std::nullopt;
    }
    const auto value = nlohmann::json::parse(*answerJson, nullptr, false);
    if (!value.is_string()) {
        return std::nullopt;
    }
    return value.get<std::string>();
}

bool isPlainConcealmentPush(const std::optional<std::string>& captured) {
    return carriesNoIdentityToken(captured) && captured == "[true]";
}

bool mediaPushNamesHash(const std::optional<std::string>& captured, std::string_view hash) {
    return captured.value_or(std::string()).find(hash) != std::string::npos;
}

std::string handlerProbeScript() {
    return "(function(){"
           "var names=['vorlane','host','native','bridge','app','canvas','vorlaneHost','message'];"
           "var hasWebkit=typeof window.webkit==='object'&&window.webkit!==null;"
           "var handlers=hasWebkit?window.webkit.messageHandlers:undefined;"
           "var hasHandlers=typeof handlers==='object'&&handlers!==null;"
           "var reachable=[];"
           "names.forEach(function(name){try{"
           "if(hasHandlers&&handlers[name]&&typeof handlers[name].postMessage==='function'){"
           "handlers[name].postMessage('probe-#690');reachable.push(name);}}catch(e){}});"
           // The web engine's own way from a page to its host.
           "var hasQt=typeof window.qt==='object'&&window.qt!==null;"
           "var transport=hasQt?window.qt.webChannelTransport:undefined;"
           "var hasTransport=typeof transport==='object'&&transport!==null;"
           "try{if(hasTransport&&typeof transport.send==='function'){"
           "transport.send('probe-#690');reachable.push('qt.webChannelTransport');}}catch(e){}"
           "return JSON.stringify({hasWebkit:hasWebkit,hasHandlers:hasHandlers,hasQt:hasQt,"
           "hasWebChannelTransport:hasTransport,reachable:reachable});})()";
}

bool handlerProbeReachedNothing(const std::optional<std::string>& answer) {
    return answer && answer->find("\"reachable\":[]") != std::string::npos;
}

std::optional<std::vector<std::uint8_t>> makeFeedFixturePNG() {
    const auto channel = [](double value) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
    };
    auto bitmap = platform::Bitmap::blank(8, 6, 1.0);
    const std::uint32_t argb =
        0xFF000000u | (channel(0.25) << 16) | (channel(0.5) << 8) | channel(0.75);
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), argb);
    return platform::pngBytes(bitmap);
}

FeedOneWayVerdict feedOneWayVerdict(const std::vector<std::string>& failures) {
    const std::string tag(canvasFeedOneWayTag);
    if (!failures.empty()) {
        return {"PROBE " + tag + " FAILURES: " + joinedTexts(failures),
                "FAIL " + tag + " failed: " + joinedTexts(failures), 1};
    }
    return {std::nullopt, "OK " + tag + " " + std::string(okSummary), 0};
}

namespace {

struct FeedRun {
    explicit FeedRun(ProbeRun launch) : probe(std::move(launch)), report(probe.output) {}

    ProbeRun probe;
    ProbeReport report;
    CriterionFailureList failures;

    platform::Executor& executor() const { return *probe.executor; }
    void criterion(std::string_view name, bool passed, std::string_view detail = {}) {
        reportProbeCriterionIntoTrackedList(report, name, passed, detail, failures);
    }
};

inspection::WornCanvasPage wornCanvas(const BarController& controller) {
    return wornBackgroundCanvas(controller);
}

// Stops the leg's bar, then points the stores back and removes its scratch folder.
void tearDownFeedOneWay(const StoreProbeBar& bar) {
    stopStoreProbeBar(bar);
    clearProbeStoresAndRemoveDirectory(bar.root);
}

// Wraps the page's setter; neither the answer nor a failed evaluation matters.
platform::Task<void> wrapSetter(std::shared_ptr<CanvasPage> bridge, std::string setter,
                                std::string capture) {
    const auto answer = co_await bridge->evaluate(makeSetterCaptureScript(setter, capture));
    (void)answer;
}

platform::Task<std::optional<std::string>>
readCapture(std::shared_ptr<CanvasPage> bridge, std::string capture, platform::Executor* executor) {
    // A push the page has not run yet is looked for again a little later; one that never came
    // stays missing, and its criterion fails.
    const auto deadline = executor->now() + captureWait;
    const auto first = co_await bridge->evaluate("window." + capture);
    auto captured = answeredText(first);
    while (!captured && executor->now() < deadline) {
        co_await probePause(*executor, capturePoll);
        const auto answer = co_await bridge->evaluate("window." + capture);
        captured = answeredText(answer);
    }
    co_return captured;
}

// What the realizer push came to: made, no settings coordinator to apply the material, or the
// bar wearing no longer the canvas surface the realizer was to update.
enum class RealizerPush { pushed, noRealizer, noSurface };

// Has the bar apply its material again, as every settings change does: the material unchanged,
// the bar keeps its canvas surface and its realizer pushes the bar's current settings into it,
// through the page's (wrapped) setters, as it does on every update of the bar's surface.
RealizerPush pushThroughRealizer(BarController& controller,
                                 const inspection::WornCanvasPage& canvas) {
    if (!inspection::bridgesSettings(controller) || !inspection::wearsProgramMedia(controller)) {
        return RealizerPush::noRealizer;
    }
    if (!canvas || wornCanvas(controller) != canvas) {
        return RealizerPush::noSurface;
    }
    driving::applyBarMaterial(controller);
    return wornCanvas(controller) == canvas ? RealizerPush::pushed : RealizerPush::noSurface;
}

// Reports the realizer criterion when the push could not be made; whether it was.
bool reportRealizerPush(FeedRun* run, std::string_view criterion, RealizerPush push) {
    if (push == RealizerPush::pushed) {
        return true;
    }
    run->criterion(criterion, false,
                   push == RealizerPush::noSurface ? "the bar wears no canvas surface it updates"
                                                   : "");
    return false;
}

platform::Task<void> shaderLeg(FeedRun* run) {
    namespace criterion = FeedOneWayCriterion;
    enterProbeLeg("leg-b");
    auto bar = startStoreProbeBar(run->probe, feedShaderLegName, true);
    if (!bar) {
        run->criterion(criterion::shaderInstalls, false, "the probe bar could not be built");
        co_return;
    }
    const auto canvas =
        co_await installBundledWaveShaderBackground(bar->controller, run->probe.executor);
    if (!canvas) {
        run->criterion(criterion::shaderInstalls, false);
        tearDownFeedOneWay(*bar);
        co_return;
    }
    const auto bridge = wornCanvasPageOf(canvas, run->executor());
    co_await wrapSetter(bridge, "__vorlaneSetShader", "__probeCapturedShader");
    const auto push = pushThroughRealizer(*bar->controller, canvas);
    if (!reportRealizerPush(run, criterion::shaderRealizer, push)) {
        tearDownFeedOneWay(*bar);
        co_return;
    }
    co_await probePause(run->executor(), pushSettle);
    const auto captured =
        co_await readCapture(bridge, "__probeCapturedShader", run->probe.executor);
    run->criterion(criterion::shaderPush, carriesNoIdentityToken(captured),
                   capturedDetail(captured));
    tearDownFeedOneWay(*bar);
}

// The canvas the pick installs, once its page has loaded: another than the one worn before
// the pick (unless the pick kept the media already worn); none when none came in time.
platform::Task<inspection::WornCanvasPage> pickedCanvas(FeedRun* run,
                                                        std::shared_ptr<BarController> controller,
                                                        inspection::WornCanvasPage before,
                                                        bool keepsCanvas) {
    auto& executor = run->executor();
    const auto deadline = executor.now() + feedOneWayCanvasWait;
    auto canvas = wornCanvas(*controller);
    while (!(canvas && (keepsCanvas || canvas != before)) && executor.now() < deadline) {
        co_await probePause(executor, feedOneWayCanvasPoll);
        canvas = wornCanvas(*controller);
    }
    if (!canvas || (!keepsCanvas && canvas == before)) {
        co_return inspection::WornCanvasPage{};
    }
    const auto page = wornCanvasPageOf(canvas, executor);
    if (!page) {
        co_return inspection::WornCanvasPage{};
    }
    const bool loaded = co_await waitForCanvasPageLoad(page, feedOneWayCanvasWait);
    co_return loaded ? canvas : inspection::WornCanvasPage{};
}

platform::Task<void> mediaAndConcealmentLegs(FeedRun* run) {
    namespace criterion = FeedOneWayCriterion;
    enterProbeLeg("leg-c");
    auto bar = startStoreProbeBar(run->probe, feedMediaLegName, true);
    if (!bar) {
        run->criterion(criterion::fixturePick, false, "the probe bar could not be built");
        co_return;
    }
    const auto fixture = makeFeedFixturePNG();
    const fs::path file = bar->root / std::string(feedFixtureFileName);
    bool written = false;
    if (fixture) {
        try {
            platform::writeFileAtomically(file, *fixture);
            written = true;
        } catch (const std::exception&) {
            written = false;
        }
    }
    if (!written) {
        run->criterion(criterion::fixturePick, false, "could not build the fixture PNG");
        tearDownFeedOneWay(*bar);
        co_return;
    }
    if (!inspection::wearsProgramMedia(*bar->controller)) {
        run->criterion(criterion::mediaPickLands, false, "the bar has no settings coordinator");
        tearDownFeedOneWay(*bar);
        co_return;
    }
    const auto before = wornCanvas(*bar->controller);
    const auto outcome = co_await driving::pickMedia(*bar->controller, file.string());
    if (outcome.kind != BarMediaPickOutcome::Kind::adopted) {
        run->criterion(criterion::mediaPickLands, false,
                       "adoptBarMedia reported " + pickOutcomeText(outcome));
        tearDownFeedOneWay(*bar);
        co_return;
    }
    const std::string hash = outcome.hash;
    run->criterion(criterion::contentHash, hash == AssetStore::hash(*fixture), "hash=" + hash);

    const auto canvas = co_await pickedCanvas(run, bar->controller, before, outcome.wasAlreadyHeld);
    if (!canvas) {
        run->criterion(criterion::mediaSurface, false);
        tearDownFeedOneWay(*bar);
        co_return;
    }
    co_await probePause(run->executor(), pushSettle);
    const auto bridge = wornCanvasPageOf(canvas, run->executor());
    co_await wrapSetter(bridge, "__vorlaneSetMedia", "__probeCapturedMedia");
    const auto push = pushThroughRealizer(*bar->controller, canvas);
    if (!reportRealizerPush(run, criterion::mediaRealizer, push)) {
        tearDownFeedOneWay(*bar);
        co_return;
    }
    co_await probePause(run->executor(), pushSettle);
    const auto media = co_await readCapture(bridge, "__probeCapturedMedia", run->probe.executor);
    run->criterion(criterion::mediaPush, carriesNoIdentityToken(media), capturedDetail(media));
    run->criterion(criterion::mediaHash, mediaPushNamesHash(media, hash),
                   capturedDetail(media) + ", hash=" + hash);

    enterProbeLeg("leg-d");
    co_await wrapSetter(bridge, "__vorlaneSetConcealed", "__probeCapturedConcealed");
    driving::tellCanvasConcealed(*bar->controller, true);
    co_await probePause(run->executor(), pushSettle);
    const auto concealed =
        co_await readCapture(bridge, "__probeCapturedConcealed", run->probe.executor);
    run->criterion(criterion::concealmentPush, isPlainConcealmentPush(concealed),
                   capturedDetail(concealed));
    tearDownFeedOneWay(*bar);
}

platform::Task<void> handlerLeg(FeedRun* run) {
    enterProbeLeg("leg-e");
    const auto made = probeScratchOrRefuse(feedHandlerLegPrefix);
    if (!made) {
        co_return;
    }
    const fs::path folder = *made;
    std::optional<std::string> answer;
    {
        // A containment page as the program makes one: the canvas script and rule list, the
        // folder's files under the asset scheme (no hash permitted), in no window.
        auto web = platform::CanvasWebViewFactory::makeWebView(
            assetSchemeAnswer(folder, std::set<std::string>{}), CanvasUserScript::source(),
            CanvasContentRuleList::encoded());
        const auto bridge = platform::ProbeWebBridge::over(web.view, run->executor());
        if (bridge) {
            const bool loaded = co_await bridge->load(ShaderCanvasDocument::html(),
                                                      std::string(AssetSchemeHandler::scheme) +
                                                          "://leg-e-feed-one-way/");
            (void)loaded;
            co_await probePause(run->executor(), pushSettle);
            const auto result = co_await bridge->evaluate(handlerProbeScript());
            answer = answeredText(result);
        }
    }
    run->criterion(FeedOneWayCriterion::noHandler, handlerProbeReachedNothing(answer),
                   "result=" + optionalTextDescription(answer));
    std::error_code error;
    fs::remove_all(folder, error);
}

platform::Task<void> driveFeedOneWay(ProbeRun probe) {
    platform::assertMainThread("CanvasFeedOneWayProbe.run");
    auto state = std::make_shared<FeedRun>(std::move(probe));
    armProbeWideDeadline(state->executor(), state->probe.output, std::string(canvasFeedOneWayTag),
                         feedOneWayDeadline);
    co_await shaderLeg(state.get());
    co_await mediaAndConcealmentLegs(state.get());
    co_await handlerLeg(state.get());
    const auto verdict = feedOneWayVerdict(state->failures);
    if (verdict.failureSummary) {
        state->report.fact(*verdict.failureSummary);
    }
    state->report.endWith(verdict.line, verdict.status);
}

} // namespace

void runCanvasFeedOneWayProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveFeedOneWay, run).detach();
}

} // namespace vorlane::probes
