// The focus mode probe.
#include "Probes/Focus/FocusModeProbe.h"

#include "Hosting/Focus/HideOthersFilter.h"
#include "Hosting/Services/LiveSpaceService.h"
#include "Hosting/Services/LiveWindowService.h"
#include "Hosting/World/WorldModel.h"
#include "Hosting/World/WorldRefresh.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Menus/MenuVerification.h"
#include "Probes/Support/WindowProbeSupport.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace vorlane::probes {

namespace {

constexpr std::string_view focusModeSpawnCriterion = "focus-spawn";
constexpr std::string_view resolveCriterion = "focus-hide-resolve-apps";
constexpr std::string_view handlerFiredCriterion = "focus-hide-sync-handler-fired";
constexpr std::string_view syncCriterion = "focus-hide-sync-refused-then-self-resolves";
constexpr std::string_view deferredCriterion = "focus-hide-deferred-took-effect";
constexpr std::string_view rosterCriterion = "focus-production-roster-survives-conceal";
constexpr std::string_view selfCriterion = "focus-filter-excludes-self";
constexpr std::string_view focusedCriterion = "focus-filter-excludes-focused";
constexpr std::string_view alreadyHiddenCriterion = "focus-filter-excludes-already-hidden";
constexpr std::string_view restoredCriterion = "focus-hide-restored";
constexpr std::string_view screenCriterion = "focus-maximize-screen";
constexpr std::string_view readOriginalCriterion = "focus-maximize-read-original";
constexpr std::string_view readActualCriterion = "focus-maximize-read-actual";
constexpr std::string_view landedCriterion = "focus-maximize-position-landed";

constexpr std::string_view focusModeSpawnFailure = "could not spawn both disposable helpers";

// Why the same-turn timing cannot be judged where the hide is taken in the handler's own turn.
constexpr std::string_view atOnceReason =
    ": a hide asked in the activation handler takes effect at once on this window server, so the "
    "refuse-then-resolve timing cannot be staged";

struct Helper {
    std::int32_t pid = 0;
    ProbeWindowHandle handle;
    std::uint32_t windowNumber = 0;
};

platform::Task<std::optional<Helper>> spawnFocusModeHelper(FocusHelperServices services) {
    auto spawned = co_await spawnFocusEditorHelper(std::move(services));
    if (!spawned) {
        co_return std::nullopt;
    }
    Helper helper{spawned->pid, spawned->handle, spawned->windowNumber};
    co_return helper;
}

bool onScreenHolds(const LiveDesktop& live, std::uint32_t window) {
    const auto windows = WindowProbeSupport::currentSpaceWindows(live);
    return std::any_of(windows.begin(), windows.end(),
                       [&](const ProbeWindow& each) { return each.windowNumber == window; });
}

bool rosterHolds(const LiveWindowService& service, std::uint32_t window) {
    std::vector<std::string> tokens;
    for (const auto& info : service.currentWindows()) {
        tokens.push_back(info.identity.token);
    }
    const auto numbers = rosterWindowNumbers(tokens);
    return std::find(numbers.begin(), numbers.end(), window) != numbers.end();
}

void finishFocusMode(ProbeReport& report) {
    if (report.failures().empty()) {
        report.endWith("FOCUS PROBE: OK", 0);
        return;
    }
    report.endWith("FOCUS PROBE: FAIL " + joinedTexts(report.failures(), ","), 1);
}

platform::Task<void> hideLegs(FocusHelperServices services, ProbeReport* report, std::int32_t a,
                              std::int32_t b, std::uint32_t bWindow) {
    const auto workspace = services.live.desktop.workspace;
    auto& executor = *services.executor;
    const auto& live = services.live;

    if (!workspace->runningApplication(a) || !workspace->runningApplication(b)) {
        report->criterion(resolveCriterion, false,
                          "could not resolve NSRunningApplication for a helper");
        co_return;
    }
    report->precondition(resolveCriterion,
                         "A hidden=" + focusBoolText(workspace->isHidden(a)) +
                             " B hidden=" + focusBoolText(workspace->isHidden(b)));

    const bool baselineBefore = onScreenHolds(live, bWindow);

    // The bar's own window stack, driven by hand: the refresher is never started.
    const auto model = std::make_shared<WorldModel>();
    WorldRefreshServices refreshServices{live.desktop, live.windows, live.spaces};
    const auto refresher = WorldRefresh::create(model, refreshServices, executor);
    const auto spaces = LiveSpaceService::create(services.grants, model, live, executor);
    const auto windows = LiveWindowService::create(services.grants, model, spaces, live, nullptr);
    for (int tick = 0; tick < 3; ++tick) {
        refresher->refreshTick(executor.wallNow());
        co_await probePause(executor, focusRefreshPause);
    }
    refresher->noteEdge(executor.wallNow());
    const bool rosterBefore = rosterHolds(*windows, bWindow);

    const auto warmup = WindowControlProbeSupport::makeAppFrontmost(live, a);
    co_await probePause(executor, focusSettlePause);
    report->fact("PROBE focus-hide-warmup-frontmost-error: " + std::to_string(warmup));

    const auto box = std::make_shared<SyncHideResultBox>();
    ActivationHideActions actions;
    actions.hide = [workspace](std::int32_t pid) { return workspace->hide(pid); };
    actions.isHidden = [workspace](std::int32_t pid) { return workspace->isHidden(pid); };
    platform::Executor* queue = &executor;
    actions.later = [queue](std::function<void()> work) { queue->post(std::move(work)); };
    const auto observation =
        workspace->observe([box, actions, a, b](const platform::WorkspaceEvent& event) {
            platform::assertMainThread("FocusModeProbe.activationHandler");
            if (event.kind != platform::WorkspaceEventKind::activated || !event.application) {
                return;
            }
            handleHelperActivation(event.application->pid, a, b, *box, actions);
        });

    const auto syncTrigger = WindowControlProbeSupport::makeAppFrontmost(live, b);
    report->fact("PROBE focus-hide-sync-trigger-error: " + std::to_string(syncTrigger));

    const auto handlerDeadline = executor.now() + focusHideDeadline;
    while (!box->result && executor.now() < handlerDeadline) {
        co_await probePause(executor, focusPoll);
    }
    if (box->result) {
        report->criterion(handlerFiredCriterion, true, "fired=Optional(true)");
    } else {
        report->criterion(handlerFiredCriterion, false, "fired=nil");
    }

    co_await probePause(executor, std::chrono::milliseconds(50));
    const bool at50 = workspace->isHidden(a);
    co_await probePause(executor, std::chrono::milliseconds(100));
    const bool at150 = workspace->isHidden(a);
    co_await probePause(executor, std::chrono::milliseconds(350));
    report->fact("PROBE focus-hide-sync-timing: +50ms=" + focusBoolText(at50) + " +150ms=" +
                 focusBoolText(at150) + " +500ms=" + focusBoolText(workspace->isHidden(a)));

    const auto syncDetail = syncHideDetail(*box, at50);
    switch (readSyncHide(*box, at50)) {
    case SyncHideReading::refusedThenResolved:
        report->criterion(syncCriterion, true, syncDetail);
        break;
    case SyncHideReading::handlerNeverFired:
    case SyncHideReading::refusedAndStuck:
        report->criterion(syncCriterion, false, syncDetail);
        break;
    case SyncHideReading::tookEffectAtOnce:
        report->unmeasured(syncCriterion, syncDetail + std::string(atOnceReason));
        break;
    }

    (void)workspace->unhide(a);
    co_await probePause(executor, focusSettlePause);

    const auto deferredTrigger = WindowControlProbeSupport::makeAppFrontmost(live, a);
    report->fact("PROBE focus-hide-deferred-trigger-error: " + std::to_string(deferredTrigger) +
                 " A.isHidden-before-trigger-check=" + focusBoolText(workspace->isHidden(a)));
    const auto deferredDeadline = executor.now() + focusHideDeadline;
    while (!workspace->isHidden(b) && executor.now() < deferredDeadline) {
        co_await probePause(executor, focusPoll);
    }
    const bool deferredSeen = workspace->isHidden(b);
    report->criterion(deferredCriterion, deferredSeen,
                      "B.isHidden=" + focusBoolText(workspace->isHidden(b)));
    co_await probePause(executor, focusSettlePause);

    const bool baselineAfter = onScreenHolds(live, bWindow);
    report->fact(
        "PROBE focus-hide-roster-survival: before-hide-present=" + focusBoolText(baselineBefore) +
        " after-hide-present=" + focusBoolText(baselineAfter) +
        " (informational, ground truth for #181/#499)");

    for (int tick = 0; tick < 5; ++tick) {
        refresher->refreshTick(executor.wallNow());
        co_await probePause(executor, focusRefreshPause);
    }
    refresher->noteEdge(executor.wallNow());
    const bool rosterAfter = rosterHolds(*windows, bWindow);
    report->criterion(rosterCriterion, rosterBefore && rosterAfter,
                      "before=" + focusBoolText(rosterBefore) +
                          " after=" + focusBoolText(rosterAfter) +
                          " (the real BarController wiring, not the optionOnScreenOnly baseline)");

    std::vector<HideOthersCandidate> candidates;
    for (const auto& application : workspace->runningApplications()) {
        candidates.push_back(HideOthersCandidate{
            application.pid, application.activationPolicy == platform::ActivationPolicy::regular,
            workspace->isHidden(application.pid)});
    }
    const std::set<std::int32_t> keep{a};
    const auto picked = HideOthersFilter::targets(candidates, services.selfPID, keep);
    const std::set<std::int32_t> targets(picked.begin(), picked.end());
    report->criterion(selfCriterion, targets.count(services.selfPID) == 0,
                      "self pid " + std::to_string(services.selfPID));
    report->criterion(focusedCriterion, targets.count(a) == 0,
                      "focused (A) pid " + std::to_string(a));
    report->criterion(alreadyHiddenCriterion, targets.count(b) == 0,
                      "B is hidden, pid " + std::to_string(b));

    (void)workspace->unhide(a);
    (void)workspace->unhide(b);
    co_await probePause(executor, focusSettlePause);
    // A helper that quit is no helper shown again.
    const auto hiddenA = runningHiddenState(*workspace, a);
    const auto hiddenB = runningHiddenState(*workspace, b);
    report->criterion(restoredCriterion, hiddenA == false && hiddenB == false,
                      "A.isHidden=" + hiddenText(hiddenA) + " B.isHidden=" + hiddenText(hiddenB));
    observation->dispose();
}

platform::Task<void> maximizeLeg(FocusHelperServices services, ProbeReport* report,
                                 ProbeWindowHandle window) {
    auto& executor = *services.executor;
    const auto& live = services.live;
    const auto screen = mainScreenFrameTopLeft(services.screens.get());
    if (!screen) {
        report->criterion(screenCriterion, false, "no main screen");
        co_return;
    }
    const auto initialSize = WindowControlProbeSupport::size(live, window);
    const auto initialPosition = WindowControlProbeSupport::position(live, window);
    if (!initialSize || !initialPosition) {
        report->criterion(readOriginalCriterion, false,
                          "could not read the helper's AXSize/AXPosition");
        co_return;
    }
    report->precondition(readOriginalCriterion,
                         "size=" + focusSizeText(*initialSize) +
                             " position=" + focusPointText(*initialPosition));

    const platform::Size requested{screen->size.width + focusOversize,
                                   screen->size.height + focusOversize};
    const auto sizeError = WindowControlProbeSupport::setSize(live, window, requested);
    co_await probePause(executor, focusSettlePause);
    const auto actual = WindowControlProbeSupport::size(live, window);
    if (!actual) {
        report->criterion(readActualCriterion, false, "could not read back AXSize after the write");
        co_return;
    }
    report->fact("PROBE focus-maximize-size-write: error=" + std::to_string(sizeError) +
                 " requested=" + focusSizeText(requested) + " actual=" + focusSizeText(*actual) +
                 " clamped=" + focusBoolText(sizeWasClamped(requested, *actual)));
    report->precondition(readActualCriterion, "actual=" + focusSizeText(*actual));

    const auto computed = flushTrailingPosition(*screen, *actual);
    const auto positionError = WindowControlProbeSupport::setPosition(live, window, computed);
    co_await probePause(executor, focusSettlePause);
    const auto landed = WindowControlProbeSupport::position(live, window);
    if (!landed) {
        report->criterion(landedCriterion, false, "could not read back AXPosition after the write");
        co_return;
    }
    report->criterion(
        landedCriterion, landedOnScreen(*landed, *actual, *screen),
        "positionError=" + std::to_string(positionError) + " computed=" + focusPointText(computed) +
            " landed=" + focusPointText(*landed) + " actual size=" + focusSizeText(*actual) +
            " screen=" + focusRectText(*screen));
    (void)WindowControlProbeSupport::setSize(live, window, *initialSize);
    (void)WindowControlProbeSupport::setPosition(live, window, *initialPosition);
}

platform::Task<void> driveFocusMode(FocusHelperServices services) {
    platform::assertMainThread("FocusModeProbe.run");
    ProbeReport report(services.output);

    const auto a = co_await spawnFocusModeHelper(services);
    if (!a) {
        report.criterion(focusModeSpawnCriterion, false, focusModeSpawnFailure);
        finishFocusMode(report);
        co_return;
    }
    const auto b = co_await spawnFocusModeHelper(services);
    if (!b) {
        report.criterion(focusModeSpawnCriterion, false, focusModeSpawnFailure);
        // A helper that came up is never left behind, whatever became of the other.
        std::vector<std::int32_t> launched{a->pid};
        co_await endHelpers(services, launched);
        finishFocusMode(report);
        co_return;
    }
    report.precondition(focusModeSpawnCriterion, "A pid " + std::to_string(a->pid) + " window " +
                                                     std::to_string(a->windowNumber) + ", B pid " +
                                                     std::to_string(b->pid) + " window " +
                                                     std::to_string(b->windowNumber));

    co_await hideLegs(services, &report, a->pid, b->pid, b->windowNumber);
    co_await maximizeLeg(services, &report, a->handle);

    std::vector<std::int32_t> launched{a->pid, b->pid};
    co_await endHelpers(services, launched);
    finishFocusMode(report);
}

} // namespace

void handleHelperActivation(std::int32_t activatedPID, std::int32_t a, std::int32_t b,
                            SyncHideResultBox& box, const ActivationHideActions& actions) {
    if (activatedPID == b) {
        if (box.result) {
            return;
        }
        box.result = actions.hide(a);
        box.immediateIsHidden = actions.isHidden(a);
        return;
    }
    if (activatedPID == a) {
        const auto hide = actions.hide;
        actions.later([hide, b] { (void)hide(b); });
    }
}

SyncHideReading readSyncHide(const SyncHideResultBox& box, bool hiddenAt50ms) {
    if (!box.result) {
        return SyncHideReading::handlerNeverFired;
    }
    if (*box.result || box.immediateIsHidden.value_or(false)) {
        return SyncHideReading::tookEffectAtOnce;
    }
    return hiddenAt50ms ? SyncHideReading::refusedThenResolved : SyncHideReading::refusedAndStuck;
}

std::string syncHideDetail(const SyncHideResultBox& box, bool hiddenAt50ms) {
    return "hide() returned " + optionalBoolText(box.result) +
           ", immediate A.isHidden=" + optionalBoolText(box.immediateIsHidden) +
           " (same handler turn), +50ms A.isHidden=" + focusBoolText(hiddenAt50ms);
}

platform::Point flushTrailingPosition(const platform::Rect& screen, const platform::Size& actual) {
    const double minX = screen.origin.x;
    const double maxX = screen.origin.x + screen.size.width;
    return platform::Point{std::max(minX, maxX - actual.width), screen.origin.y};
}

bool landedOnScreen(const platform::Point& landed, const platform::Size& actual,
                    const platform::Rect& screen) {
    const double minX = screen.origin.x;
    const double maxX = screen.origin.x + screen.size.width;
    return landed.x >= minX - 1.0 && landed.x + actual.width <= maxX + 1.0;
}

bool sizeWasClamped(const platform::Size& requested, const platform::Size& actual) {
    return actual.width != requested.width || actual.height != requested.height;
}

std::vector<std::uint32_t> rosterWindowNumbers(const std::vector<std::string>& identityTokens) {
    std::vector<std::uint32_t> numbers;
    for (const auto& token : identityTokens) {
        if (const auto parts = WindowControl::parseWindowIdentity(token)) {
            numbers.push_back(parts->windowNumber);
        }
    }
    return numbers;
}

platform::Task<void> focusModeRun(FocusHelperServices services) {
    return driveFocusMode(std::move(services));
}

void runFocusModeProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveFocusMode, focusHelperServices(probe)).detach();
}

} // namespace vorlane::probes
