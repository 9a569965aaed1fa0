// The HTML surface probe's run: fixtures staged in a scratch store, hidden canvases of the
// program's factory driven through the canvas page's functions and read back by script, the bar
// and screen legs at their places, and the verdict.
#include "Probes/MediaCanvas/MediaHTMLSurfaceProbe.h"

#include "Hosting/Canvas/CanvasContentSecurityPolicy.h"
#include "Hosting/Media/AssetSchemeHandler.h"
#include "Hosting/Media/BarMediaFormats.h"
#include "Hosting/Stores/AssetStore.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Platform/Types/ContentTypes.h"
#include "Platform/Web/WebCanvasView.h"
#include "Probes/BarMedia/CanvasPageScripts.h"
#include "Probes/CanvasContainment/CanvasContainmentKit.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/MediaCanvas/HTMLSurfaceLegs.h"
#include "Probes/MediaCanvas/MediaCanvasProbeKit.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>
#include <span>
#include <utility>

namespace vorlane::probes {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Past this the probe ends failed, naming the leg it was in: a page stuck in the engine must
// not hold the process.
constexpr platform::Duration htmlSurfaceDeadline = std::chrono::seconds(150);
constexpr std::string_view policyDocumentBaseSuffix = "://html-surface-probe/";
constexpr std::string_view passedSummary =
    "a picked HTML file draws as its own document, runs its own script under an opaque origin, "
    "takes the one shared speed, and never waits on the network. ";

std::vector<std::uint8_t> utf8Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

std::optional<nlohmann::json> parsedObject(const std::optional<std::string>& json) {
    if (!json) {
        return std::nullopt;
    }
    auto value = nlohmann::json::parse(*json, nullptr, false);
    if (!value.is_object()) {
        return std::nullopt;
    }
    return value;
}

// The list in the default form: each item in double quotes, ", " between, in brackets.
std::string quotedIdentifiers(const std::vector<platform::ContentType>& types) {
    std::string text = "[";
    for (std::size_t index = 0; index < types.size(); ++index) {
        if (index > 0) {
            text += ", ";
        }
        text += "\"" + types[index].identifier() + "\"";
    }
    return text + "]";
}

struct HTMLSurfaceRun {
    std::shared_ptr<HTMLSurfaceLegRun> legs;
    ProbeReport report;
    std::shared_ptr<AssetStore> store;
    std::string animatedHash;
    std::string networkHash;
    std::string phantomHash;
    // The hidden canvases live until the process ends.
    MediaProbeCanvas first;
    MediaProbeCanvas second;

    explicit HTMLSurfaceRun(ProbeOutput output) : report(std::move(output)) {}
};

void finishHTMLSurfaceProbe(HTMLSurfaceRun& run) {
    const auto verdict = htmlSurfaceVerdict(run.report.failures(), joinedProbeRecords(run.report));
    run.report.endWith(verdict.line, verdict.status);
}

platform::Task<std::optional<std::string>> readLastPageReport(std::shared_ptr<CanvasPage> page) {
    std::string expression = "window.__probeLastHTMLReport || null";
    const auto answer = co_await page->evaluate(std::move(expression));
    co_return pageReportOf(answer);
}

platform::Task<bool> evaluatesTrue(std::shared_ptr<CanvasPage> page, std::string expression) {
    const auto answer = co_await page->evaluate(std::move(expression));
    co_return answer&&* answer == "true";
}

// "ran" when the policy document's inline script ran under `policy`, "blocked" otherwise.
platform::Task<std::string> inlineScriptVerdict(std::string policy, fs::path storeFolder,
                                                platform::Executor* executor) {
    auto canvas = makeMediaProbeCanvas(std::move(storeFolder), {}, *executor);
    if (!canvas) {
        co_return "blocked";
    }
    std::string html = policyDocument(policy);
    std::string base =
        std::string(AssetSchemeHandler::scheme) + std::string(policyDocumentBaseSuffix);
    co_await loadProbePage(canvas, std::move(html), std::move(base));
    std::string ranRead = "window.__probeInlineRan === true";
    const bool ran = co_await evaluatesTrue(canvas.page, std::move(ranRead));
    co_return ran ? "ran" : "blocked";
}

platform::Task<bool> stageHtmlSurfaceFixtures(std::shared_ptr<HTMLSurfaceRun> run) {
    try {
        const auto animated = co_await run->store->store(utf8Bytes(animatedFixturePage()));
        run->animatedHash = animated.hash;
        const auto network = co_await run->store->store(utf8Bytes(networkFixturePage()));
        run->networkHash = network.hash;
    } catch (const platform::CancellationError&) {
        throw;
    } catch (const std::exception&) {
        co_return false;
    }
    const auto phantom = utf8Bytes(phantomPageText);
    run->phantomHash = AssetStore::hash(std::span(phantom));
    co_return true;
}

void legA(HTMLSurfaceRun& run) {
    const auto& table = platform::ContentTypeTable::builtIn();
    const auto data = table.type(platform::ContentTypeIdentifiers::data);
    const auto html = data ? table.typeForFilenameExtension("html", *data) : std::nullopt;
    const auto& accepted = BarMediaFormats::accepted();
    bool admitted = false;
    if (html) {
        for (const auto& type : accepted) {
            admitted = admitted || html->conformsTo(type);
        }
    }
    reportProbeCriterionWithRecord(run.report, HTMLSurfaceCriterion::legA, admitted,
                                   "accepted=" + quotedIdentifiers(accepted));
}

platform::Task<void> legC(std::shared_ptr<HTMLSurfaceRun> run) {
    const auto answer = co_await run->first.page->evaluate(frameInspectionScript());
    const auto frame = parseFrameInspection(answer).value_or(FrameInspection{});
    const std::string expected = mediaAssetAddress(run->animatedHash);
    reportProbeCriterionWithRecord(run->report, HTMLSurfaceCriterion::legC,
                                   frameHoldsPickedFile(frame, expected),
                                   frameInspectionDetail(frame, expected));
}

platform::Task<void> legD(std::shared_ptr<HTMLSurfaceRun> run) {
    const auto report = co_await readLastPageReport(run->first.page);
    const auto reason = reportReason(report);
    reportProbeCriterionWithRecord(run->report, HTMLSurfaceCriterion::legD, reportIsAlive(report),
                                   reason ? "reason=" + *reason : "no report arrived");
}

platform::Task<void> legE(std::shared_ptr<HTMLSurfaceRun> run) {
    const auto answer = co_await run->first.page->evaluate(reachScript());
    const bool unreachable = answer && *answer == "false";
    reportProbeCriterionWithRecord(run->report, HTMLSurfaceCriterion::legE, unreachable,
                                   unreachable ? "contentDocument reads null"
                                               : "contentDocument reads the document");
}

platform::Task<void> legF(std::shared_ptr<HTMLSurfaceRun> run) {
    auto* executor = run->legs->probe.executor;
    const fs::path folder = run->store->directory();
    const std::string person = co_await inlineScriptVerdict(
        std::string(CanvasContentSecurityPolicy::personSuppliedValue), folder, executor);
    const std::string app = co_await inlineScriptVerdict(
        std::string(CanvasContentSecurityPolicy::value), folder, executor);
    reportProbeCriterionWithRecord(run->report, HTMLSurfaceCriterion::legF,
                                   person == "ran" && app == "blocked",
                                   "person=" + person + " app=" + app);
}

platform::Task<void> legG(std::shared_ptr<HTMLSurfaceRun> run) {
    co_await pushPlaybackSpeed(run->first.page, 40);
    co_await probePause(*run->legs->probe.executor, 700ms);
    const auto report = co_await readLastPageReport(run->first.page);
    const double value = reportNumber(report, "speedPercent");
    reportProbeCriterionWithRecord(run->report, HTMLSurfaceCriterion::legG,
                                   std::abs(value - 40) < 0.001,
                                   "the page reports " + platform::formatDouble(value));
}

platform::Task<void> legH(std::shared_ptr<HTMLSurfaceRun> run) {
    auto& executor = *run->legs->probe.executor;
    const auto page = run->first.page;
    std::string clearReport = "function () { window.__probeLastHTMLReport = null; }";
    std::string noArguments = "[]";
    (void)co_await page->call(std::move(clearReport), std::move(noArguments));
    const auto start = executor.now();
    const auto elapsed = [&executor, start] {
        return std::chrono::duration<double>(executor.now() - start).count();
    };
    co_await pushPageMedia(page, run->networkHash);
    for (;;) {
        if (elapsed() >= 5.0) {
            reportProbeCriterionWithRecord(run->report, HTMLSurfaceCriterion::legH, false,
                                           networkLegDetail(elapsed(), -1));
            co_return;
        }
        co_await probePause(executor, 100ms);
        const auto report = co_await readLastPageReport(page);
        if (report) {
            const double seconds = elapsed();
            const double width = reportNumber(report, "blockedImageWidth");
            reportProbeCriterionWithRecord(run->report, HTMLSurfaceCriterion::legH,
                                           networkLegHolds(seconds, width),
                                           networkLegDetail(seconds, width));
            co_return;
        }
    }
}

platform::Task<void> legsJ(std::shared_ptr<HTMLSurfaceRun> run) {
    auto& executor = *run->legs->probe.executor;
    run->second = makeMediaProbeCanvas(run->store->directory(),
                                       {run->phantomHash, run->animatedHash}, executor);
    co_await loadCanvasPage(run->second);
    const auto page = run->second.page;
    co_await pushPageMedia(page, run->phantomHash);
    co_await probePause(executor, 1200ms);
    std::string failedRead = "window.__vorlanePageFailed === true";
    const bool failed = co_await evaluatesTrue(page, std::move(failedRead));
    std::string hiddenRead =
        "document.getElementById('vorlane-media-frame-clip').style.display === 'none'";
    const bool hidden = co_await evaluatesTrue(page, std::move(hiddenRead));
    reportProbeCriterionWithRecord(run->report, HTMLSurfaceCriterion::legJ, failed && hidden,
                                   "vorlanePageFailed=" + truthText(failed) +
                                       " frameClipHidden=" + truthText(hidden));

    co_await pushPageMedia(page, run->animatedHash);
    std::string clearedRead = "window.__vorlanePageFailed === false";
    const bool cleared = co_await evaluatesTrue(page, std::move(clearedRead));
    std::string shownRead =
        "document.getElementById('vorlane-media-frame-clip').style.display !== 'none'";
    const bool shown = co_await evaluatesTrue(page, std::move(shownRead));
    reportProbeCriterionWithRecord(run->report, HTMLSurfaceCriterion::legJ2, cleared && shown,
                                   "vorlanePageFailedCleared=" + truthText(cleared) +
                                       " frameClipShown=" + truthText(shown));
}

platform::Task<void> driveHtmlSurface(ProbeRun probe) {
    auto run = std::make_shared<HTMLSurfaceRun>(probe.output);
    auto& executor = *probe.executor;
    armProbeWideDeadline(executor, probe.output, std::string(htmlSurfaceTag), htmlSurfaceDeadline);
    run->legs = std::make_shared<HTMLSurfaceLegRun>();
    run->legs->probe = probe;
    run->legs->report = &run->report;
    if (const auto folder = probe.launch.variable(htmlSurfaceCaptureDirVariable)) {
        run->legs->evidence = fs::path(*folder);
    }

    enterProbeLeg("fixtures");
    run->legs->root = makeProbeScratchFolder(htmlSurfaceScratchPrefix);
    run->store = makeScratchAssetStore(run->legs->root);
    const bool staged = co_await stageHtmlSurfaceFixtures(run);
    if (!staged) {
        run->report.endWith(
            "FAIL " + std::string(htmlSurfaceTag) + " could not stage the page fixtures", 1);
        co_return;
    }

    enterProbeLeg("leg-a");
    legA(*run);
    enterProbeLeg("leg-b");
    co_await stagePickedPage(animatedFixturePage(), run->legs);

    enterProbeLeg("leg-0");
    run->first = makeMediaProbeCanvas(run->store->directory(),
                                      {run->animatedHash, run->networkHash}, executor);
    co_await loadCanvasPage(run->first);
    bool ready = false;
    if (run->first) {
        std::string expression = "document.readyState === 'complete' && "
                                 "typeof window.__vorlaneSetMedia === 'function' && "
                                 "typeof window.__vorlaneSetPlaybackSpeed === 'function'";
        ready = co_await evaluatesTrue(run->first.page, std::move(expression));
    }
    reportProbeCriterionWithRecord(run->report, HTMLSurfaceCriterion::leg0, ready);
    if (!ready) {
        run->report.endWith("FAIL " + std::string(htmlSurfaceTag) + " the media page never loaded",
                            1);
        co_return;
    }
    std::string listener = reportListenerScript();
    std::string noArguments = "[]";
    (void)co_await run->first.page->call(std::move(listener), std::move(noArguments));
    co_await pushPageMedia(run->first.page, run->animatedHash);
    co_await probePause(executor, 1400ms);

    enterProbeLeg("leg-c");
    co_await legC(run);
    enterProbeLeg("leg-d");
    co_await legD(run);
    enterProbeLeg("leg-e");
    co_await legE(run);
    enterProbeLeg("leg-f");
    co_await legF(run);
    enterProbeLeg("leg-g");
    co_await legG(run);
    enterProbeLeg("leg-h");
    co_await legH(run);
    enterProbeLeg("leg-j");
    co_await legsJ(run);
    enterProbeLeg("leg-k");
    co_await stageWiringPick(animatedFixturePage(), run->legs);
    enterProbeLeg("leg-i");
    std::set<std::string> surfaceHashes{run->animatedHash, run->networkHash};
    co_await measureSurfaceChange(run->store->directory(), std::move(surfaceHashes),
                                  run->animatedHash, run->legs);
    enterProbeLeg("leg-m");
    co_await measureFloorColour(run->store->directory(), run->phantomHash, run->legs);

    finishHTMLSurfaceProbe(*run);
}

} // namespace

// ---- Fixtures and scripts ----

std::string animatedFixturePage() {
    return "<!doctype html><html><head><meta charset=\"utf-8\"><style>"
           "html,body{margin:0;height:100%;}"
           "body{animation:cycle 2s linear infinite;}"
           "@keyframes cycle{0%{background:#12d17a;}33%{background:#d1127a;}"
           "66%{background:#127ad1;}100%{background:#12d17a;}}"
           "</style></head><body><script>"
           "var lastSpeedPercent=-1;"
           "function report(reason){window.parent.postMessage({probeHTMLAlive:true,"
           "reason:reason,speedPercent:lastSpeedPercent,blockedImageWidth:-1},'*');}"
           "window.addEventListener('message',function(event){var data=event.data;"
           "if(!data||typeof data.vorlanePlaybackSpeedPercent!=='number'){return;}"
           "lastSpeedPercent=data.vorlanePlaybackSpeedPercent;"
           "var animations=document.getAnimations?document.getAnimations():[];"
           "animations.forEach(function(animation){"
           "animation.playbackRate=Math.max(0.0001,lastSpeedPercent/100);});"
           "report('speed');});"
           "report('load');"
           "</script></body></html>";
}

std::string networkFixturePage() {
    const std::string origin = "https://" + std::string(unresolvableHost);
    return "<!doctype html><html><head><meta charset=\"utf-8\">"
           "<link rel=\"stylesheet\" href=\"" +
           origin +
           "/style.css\"><style>html,body{margin:0;height:100%;background:#d17a12;}</style>"
           "</head><body><img id=\"remote\" alt=\"\" src=\"" +
           origin +
           "/artwork.png\"><script>"
           "var image=document.getElementById('remote');"
           "window.parent.postMessage({probeHTMLAlive:true,reason:'load',speedPercent:-1,"
           "blockedImageWidth:image?image.naturalWidth:-1},'*');"
           "</script></body></html>";
}

std::string policyDocument(std::string_view policy, std::string_view ranGlobal) {
    // The policy is the program's own text, but it is escaped as an attribute all the same.
    std::string escaped;
    for (const char c : policy) {
        switch (c) {
        case '"':
            escaped += "&quot;";
            break;
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        default:
            escaped += c;
        }
    }
    return "<!doctype html><html><head><meta charset=\"utf-8\">"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"" +
           escaped + "\"></head><body><script>window." + std::string(ranGlobal) +
           " = true;</script></body></html>";
}

std::string reportListenerScript() {
    return "function () { window.__probeLastHTMLReport = null;"
           " window.addEventListener('message', function (event) {"
           " if (event.data && event.data.probeHTMLAlive === true) {"
           " window.__probeLastHTMLReport = event.data; } }); return true; }";
}

std::string frameInspectionScript() {
    return "(function () { var frame = document.getElementById('vorlane-media-frame');"
           " if (!frame) { return null; }"
           " return { src: frame.src, width: frame.getBoundingClientRect().width,"
           " sandbox: frame.getAttribute('sandbox') || '' }; })()";
}

std::string reachScript() {
    return "(function () { var frame = document.getElementById('vorlane-media-frame');"
           " if (!frame) { return false; }"
           " try { return frame.contentDocument !== null && frame.contentDocument !== undefined; }"
           " catch (e) { return false; } })()";
}

// ---- Readings ----

std::optional<FrameInspection> parseFrameInspection(const std::optional<std::string>& answerJson) {
    const auto object = parsedObject(answerJson);
    if (!object) {
        return std::nullopt;
    }
    FrameInspection frame;
    if (const auto src = object->find("src"); src != object->end() && src->is_string()) {
        frame.src = src->get<std::string>();
    }
    if (const auto width = object->find("width"); width != object->end() && width->is_number()) {
        frame.width = width->get<double>();
    }
    if (const auto sandbox = object->find("sandbox");
        sandbox != object->end() && sandbox->is_string()) {
        frame.sandbox = sandbox->get<std::string>();
    }
    return frame;
}

bool frameHoldsPickedFile(const FrameInspection& frame, std::string_view expectedSrc) {
    return frame.src == expectedSrc && frame.width > 0 && frame.sandbox == "allow-scripts";
}

std::string frameInspectionDetail(const FrameInspection& frame, std::string_view expectedSrc) {
    const double whole = std::isfinite(frame.width) ? std::trunc(frame.width) : 0;
    return "src=" + (frame.src == expectedSrc ? std::string("the picked file") : frame.src) +
           " width=" + std::to_string(static_cast<long long>(whole)) + " sandbox=" + frame.sandbox;
}

std::optional<std::string> pageReportOf(const std::optional<std::string>& answerJson) {
    const auto object = parsedObject(answerJson);
    if (!object) {
        return std::nullopt;
    }
    return object->dump();
}

bool reportIsAlive(const std::optional<std::string>& report) {
    const auto object = parsedObject(report);
    if (!object) {
        return false;
    }
    const auto alive = object->find("probeHTMLAlive");
    return alive != object->end() && alive->is_boolean() && alive->get<bool>();
}

std::optional<std::string> reportReason(const std::optional<std::string>& report) {
    const auto object = parsedObject(report);
    if (!object) {
        return std::nullopt;
    }
    const auto reason = object->find("reason");
    if (reason == object->end() || !reason->is_string()) {
        return std::nullopt;
    }
    return reason->get<std::string>();
}

double reportNumber(const std::optional<std::string>& report, std::string_view field) {
    const auto object = parsedObject(report);
    if (!object) {
        return -1;
    }
    const auto value = object->find(std::string(field));
    if (value == object->end() || !value->is_number()) {
        return -1;
    }
    return value->get<double>();
}

bool networkLegHolds(double elapsedSeconds, double blockedImageWidth) {
    return blockedImageWidth == 0 && elapsedSeconds < 4.0;
}

std::string networkLegDetail(double elapsedSeconds, double blockedImageWidth) {
    const double whole = std::isfinite(blockedImageWidth) ? std::trunc(blockedImageWidth) : -1;
    return "reported after " + platform::formatFixed(elapsedSeconds, 2) + "s, the named image is " +
           std::to_string(static_cast<long long>(whole)) + " wide";
}

HTMLSurfaceVerdict htmlSurfaceVerdict(const std::vector<std::string>& failures,
                                      std::string_view joinedRecords) {
    const std::string tag(htmlSurfaceTag);
    if (failures.empty()) {
        return {"OK " + tag + " " + std::string(passedSummary) + std::string(joinedRecords), 0};
    }
    std::string names;
    for (const auto& name : failures) {
        if (!names.empty()) {
            names += ", ";
        }
        names += name;
    }
    return {"FAIL " + tag + " failed: " + names + ". " + std::string(joinedRecords), 1};
}

bool mediaHTMLSurfaceProbeRequested(const ProbeLaunch& launch) {
    return launch.has(htmlSurfaceVariable);
}

void runMediaHTMLSurfaceProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveHtmlSurface, run).detach();
}

} // namespace vorlane::probes
