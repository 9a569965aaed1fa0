// The desktop switch on activation probe.
#include "Probes/ApplicationVerbs/DesktopSwitchOnActivateProbe.h"

#include "Hosting/Services/LiveSpaceService.h"
#include "Hosting/World/WorldModel.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Support/WindowControlProbeSupport.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view desktopSwitchPreflight = "desktop-switch-preflight";
constexpr std::string_view spawnCriterion = "desktop-switch-spawn";
constexpr std::string_view setup = "desktop-switch-setup";
constexpr std::string_view onActivate = "desktop-switch-on-activate";

// Every wait for a desktop, the switches' and the measurement's.
constexpr platform::Duration switchTimeout = 5s;

platform::Task<void> driveDesktopSwitch(DesktopActivationServices services) {
    platform::assertMainThread("DesktopSwitchOnActivateProbe.run");
    ProbeReport report(services.output);
    auto& executor = *services.executor;
    const auto& live = services.live;

    const auto spaces =
        LiveSpaceService::create(services.grants, std::make_shared<WorldModel>(), live, executor);
    const auto switchAndWait = [&](const std::string& desktop) {
        return reachSpace(desktop, spaces, switchTimeout, executor);
    };

    const auto home = WindowProbeSupport::currentSpaceID(live);
    const auto choice =
        chooseActivationDesktops(WindowProbeSupport::orderedSpaceEntries(live), home);
    report.fact("user desktops: " + listDescription(choice.userDesktops));
    if (choice.refusal) {
        report.criterion(desktopSwitchPreflight, false, *choice.refusal);
        finishDesktopSwitchProbe(report, report.failures(), failedRunStatus(choice.refusal));
        co_return;
    }
    const std::string homeID = *home;
    const std::string target = *choice.target;

    const auto spawned = co_await spawnDisposableEditorWindow<ProbeWindowHandle>(
        services.spawner, services.steps, EditorWindowResolver::firstFullscreenableWindow, executor,
        *services.output.out);
    if (!spawned) {
        report.criterion(spawnCriterion, false, "no disposable window appeared");
        co_await switchAndWait(homeID);
        finishDesktopSwitchProbe(report, report.failures());
        co_return;
    }
    report.precondition(spawnCriterion, "pid " + std::to_string(spawned->pid) + " window " +
                                            std::to_string(spawned->windowNumber));

    co_await switchAndWait(target);
    const auto reached = WindowProbeSupport::currentSpaceID(live);
    report.criterion(setup, reached == target, "current " + optionalDescription(reached));
    if (reached != target) {
        report.unmeasured(onActivate, "setup never reached the target desktop");
    } else {
        const auto code = WindowControlProbeSupport::makeAppFrontmost(live, spawned->pid);
        report.fact("AX frontmost write error: " + std::to_string(code));
        const auto landed = co_await waitForDesktop(live, homeID, switchTimeout, executor);
        const bool dragged = landed == homeID;
        // Whether the display follows an activation is the window manager's policy, so it is
        // stated, never judged; the run is judged on the switches the bar asks for.
        report.fact(std::string("PROBE ") + std::string(onActivate) + ": " +
                    (dragged ? "YES" : "NO") + " (current " + optionalDescription(landed) +
                    ", home " + homeID + ")");
        report.fact(dragged ? activationDragsVerdict : activationStaysVerdict);
    }

    const std::vector<std::int32_t> launched{spawned->pid};
    requestQuit(services, launched);
    co_await switchAndWait(homeID);
    co_await ensureEnded(services, launched);
    finishDesktopSwitchProbe(report, report.failures());
}

} // namespace

void finishDesktopSwitchProbe(ProbeReport& report, const std::vector<std::string>& failures,
                              int failedStatus) {
    if (failures.empty()) {
        report.endWith("DESKTOP SWITCH PROBE: OK", 0);
        return;
    }
    report.endWith("DESKTOP SWITCH PROBE: FAIL " + joinedNames(failures), failedStatus);
}

platform::Task<void> desktopSwitchOnActivation(DesktopActivationServices services) {
    return driveDesktopSwitch(std::move(services));
}

void runDesktopSwitchOnActivateProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveDesktopSwitch, desktopActivationServices(probe))
        .detach();
}

} // namespace vorlane::probes
