// The keyframe, policy and surface legs of the SVG speed probe, and the canvas helpers they share
// with its timeline legs.
#include "Probes/MediaCanvas/SVGKeyframeLegs.h"

#include "Hosting/Canvas/CanvasContentSecurityPolicy.h"
#include "Hosting/Materials/MediaKind.h"
#include "Hosting/Media/AssetSchemeHandler.h"
#include "Hosting/Stores/AssetStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/Screens.h"
#include "Probes/BarMedia/CanvasPageScripts.h"
#include "Probes/CanvasContainment/CanvasContainmentKit.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeRun.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <set>
#include <utility>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

constexpr platform::Duration svgKeyframeSpeedSettle = 600ms;
constexpr platform::Duration svgKeyframeMediaSettle = 1200ms;
constexpr platform::Duration captureGap = 2500ms;
constexpr double rateTolerance = 0.001;
constexpr double seekThreshold = 0.05;
constexpr std::string_view stateOfNothing = "{count:0,running:0,rates:[]}";
constexpr platform::Size surfaceStripSize{400, 160};

// Keeps what must live as long as the process: a view the legs are done with may still be
// painting, and a surface window is only ordered out.
template <typename T> void keepToProcessEnd(std::shared_ptr<T> item) {
    // Never destroyed: the probe ends the process with _Exit.
    static auto* kept = new std::vector<std::shared_ptr<void>>();
    kept->push_back(std::move(item));
}

// A read of the framed document's "probe-bar": the expression `value` over the element `e` and
// the window `view` that styles it; the expression `missing` when the document or the element is
// missing.
std::string probeBarRead(std::string_view value, std::string_view missing) {
    return "(function(){var d=" + framedDocumentExpression() +
           ";var e=d?d.getElementById('probe-bar'):null;if(!e){return " + std::string(missing) +
           ";}var view=d.defaultView||window;return " + std::string(value) + ";})()";
}

std::optional<std::int64_t> answerInteger(const std::optional<std::string>& answerJson) {
    if (!answerJson) {
        return std::nullopt;
    }
    const auto value = nlohmann::json::parse(*answerJson, nullptr, false);
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::isfinite(number) && number == std::floor(number) && std::abs(number) < 1e15) {
            return static_cast<std::int64_t>(number);
        }
    }
    return std::nullopt;
}

// The surface strip of a screen: 80 points in from its left, its top 40 points below the
// screen's top, 400 x 160.
platform::Rect surfaceStrip(const platform::Rect& screen) {
    return platform::Rect{{screen.minX() + 80, screen.maxY() - 200}, surfaceStripSize};
}

// The file of legs G to K and whether it is the person's own.
struct LegFile {
    std::vector<std::uint8_t> bytes;
    bool outside = false;
};

LegFile chooseLegFile(const std::optional<std::filesystem::path>& outsideFile) {
    if (outsideFile) {
        if (auto bytes = platform::readFile(*outsideFile)) {
            return {std::move(*bytes), true};
        }
    }
    const std::string fixture = svgKeyframeFixture();
    return {std::vector<std::uint8_t>(fixture.begin(), fixture.end()), false};
}

platform::Task<std::optional<std::string>> stageBytes(std::shared_ptr<AssetStore> store,
                                                      std::vector<std::uint8_t> bytes) {
    try {
        const auto written = co_await store->store(std::move(bytes));
        co_return written.hash;
    } catch (const platform::CancellationError&) {
        throw;
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

void reportKeyframes(const SVGLegReporter& report, std::string_view name,
                     const KeyframeJudgement& judgement) {
    report.criterion(name, judgement.passed, judgement.detail);
}

} // namespace

// ---- Texts ----

std::string framedDocumentExpression() {
    return "(function(){var f=document.getElementById('vorlane-media-frame');"
           "if(!f||f.tagName!=='IFRAME'){return null;}"
           "try{return f.contentDocument;}catch(e){return null;}})()";
}

std::string svgKeyframeFixture() {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "width=\"200\" height=\"80\" viewBox=\"0 0 200 80\">\n"
           "  <style>@keyframes probe-fade { from { opacity: 1 } to { opacity: 0.1 } } "
           "#probe-bar { fill: #00c8ff; animation: probe-fade 8s linear infinite }</style>\n"
           "  <rect id=\"probe-bar\" x=\"0\" y=\"0\" width=\"200\" height=\"80\" "
           "fill=\"#ff0000\"/>\n"
           "  <image id=\"probe-art\" x=\"0\" y=\"0\" width=\"60\" height=\"80\" xlink:href=\"" +
           std::string(onePixelImageAddress()) +
           "\"/>\n"
           "</svg>\n";
}

std::string_view onePixelImageAddress() {
    return "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQ"
           "DwAEhQGAhKmMIQAAAABJRU5ErkJggg==";
}

std::string policyPage(std::string_view policy) {
    return "<!doctype html><html><head><meta charset=\"utf-8\">" +
           CanvasContentSecurityPolicy::metaTagFor(policy) + "</head><body></body></html>";
}

std::string doubleText(double value) {
    return platform::formatDouble(value);
}

double roundedToHundredths(double value) {
    return std::round(value * 100.0) / 100.0;
}

std::string readingText(const std::optional<double>& reading) {
    return reading ? doubleText(roundedToHundredths(*reading)) : std::string("unread");
}

bool seekMoved(const std::vector<std::optional<double>>& readings, double threshold) {
    if (readings.empty() || !readings.front() || !readings.back()) {
        return false;
    }
    // Readings that stand exactly `threshold` apart in decimal must not pass on the binary
    // remainder of their subtraction.
    constexpr double representationSlack = 1e-12;
    return std::abs(*readings.back() - *readings.front()) - threshold > representationSlack;
}

// ---- The keyframe state ----

std::string keyframeStateScript() {
    return "(function(){var d=" + framedDocumentExpression() +
           ";if(!d||typeof d.getAnimations!=='function'){return " + std::string(stateOfNothing) +
           ";}var list=d.getAnimations();var running=0;var rates=[];"
           "list.forEach(function(a){if(a.playState==='running'){running+=1;}"
           "rates.push(a.playbackRate);});"
           "return {count:list.length,running:running,rates:rates};})()";
}

KeyframeState parseKeyframeState(const std::optional<std::string>& answerJson) {
    KeyframeState state;
    if (!answerJson) {
        return state;
    }
    const auto value = nlohmann::json::parse(*answerJson, nullptr, false);
    if (!value.is_object()) {
        return state;
    }
    const auto integer = [&value](const char* key) -> std::int64_t {
        const auto found = value.find(key);
        if (found == value.end()) {
            return 0;
        }
        return answerInteger(found->dump()).value_or(0);
    };
    state.count = integer("count");
    state.running = integer("running");
    const auto rates = value.find("rates");
    if (rates != value.end() && rates->is_array()) {
        for (const auto& rate : *rates) {
            if (!rate.is_number() || !std::isfinite(rate.get<double>())) {
                state.rates.clear();
                break;
            }
            state.rates.push_back(rate.get<double>());
        }
    }
    return state;
}

namespace {

std::string runningText(const KeyframeState& state) {
    return "running=" + std::to_string(state.running) + " of " + std::to_string(state.count);
}

} // namespace

KeyframeJudgement judgeKeyframesHeld(const KeyframeState& state) {
    return {state.count > 0 && state.running == 0, runningText(state)};
}

KeyframeJudgement judgeKeyframesAtRate(const KeyframeState& state, double rate) {
    double shown = state.lastRate();
    double farthest = state.rates.empty() ? 0.0 : std::abs(shown - rate);
    for (const double each : state.rates) {
        if (std::abs(each - rate) > farthest) {
            farthest = std::abs(each - rate);
            shown = each;
        }
    }
    // Every animation must carry the rate, and there must be a rate for each of them.
    const bool everyRate = !state.rates.empty() &&
                           static_cast<std::int64_t>(state.rates.size()) == state.count &&
                           farthest < rateTolerance;
    const bool passed = state.count >= 1 && state.running == state.count && everyRate;
    return {passed, runningText(state) + " rate=" + doubleText(shown)};
}

bool surfaceChanged(int firstGreen, int secondGreen) {
    return std::abs(firstGreen - secondGreen) > 2;
}

std::string surfaceChangeDetail(int firstGreen, int secondGreen) {
    return "mid-strip green " + std::to_string(firstGreen) + " then " +
           std::to_string(secondGreen) + ", difference " +
           std::to_string(std::abs(firstGreen - secondGreen));
}

// ---- The canvas helpers ----

platform::Task<void> setCanvasPlaybackSpeed(std::shared_ptr<CanvasPage> page, double percent) {
    if (page) {
        co_await pushPlaybackSpeed(page, percent);
        co_await probePause(page->executor(), svgKeyframeSpeedSettle);
    }
}

platform::Task<void> showSVGOnCanvas(MediaProbeCanvas canvas, std::string hash) {
    if (!canvas) {
        co_return;
    }
    co_await loadCanvasPage(canvas);
    std::string url = mediaAssetAddress(hash);
    std::string kind(MediaKindToken::svg);
    co_await callSetMedia(canvas.page, std::move(url), std::move(kind), "fill", 0.12, 0.12, 0.12,
                          1.0);
    co_await probePause(canvas.page->executor(), svgKeyframeMediaSettle);
}

platform::Task<std::string> loadImageUnderPolicy(std::string policy,
                                                 std::filesystem::path storeFolder,
                                                 platform::Executor* executor) {
    platform::assertMainThread("loadImageUnderPolicy");
    const auto canvas = makeMediaProbeCanvas(std::move(storeFolder), {}, *executor);
    if (!canvas) {
        co_return "unreadable";
    }
    keepToProcessEnd(canvas.view);
    std::string base = std::string(AssetSchemeHandler::scheme) + "://svg-speed-probe/";
    std::string page = policyPage(policy);
    co_await loadProbePage(canvas, std::move(page), std::move(base));
    auto arguments = nlohmann::json::array();
    arguments.push_back(std::string(onePixelImageAddress()));
    const auto answer = co_await canvas.page->call(
        "(function(src){return new Promise(function(resolve){var image=new Image();"
        "image.addEventListener('load',function(){resolve('loaded');});"
        "image.addEventListener('error',function(){resolve('error');});"
        "image.src=src;setTimeout(function(){resolve('timeout');},2000);});})",
        arguments.dump());
    co_return containmentAnswerText(answer).value_or("unreadable");
}

platform::Task<KeyframeState> readKeyframeState(std::shared_ptr<CanvasPage> page) {
    if (!page) {
        co_return KeyframeState{};
    }
    const auto answer = co_await page->evaluate(keyframeStateScript());
    co_return parseKeyframeState(answer);
}

platform::Task<std::vector<std::optional<double>>> seekKeyframes(std::shared_ptr<CanvasPage> page,
                                                                 std::vector<double> milliseconds) {
    std::vector<std::optional<double>> readings;
    if (!page) {
        co_return readings;
    }
    const std::string seek = "(function(milliseconds){var d=" + framedDocumentExpression() +
                             ";if(d&&typeof d.getAnimations==='function'){"
                             "d.getAnimations().forEach(function(a){"
                             "try{a.pause();a.currentTime=milliseconds;}catch(e){}});}"
                             "return true;})";
    const std::string opacity =
        probeBarRead("parseFloat(view.getComputedStyle(e).opacity)", "null");
    for (const double value : milliseconds) {
        auto arguments = nlohmann::json::array();
        arguments.push_back(value);
        const auto ignored = co_await page->call(seek, arguments.dump());
        (void)ignored;
        const auto answer = co_await page->evaluate(opacity);
        readings.push_back(pageAnswerNumber(answer));
    }
    co_return readings;
}

SVGLegsLaunch svgLegsLaunch(const ProbeRun& run) {
    SVGLegsLaunch launch;
    launch.executor = run.executor;
    launch.allowsOnscreen = probeAllowsOnscreen(run.launch);
    launch.screenCapture = run.desktop.screenCapture;
    if (const auto folder = run.launch.variable(svgSpeedCaptureDirVariable)) {
        launch.captureFolder = std::filesystem::path(*folder);
    }
    if (const auto file = run.launch.variable(svgSpeedFileVariable)) {
        launch.outsideFile = std::filesystem::path(*file);
    }
    return launch;
}

platform::Task<void> runSVGKeyframeLegs(std::shared_ptr<AssetStore> store, SVGLegReporter report,
                                        SVGLegsLaunch launch) {
    platform::assertMainThread("runSVGKeyframeLegs");
    namespace criterion = SVGKeyframeCriterion;
    auto* executor = launch.executor;

    enterProbeLeg("leg-f");
    std::string personPolicy(CanvasContentSecurityPolicy::personSuppliedValue);
    std::string programPolicy(CanvasContentSecurityPolicy::value);
    const std::string person =
        co_await loadImageUnderPolicy(std::move(personPolicy), store->directory(), executor);
    const std::string program =
        co_await loadImageUnderPolicy(std::move(programPolicy), store->directory(), executor);
    report.criterion(criterion::personPolicy, person == "loaded", "reported " + person);
    report.criterion(criterion::programPolicy, program == "error", "reported " + program);

    enterProbeLeg("leg-g");
    auto file = chooseLegFile(launch.outsideFile);
    const bool outside = file.outside;
    const auto staged = co_await stageBytes(store, std::move(file.bytes));
    if (!staged) {
        report.criterion(criterion::staged, false, "the store refused it");
        co_return;
    }
    const std::string hash = *staged;
    const auto canvas =
        makeMediaProbeCanvas(store->directory(), std::set<std::string>{hash}, *executor);
    keepToProcessEnd(canvas.view);
    const auto page = canvas.page;
    co_await showSVGOnCanvas(canvas, hash);

    if (outside) {
        report.unmeasured(criterion::inlineStyle, outsideFileReason);
    } else {
        std::optional<std::string> answer;
        if (page) {
            answer = co_await page->evaluate(
                probeBarRead("view.getComputedStyle(e).fill", "'no-framed-element'"));
        }
        const auto fill = containmentAnswerText(answer);
        report.criterion(criterion::inlineStyle, fill == "rgb(0, 200, 255)",
                         "computed fill reads " + fill.value_or("unreadable") +
                             ", the base attribute is rgb(255, 0, 0)");
    }

    enterProbeLeg("leg-h");
    const std::string countScript = "(function(){var d=" + framedDocumentExpression() +
                                    ";if(!d||typeof d.getAnimations!=='function'){return 0;}"
                                    "return d.getAnimations().length;})()";
    std::optional<std::string> countAnswer;
    if (page) {
        countAnswer = co_await page->evaluate(countScript);
    }
    const auto count = answerInteger(countAnswer);
    report.criterion(criterion::registers, count && *count > 0,
                     "animations=" + (count ? std::to_string(*count) : std::string("unreadable")));

    enterProbeLeg("leg-i");
    co_await setCanvasPlaybackSpeed(page, 0);
    const auto held = co_await readKeyframeState(page);
    reportKeyframes(report, criterion::zeroHolds, judgeKeyframesHeld(held));
    co_await setCanvasPlaybackSpeed(page, 50);
    const auto half = co_await readKeyframeState(page);
    reportKeyframes(report, criterion::halfHalves, judgeKeyframesAtRate(half, 0.5));
    co_await setCanvasPlaybackSpeed(page, 100);
    const auto full = co_await readKeyframeState(page);
    reportKeyframes(report, criterion::topRestores, judgeKeyframesAtRate(full, 1.0));

    enterProbeLeg("leg-j");
    if (outside) {
        report.unmeasured(criterion::seekMoves, outsideFileReason);
    } else {
        std::vector<double> seekTo{0.0, 4000.0};
        const auto readings = co_await seekKeyframes(page, std::move(seekTo));
        const std::optional<double> first = readings.empty() ? std::nullopt : readings.front();
        const std::optional<double> last = readings.empty() ? std::nullopt : readings.back();
        report.criterion(criterion::seekMoves, seekMoved(readings, seekThreshold),
                         "computed opacity " + readingText(first) + " then " + readingText(last));
    }

    enterProbeLeg("leg-k");
    co_await runSurfaceChangeLeg(store, hash, report, launch);
}

platform::Task<void> runSurfaceChangeLeg(std::shared_ptr<AssetStore> store, std::string hash,
                                         SVGLegReporter report, SVGLegsLaunch launch) {
    platform::assertMainThread("runSurfaceChangeLeg");
    namespace criterion = SVGKeyframeCriterion;
    const platform::QtScreens screens;
    const auto mainScreen = screens.main();
    if (!launch.allowsOnscreen || !mainScreen) {
        report.unmeasured(criterion::surfaceChanges, noOnscreenReason);
        co_return;
    }
    const bool capturable = co_await canCaptureSurfaceStrips(launch.screenCapture);
    if (!capturable) {
        report.unmeasured(criterion::surfaceChanges, noShareableDisplayReason);
        co_return;
    }
    const platform::Rect strip = surfaceStrip(mainScreen->frame);
    const auto canvas =
        makeMediaProbeCanvas(store->directory(), std::set<std::string>{std::string(hash)},
                             *launch.executor, surfaceStripSize);
    if (!canvas) {
        report.unmeasured(criterion::surfaceChanges, captureAbsentReason);
        co_return;
    }
    keepToProcessEnd(canvas.view);
    // The surface as the bar shows one: the canvas's pictures in the only view of a floating
    // window over the strip. It is only ordered out at the end.
    auto window = std::make_shared<OnscreenCanvasWindow>(canvas.view, strip, true);
    keepToProcessEnd(window);
    co_await showSVGOnCanvas(canvas, hash);
    co_await setCanvasPlaybackSpeed(canvas.page, 100);
    co_await probePause(*launch.executor, svgKeyframeSpeedSettle);
    const auto first = co_await captureSurfaceStrip(
        launch.screenCapture, strip, launch.captureFolder, "svg-speed-keyframe-first.png");
    co_await probePause(*launch.executor, captureGap);
    const auto second = co_await captureSurfaceStrip(
        launch.screenCapture, strip, launch.captureFolder, "svg-speed-keyframe-second.png");
    window->orderOut();
    if (!first || !second) {
        report.unmeasured(criterion::surfaceChanges, captureAbsentReason);
        co_return;
    }
    const int g1 = centrePixel(*first).green;
    const int g2 = centrePixel(*second).green;
    report.criterion(criterion::surfaceChanges, surfaceChanged(g1, g2),
                     surfaceChangeDetail(g1, g2));
}

} // namespace vorlane::probes
