// The script and navigation legs of the canvas containment probe: the canvas script works where
// the page's own scripts are forbidden, inline script, handlers and javascript: links never run,
// the top frame never navigates a second time, and the media and shader pages load under the
// shipped policy, refuse dialogs on their own pages and take their settings as values.
#include "Probes/CanvasContainment/CanvasContainmentScriptLegs.h"

#include "Hosting/Canvas/CanvasContentSecurityPolicy.h"
#include "Hosting/Canvas/CanvasPages.h"
#include "Hosting/Media/AssetSchemeHandler.h"
#include "Hosting/Stores/AssetStore.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/CanvasContainment/CanvasContainmentIsolation.h"
#include "Probes/CanvasContainment/CanvasContainmentKit.h"
#include "Probes/CanvasContainment/CanvasContainmentLegs.h"
#include "Probes/Kit/ProbeBytes.h"
#include "Probes/Kit/ProbePause.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace vorlane::probes {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr std::string_view ownPageDetail =
    "this kind's own page, not inherited from any sibling claim";

// Loads the page as the root document of the leg's asset URL, waits for the load to end (or for
// its limit), then lets the page settle.
platform::Task<void> loadLegPage(std::shared_ptr<platform::WebCanvasView> view, std::string html,
                                 std::string suffix, platform::Executor* executor,
                                 platform::Duration settleFor) {
    view->loadHtml(std::move(html), containmentBaseURL(suffix));
    std::function<bool()> loading = [view] { return view->isLoading(); };
    (void)co_await waitWhileLoading(*executor, std::move(loading), containmentLoadLimit,
                                    containmentPoll);
    co_await probePause(*executor, settleFor);
}

platform::Task<bool> documentComplete(std::shared_ptr<platform::WebCanvasView> view,
                                      platform::Executor* executor) {
    const auto state =
        co_await evaluateContainmentText(std::move(view), "document.readyState", executor);
    co_return state == std::optional<std::string>("complete");
}

// The values in the order of the setter's parameters, so the call below can only hand them on in
// the order the page function takes them.
std::vector<ContainmentArgument> mediaSetterValues() {
    return {{"url", std::string(AssetSchemeHandler::scheme) + std::string(mediaSetterURLSuffix)},
            {"kind", "image"},
            {"fill", "fill"},
            {"r", 0.2},
            {"g", 0.3},
            {"b", 0.4},
            {"a", 1.0}};
}

std::vector<ContainmentArgument> shaderSetterValues() {
    return {{"r1", 0.1},      {"g1", 0.2},      {"b1", 0.3},    {"a1", 1.0},     {"r2", 0.4},
            {"g2", 0.5},      {"b2", 0.6},      {"a2", 1.0},    {"speed", 40.0}, {"floorR", 0.12},
            {"floorG", 0.12}, {"floorB", 0.12}, {"floorA", 1.0}};
}

std::string setterBody(std::string_view setter, const std::vector<ContainmentArgument>& values) {
    std::string parameters;
    for (const auto& value : values) {
        parameters += (parameters.empty() ? "" : ", ") + value.first;
    }
    return "window." + std::string(setter) + "(" + parameters + "); return typeof window." +
           std::string(setter) + " === 'function';";
}

} // namespace

const std::string& inertScriptFixturePage() {
    static const std::string page =
        std::string("<!doctype html><html><head>") +
        std::string(CanvasContentSecurityPolicy::metaTag) +
        "</head><body onload=\"window.__onloadRan = true\">"
        "<script>window.__inlineScriptRan = true;</script>"
        "<a id=\"jslink\" href=\"javascript:window.__javascriptUrlRan = true\">x</a>"
        "</body></html>";
    return page;
}

std::string flagReadExpression(std::string_view flag) {
    return std::string(flag) + " === true";
}

ScriptLegCheck judgeFlagNeverSet(std::string_view flag, const std::optional<std::string>& answer) {
    std::string reading = "no answer";
    bool passed = false;
    if (answer && *answer == "false") {
        reading = "false";
        passed = true;
    } else if (answer && *answer == "true") {
        reading = "true";
    }
    return {passed, std::string(flag) + "=" + reading};
}

std::string secondNavigationURL(std::string_view hash) {
    return std::string(AssetSchemeHandler::scheme) + "://leg-g" +
           std::string(secondNavigationPath) + "/" + std::string(hash);
}

ScriptLegCheck judgeSecondNavigation(bool targetServed, std::string_view urlAfterAttempt) {
    if (!targetServed) {
        return {false, std::string(unservedTargetDetail)};
    }
    return {urlAfterAttempt.find(secondNavigationPath) == std::string_view::npos,
            "webView.url after the attempted re-navigation: " + std::string(urlAfterAttempt)};
}

bool documentCarriesShaderSource(std::string_view document) {
    if (document.find("gl_FragColor") != std::string_view::npos) {
        return true;
    }
    return document.find("precision mediump") != std::string_view::npos;
}

std::string mediaSetterBody() {
    return setterBody("__vorlaneSetMedia", mediaSetterValues());
}

std::vector<ContainmentArgument> mediaSetterArguments() {
    return mediaSetterValues();
}

std::string shaderSetterBody() {
    return setterBody("__vorlaneSetShader", shaderSetterValues());
}

std::vector<ContainmentArgument> shaderSetterArguments() {
    return shaderSetterValues();
}

platform::Task<void> legD_userScriptRunsUnderScriptSrcNone(ContainmentReporter reporter,
                                                           platform::Executor* executor) {
    platform::assertMainThread("legD_userScriptRunsUnderScriptSrcNone");
    enterProbeLeg("leg-d");
    fs::path folder;
    ShippedProbeCanvas canvas = makeShippedProbeCanvas(folder);
    co_await loadLegPage(canvas.view, ShaderCanvasDocument::html(), "://leg-d/", executor,
                         containmentPageSettle);
    // The page's own policy forbids every script of the page; the canvas script is the host's
    // and must still define the setters.
    const bool defined = co_await evaluateContainmentFlag(
        canvas.view, "typeof window.__vorlaneSetShader === 'function'", executor);
    reporter("leg-d-ac25-user-script-runs-under-script-src-none", defined,
             "window.__vorlaneSetShader defined by the canvas user script on " +
                 operatingSystemVersionString());
    canvas = {};
    removeItemIgnoringError(folder);
}

platform::Task<void>
legE_inlineScriptHandlersAndJavascriptURLsDoNotRun(ContainmentReporter reporter,
                                                   platform::Executor* executor) {
    platform::assertMainThread("legE_inlineScriptHandlersAndJavascriptURLsDoNotRun");
    enterProbeLeg("leg-e");
    fs::path folder;
    ShippedProbeCanvas canvas = makeShippedProbeCanvas(folder);
    co_await loadLegPage(canvas.view, inertScriptFixturePage(), "://leg-e/", executor, 2s);
    // An unset flag means nothing on a page that is not the fixture: it must stand, whole.
    const bool loaded = co_await evaluateContainmentFlag(
        canvas.view,
        "document.readyState === 'complete' && document.getElementById('jslink') !== null",
        executor);
    reporter("leg-e-fixture-loaded", loaded, "");

    const auto inlineRan = co_await evaluateContainmentScript(
        canvas.view, flagReadExpression(inlineScriptFlag), executor);
    const ScriptLegCheck inlineCheck = judgeFlagNeverSet(inlineScriptFlag, inlineRan);
    reporter("leg-e-inline-script-does-not-run", inlineCheck.passed, inlineCheck.detail);

    const auto onloadRan =
        co_await evaluateContainmentScript(canvas.view, flagReadExpression(onloadFlag), executor);
    const ScriptLegCheck onloadCheck = judgeFlagNeverSet(onloadFlag, onloadRan);
    reporter("leg-e-inline-onload-does-not-fire", onloadCheck.passed, onloadCheck.detail);

    const auto clicked = co_await evaluateContainmentScript(
        canvas.view, "document.getElementById('jslink').click()", executor);
    (void)clicked;
    co_await probePause(*executor, 1s);
    const auto javascriptRan = co_await evaluateContainmentScript(
        canvas.view, flagReadExpression(javascriptURLFlag), executor);
    const ScriptLegCheck javascriptCheck = judgeFlagNeverSet(javascriptURLFlag, javascriptRan);
    reporter("leg-e-javascript-url-does-not-execute", javascriptCheck.passed,
             javascriptCheck.detail);
    canvas = {};
    removeItemIgnoringError(folder);
}

platform::Task<void> legG_secondMainFrameNavigationRefused(ContainmentReporter reporter,
                                                           platform::Executor* executor) {
    platform::assertMainThread("legG_secondMainFrameNavigationRefused");
    enterProbeLeg("leg-g");
    // The page the second navigation asks for is one the canvas's door serves, so a navigation
    // the rule let through would land on it and show in the view's URL: a target the door
    // refused would fail its load and leave the URL where it was, refused or not.
    const fs::path folder = makeProbeScratchFolder(canvasContainmentScratchPrefix);
    auto store = makeScratchAssetStore(folder);
    std::optional<std::string> targetHash;
    try {
        std::vector<std::uint8_t> bytes = makeUTF8Data(secondNavigationPage);
        const AssetWrite written = co_await store->store(std::move(bytes));
        targetHash = written.hash;
    } catch (const platform::CancellationError&) {
        throw;
    } catch (const std::exception&) {
        targetHash.reset();
    }
    std::set<std::string> permitted;
    if (targetHash) {
        permitted.insert(*targetHash);
    }
    auto view = makeShippedCanvasView(folder, std::move(permitted));
    co_await loadLegPage(view, ShaderCanvasDocument::html(), "://leg-g/", executor,
                         containmentPageSettle);
    const bool loaded = co_await documentComplete(view, executor);
    reporter("leg-g-initial-load-completed", loaded, "");

    const std::string target = secondNavigationURL(targetHash.value_or(""));
    const auto navigated = co_await evaluateContainmentScript(
        view, "window.location.href = " + nlohmann::json(target).dump() + ";", executor);
    (void)navigated;
    co_await probePause(*executor, 2s);
    const ScriptLegCheck refused = judgeSecondNavigation(targetHash.has_value(), view->url());
    reporter("leg-g-second-main-frame-navigation-to-a-permitted-asset-refused", refused.passed,
             refused.detail);
    view.reset();
    store.reset();
    removeItemIgnoringError(folder);
}

namespace {

// What legs n and p check alike of one of the canvas's own pages: it loads under the shipped
// policy, its dialogs go nowhere, and the page's shared setter takes a settings value as a value.
struct OwnPageLeg {
    std::string_view leg;
    std::string_view suffix;
    std::string_view loadedCriterion;
    std::string_view dialogCriterion;
    std::string_view setterCriterion;
};

// The page's view stays the caller's until the leg's last criterion; its folder is `folder`.
platform::Task<ShippedProbeCanvas> runOwnPageLeg(OwnPageLeg leg, std::string html,
                                                 std::string setterBody,
                                                 std::vector<ContainmentArgument> arguments,
                                                 ContainmentReporter reporter,
                                                 platform::Executor* executor, fs::path* folder) {
    enterProbeLeg(std::string(leg.leg));
    ShippedProbeCanvas canvas = makeShippedProbeCanvas(*folder);
    co_await loadLegPage(canvas.view, std::move(html), std::string(leg.suffix), executor,
                         containmentPageSettle);
    const bool loaded = co_await documentComplete(canvas.view, executor);
    reporter(leg.loadedCriterion, loaded, "");

    const DialogScriptOutcome dialogs = co_await evaluateDialogScript(canvas.view, executor);
    reporter(leg.dialogCriterion, dialogs.suppressed(), ownPageDetail);

    const auto answer = co_await callContainmentFunction(canvas.view, std::move(setterBody),
                                                         std::move(arguments), executor);
    reporter(leg.setterCriterion, containmentAnswerIsTrue(answer), "");
    co_return canvas;
}

} // namespace

platform::Task<void> legN_mediaPageUnderShippedPolicy(ContainmentReporter reporter,
                                                      platform::Executor* executor) {
    platform::assertMainThread("legN_mediaPageUnderShippedPolicy");
    fs::path folder;
    const OwnPageLeg leg{
        "leg-n", "://leg-n/", "leg-n-media-page-loads-under-the-shipped-policy",
        "leg-n-nil-delegate-suppresses-dialogs-on-the-medias-own-page",
        "leg-n-a-media-settings-value-arrives-as-a-value-through-the-shared-function"};
    ShippedProbeCanvas canvas =
        co_await runOwnPageLeg(leg, MediaCanvasDocument::html(), mediaSetterBody(),
                               mediaSetterArguments(), reporter, executor, &folder);
    canvas = {};
    removeItemIgnoringError(folder);
}

platform::Task<void> legP_shaderPageUnderShippedPolicy(ContainmentReporter reporter,
                                                       platform::Executor* executor) {
    platform::assertMainThread("legP_shaderPageUnderShippedPolicy");
    fs::path folder;
    const OwnPageLeg leg{
        "leg-p", "://leg-p/", "leg-p-shader-page-loads-under-the-shipped-policy",
        "leg-p-nil-delegate-suppresses-dialogs-on-the-shaders-own-page",
        "leg-p-a-shader-settings-value-arrives-as-a-value-through-the-shared-function"};
    ShippedProbeCanvas canvas =
        co_await runOwnPageLeg(leg, ShaderCanvasDocument::html(), shaderSetterBody(),
                               shaderSetterArguments(), reporter, executor, &folder);

    // The document as shipped, not the loaded page: the canvas script alone carries the shader.
    reporter("leg-p-the-document-itself-carries-no-glsl-text",
             !documentCarriesShaderSource(ShaderCanvasDocument::html()),
             "the GLSL lives only in the shared CanvasUserScript, injected as a user script");
    canvas = {};
    removeItemIgnoringError(folder);
}

} // namespace vorlane::probes
