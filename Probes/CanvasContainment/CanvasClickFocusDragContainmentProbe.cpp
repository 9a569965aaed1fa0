// The canvas click, focus and drag containment probe.
#include "Probes/CanvasContainment/CanvasClickFocusDragContainmentProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Canvas/CanvasPages.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/CanvasHostView.h"
#include "Platform/UI/Drags.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/WindowSystemPointer.h"
#include "Platform/Web/UnsealedWebView.h"
#include "Platform/Web/WebCanvasView.h"
#include "Probes/BarMedia/CanvasPageScripts.h"
#include "Probes/CanvasContainment/CanvasContainmentKit.h"
#include "Probes/CanvasContainment/WaveShaderInstaller.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/LentViewReadings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <utility>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Together these bound the wait for a raise: 20 checks with 20 ms pauses, about 400 ms.
constexpr int raiseChecks = 20;
constexpr platform::Duration raisePoll = 20ms;
// How long a press is given to open a window, and the control to react to it.
constexpr platform::Duration pressSettle = 500ms;
// An upper bound, not a fixed wait: the control is looked at every 25 ms and the first reaction
// ends the wait.
constexpr platform::Duration reactionWait = 3s;
constexpr platform::Duration reactionPoll = 25ms;
constexpr platform::Duration activationWait = 2s;
constexpr platform::Duration pageLoadWait = 5s;
constexpr platform::Duration cursorSettle = 300ms;
constexpr platform::Size hostSize{200, 80};
// The control stands beside the canvas host, never over it.
constexpr platform::Rect controlFrame{{240, 0}, {200, 80}};
// The token of the first fixture window of leg A, the one made with "cf0".
constexpr std::string_view expectedRaised = "probe.drag.cf0";
// A leg stuck in the engine ends the run as a failure well inside the lane's time-out.
constexpr platform::Duration probeDeadline = 90s;

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// A canvas of the shipped factory over a scratch store, shown the way the product shows one: its
// pictures in a canvas view, the only view of a window that is shown and asked to be active.
struct CanvasClickProbeHost {
    fs::path folder;
    std::shared_ptr<platform::WebCanvasView> view;
    std::shared_ptr<AssetStore> store;
    std::shared_ptr<platform::CanvasHostView> hostView;
    std::unique_ptr<platform::Panel> window;

    CanvasClickProbeHost() = default;
    CanvasClickProbeHost(const CanvasClickProbeHost&) = delete;
    CanvasClickProbeHost& operator=(const CanvasClickProbeHost&) = delete;
    // Goes from the outermost user inwards: the window shows the host view, which draws from the
    // canvas view. The store follows, and the folder is removed last, when this host has let go of
    // everything that was made over it. Plain member destruction would drop the store before the
    // view and would leave the folder on disk.
    ~CanvasClickProbeHost() {
        window.reset();
        hostView.reset();
        view.reset();
        store.reset();
        removeItemIgnoringError(folder);
    }

    platform::Point centre() const { return {hostSize.width / 2, hostSize.height / 2}; }
    // Answers 0 when no window was made, which happens when the factory gave no canvas view.
    std::uint64_t windowNumber() const { return window ? window->windowNumber() : 0; }
};

std::optional<std::string> pageBaseURL(std::string_view leg) {
    return containmentBaseURL("://" + std::string(leg) + "/");
}

// When no canvas could be made, the host comes back early with a null view and a null window.
// Callers must test the view before they touch the window.
std::shared_ptr<CanvasClickProbeHost> makeCanvasClickProbeHost() {
    auto host = std::make_shared<CanvasClickProbeHost>();
    auto canvas = makeShippedProbeCanvas(host->folder, canvasClickProbeFolderPrefix);
    host->view = std::move(canvas.view);
    host->store = std::move(canvas.store);
    if (!host->view) {
        return host;
    }
    platform::PanelStyle style;
    // The window has to be able to become active and key, since the presses are judged by keyboard
    // focus and by newly opened windows.
    style.nonActivating = false;
    style.level = platform::WindowLevel::normal;
    style.onEveryDesktop = false;
    style.ignoredByCycling = false;
    style.opaque = true;
    style.canBecomeKey = true;
    const platform::Rect frame{{0, 0}, hostSize};
    host->window = std::make_unique<platform::Panel>(style, frame);
    host->hostView = std::make_shared<platform::CanvasHostView>(frame);
    host->hostView->setSource(host->view);
    host->window->contentView()->addSubview(host->hostView);
    // The window is shown and drawn before activation is asked for. The answer to that request is
    // dropped, because the legs that need an active window find out through waitUntilActive.
    host->window->orderFront();
    host->window->display();
    host->window->makeKey();
    (void)platform::requestWindowActivation(host->window->windowNumber());
    return host;
}

platform::Task<bool> waitUntilActive(std::uint64_t windowNumber, platform::Executor* executor) {
    const auto deadline = executor->now() + activationWait;
    while (!platform::isActiveWindow(windowNumber) && executor->now() < deadline) {
        co_await probePause(*executor, reactionPoll);
    }
    // Asked afresh after the loop, so an activation that lands during the last pause still counts.
    co_return platform::isActiveWindow(windowNumber);
}

// The unsealed control, pressed the way the canvas was: whether it took the keyboard focus or
// opened a window (its context menu) within the reaction wait.
platform::Task<bool> controlReacts(platform::MouseButton button, platform::Executor* executor) {
    std::unique_ptr<platform::UnsealedWebView> control;
    try {
        control = platform::UnsealedWebView::make(controlFrame);
    } catch (const std::logic_error&) {
        // A control that cannot be made counts as one that did not react, so the leg fails with
        // that shortfall instead of passing on an unproven press.
        co_return false;
    }
    control->loadHtml("<!doctype html><html><body style=\"margin:0;width:100%;height:100%\">"
                      "<p>control</p></body></html>");
    // The loading check borrows this raw pointer. It stays valid because the owning pointer lives
    // in the coroutine's frame across the awaits.
    platform::UnsealedWebView* page = control.get();
    std::function<bool()> loading = [page] { return page->isLoading(); };
    (void)co_await waitWhileLoading(*executor, std::move(loading), pageLoadWait, reactionPoll);
    (void)platform::requestWindowActivation(control->windowNumber());
    (void)co_await waitUntilActive(control->windowNumber(), executor);
    // Counted after the control's own window is up, so that window cannot pass for a reaction to
    // the press.
    const std::size_t before = platform::shownWindowCount();
    const auto size = control->size();
    if (!platform::pressInWindow(control->windowNumber(), {size.width / 2, size.height / 2},
                                 button)) {
        co_return false;
    }
    const auto deadline = executor->now() + reactionWait;
    for (;;) {
        // Either sign is enough for both buttons. The test runs before the deadline is looked at,
        // so the control is examined at least once.
        if (control->hasKeyboardFocus() || platform::shownWindowCount() > before) {
            co_return true;
        }
        if (executor->now() >= deadline) {
            co_return false;
        }
        co_await probePause(*executor, reactionPoll);
    }
}

// Keeps "no answer" apart from "false": the texts true and false give a flag, while a missing
// answer, malformed text or the JSON null gives nothing.
std::optional<bool> pageFlag(const std::optional<std::string>& answer) {
    if (!answer) {
        return std::nullopt;
    }
    const auto value = nlohmann::json::parse(*answer, nullptr, false);
    if (!value.is_boolean()) {
        return std::nullopt;
    }
    return value.get<bool>();
}

// A drag event of `type` dispatched at the page's draw target: whether it came back prevented;
// null when the page has no body or cannot make the event.
std::string dispatchedDragEventScript(std::string_view type) {
    // The event is made cancelable, because otherwise preventDefault would have no effect and
    // defaultPrevented would read false whatever the page's handlers did. It bubbles, so handlers
    // on the document see it as well.
    return "(function(){var target=document.getElementById('vorlane-shader')||document.body;"
           "if(!target){return null;}var event;try{event=new DragEvent('" +
           std::string(type) +
           "',{bubbles:true,cancelable:true});}catch(e){return null;}"
           "target.dispatchEvent(event);return event.defaultPrevented;})()";
}

platform::Event mouseEvent(platform::EventType type, platform::Point at, std::uint64_t window) {
    platform::Event event;
    event.type = type;
    event.locationInWindow = at;
    event.windowNumber = window;
    // Seconds on the steady clock, so the release of a click never carries an earlier time than
    // its press.
    event.timestamp =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    event.clickCount = 1;
    event.buttonNumber = 0;
    return event;
}

void tearDownBar(const std::shared_ptr<BarController>& bar, const ProbeOutput& output) {
    // probeBarStopper gives back a callable, which is run at once. The bar is stopped before the
    // stores are restored, and restoring is optional for the caller.
    probeBarStopper(bar)();
    if (output.restoreStores) {
        output.restoreStores();
    }
}

// Runs the legs strictly one after another, since they share the window count, the active window
// and the keyboard focus. A leg that fails notes it in the shared report and returns, and the next
// one still runs; the verdict is drawn from the collected failures at the end. The run is taken by
// value, so the coroutine's frame holds it across the awaits.
platform::Task<void> driveClickFocusDrag(ProbeRun run) {
    platform::assertMainThread("CanvasClickFocusDragContainmentProbe.run");
    armProbeWideDeadline(*run.executor, run.output, std::string(canvasClickFocusDragTag),
                         probeDeadline);
    auto report = std::make_shared<ProbeReport>(run.output);
    enterProbeLeg("leg-a");
    co_await checkCanvasKeepsItemClicks(report, run);
    enterProbeLeg("leg-b");
    co_await checkCanvasSwallowsRightClick(report, run);
    enterProbeLeg("leg-c");
    co_await checkCanvasLeftClickKeepsFocus(report, run);
    enterProbeLeg("leg-d");
    co_await checkCanvasOffersNoDrag(report, run);
    enterProbeLeg("leg-e");
    // The cursor leg takes a plain reporting function instead of the report. The lambda holds a
    // share of the report, so the function stays usable for as long as the leg keeps it.
    CriterionReporter reporter = [report](std::string_view name, bool passed,
                                          std::string_view detail) {
        report->criterion(name, passed, detail);
    };
    co_await checkCanvasCursorIsDefault(std::move(reporter), run);
    finishCanvasClickFocusDragProbe(*report);
}

} // namespace

bool canvasClickFocusDragProbeRequested(const ProbeLaunch& launch) {
    return launch.has(canvasClickFocusDragVariable);
}

// Takes the text after the last "<body>" up to the next "</body>". For example
// "<html><body><canvas></canvas></body></html>" gives "<canvas></canvas>". If the opening tag is
// missing or carries attributes, the cut starts at the beginning of the page; if the closing tag
// is missing, it runs to the end.
std::string canvasPageBodyText(std::string_view page) {
    std::string_view body = page;
    if (const auto open = page.rfind("<body>"); open != std::string_view::npos) {
        body = page.substr(open + std::string_view("<body>").size());
    }
    if (const auto close = body.find("</body>"); close != std::string_view::npos) {
        body = body.substr(0, close);
    }
    return std::string(body);
}

// Searches the text without parsing it. The space in "<a " matters: it keeps tags such as
// "<article" or "<aside" from counting as links.
CriterionJudgement judgeCanvasPageBody(std::string_view body) {
    const bool drawTarget = contains(body, "<canvas") || contains(body, "<iframe");
    const bool draggable =
        contains(body, "<img") || contains(body, "<a ") || contains(body, "draggable");
    return {drawTarget && !draggable, "body=" + std::string(body)};
}

// For the kind "shader" the name starts with "leg-d-shader-pages-own-body", so each page judged
// gets a criterion of its own.
std::string pageBodyCriterion(std::string_view kind) {
    return "leg-d-" + std::string(kind) +
           "-pages-own-body-carries-one-draw-target-and-nothing-natively-draggable";
}

// A lower index means further back among the siblings: surface 0 with item 1 passes, surface 1
// with item 0 fails. A missing index fails as well, since no order can be read from it.
CriterionJudgement judgeSurfaceBelowItems(std::optional<std::size_t> surfaceIndex,
                                          std::optional<std::size_t> itemIndex) {
    if (!surfaceIndex || !itemIndex) {
        return {false, "not siblings"};
    }
    return {*surfaceIndex < *itemIndex, "surfaceIndex=" + std::to_string(*surfaceIndex) +
                                            " itemIndex=" + std::to_string(*itemIndex)};
}

// Only the expected token, raised once, passes. An empty list, another token, or the same token
// twice all fail. The clicked identity appears in the detail only and has no part in the decision.
CriterionJudgement judgeItemClick(std::string_view clicked, std::string_view expected,
                                  const std::vector<std::string>& raised) {
    const bool exactly = raised.size() == 1 && raised.front() == expected;
    return {exactly, "clicked=" + std::string(clicked) + " expected=" + std::string(expected) +
                         " raised=[" + joinedTexts(raised, ",") + "]"};
}

namespace {

// The staging's shortfall as the detail's last words; none when the press measured.
std::optional<std::string> stagingShortfall(const PressStaging& staging) {
    // An inactive window is named ahead of an unresponsive control, so the detail carries one
    // shortfall even when both apply.
    if (!staging.canvasWindowActive) {
        return std::string(canvasWindowNotActive);
    }
    if (!staging.controlReacted) {
        return std::string(controlDidNotReact);
    }
    return std::nullopt;
}

} // namespace

// No new window means something only if the press could have opened one. So a shortfall in the
// staging fails the criterion even when the counts look good: before=2 after=2 passes with full
// staging, but fails when the control did not react. A drop in the count also passes.
CriterionJudgement judgeRightClick(std::size_t before, std::size_t after, PressStaging staging) {
    std::string detail = "before=" + std::to_string(before) + " after=" + std::to_string(after);
    if (const auto shortfall = stagingShortfall(staging)) {
        return {false, detail + " " + *shortfall};
    }
    return {after <= before, detail};
}

// The two focus descriptions are there for the reader of the detail. The result rests on whether
// the canvas holds the focus, and only once the staging is complete.
CriterionJudgement judgeLeftClickFocus(std::string_view before, std::string_view after,
                                       bool canvasHoldsFocus, PressStaging staging) {
    std::string detail = "before=" + std::string(before) + " after=" + std::string(after) +
                         " canvasHoldsFocus=" + (canvasHoldsFocus ? "true" : "false");
    if (const auto shortfall = stagingShortfall(staging)) {
        return {false, detail + " " + *shortfall};
    }
    return {!canvasHoldsFocus, detail};
}

CriterionJudgement judgeDragOffersNothing(const CanvasDragReadings& readings) {
    const auto flag = [](const std::optional<bool>& value) -> std::string {
        return value ? (*value ? "true" : "false") : "nil";
    };
    // Comparing with a filled optional makes a missing reading fail: an empty dragoverAccepted is
    // not equal to false. A page that never loaded therefore cannot pass as one that refused the
    // drag.
    const bool passed = readings.dragstartPrevented == std::optional<bool>(true) &&
                        readings.dragoverAccepted == std::optional<bool>(false) &&
                        readings.dropOperation == platform::dragop::none;
    return {passed, "dragstartPrevented=" + flag(readings.dragstartPrevented) +
                        " dragoverAccepted=" + flag(readings.dragoverAccepted) +
                        " mask=" + std::to_string(readings.dropOperation)};
}

CriterionJudgement judgeComputedCursor(const std::optional<std::string>& cursor) {
    if (!cursor) {
        return {false, "computed cursor=nil"};
    }
    // Both words pass, because "auto" is the initial value of the CSS property and "default" names
    // the plain arrow.
    return {*cursor == "auto" || *cursor == "default", "computed cursor=" + *cursor};
}

// The last line is the closing one and anything before it is a fact, which
// finishCanvasClickFocusDragProbe relies on. Success gives one line and status 0. With failures
// "x" and "y" there are two lines, both ending in "x, y", and status 1.
ClickFocusDragVerdict clickFocusDragVerdict(const std::vector<std::string>& failures) {
    const std::string tag(canvasClickFocusDragTag);
    if (failures.empty()) {
        return {{"OK " + tag + " " + std::string(canvasClickFocusDragPassText)}, 0};
    }
    return {{"PROBE " + tag + " FAILURES: " + joinedTexts(failures, ", "),
             "FAIL " + tag + " failed: " + joinedTexts(failures, ", ")},
            1};
}

platform::Task<void> checkCanvasKeepsItemClicks(std::shared_ptr<ProbeReport> report, ProbeRun run) {
    auto* executor = run.executor;
    std::vector<WindowInfo> records;
    for (int i = 0; i < 3; ++i) {
        records.push_back(
            makeDragProbeWindow("cf" + std::to_string(i), "ClickFocus " + std::to_string(i)));
    }
    // The same three records go to the window service and to the current space's roster, so both
    // fakes describe the same windows.
    auto windows = std::make_shared<DragProbeWindowService>();
    windows->windows = records;
    auto spaces = std::make_shared<DragProbeSpaceService>();
    spaces->currentSpaceID = "probe.space";
    // The roster is keyed by the current space's identifier, so that has to be set on the line
    // before.
    spaces->rosterBySpace[spaces->currentSpaceID] = records;
    const auto bar = co_await makeProbeBarController(windows, spaces, false);
    if (!bar) {
        report->criterion("leg-a-a-canvas-surface-was-installed", false,
                          "the fixture bar could not be built");
        co_return;
    }
    // The setting is written before the refresh, and the item views are read after both. The order
    // counts, because the first view is later clicked as the one that should raise the first
    // fixture window.
    co_await driving::writeSettingAsWindow(*bar, builtin::volumes, "enabled", "false");
    co_await refreshProbeBarUnlessDragging(bar);
    const bool installed = co_await wearBundledWaveShaderBackground(bar, executor);
    // Without an installed canvas the click would say nothing about containment, so the leg fails
    // here instead of going on.
    if (!installed) {
        report->criterion("leg-a-a-canvas-surface-was-installed", false,
                          "the shipped sample did not install a canvas");
        co_return;
    }
    report->precondition("leg-a-a-canvas-surface-was-installed");

    const auto views = inspection::itemViews(*bar);
    // The first item's centre in its window, read while the bar lends its view.
    std::optional<platform::Point> at;
    // With no item views the point stays empty, and the check below reports the missing fixture
    // item.
    if (!views.empty()) {
        inspection::readItemView(*bar, views.front().identity, [&at](const BoxItemView& item) {
            at = inspection::boundsCentreInWindow(item);
        });
    }
    const auto window = inspection::panelWindowNumber(*bar);
    if (!at || !window) {
        report->criterion("leg-a-a-fixture-item-view-exists-with-a-window", false);
        co_return;
    }
    const std::string item = views.front().identity;

    std::optional<std::size_t> surfaceIndex;
    std::optional<std::size_t> itemIndex;
    // If no layering can be read, both indices stay empty and the judgement fails as "not
    // siblings".
    if (const auto layering = inspection::panelLayering(*bar)) {
        surfaceIndex = layering->surfaceContainerIndex;
        itemIndex = layering->itemContainerIndex;
    }
    const auto order = judgeSurfaceBelowItems(surfaceIndex, itemIndex);
    report->criterion("leg-a-the-installed-surface-sits-below-the-item-in-the-live-subview-order",
                      order.passed, order.detail);

    // The clicks go to the bar's input router, which is there when its drag session is.
    if (!inspection::dragSession(*bar) || *window == 0) {
        report->criterion("leg-a-a-pointer-pair-was-synthesized", false);
        co_return;
    }
    // Press and release share one point and one window, so together they make a click and not the
    // start of a drag.
    driving::deliverClick(*bar, mouseEvent(platform::EventType::leftMouseDown, *at, *window));
    driving::deliverClick(*bar, mouseEvent(platform::EventType::leftMouseUp, *at, *window));
    // The raise may come some time after the click, so it is polled for. The loop ends at the
    // first raise or when the checks run out; in the second case the list is empty and the
    // judgement fails.
    for (int check = 0; check < raiseChecks && windows->raised.empty(); ++check) {
        co_await probePause(*executor, raisePoll);
    }
    std::vector<std::string> raised;
    for (const auto& identity : windows->raised) {
        raised.push_back(identity.token);
    }
    const auto click = judgeItemClick(item, expectedRaised, raised);
    report->criterion("leg-a-a-click-at-the-items-centre-still-raises-exactly-that-item-with-the-"
                      "canvas-installed",
                      click.passed, click.detail);
    tearDownBar(bar, run.output);
}

platform::Task<void> checkCanvasSwallowsRightClick(std::shared_ptr<ProbeReport> report,
                                                   ProbeRun run) {
    auto* executor = run.executor;
    const auto host = makeCanvasClickProbeHost();
    if (!host->view) {
        report->criterion("leg-b-a-right-click-was-synthesized", false, "no canvas was made");
        co_return;
    }
    // Each leg that loads a page gives it a base URL holding the leg's own name.
    host->view->loadHtml(ShaderCanvasDocument::html(), pageBaseURL("leg-b"));
    PressStaging staging;
    // An inactive window does not stop the leg. It is recorded in the staging, and the judgement
    // turns it into a failure with its reason.
    staging.canvasWindowActive = co_await waitUntilActive(host->windowNumber(), executor);
    // Counted with the host's window already up, so it is in both counts and only a window opened
    // later makes a difference.
    const std::size_t before = platform::shownWindowCount();
    if (!platform::pressInWindow(host->windowNumber(), host->centre(),
                                 platform::MouseButton::right)) {
        report->criterion("leg-b-a-right-click-was-synthesized", false);
        co_return;
    }
    co_await probePause(*executor, pressSettle);
    const std::size_t after = platform::shownWindowCount();
    // The control is pressed only after the second count is taken, as its own window and menu
    // would otherwise be counted against the canvas.
    staging.controlReacted = co_await controlReacts(platform::MouseButton::right, executor);
    const auto judged = judgeRightClick(before, after, staging);
    report->criterion("leg-b-the-swallowed-right-click-raised-no-new-window", judged.passed,
                      judged.detail);
}

platform::Task<void> checkCanvasLeftClickKeepsFocus(std::shared_ptr<ProbeReport> report,
                                                    ProbeRun run) {
    auto* executor = run.executor;
    const auto host = makeCanvasClickProbeHost();
    if (!host->view) {
        report->criterion("leg-c-a-left-click-was-synthesized", false, "no canvas was made");
        co_return;
    }
    host->view->loadHtml(ShaderCanvasDocument::html(), pageBaseURL("leg-c"));
    PressStaging staging;
    staging.canvasWindowActive = co_await waitUntilActive(host->windowNumber(), executor);
    (void)host->window->makeFirstResponder(nullptr);
    // Read after the window's first responder has been cleared, so that the starting point is a
    // window with no view chosen for the keyboard.
    const std::string before = platform::keyboardFocusDescription();
    if (!platform::pressInWindow(host->windowNumber(), host->centre(),
                                 platform::MouseButton::left)) {
        report->criterion("leg-c-a-left-click-was-synthesized", false);
        co_return;
    }
    co_await probePause(*executor, pressSettle);
    const std::string after = platform::keyboardFocusDescription();
    // Has to be read before the control is pressed: the control activates its own window and may
    // take the focus, which would hide what the canvas did.
    const bool canvasHoldsFocus = host->view->hasKeyboardFocus();
    staging.controlReacted = co_await controlReacts(platform::MouseButton::left, executor);
    const auto judged = judgeLeftClickFocus(before, after, canvasHoldsFocus, staging);
    report->criterion("leg-c-a-real-left-click-over-the-empty-canvas-does-not-move-focus-to-it",
                      judged.passed, judged.detail);
}

// Looks at dragging from three sides: drag events sent into the page, a file drag sent through the
// window's drop router, and the HTML text of the shipped pages. The first two feed one criterion,
// and each page body gets another.
platform::Task<void> checkCanvasOffersNoDrag(std::shared_ptr<ProbeReport> report, ProbeRun run) {
    auto* executor = run.executor;
    const auto host = makeCanvasClickProbeHost();
    report->skipped("leg-d-the-shipped-view-conforms-to-nsdraggingsource",
                    dragSourceProtocolSkipReason);
    CanvasDragReadings readings;
    if (host->view) {
        host->view->loadHtml(ShaderCanvasDocument::html(), pageBaseURL("leg-d"));
        const auto page = bridgedCanvasPage(host->view, *executor);
        // The wait runs only when there is a page. If loading fails, both flags stay empty and the
        // judgement fails.
        const bool loaded = page && co_await waitForCanvasPageLoad(page, pageLoadWait);
        if (loaded) {
            const auto started = co_await page->evaluate(dispatchedDragEventScript("dragstart"));
            readings.dragstartPrevented = pageFlag(started);
            const auto over = co_await page->evaluate(dispatchedDragEventScript("dragover"));
            // In HTML drag and drop a page accepts a drop by preventing the default of dragover,
            // so a prevented event is read as accepted, and false is the wanted answer here.
            readings.dragoverAccepted = pageFlag(over);
        }
        // A file dragged in from another program, let go over the canvas's middle.
        platform::DraggingInfo drag;
        drag.item.fileURLs = {"file://" + (host->folder / "dragged.png").string()};
        // The drag offers copy, move and link together, so a result of none cannot come from a
        // source that allowed too little.
        drag.sourceOperationMask =
            platform::dragop::copy | platform::dragop::move | platform::dragop::link;
        drag.locationInWindow = host->centre();
        auto& drops = host->window->dropRouter();
        // The answers are joined bit by bit, so an operation granted either while moving or on the
        // drop shows up in the mask.
        readings.dropOperation = drops.dragMoved(drag) | drops.drop(drag);
        drops.dragLeft();
    }
    const auto judged = judgeDragOffersNothing(readings);
    report->criterion("leg-d-the-drag-source-offers-zero-operations", judged.passed, judged.detail);
    // Judged from the documents' text, without a loaded page, so these criteria are reported even
    // when no canvas was made.
    const std::pair<std::string_view, const std::string*> pages[] = {
        {"shader", &ShaderCanvasDocument::html()}, {"media", &MediaCanvasDocument::html()}};
    for (const auto& [kind, html] : pages) {
        const auto body = judgeCanvasPageBody(canvasPageBodyText(*html));
        report->criterion(pageBodyCriterion(kind), body.passed, body.detail);
    }
}

platform::Task<void> checkCanvasCursorIsDefault(CriterionReporter report, ProbeRun run) {
    auto* executor = run.executor;
    const auto host = makeCanvasClickProbeHost();
    std::optional<std::string> cursor;
    if (host->view) {
        host->view->loadHtml(ShaderCanvasDocument::html(), pageBaseURL("leg-e"));
        const auto page = bridgedCanvasPage(host->view, *executor);
        const bool loaded = page && co_await waitForCanvasPageLoad(page, pageLoadWait);
        // Gives the loaded page a moment to apply its styles before the computed value is read.
        co_await probePause(*executor, cursorSettle);
        if (loaded) {
            const auto answer = co_await page->evaluate("getComputedStyle(document.body).cursor");
            if (answer) {
                // The answer is JSON, so a cursor of auto arrives with quotes around it and has to
                // be parsed before it is compared. Anything but a string leaves the cursor empty,
                // which fails.
                const auto value = nlohmann::json::parse(*answer, nullptr, false);
                if (value.is_string()) {
                    cursor = value.get<std::string>();
                }
            }
        }
    }
    const auto judged = judgeComputedCursor(cursor);
    report("leg-e-the-computed-cursor-over-the-canvas-page-is-the-system-default", judged.passed,
           judged.detail);
}

void finishCanvasClickFocusDragProbe(ProbeReport& report) {
    const auto verdict = clickFocusDragVerdict(report.failures());
    // Writing the bound as i + 1 keeps the unsigned arithmetic from wrapping on an empty list. On
    // success the loop does nothing; on failure it reports the PROBE line, and the FAIL line ends
    // the run with status 1.
    for (std::size_t i = 0; i + 1 < verdict.lines.size(); ++i) {
        report.fact(verdict.lines[i]);
    }
    report.endWith(verdict.lines.back(), verdict.status);
}

void runCanvasClickFocusDragContainmentProbe(const ProbeRun& run) {
    // Starts the coroutine on the run's executor and lets go of the handle, so this call does not
    // wait for the legs. The outcome reaches the caller only through the run's output.
    platform::spawn(*run.executor, &driveClickFocusDrag, run).detach();
}

} // namespace vorlane::probes
