// The pointer feed probe: its pure readings, its page scripts, its legs and its verdict.
#include "Probes/MediaCanvas/PointerFeedProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Probes/BarMedia/CanvasPageScripts.h"
#include "Probes/BarMedia/SvgTimelineReadings.h"
#include "Probes/CanvasContainment/CanvasContainmentKit.h"
#include "Probes/CanvasContainment/CanvasFeedOneWayProbe.h"
#include "Probes/CanvasContainment/WaveShaderInstaller.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <limits>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

// Past this the run ends failed, naming the leg it was in: a page can hold the engine in a call
// that never returns.
constexpr platform::Duration pointerFeedDeadline = 60s;
// How long the page gets to run what the bar pushed before it is read.
constexpr platform::Duration pushSettle = 300ms;
// The display-refresh interval the feed coalesces its pushes to, with a millisecond over it: a
// move that long after the last push is pushed at once.
constexpr platform::Duration pointerFeedRest = 17ms;

constexpr std::string_view pointerFeedOkSummary =
    "the pointer feed pushed a real coordinate and flag over and outside the bar with no "
    "identity, coalesced to the display-refresh cadence, cost no work with no canvas installed, "
    "honoured its own setting independently of concealment, and stopped under all three "
    "PanelConcealment paths, resuming on reveal";

} // namespace

bool pointerReadingEndsWithFlag(std::string_view captured, bool overBar) {
    const std::string_view ending = overBar ? "true]" : "false]";
    return captured.size() >= ending.size() &&
           captured.substr(captured.size() - ending.size()) == ending;
}

int pointerPushCountFromAnswer(const std::optional<std::string>& answerJson) {
    if (!answerJson) {
        return unreadablePushCount;
    }
    const auto value = nlohmann::json::parse(*answerJson, nullptr, false);
    if (value.is_number_integer()) {
        const auto count = value.get<std::int64_t>();
        if (count >= 0 && count <= std::numeric_limits<int>::max()) {
            return static_cast<int>(count);
        }
        return unreadablePushCount;
    }
    // The page's numbers are doubles; a whole one is a count.
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (number >= 0 && number <= std::numeric_limits<int>::max() &&
            number == static_cast<double>(static_cast<int>(number))) {
            return static_cast<int>(number);
        }
    }
    return unreadablePushCount;
}

bool pointerCadenceHolds(int pushCount) {
    return pushCount != unreadablePushCount && pushCount >= pointerFeedFewestPushes &&
           pushCount <= pointerFeedMostPushes;
}

bool pointerCollapseHolds(int calls, int pushCount) {
    if (pushCount == unreadablePushCount) {
        return false;
    }
    return static_cast<std::int64_t>(pushCount) * pointerFeedCollapseRatio < calls;
}

std::string pointerCadenceDetail(int calls, int pushCount) {
    return pointerCollapseDetail(calls, pushCount) + " expected~" +
           std::to_string(pointerFeedExpectedPushes) + " over " +
           platform::formatGeneral(pointerFeedDriveSeconds, 6) + "s against a 16ms interval";
}

std::string pointerCollapseDetail(int calls, int pushCount) {
    return "calls=" + std::to_string(calls) + " pushCount=" + std::to_string(pushCount);
}

std::string optionalPushTimeDescription(const std::optional<platform::MonotonicInstant>& time) {
    if (!time) {
        return "nil";
    }
    const double seconds = std::chrono::duration<double>(time->time_since_epoch()).count();
    return "Optional(" + platform::formatFixed(seconds, 6) + "s)";
}

std::string lastPushDetail(const std::optional<platform::MonotonicInstant>& time) {
    return "lastPointerFeedPush=" + optionalPushTimeDescription(time);
}

std::string pointerCountingWrapperScript() {
    return "(function(){var previous=window.__vorlaneSetPointer;"
           "window.__probePointerPushCount=0;"
           "window.__vorlaneSetPointer=function(x,y,overBar){"
           "window.__probePointerPushCount+=1;"
           "if(typeof previous==='function'){return previous.apply(this,arguments);}"
           "return undefined;};return true;})()";
}

std::string concealmentCaptureScript() {
    // One expression, as the page evaluates it: the assignments joined by commas.
    return "window.__probeCapturedConcealed = null, window.__vorlaneSetConcealed = "
           "(function(o){return function(c){window.__probeCapturedConcealed=String(c); if "
           "(typeof o === 'function') { return o(c); }};})(window.__vorlaneSetConcealed), true";
}

PointerFeedVerdict pointerFeedVerdict(const std::vector<std::string>& failures) {
    if (!failures.empty()) {
        return {"PROBE " + std::string(pointerFeedTag) + " FAILURES: " + joinedTexts(failures),
                false, "failed: " + joinedTexts(failures)};
    }
    return {std::nullopt, true, std::string(pointerFeedOkSummary)};
}

namespace {

struct PointerRun {
    explicit PointerRun(ProbeRun launch) : probe(std::move(launch)), report(probe.output) {}

    ProbeRun probe;
    ProbeReport report;
    std::vector<std::string> failures;
    std::shared_ptr<BarController> bar;
    std::shared_ptr<CanvasPage> page;

    platform::Executor& executor() const { return *probe.executor; }

    void criterion(std::string_view name, bool passed, std::string_view detail = {}) {
        report.criterion(name, passed, detail);
        if (!passed) {
            failures.emplace_back(name);
        }
    }
    bool canPush() const { return inspection::canvasTakesPointerFeed(*bar); }
    platform::Rect panelFrame() const {
        return inspection::panelTargetFrame(*bar).value_or(platform::Rect{});
    }
    platform::Point overPoint() const {
        const auto frame = panelFrame();
        return {frame.midX(), frame.midY()};
    }
    platform::Point outsidePoint() const {
        const auto frame = panelFrame();
        return {frame.midX(), frame.maxY() + 5000.0};
    }
};

// One pointer move at the point, as the pointer would make it, once the feed's interval has
// passed since its last push, so the move is not coalesced into that one; the time of the push
// it caused, none when it caused none.
platform::Task<std::optional<platform::MonotonicInstant>> moveOnce(PointerRun* run,
                                                                   platform::Point point) {
    const auto last = inspection::lastPointerFeedPush(*run->bar);
    if (last) {
        const auto since = run->executor().now() - *last;
        if (since < pointerFeedRest) {
            co_await probePause(run->executor(), pointerFeedRest - since);
        }
    }
    driving::movePointer(*run->bar, point);
    const auto pushed = inspection::lastPointerFeedPush(*run->bar);
    co_return pushed != last ? pushed : std::nullopt;
}

// Runs a page script whose answer and failure the probe does not need.
platform::Task<void> evaluateIgnoringAnswer(std::shared_ptr<CanvasPage> page, std::string script) {
    const auto answer = co_await page->evaluate(std::move(script));
    (void)answer;
}

platform::Task<void> noCanvasLeg(PointerRun* run) {
    enterProbeLeg("leg-d");
    auto kept = driving::takeOffBackgroundSurface(*run->bar);
    const auto point = run->overPoint();
    run->criterion("leg-d-with-no-canvas-installed-canPushPointerFeed-reads-false",
                   !run->canPush());
    const auto pushed = co_await moveOnce(run, point);
    run->criterion("leg-d-no-canvas-costs-no-pointer-work", !pushed, lastPushDetail(pushed));
    driving::putBackBackgroundSurface(*run->bar, std::move(kept));
}

platform::Task<void> readingLeg(PointerRun* run, std::string leg, platform::Point point,
                                bool overBar) {
    enterProbeLeg(leg);
    std::string reset = "window.__probeCapturedPointer = null, true";
    co_await evaluateIgnoringAnswer(run->page, std::move(reset));
    driving::movePointer(*run->bar, point);
    co_await probePause(run->executor(), pushSettle);
    std::string read = "window.__probeCapturedPointer";
    const auto answer = co_await run->page->evaluate(std::move(read));
    const auto captured = answeredText(answer);
    if (!captured) {
        run->criterion(leg + "-a-reading-was-pushed", false, "no captured value");
        co_return;
    }
    const std::string detail = "captured=" + *captured;
    run->criterion(leg + "-carries-no-identity-prefix", carriesNoIdentityToken(captured), detail);
    run->criterion(leg + "-overBar-reads-" + (overBar ? "true" : "false"),
                   pointerReadingEndsWithFlag(*captured, overBar), detail);
}

platform::Task<void> coalescingLeg(PointerRun* run) {
    enterProbeLeg("leg-c");
    auto wrapper = pointerCountingWrapperScript();
    co_await evaluateIgnoringAnswer(run->page, std::move(wrapper));
    const auto point = run->overPoint();
    const auto drive = std::chrono::duration_cast<platform::Duration>(
        std::chrono::duration<double>(pointerFeedDriveSeconds));
    // Never suspends: the pushes reach the page only in the pause after it, while each accepted
    // push stamps the router at once, so its 16 ms gate works inside the loop.
    int calls = 0;
    const auto start = run->executor().now();
    while (run->executor().now() - start < drive) {
        driving::movePointer(*run->bar, point);
        ++calls;
    }
    co_await probePause(run->executor(), pushSettle);
    std::string read = "window.__probePointerPushCount";
    const auto answer = co_await run->page->evaluate(std::move(read));
    const int pushCount = pointerPushCountFromAnswer(answer);
    run->criterion("leg-c-coalesced-to-roughly-the-display-refresh-cadence",
                   pointerCadenceHolds(pushCount), pointerCadenceDetail(calls, pushCount));
    run->criterion("leg-c-coalescing-collapsed-far-more-calls-than-it-pushed",
                   pointerCollapseHolds(calls, pushCount), pointerCollapseDetail(calls, pushCount));
}

platform::Task<void> writePointerFeedSetting(PointerRun* run, std::string value) {
    const std::string key(BundledMaterialExtension::pointerFeedConfigKey);
    co_await driving::writeSettingAsWindow(*run->bar, builtin::materials, key, std::move(value));
}

platform::Task<void> settingLeg(PointerRun* run) {
    enterProbeLeg("leg-e");
    const auto point = run->overPoint();
    std::string off = "false";
    co_await writePointerFeedSetting(run, std::move(off));
    run->criterion("leg-e-the-setting-off-reads-canPushPointerFeed-false", !run->canPush());
    const auto offPush = co_await moveOnce(run, point);
    run->criterion("leg-e-off-pushes-nothing", !offPush, lastPushDetail(offPush));

    auto capture = concealmentCaptureScript();
    co_await evaluateIgnoringAnswer(run->page, std::move(capture));
    driving::tellCanvasConcealed(*run->bar, true);
    co_await probePause(run->executor(), pushSettle);
    std::string read = "window.__probeCapturedConcealed";
    const auto answer = co_await run->page->evaluate(std::move(read));
    const auto concealed = answeredText(answer);
    run->criterion("leg-e-off-leaves-concealment-flowing", concealed == "true",
                   capturedDetail(concealed));
    driving::tellCanvasConcealed(*run->bar, false);

    std::string on = "true";
    co_await writePointerFeedSetting(run, std::move(on));
    run->criterion("leg-e-back-on-reads-canPushPointerFeed-true", run->canPush());
    const auto onPush = co_await moveOnce(run, point);
    run->criterion("leg-e-back-on-resumes-pushing", onPush.has_value());
}

// The panel's concealment the mode names.
driving::PanelConcealPath concealPath(std::string_view mode) {
    if (mode == "withdrawn") {
        return driving::PanelConcealPath::withdrawn;
    }
    return mode == "alpha-hidden" ? driving::PanelConcealPath::alphaHidden
                                  : driving::PanelConcealPath::slidOffEdge;
}

platform::Task<void> concealmentLeg(PointerRun* run) {
    enterProbeLeg("leg-f");
    for (const auto mode : pointerFeedConcealModes) {
        const std::string prefix = "leg-f-" + std::string(mode);
        // The point is taken while the panel is in place: slid off, its frame is elsewhere.
        const auto point = run->overPoint();
        driving::concealPanel(*run->bar, concealPath(mode));
        run->criterion(prefix + "-reads-canPushPointerFeed-false", !run->canPush());
        const auto concealedPush = co_await moveOnce(run, point);
        run->criterion(prefix + "-pushes-nothing", !concealedPush, lastPushDetail(concealedPush));
        driving::revealPanel(*run->bar, concealPath(mode));
        run->criterion(prefix + "-reveal-reads-canPushPointerFeed-true", run->canPush());
        const auto revealedPush = co_await moveOnce(run, point);
        run->criterion(prefix + "-reveal-resumes-pushing", revealedPush.has_value());
    }
}

platform::Task<void> runPointerFeed(ProbeRun probe) {
    platform::assertMainThread("PointerFeedProbe.run");
    auto state = std::make_shared<PointerRun>(std::move(probe));
    PointerRun* run = state.get();
    const std::string tag(pointerFeedTag);
    armProbeWideDeadline(run->executor(), run->probe.output, tag, pointerFeedDeadline);

    auto windows = std::make_shared<DragProbeWindowService>();
    windows->windows = {makeDragProbeWindow("pf0", "Pointer Feed")};
    auto spaces = std::make_shared<DragProbeSpaceService>();
    spaces->currentSpaceID = "probe.space.pointer-feed";
    spaces->rosterBySpace[spaces->currentSpaceID] = windows->windows;
    run->bar = co_await makeProbeBarController(windows, spaces, false);
    if (!run->bar) {
        run->report.failEarly(tag, "the fixture bar could not be built");
        co_return;
    }
    if (!inspection::panelFrame(*run->bar) || !inspection::dragSession(*run->bar) ||
        !inspection::wearsProgramMedia(*run->bar)) {
        run->report.finishStoppingController(
            tag, false, "the fixture bar has no panel, input router or settings coordinator",
            probeBarStopper(run->bar));
        co_return;
    }

    co_await noCanvasLeg(run);

    enterProbeLeg("canvas");
    const auto canvas = co_await installBundledWaveShaderBackground(run->bar, run->probe.executor);
    run->page = wornCanvasPageOf(canvas, run->executor());
    if (!run->page) {
        run->criterion("a-canvas-surface-was-installed", false,
                       "the shipped sample did not install a canvas");
        run->report.finishStoppingController(
            tag, false, "no canvas surface installed, nothing to drive", probeBarStopper(run->bar));
        co_return;
    }
    run->report.precondition("a-canvas-surface-was-installed");
    auto capture = makeSetterCaptureScript("__vorlaneSetPointer", "__probeCapturedPointer");
    co_await evaluateIgnoringAnswer(run->page, std::move(capture));

    const auto over = run->overPoint();
    const auto outside = run->outsidePoint();
    std::string legA = "leg-a";
    co_await readingLeg(run, std::move(legA), over, true);
    std::string legB = "leg-b";
    co_await readingLeg(run, std::move(legB), outside, false);
    co_await coalescingLeg(run);
    co_await settingLeg(run);
    co_await concealmentLeg(run);

    const auto verdict = pointerFeedVerdict(run->failures);
    if (verdict.failureSummary) {
        run->report.fact(*verdict.failureSummary);
    }
    run->report.finishStoppingController(tag, verdict.passed, verdict.detail,
                                         probeBarStopper(run->bar));
}

} // namespace

void runPointerFeedProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &runPointerFeed, run).detach();
}

} // namespace vorlane::probes
