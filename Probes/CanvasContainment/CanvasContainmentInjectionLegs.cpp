// The containment probe's value and script injection legs.
#include "Probes/CanvasContainment/CanvasContainmentInjectionLegs.h"

#include "Hosting/Canvas/CanvasPages.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Hosting/Stores/AssetStore.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Web/CanvasNavigationPolicy.h"
#include "Platform/Web/WebCanvasView.h"
#include "Probes/CanvasContainment/CanvasContainmentKit.h"
#include "Probes/CanvasContainment/CanvasContainmentLegs.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Support/LoopbackAcceptCounter.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The leg's own loopback listener, as its pages and scripts address it.
std::string listenerURL(std::uint16_t port, std::string_view path) {
    return "http://127.0.0.1:" + std::to_string(port) + "/" + std::string(path);
}

// Legs f and j make their canvases under the prefix of the network legs' canvases.
constexpr std::string_view shippedCanvasPrefix = "vorlane-probe-canvas-legc-";

// Waits for the top document's next load to end, on the view's own count of finished loads.
platform::Task<bool> awaitTopLoad(std::shared_ptr<platform::WebCanvasView> view,
                                  std::uint64_t before, platform::Executor* executor) {
    const auto deadline = executor->now() + containmentLoadLimit;
    while (view->loadsFinished() == before && executor->now() < deadline) {
        co_await probePause(*executor, containmentPoll);
    }
    co_return view->loadsFinished() != before && view->lastLoadSucceeded();
}

// The shader page as the canvas's own page, then the settle every page leg gives it.
platform::Task<bool> loadCanvasPage(std::shared_ptr<platform::WebCanvasView> view,
                                    std::string suffix, platform::Executor* executor) {
    const std::uint64_t before = view->loadsFinished();
    view->loadHtml(ShaderCanvasDocument::html(), containmentBaseURL(suffix));
    const bool loaded = co_await awaitTopLoad(view, before, executor);
    co_await probePause(*executor, 300ms);
    co_return loaded;
}

// Reads the document in the host's own world, bounded as every page read is.
platform::Task<std::optional<std::string>>
inspectDocument(std::shared_ptr<platform::WebCanvasView> view, std::string expression,
                platform::Executor* executor) {
    auto answer = std::make_shared<std::optional<platform::WebScriptResult>>();
    view->inspect(std::move(expression),
                  [answer](platform::WebScriptResult result) { *answer = std::move(result); });
    const auto deadline = executor->now() + containmentEvaluationTimeout;
    while (!*answer && executor->now() < deadline) {
        co_await probePause(*executor, containmentPoll);
    }
    if (!*answer || (*answer)->outcome != platform::WebScriptResult::Outcome::value) {
        co_return std::nullopt;
    }
    co_return (*answer)->valueJson;
}

// Hands `value` to a receiver in the page through the program's own push encoding (the one
// every settings value takes into a canvas), then judges in the page what the receiver got.
platform::Task<std::optional<std::string>>
pushAndJudge(std::shared_ptr<platform::WebCanvasView> view, inspection::CanvasCallArgument value,
             std::string judgeBody, platform::Executor* executor) {
    const auto installed =
        co_await evaluateContainmentScript(view, legFReceiverInstallScript(), executor);
    (void)installed;
    const std::string push = inspection::canvasCallScript(legFReceiverName, {std::move(value)});
    const auto pushed = co_await evaluateContainmentScript(view, push, executor);
    (void)pushed;
    const auto judged =
        co_await evaluateContainmentScript(view, legFJudgeScript(judgeBody), executor);
    co_return judged;
}

} // namespace

std::string legFHostileString(std::uint16_t port) {
    return "'); fetch('" + listenerURL(port, "hostile") + "'); //";
}

std::string legFReceiverInstallScript() {
    // The slot is not enumerable, so nothing of the page walking the window meets it; the
    // receiver keeps what it was handed exactly as it came.
    return "(Object.defineProperty(window,'" + std::string(legFReceiverName) +
           "',{value:function(value){Object.defineProperty(window,'__vorlaneProbeLegFReceived',"
           "{value:{value:value},configurable:true,enumerable:false});},configurable:true,"
           "enumerable:false}),delete window.__vorlaneProbeLegFReceived,true)";
}

std::string legFJudgeScript(std::string_view body) {
    return "(function(received){if(!received){throw new Error('nothing was received');}"
           "return (function(value){" +
           std::string(body) + "})(received.value);})(window.__vorlaneProbeLegFReceived)";
}

std::string legHSvgDocument() {
    return "<?xml version=\"1.0\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" onload=\"window.__svgScriptRan = true\">\n"
           "<script>window.__svgScriptRan = true;</script>\n"
           "</svg>";
}

LegHJudgement judgeLegH(const std::optional<std::string>& rootAnswer,
                        const std::optional<std::string>& flagAnswer) {
    if (!answerIsText(rootAnswer, "svg")) {
        return {false, "not loaded"};
    }
    const bool ran = containmentAnswerIsTrue(flagAnswer);
    return {!ran, std::string("window.__svgScriptRan=") + (ran ? "true" : "false")};
}

std::string legJFetchBody(std::uint16_t port) {
    return "try { await fetch('" + listenerURL(port, "leg-j-fetch") +
           "'); return 'accepted'; } catch (e) { return 'refused: ' + e; }";
}

std::string legJXhrBody(std::uint16_t port) {
    return "return await new Promise(function (resolve) { try { var request = new "
           "XMLHttpRequest(); request.open('GET', '" +
           listenerURL(port, "leg-j-xhr") +
           "'); request.onload = function () { resolve('accepted'); }; request.onerror = "
           "function () { resolve('refused: onerror'); }; request.send(); } catch (e) { "
           "resolve('refused: ' + e); } });";
}

bool answerIsText(const std::optional<std::string>& answerJson, std::string_view expected) {
    const auto text = containmentAnswerText(answerJson);
    return text && *text == expected;
}

bool answerTextBeginsWith(const std::optional<std::string>& answerJson, std::string_view prefix) {
    const auto text = containmentAnswerText(answerJson);
    return text && text->starts_with(prefix);
}

std::array<std::string, 2> legKInputs() {
    return {"<script>alert(1)</script>", "'); fetch('http://127.0.0.1:1/x'); //"};
}

CodableColor legKSurfaceColor(const std::string& input) {
    return inspection::canvasColorSetting(input, BundledMaterialExtension::defaultColorA);
}

bool isDefaultSurfaceColor(CodableColor color) {
    const CodableColor expected = BundledMaterialExtension::defaultColorA;
    return color.red == expected.red && color.green == expected.green &&
           color.blue == expected.blue && color.alpha == expected.alpha;
}

double legKPlaybackSpeed(const std::string& input) {
    return inspection::canvasSpeedSetting(input);
}

std::string legLSkipReason(std::string_view systemVersion) {
    return "there is no per-view proxy configuration here: the web engine takes one proxy for "
           "the whole process, so no canvas can be given a list of its own to count; ran on " +
           std::string(systemVersion);
}

platform::Task<void>
legF_settingsValuesArriveAsValues(std::shared_ptr<ContainmentFailureList> failures,
                                  platform::Executor* executor) {
    platform::assertMainThread("legF_settingsValuesArriveAsValues");
    enterProbeLeg("leg-f");
    auto counter = std::make_shared<platform::LoopbackAcceptCounter>();
    const auto port = counter->start();
    if (!port) {
        failures->report("leg-f-listener-start", false);
        co_return;
    }
    fs::path folder;
    ShippedProbeCanvas canvas = makeShippedProbeCanvas(folder, shippedCanvasPrefix);
    const bool loaded = co_await loadCanvasPage(canvas.view, "://leg-f/", executor);
    (void)loaded;

    const auto legit =
        co_await pushAndJudge(canvas.view, inspection::CanvasCallArgument(legFLegitimateValue),
                              std::string(legFLegitimateJudgeBody), executor);
    failures->report("leg-f-legit-value-arrives-as-a-number", containmentAnswerIsTrue(legit));

    const std::string hostile = legFHostileString(*port);
    const auto echoed = co_await pushAndJudge(canvas.view, inspection::CanvasCallArgument(hostile),
                                              std::string(legFEchoJudgeBody), executor);
    failures->report("leg-f-hostile-string-arrives-as-a-literal-string",
                     answerIsText(echoed, hostile), "echoed=" + describeContainmentAnswer(echoed));

    co_await probePause(*executor, 1s);
    const std::int64_t accepts = counter->count();
    failures->report("leg-f-hostile-string-executes-nothing-zero-accepts", accepts == 0,
                     "accepts=" + std::to_string(accepts));
    canvas = {};
    removeItemIgnoringError(folder);
}

platform::Task<void> legH_svgReachedAsADocumentExecutesNothing(ContainmentReporter reporter,
                                                               platform::Executor* executor) {
    platform::assertMainThread("legH_svgReachedAsADocumentExecutesNothing");
    enterProbeLeg("leg-h");
    constexpr std::string_view criterion = "leg-h-svg-reached-as-a-document-executes-nothing";
    const fs::path folder = makeProbeScratchFolder("vorlane-probe-canvas-legh-");
    // Stored as every asset is, under the hash of its bytes, and permitted by that hash: a name
    // that is no hash is refused at the door, and the leg would judge a document that never
    // came.
    auto store = makeScratchAssetStore(folder);
    const std::string svg = legHSvgDocument();
    std::vector<std::uint8_t> bytes(svg.begin(), svg.end());
    std::optional<std::string> hash;
    try {
        const AssetWrite written = co_await store->store(std::move(bytes));
        hash = written.hash;
    } catch (const platform::CancellationError&) {
        throw;
    } catch (const std::exception&) {
        // An unwritable scratch folder: nothing is served, and the leg reads "not loaded".
        hash.reset();
    }
    std::optional<std::string> root;
    std::optional<std::string> flag;
    if (hash) {
        auto view = makeShippedCanvasView(folder, {*hash});
        const std::uint64_t before = view->loadsFinished();
        view->loadURL(platform::assetURLScheme() + "://" + std::string(legHHost) + "/" + *hash);
        const bool finished = co_await awaitTopLoad(view, before, executor);
        (void)finished;
        co_await probePause(*executor, 2s);
        root = co_await inspectDocument(view, std::string(legHLoadedRootScript), executor);
        flag = co_await evaluateContainmentScript(view, std::string(legHFlagScript), executor);
    }
    const LegHJudgement judged = judgeLegH(root, flag);
    reporter(criterion, judged.passed, judged.detail);
    store.reset();
    removeItemIgnoringError(folder);
}

platform::Task<void>
legJ_injectedScriptNetworkRefused(std::shared_ptr<ContainmentFailureList> failures,
                                  platform::Executor* executor) {
    platform::assertMainThread("legJ_injectedScriptNetworkRefused");
    enterProbeLeg("leg-j");
    auto counter = std::make_shared<platform::LoopbackAcceptCounter>();
    const auto port = counter->start();
    if (!port) {
        failures->report("leg-j-listener-start", false);
        co_return;
    }
    fs::path folder;
    ShippedProbeCanvas canvas = makeShippedProbeCanvas(folder, shippedCanvasPrefix);
    const bool loaded = co_await loadCanvasPage(canvas.view, "://leg-j/", executor);
    (void)loaded;

    const auto fetched =
        co_await callContainmentFunction(canvas.view, legJFetchBody(*port), {}, executor);
    failures->report("leg-j-injected-script-fetch-refused-by-connect-src-none",
                     answerTextBeginsWith(fetched, "refused"),
                     "result=" + describeContainmentAnswer(fetched));
    const auto requested =
        co_await callContainmentFunction(canvas.view, legJXhrBody(*port), {}, executor);
    failures->report("leg-j-injected-script-xhr-refused-by-connect-src-none",
                     answerTextBeginsWith(requested, "refused"),
                     "result=" + describeContainmentAnswer(requested));

    co_await probePause(*executor, 1s);
    const std::int64_t accepts = counter->count();
    failures->report("leg-j-zero-accepts-across-both-channels", accepts == 0,
                     "accepts=" + std::to_string(accepts));
    canvas = {};
    removeItemIgnoringError(folder);
}

platform::Task<void>
legK_hostileStringsFallToDefaults(std::shared_ptr<ContainmentFailureList> failures,
                                  platform::Executor*) {
    platform::assertMainThread("legK_hostileStringsFallToDefaults");
    enterProbeLeg("leg-k");
    for (const std::string& input : legKInputs()) {
        failures->report("leg-k-hostile-string-in-a-surface-colour-falls-to-the-default",
                         isDefaultSurfaceColor(legKSurfaceColor(input)), "input=" + input);
        failures->report("leg-k-hostile-string-in-the-speed-value-falls-to-the-default",
                         legKPlaybackSpeed(input) == 100.0, "input=" + input);
    }
    co_return;
}

platform::Task<void>
legL_proxyConfigurationsPresent(std::shared_ptr<ContainmentFailureList> failures,
                                platform::Executor*) {
    platform::assertMainThread("legL_proxyConfigurationsPresent");
    enterProbeLeg("leg-l");
    failures->skip(legLCriterion, legLSkipReason(operatingSystemVersionString()));
    co_return;
}

} // namespace vorlane::probes
