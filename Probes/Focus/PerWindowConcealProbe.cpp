// The per-window conceal probe.
#include "Probes/Focus/PerWindowConcealProbe.h"

#include "Platform/Desktop/WindowServer.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/Screens.h"
#include "Probes/Focus/FocusProbeLines.h"
#include "Probes/Kit/PanelPixelMeasures.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/SharedProbeRoutines.h"
#include "Probes/Support/WindowControlProbeSupport.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace vorlane::probes {

namespace {

using PerWindowLimits = PerWindowConcealLimits;

constexpr std::string_view perWindowSpawnCriterion = "perwindow-spawn";
constexpr std::string_view minimizePrecondition = "perwindow-minimize-precondition";
constexpr std::string_view minimizeConceals = "perwindow-minimize-conceals";
constexpr std::string_view minimizeReportsMinimized = "perwindow-minimize-reports-minimized";
constexpr std::string_view minimizeRestores = "perwindow-minimize-restores";
constexpr std::string_view parkPrecondition = "perwindow-park-precondition";
constexpr std::string_view parkWriteAccepted = "perwindow-park-write-is-accepted";
constexpr std::string_view parkRestoresExactly = "perwindow-park-restores-exactly";

double millisecondsBetween(platform::MonotonicInstant from, platform::MonotonicInstant to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Tests at once and every 20 ms while the 3 s deadline, taken at the call, lies ahead; then the
// final test once. True as soon as a test inside the loop holds.
platform::Task<bool> pollUntil(platform::Executor* executor, std::function<bool()> test,
                               std::function<bool()> finalTest) {
    const auto deadline = executor->now() + PerWindowLimits::deadline;
    while (executor->now() < deadline) {
        if (test()) {
            co_return true;
        }
        co_await probePause(*executor, PerWindowLimits::poll);
    }
    co_return finalTest();
}

void reportMeasure(ProbeReport& report, std::string_view name, bool meets,
                   std::string_view detail) {
    report.fact(measureLineText(name, meets, detail));
}

platform::Task<void> minimizeLeg(PerWindowSteps steps, std::uint32_t window, ProbeReport* report,
                                 platform::Executor* executor) {
    if (!listShowsWindow(steps.onScreenWindows(), window)) {
        report->criterion(minimizePrecondition, false,
                          "helper window is not on screen to begin with");
        co_return;
    }
    const std::function<bool()> concealed = [&steps, window] {
        return listLacksWindow(steps.onScreenWindows(), window);
    };
    const std::function<bool()> shown = [&steps, window] {
        return listShowsWindow(steps.onScreenWindows(), window);
    };

    const auto concealStart = executor->now();
    steps.minimize();
    const bool left = co_await pollUntil(executor, concealed, concealed);
    const double concealLatency = millisecondsBetween(concealStart, executor->now());
    report->criterion(minimizeConceals, left,
                      "left the on-screen list after " + wholeMilliseconds(concealLatency) + "ms");
    report->criterion(minimizeReportsMinimized, steps.isMinimized() == true);
    reportMeasure(*report, "minimize-conceal-latency", meetsLatencyCeiling(concealLatency),
                  latencyMeasureDetail(concealLatency));

    const auto restoreStart = executor->now();
    steps.raise();
    const bool back = co_await pollUntil(executor, shown, shown);
    const double restoreLatency = millisecondsBetween(restoreStart, executor->now());
    report->criterion(minimizeRestores, back,
                      "returned after " + wholeMilliseconds(restoreLatency) + "ms");
    reportMeasure(*report, "minimize-restore-latency", meetsLatencyCeiling(restoreLatency),
                  latencyMeasureDetail(restoreLatency));
}

platform::Task<void> parkLeg(PerWindowSteps steps, std::uint32_t window, ProbeReport* report,
                             platform::Executor* executor) {
    const auto started = steps.position();
    if (!started) {
        report->criterion(parkPrecondition, false, "could not read the helper's position");
        co_return;
    }
    const platform::Point start = *started;
    const double targetX = parkTargetX(steps.screensUnion());
    const platform::Point target{targetX, start.y};

    const std::int32_t code = steps.setPosition(target);
    const std::function<bool()> atTarget = [&steps, targetX] {
        return reachedX(steps.position(), targetX);
    };
    const bool reached = co_await pollUntil(executor, atTarget, atTarget);
    const auto landed = steps.position();
    report->criterion(parkWriteAccepted, code == WindowControlProbeSupport::accessibilitySuccess,
                      "AXError " + std::to_string(code) +
                          ", asked for x=" + focusWholeNumberText(targetX));
    reportMeasure(*report, "park-reaches-its-target", reached,
                  parkReachDetail(landed, targetX, reached));
    const auto listNow = steps.onScreenWindows();
    reportMeasure(*report, "park-conceals-at-all", listLacksWindow(listNow, window),
                  parkConcealDetail(listNow, window));

    (void)steps.setPosition(start);
    const std::function<bool()> returned = [&steps, start] {
        return backAt(steps.position(), start);
    };
    const bool restored = co_await pollUntil(executor, returned, returned);
    report->criterion(parkRestoresExactly, restored, parkRestoreDetail(steps.position(), start));
}

platform::Task<void> drivePerWindow(PerWindowConcealServices services) {
    platform::assertMainThread("PerWindowConcealProbe.run");
    ProbeReport report(services.output);
    auto* executor = services.executor;

    const auto helper = co_await services.spawnHelper();
    if (!helper) {
        report.criterion(perWindowSpawnCriterion, false, "could not spawn a disposable helper");
        report.endWith(perWindowVerdictLine(report.failures()), 1);
        co_return;
    }
    report.precondition(perWindowSpawnCriterion, "pid " + std::to_string(helper->pid) + " window " +
                                                     std::to_string(helper->windowNumber));
    co_await minimizeLeg(helper->steps, helper->windowNumber, &report, executor);
    co_await parkLeg(helper->steps, helper->windowNumber, &report, executor);
    co_await services.endHelper(helper->pid);
    report.endWith(perWindowVerdictLine(report.failures()), report.failures().empty() ? 0 : 1);
}

// ---- The program's services ----

std::optional<std::vector<std::uint32_t>> onScreenWindowNumbers(const LiveDesktop& live) {
    const auto list = live.desktop.windowServer->windowList(platform::WindowListScope::onScreen);
    if (!list) {
        return std::nullopt;
    }
    std::vector<std::uint32_t> numbers;
    for (const auto& entry : *list) {
        if (entry.number && *entry.number >= 0 && *entry.number <= 0xFFFFFFFFLL) {
            numbers.push_back(static_cast<std::uint32_t>(*entry.number));
        }
    }
    return numbers;
}

PerWindowSteps liveSteps(LiveDesktop live, ProbeWindowHandle handle,
                         std::function<platform::Rect()> screensUnion) {
    PerWindowSteps steps;
    steps.onScreenWindows = [live] { return onScreenWindowNumbers(live); };
    steps.minimize = [live, handle] { WindowControlProbeSupport::minimize(live, handle); };
    steps.raise = [live, handle] { WindowControlProbeSupport::raise(live, handle); };
    steps.isMinimized = [live, handle] {
        return WindowControlProbeSupport::isMinimized(live, handle);
    };
    steps.position = [live, handle] { return WindowControlProbeSupport::position(live, handle); };
    steps.setPosition = [live, handle](platform::Point point) {
        return WindowControlProbeSupport::setPosition(live, handle, point);
    };
    steps.screensUnion = std::move(screensUnion);
    return steps;
}

platform::Rect qtScreensUnion() {
    const platform::QtScreens screens;
    platform::Rect all = platform::Rect::null();
    for (const auto& screen : screens.screens()) {
        all = all.unionWith(screen.frame);
    }
    return all;
}

platform::Task<std::optional<PerWindowHelper>>
spawnLiveHelper(DesktopActivationServices services, std::function<platform::Rect()> screensUnion) {
    const auto spawned = co_await spawnDisposableEditorWindow<ProbeWindowHandle>(
        services.spawner, services.steps, EditorWindowResolver::firstWindow, *services.executor,
        *services.output.out);
    if (!spawned) {
        co_return std::nullopt;
    }
    PerWindowHelper helper{spawned->pid, spawned->windowNumber,
                           liveSteps(services.live, spawned->handle, std::move(screensUnion))};
    co_return std::move(helper);
}

platform::Task<void> endLiveHelper(DisposableWindowSpawner spawner, std::int32_t pid) {
    co_await spawner.terminateDisposableProcess(pid);
}

} // namespace

bool listShowsWindow(const std::optional<std::vector<std::uint32_t>>& list, std::uint32_t window) {
    return list && std::find(list->begin(), list->end(), window) != list->end();
}

bool listLacksWindow(const std::optional<std::vector<std::uint32_t>>& list, std::uint32_t window) {
    return list && std::find(list->begin(), list->end(), window) == list->end();
}

bool meetsLatencyCeiling(double milliseconds) {
    return milliseconds <= PerWindowLimits::latencyCeilingMilliseconds;
}

std::string wholeMilliseconds(double milliseconds) {
    return focusWholeNumberText(milliseconds);
}

double parkTargetX(const platform::Rect& screensUnion) {
    const double rightEdge = screensUnion.isNull() ? 0.0 : screensUnion.maxX();
    return rightEdge + PerWindowLimits::parkBeyondScreens;
}

bool reachedX(const std::optional<platform::Point>& position, double x) {
    return position && std::abs(position->x - x) < PerWindowLimits::positionTolerance;
}

bool backAt(const std::optional<platform::Point>& position, platform::Point start) {
    return position && std::abs(position->x - start.x) < PerWindowLimits::positionTolerance &&
           std::abs(position->y - start.y) < PerWindowLimits::positionTolerance;
}

std::string latencyMeasureDetail(double milliseconds) {
    return wholeMilliseconds(milliseconds) + "ms against a " +
           focusWholeNumberText(PerWindowLimits::latencyCeilingMilliseconds) + "ms ceiling";
}

std::string parkReachDetail(const std::optional<platform::Point>& landed, double targetX,
                            bool reached) {
    std::string detail =
        "landed at x=" + (landed ? focusWholeNumberText(landed->x) : "unreadable") +
        ", asked for x=" + focusWholeNumberText(targetX);
    if (!reached) {
        detail += ". The OS clamps a cross-process position write to the visible bounds, so a "
                  "window cannot leave the screen this way";
    }
    return detail;
}

std::string parkConcealDetail(const std::optional<std::vector<std::uint32_t>>& list,
                              std::uint32_t window) {
    if (!list) {
        return "the on-screen list cannot be read";
    }
    if (listLacksWindow(list, window)) {
        return "the moved window left the on-screen list";
    }
    return "a moved window stays in the CG on-screen list, so it is relocated, never concealed";
}

std::string parkRestoreDetail(const std::optional<platform::Point>& now, platform::Point start) {
    const std::string read = now ? "Optional(" + platform::toText(*now) + ")" : std::string("nil");
    return "back to " + read + " from " + platform::toText(start);
}

std::string perWindowVerdictLine(const std::vector<std::string>& failures) {
    if (failures.empty()) {
        return "PER-WINDOW CONCEAL PROBE: OK";
    }
    return "PER-WINDOW CONCEAL PROBE: FAIL " + joinedTexts(failures, ",");
}

platform::Task<void> perWindowMinimizeLeg(PerWindowSteps steps, std::uint32_t window,
                                          ProbeReport& report, platform::Executor& executor) {
    return minimizeLeg(std::move(steps), window, &report, &executor);
}

platform::Task<void> perWindowParkLeg(PerWindowSteps steps, std::uint32_t window,
                                      ProbeReport& report, platform::Executor& executor) {
    return parkLeg(std::move(steps), window, &report, &executor);
}

platform::Task<void> perWindowConceal(PerWindowConcealServices services) {
    return drivePerWindow(std::move(services));
}

platform::Task<void> perWindowConcealOverDesktop(DesktopActivationServices desktop,
                                                 std::function<platform::Rect()> screensUnion) {
    PerWindowConcealServices services;
    services.spawnHelper = [desktop, screensUnion] {
        return spawnLiveHelper(desktop, screensUnion);
    };
    services.endHelper = [spawner = desktop.spawner](std::int32_t pid) {
        return endLiveHelper(spawner, pid);
    };
    services.executor = desktop.executor;
    services.output = desktop.output;
    return drivePerWindow(std::move(services));
}

void runPerWindowConcealProbe(const ProbeRun& probe) {
    const std::function<platform::Rect()> screensUnion = qtScreensUnion;
    platform::spawn(*probe.executor, &perWindowConcealOverDesktop, desktopActivationServices(probe),
                    screensUnion)
        .detach();
}

} // namespace vorlane::probes
