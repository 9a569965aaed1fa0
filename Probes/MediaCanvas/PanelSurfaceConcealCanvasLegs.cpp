// The conceal paths and the canvas legs: each leg wears a canvas of its own on the panel, drives
// the paths (leg K the Speed row's off position), reads the page's clocks and puts the panel's
// surface back.
#include "Probes/MediaCanvas/PanelSurfaceConcealCanvasLegs.h"

#include "Hosting/Canvas/CanvasPages.h"
#include "Hosting/Materials/CanvasMaterialRealizer.h"
#include "Hosting/Stores/AssetStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/Worker.h"
#include "Probes/BarMedia/BarMediaCanvasScreenCaptureProbe.h"
#include "Probes/BarMedia/CanvasPageScripts.h"
#include "Probes/BarMedia/ProbeVideoFixture.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeScratch.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/FixtureMakers.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

namespace vorlane::probes {

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

constexpr platform::Duration legSettle = 250ms;
constexpr platform::Duration concealedWindow = 1500ms;
constexpr platform::Duration videoConcealedWindow = 1200ms;
constexpr platform::Duration videoRevealedWindow = 800ms;
constexpr platform::Duration videoStartLimit = 5s;
constexpr platform::Duration videoStartPoll = 100ms;
constexpr std::int64_t stoppedBelow = 6;

std::string joinedEntries(const std::vector<std::string>& entries) {
    std::string text;
    for (const auto& entry : entries) {
        text += (text.empty() ? "" : " | ") + entry;
    }
    return text;
}

std::string seconds(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    return buffer;
}

std::string letterText(char letter) {
    return std::string(1, letter);
}

} // namespace

std::string_view concealPathName(ConcealPath path) {
    switch (path) {
    case ConcealPath::withdrawn:
        return "withdrawn";
    case ConcealPath::alphaHidden:
        return "alphaHidden";
    case ConcealPath::slidOffEdge:
        return "slidOffEdge";
    }
    return "withdrawn";
}

namespace {

driving::PanelConcealPath drivenPath(ConcealPath path) {
    switch (path) {
    case ConcealPath::withdrawn:
        return driving::PanelConcealPath::withdrawn;
    case ConcealPath::alphaHidden:
        return driving::PanelConcealPath::alphaHidden;
    case ConcealPath::slidOffEdge:
        return driving::PanelConcealPath::slidOffEdge;
    }
    return driving::PanelConcealPath::withdrawn;
}

} // namespace

void concealPanel(BarController& controller, ConcealPath path) {
    platform::assertMainThread("concealPanel");
    driving::concealPanel(controller, drivenPath(path));
}

void revealPanel(BarController& controller, ConcealPath path) {
    platform::assertMainThread("revealPanel");
    driving::revealPanel(controller, drivenPath(path));
}

bool ConcealLegOutcome::isUnmeasured() const {
    return !passed && detail.find("unmeasured=") != std::string::npos;
}

ConcealLegOutcome frameConcealOutcome(char letter, const std::vector<FrameConcealReading>& paths) {
    bool resumed = true;
    bool stopped = true;
    bool asleep = false;
    std::vector<std::string> entries;
    for (std::size_t index = 0; index < paths.size(); ++index) {
        const auto& reading = paths[index];
        const std::int64_t delta = reading.during - reading.before;
        resumed = resumed && reading.after > reading.during;
        stopped = stopped && delta < stoppedBelow;
        asleep = asleep || reading.asleepDuring || reading.asleepAfter;
        entries.push_back(std::string(concealPathName(reading.path)) +
                          "=before:" + std::to_string(reading.before) + " during:" +
                          std::to_string(reading.during) + " delta:" + std::to_string(delta) +
                          " after_reveal:" + std::to_string(reading.after));
    }
    if (asleep) {
        return {false, letterText(letter) + " " + std::string(asleepReason) + " [" +
                           joinedEntries(entries) + "]"};
    }
    return {!paths.empty() && stopped && resumed,
            letterText(letter) + " " + joinedEntries(entries)};
}

ConcealLegOutcome shaderSpeedOffOutcome(const ShaderSpeedOffReading& reading) {
    const std::string counts =
        "shader_while_on=" + std::to_string(reading.shaderWhileOn) +
        " shader_right_after_off=" + std::to_string(reading.shaderRightAfterOff) +
        " shader_after_waiting=" + std::to_string(reading.shaderAfterWaiting);
    if (reading.asleep) {
        return {false, "K " + std::string(asleepReason) + " [" + counts + "]"};
    }
    const bool animated = reading.shaderWhileOn >= shaderAnimatingFrames;
    const bool held = reading.shaderAfterWaiting - reading.shaderRightAfterOff < stoppedBelow;
    return {animated && held,
            "K " + counts + " other_while_on=" + std::to_string(reading.otherWhileOn) +
                " other_right_after_off=" + std::to_string(reading.otherRightAfterOff) +
                " other_after_waiting=" + std::to_string(reading.otherAfterWaiting)};
}

ConcealLegOutcome videoClockOutcome(const std::vector<VideoClockReading>& paths) {
    bool resumed = true;
    bool advanced = false;
    std::vector<std::string> entries;
    for (const auto& reading : paths) {
        const double during = reading.concealedEnd - reading.concealedStart;
        const double after = reading.revealedEnd - reading.revealedStart;
        resumed = resumed && after > 0.02;
        advanced = advanced || during > 0.05;
        entries.push_back(std::string(concealPathName(reading.path)) +
                          "=during_delta:" + seconds(during) + " after_delta:" + seconds(after) +
                          " visibility_during_conceal:" + reading.visibility);
    }
    return {!paths.empty() && resumed && !advanced,
            std::string("L advanced_while_concealed=") + (advanced ? "true" : "false") +
                " resumed_everywhere=" + (resumed ? "true" : "false") + " " +
                joinedEntries(entries)};
}

namespace {

// The leg stores are small and written once; their work runs inline.
platform::Worker& legStoreWorker() {
    static platform::InlineWorker worker;
    return worker;
}

// A leg's own canvas worn as the panel's background surface, made and shown as the program
// makes and shows one; the panel's earlier surface goes back, and the scratch folder goes, when
// the leg ends.
struct LegCanvas {
    std::shared_ptr<BarController> controller;
    fs::path folder;
    std::shared_ptr<AssetStore> store;
    driving::HeldBackgroundSurface remembered;
    std::shared_ptr<HostedSurfaceContent> canvas;
    std::shared_ptr<CanvasPage> page;

    void install(std::string html, std::string baseURL, std::set<std::string> permitted,
                 std::string canvasID, platform::Executor& executor) {
        const auto port = driving::makeProgramCanvasPort(folder, nullptr, executor);
        CanvasRequest request;
        request.canvasID = std::move(canvasID);
        request.htmlDocument = std::move(html);
        request.baseURL = std::move(baseURL);
        request.permittedHashes = std::move(permitted);
        canvas = port->makeCanvas(request);
        remembered = driving::wearCanvasAsBackground(*controller, canvas);
        auto web = driving::programCanvasWebView(canvas);
        page = web ? bridgedCanvasPage(std::move(web), executor) : nullptr;
    }

    void end() {
        driving::putBackBackgroundSurface(*controller, std::move(remembered));
        remembered = {};
        page.reset();
        canvas.reset();
        store.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

// A new private folder for the leg; when none can be made the probe refuses (status 2).
fs::path makeLegFolder(char letter) {
    const char lower = char(letter - 'A' + 'a');
    return probeScratchOrRefuse("vorlane-probe-surface-conceal-leg-" + std::string(1, lower) + "-")
        .value_or(fs::path());
}

std::string legCanvasID(char letter) {
    return "panel-surface-conceal-leg-" + std::string(1, char(letter - 'A' + 'a'));
}

std::string legBaseURL(char letter) {
    return "vorlane-asset://" + legCanvasID(letter) + "/";
}

platform::Task<std::int64_t> readPageCounter(std::shared_ptr<CanvasPage> page,
                                             std::string expression) {
    if (!page) {
        co_return -1;
    }
    const auto answer = co_await page->evaluate(std::move(expression));
    const auto number = pageAnswerNumber(answer);
    co_return number ? std::int64_t(std::llround(*number)) : -1;
}

platform::Task<std::string> readVisibilityState(std::shared_ptr<CanvasPage> page) {
    if (!page) {
        co_return "?";
    }
    const auto answer = co_await page->evaluate("document.visibilityState");
    if (!answer) {
        co_return "?";
    }
    const auto value = nlohmann::json::parse(*answer, nullptr, false);
    co_return value.is_string() ? value.get<std::string>() : std::string("?");
}

// The wrapped video's clock: the media canvas plays a video inside its wrapper document, never
// in the page itself.
platform::Task<double> readVideoClock(std::shared_ptr<CanvasPage> page) {
    if (!page) {
        co_return -1.0;
    }
    const auto time = co_await readWrappedVideoCurrentTime(page);
    co_return time ? *time : -1.0;
}

constexpr const char* setShaderFunction =
    "function(r1,g1,b1,a1,r2,g2,b2,a2,speed,fr,fg,fb,fa,source){"
    "window.__vorlaneSetShader(r1,g1,b1,a1,r2,g2,b2,a2,speed,fr,fg,fb,fa,source);return true;}";

platform::Task<void> pushLegShader(std::shared_ptr<CanvasPage> page, double speed) {
    if (!page) {
        co_return;
    }
    const nlohmann::json arguments = {0.1, 0.2,   0.3,  1.0,  0.4,  0.5, 0.6,
                                      1.0, speed, 0.12, 0.12, 0.12, 1.0, nullptr};
    (void)co_await page->call(setShaderFunction, arguments.dump());
}

// What the page is told when its panel is concealed or revealed, as the program tells it.
platform::Task<void> pushConcealed(std::shared_ptr<CanvasPage> page, bool concealed) {
    if (page) {
        (void)co_await page->evaluate(inspection::canvasConcealmentScript(concealed));
    }
}

constexpr const char* tickScript =
    "(function(){window.__legIFrames=0;window.__legITick=function(){window.__legIFrames+=1;"
    "window.requestAnimationFrame(window.__legITick);};"
    "window.requestAnimationFrame(window.__legITick);return 'started';})()";

constexpr const char* shaderCountingScript =
    "(function(){window.__legKShaderFrames=0;window.__legKOtherFrames=0;"
    "var kept=window.requestAnimationFrame.bind(window);"
    "window.requestAnimationFrame=function(callback){"
    "if(callback&&callback.name==='shaderTick'){window.__legKShaderFrames+=1;}"
    "else{window.__legKOtherFrames+=1;}return kept(callback);};return 'wrapped';})()";

constexpr const char* frameCountingScript =
    "(function(){window.__legMFrames=0;var kept=window.requestAnimationFrame.bind(window);"
    "window.requestAnimationFrame=function(callback){window.__legMFrames+=1;"
    "return kept(callback);};return 'wrapped';})()";

// Steps shared by legs I, K and M before they build anything.
std::optional<ConcealLegOutcome> onscreenLegRefusal(char letter, bool allowsOnscreen) {
    if (allDisplaysAsleep()) {
        return ConcealLegOutcome{false, letterText(letter) + " " + std::string(asleepReason)};
    }
    if (!allowsOnscreen) {
        return ConcealLegOutcome{false, letterText(letter) +
                                            " unmeasured=no on-screen compositor, set "
                                            "VORLANE_PROBE_ALLOW_ONSCREEN=1 to drive it"};
    }
    return std::nullopt;
}

platform::Task<void> startOwnPage(LegCanvas* canvas, char letter, std::string html,
                                  platform::Executor* executor) {
    canvas->install(std::move(html), legBaseURL(letter), {}, legCanvasID(letter), *executor);
    if (canvas->page) {
        const bool loaded = co_await waitForCanvasPageLoad(canvas->page, 5s);
        (void)loaded;
    }
    co_await probePause(*executor, legSettle);
}

// Conceals and reveals each path with the frame counter read around it (legs I and M).
platform::Task<std::vector<FrameConcealReading>>
readFramesAroundPaths(ConcealLegStage stage, std::shared_ptr<CanvasPage> page,
                      std::string counter) {
    std::vector<FrameConcealReading> readings;
    for (const auto path : concealPaths) {
        FrameConcealReading reading;
        reading.path = path;
        reading.before = co_await readPageCounter(page, counter);
        concealPanel(*stage.controller, path);
        co_await probePause(*stage.executor, concealedWindow);
        reading.asleepDuring = allDisplaysAsleep();
        reading.during = co_await readPageCounter(page, counter);
        revealPanel(*stage.controller, path);
        co_await probePause(*stage.executor, legSettle);
        reading.asleepAfter = allDisplaysAsleep();
        reading.after = co_await readPageCounter(page, counter);
        readings.push_back(reading);
    }
    co_return readings;
}

platform::Task<ConcealLegOutcome> runFrameLeg(ConcealLegStage stage, char letter, std::string html,
                                              std::string script, std::string counter) {
    if (auto refused = onscreenLegRefusal(letter, stage.allowsOnscreen)) {
        co_return *refused;
    }
    LegCanvas canvas;
    canvas.controller = stage.controller;
    canvas.folder = makeLegFolder(letter);
    co_await startOwnPage(&canvas, letter, std::move(html), stage.executor);
    if (canvas.page) {
        (void)co_await canvas.page->evaluate(std::move(script));
    }
    if (letter == 'M') {
        co_await pushLegShader(canvas.page, 60);
    }
    co_await probePause(*stage.executor, legSettle);
    const auto readings = co_await readFramesAroundPaths(stage, canvas.page, std::move(counter));
    canvas.end();
    co_return frameConcealOutcome(letter, readings);
}

} // namespace

platform::Task<ConcealLegOutcome> runCanvasFrameConcealLeg(ConcealLegStage stage) {
    return runFrameLeg(std::move(stage), 'I', "<!doctype html><html><body></body></html>",
                       tickScript, "window.__legIFrames");
}

platform::Task<ConcealLegOutcome> runShaderFrameConcealLeg(ConcealLegStage stage) {
    return runFrameLeg(std::move(stage), 'M', ShaderCanvasDocument::html(), frameCountingScript,
                       "window.__legMFrames");
}

platform::Task<ConcealLegOutcome> runShaderSpeedOffLeg(ConcealLegStage stage) {
    if (auto refused = onscreenLegRefusal('K', stage.allowsOnscreen)) {
        co_return *refused;
    }
    LegCanvas canvas;
    canvas.controller = stage.controller;
    canvas.folder = makeLegFolder('K');
    co_await startOwnPage(&canvas, 'K', ShaderCanvasDocument::html(), stage.executor);
    const auto page = canvas.page;
    if (page) {
        (void)co_await page->evaluate(shaderCountingScript);
    }
    ShaderSpeedOffReading reading;
    co_await pushLegShader(page, 60);
    co_await probePause(*stage.executor, concealedWindow);
    const bool asleepOne = allDisplaysAsleep();
    reading.shaderWhileOn = co_await readPageCounter(page, "window.__legKShaderFrames");
    reading.otherWhileOn = co_await readPageCounter(page, "window.__legKOtherFrames");
    co_await pushLegShader(page, 0);
    co_await probePause(*stage.executor, legSettle);
    reading.shaderRightAfterOff = co_await readPageCounter(page, "window.__legKShaderFrames");
    reading.otherRightAfterOff = co_await readPageCounter(page, "window.__legKOtherFrames");
    co_await probePause(*stage.executor, concealedWindow);
    const bool asleepTwo = allDisplaysAsleep();
    reading.shaderAfterWaiting = co_await readPageCounter(page, "window.__legKShaderFrames");
    reading.otherAfterWaiting = co_await readPageCounter(page, "window.__legKOtherFrames");
    reading.asleep = asleepOne || asleepTwo;
    canvas.end();
    co_return shaderSpeedOffOutcome(reading);
}

platform::Task<ConcealLegOutcome> runVideoClockConcealLeg(ConcealLegStage stage) {
    if (allDisplaysAsleep()) {
        co_return ConcealLegOutcome{false, "L unmeasured=display asleep"};
    }
    const auto fixture = probeVideoFixtureBytes();
    if (fixture.empty()) {
        co_return ConcealLegOutcome{false, "L unmeasured=could not read the real video fixture " +
                                               std::string(probeVideoFixtureName)};
    }
    LegCanvas canvas;
    canvas.controller = stage.controller;
    canvas.folder = makeLegFolder('L');
    canvas.store = std::make_shared<AssetStore>(canvas.folder, legStoreWorker());
    std::optional<std::string> hash;
    try {
        const auto written =
            co_await canvas.store->store(std::vector<std::uint8_t>(fixture.begin(), fixture.end()));
        hash = written.hash;
    } catch (const platform::CancellationError&) {
        throw;
    } catch (const std::exception&) {
        hash.reset();
    }
    if (!hash) {
        canvas.end();
        co_return ConcealLegOutcome{
            false, "L unmeasured=could not stage the video fixture in the asset store"};
    }
    canvas.install(MediaCanvasDocument::html(), legBaseURL('L'), {*hash}, legCanvasID('L'),
                   *stage.executor);
    const auto page = canvas.page;
    if (page) {
        const bool loaded = co_await waitForCanvasPageLoad(page, 5s);
        (void)loaded;
    }
    co_await probePause(*stage.executor, legSettle);
    if (page) {
        const nlohmann::json arguments = {legBaseURL('L') + *hash, "video", "fill", 0, 0, 0, 1.0};
        (void)co_await page->call("function(url,kind,fill,r,g,b,a){"
                                  "window.__vorlaneSetMedia(url,kind,fill,r,g,b,a);return true;}",
                                  arguments.dump());
    }
    const auto deadline = stage.executor->now() + videoStartLimit;
    while (true) {
        if (stage.executor->now() >= deadline) {
            canvas.end();
            co_return ConcealLegOutcome{
                false, "L unmeasured=the video never started playing within 5s (autoplay did "
                       "not fire)"};
        }
        const double clock = co_await readVideoClock(page);
        if (clock > 0) {
            break;
        }
        co_await probePause(*stage.executor, videoStartPoll);
    }
    std::vector<VideoClockReading> readings;
    for (const auto path : concealPaths) {
        VideoClockReading reading;
        reading.path = path;
        concealPanel(*stage.controller, path);
        co_await pushConcealed(page, true);
        reading.visibility = co_await readVisibilityState(page);
        reading.concealedStart = co_await readVideoClock(page);
        co_await probePause(*stage.executor, videoConcealedWindow);
        reading.concealedEnd = co_await readVideoClock(page);
        revealPanel(*stage.controller, path);
        co_await pushConcealed(page, false);
        co_await probePause(*stage.executor, legSettle);
        reading.revealedStart = co_await readVideoClock(page);
        co_await probePause(*stage.executor, videoRevealedWindow);
        reading.revealedEnd = co_await readVideoClock(page);
        readings.push_back(reading);
    }
    canvas.end();
    co_return videoClockOutcome(readings);
}

} // namespace vorlane::probes
