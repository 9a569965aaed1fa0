// The reserve observer probe.
#include "Probes/DragGeometry/ReserveObserverProbe.h"

#include "Engine/Surface/GrantGateway.h"
#include "Platform/Desktop/Accessibility.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Probes/ApplicationVerbs/DesktopActivationStage.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Support/WindowControlProbeSupport.h"
#include "Probes/Support/WindowProbeSupport.h"

#include <chrono>
#include <iostream>
#include <memory>

namespace vorlane::probes {

namespace ReserveObserverChecks {

void ResizeSignalBox::notice(const std::optional<platform::Size>& now) {
    if (before && now && *now != *before) {
        fired = true;
    }
}

std::string sizeText(platform::Size size) {
    return "(" + platform::formatDouble(size.width) + ", " + platform::formatDouble(size.height) +
           ")";
}

std::string optionalTruthText(const std::optional<bool>& value) {
    if (!value) {
        return "nil";
    }
    return *value ? "Optional(true)" : "Optional(false)";
}

std::string callbackDetail(int writeError, platform::Size before, platform::Size target) {
    return "resize write error " + std::to_string(writeError) + ", before " + sizeText(before) +
           " target " + sizeText(target);
}

std::string verdictLine(const std::vector<std::string>& failures) {
    if (failures.empty()) {
        return "RESERVE-OBSERVER PROBE: OK";
    }
    return "RESERVE-OBSERVER PROBE: FAIL " + joinedNames(failures);
}

} // namespace ReserveObserverChecks

namespace ReserveObserverChecks {

namespace {

using namespace std::chrono_literals;

constexpr platform::Duration callbackDeadline = 5s;
constexpr platform::Duration callbackPoll = 250ms;
constexpr double sizeStep = 60;
constexpr std::string_view grantHint =
    "needs Accessibility: Settings > Privacy and Security > Accessibility, add and enable the "
    "running binary, then re-run";

void finish(ProbeReport& report) {
    const auto& failures = report.failures();
    report.endWith(verdictLine(failures), failures.empty() ? 0 : 1);
}

platform::Task<void> run(DesktopActivationServices services) {
    platform::assertMainThread("ReserveObserverProbe.run");
    ProbeReport report(services.output);
    auto& executor = *services.executor;
    const auto live = services.live;

    const auto spawned = co_await spawnDisposableEditorWindow<ProbeWindowHandle>(
        services.spawner, services.steps, EditorWindowResolver::firstWindow, executor,
        *services.output.out);
    if (!spawned) {
        if (!services.grants->isGranted(GrantKind::axTrust)) {
            std::cerr << grantHint << '\n';
        }
        report.criterion(spawnCriterion, false, "no disposable window appeared");
        finish(report);
        co_return;
    }
    const auto pid = spawned->pid;
    const auto& handle = spawned->handle;
    report.precondition(spawnCriterion, "pid " + std::to_string(pid) + " window " +
                                            std::to_string(spawned->windowNumber));

    const auto subroles = WindowProbeSupport::windowSubroles(live, pid);
    const auto found = subroles.find(spawned->windowNumber);
    const std::optional<std::string> subrole =
        found == subroles.end() ? std::nullopt : found->second;
    report.criterion(subroleCriterion,
                     subrole == std::string(platform::accessibility_names::standardWindow),
                     "subrole=" + subrole.value_or("nil"));

    const auto fullscreen = WindowControlProbeSupport::isFullscreen(live, handle);
    report.criterion(fullscreenCriterion, fullscreen.has_value(),
                     "AXFullScreen=" + optionalTruthText(fullscreen));

    if (!WindowControlProbeSupport::size(live, handle)) {
        report.criterion(sizeCriterion, false, "could not read the helper window's AXSize");
        co_await services.spawner.terminateDisposableProcess(pid);
        finish(report);
        co_return;
    }

    const auto box = std::make_shared<ResizeSignalBox>();
    const std::weak_ptr<ResizeSignalBox> weakBox = box;
    const auto accessibility = live.desktop.accessibility;
    const std::function<void(const platform::AccessibilityElement&, std::string_view)> told =
        [weakBox, live, handle](const platform::AccessibilityElement&, std::string_view) {
            if (const auto signal = weakBox.lock()) {
                signal->notice(WindowControlProbeSupport::size(live, handle));
            }
        };
    auto observation =
        accessibility ? accessibility->observeNotifications(
                            pid, {std::string(platform::accessibility_names::windowResized)}, told)
                      : nullptr;
    if (!observation) {
        report.criterion(registerCriterion, false,
                         "AXObserverCreate error " +
                             std::to_string(WindowControlProbeSupport::accessibilityFailure));
        co_await services.spawner.terminateDisposableProcess(pid);
        finish(report);
        co_return;
    }
    report.precondition(registerCriterion);

    // Let the main loop take what the window manager still had queued for the new window (its
    // placement), then take the size the write starts from.
    co_await probePause(executor, callbackPoll);
    const auto before = WindowControlProbeSupport::size(live, handle);
    if (!before) {
        report.criterion(sizeCriterion, false, "could not read the helper window's AXSize");
        observation->dispose();
        co_await services.spawner.terminateDisposableProcess(pid);
        finish(report);
        co_return;
    }
    box->before = *before;
    const platform::Size target{before->width + sizeStep, before->height + sizeStep};
    const int writeError = WindowControlProbeSupport::setSize(live, handle, target);
    const auto deadline = executor.now() + callbackDeadline;
    while (!box->fired && executor.now() < deadline) {
        co_await probePause(executor, callbackPoll);
    }
    report.criterion(callbackCriterion, box->fired, callbackDetail(writeError, *before, target));

    observation->dispose();
    co_await services.spawner.terminateDisposableProcess(pid);
    finish(report);
}

} // namespace

} // namespace ReserveObserverChecks

void runReserveObserverProbe(const ProbeRun& probe) {
    using namespace ReserveObserverChecks;
    platform::spawn(*probe.executor, &run, desktopActivationServices(probe)).detach();
}

} // namespace vorlane::probes
