// The cross-desktop competing activation probe.
#include "Probes/ApplicationVerbs/CrossSpaceCompetingActivateProbe.h"

#include "Engine/Model/ItemIdentityForms.h"
#include "Hosting/Services/LiveSpaceService.h"
#include "Hosting/Services/LiveWindowService.h"
#include "Hosting/World/WorldModel.h"
#include "Hosting/World/WorldRefresh.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/ProbePause.h"

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view crossSpacePreflight = "cross-space-preflight";
constexpr std::string_view spawnCompetitor = "cross-space-spawn-competitor";
constexpr std::string_view reachTarget = "cross-space-reach-target";
constexpr std::string_view spawnMember = "cross-space-spawn-member";
constexpr std::string_view setupHome = "cross-space-setup-home";
constexpr std::string_view summary = "cross-space-summary";
constexpr std::string_view noWindow = "no disposable window appeared";

constexpr int crossSpaceRuns = 5;
constexpr platform::Duration reachTargetTimeout = 5s;
// How long a return home is waited for, from the end of its request.
constexpr platform::Duration homeTimeout = 10s;
// When each run's readings are taken, counted from the end of the raise.
constexpr std::array<platform::Duration, 4> readingSchedule{0ms, 500ms, 1000ms, 2000ms};

std::string windowDetail(const DisposableEditorWindow<ProbeWindowHandle>& window) {
    return "pid " + std::to_string(window.pid) + " window " + std::to_string(window.windowNumber);
}

std::string currentDetail(const LiveDesktop& live) {
    return "current " + optionalDescription(WindowProbeSupport::currentSpaceID(live));
}

// The final line: the failures as they stand, with an aborting step named once more.
void finishCrossSpace(ProbeReport& report, std::optional<std::string_view> abortedStep,
                      int failedStatus = 1) {
    auto failures = report.failures();
    if (abortedStep) {
        failures.emplace_back(*abortedStep);
    }
    if (failures.empty()) {
        report.endWith("CROSS SPACE COMPETING ACTIVATE PROBE: OK", 0);
        return;
    }
    report.endWith("CROSS SPACE COMPETING ACTIVATE PROBE: FAIL " + joinedNames(failures),
                   failedStatus);
}

platform::Task<std::optional<DisposableEditorWindow<ProbeWindowHandle>>>
spawnWindow(const DesktopActivationServices& services) {
    return spawnDisposableEditorWindow<ProbeWindowHandle>(
        services.spawner, services.steps, EditorWindowResolver::firstFullscreenableWindow,
        *services.executor, *services.output.out);
}

platform::Task<void> driveCrossSpace(DesktopActivationServices services) {
    platform::assertMainThread("CrossSpaceCompetingActivateProbe.run");
    ProbeReport report(services.output);
    auto& executor = *services.executor;
    const auto& live = services.live;

    auto world = std::make_shared<WorldModel>();
    const auto refresh = WorldRefresh::create(
        world, WorldRefreshServices{live.desktop, live.windows, live.spaces}, executor);
    const auto spaces = LiveSpaceService::create(services.grants, world, live, executor);
    const auto windows = LiveWindowService::create(services.grants, world, spaces, live, nullptr);
    const auto tick = [&] { refresh->refreshTick(executor.wallNow()); };
    const auto goHome = [&](const std::string& home) {
        return reachSpace(home, spaces, homeTimeout, executor);
    };

    const auto home = WindowProbeSupport::currentSpaceID(live);
    const auto choice =
        chooseActivationDesktops(WindowProbeSupport::orderedSpaceEntries(live), home);
    report.fact("user desktops: " + listDescription(choice.userDesktops));
    if (choice.refusal) {
        report.criterion(crossSpacePreflight, false, *choice.refusal);
        finishCrossSpace(report, crossSpacePreflight, failedRunStatus(choice.refusal));
        co_return;
    }
    const std::string homeID = *home;
    const std::string target = *choice.target;

    const auto competitor = co_await spawnWindow(services);
    if (!competitor) {
        report.criterion(spawnCompetitor, false, noWindow);
        co_await goHome(homeID);
        finishCrossSpace(report, spawnCompetitor);
        co_return;
    }
    report.precondition(spawnCompetitor, windowDetail(*competitor));
    tick();

    co_await spaces->requestSwitch(target);
    const auto reached = co_await waitForDesktop(live, target, reachTargetTimeout, executor);
    if (reached != target) {
        report.criterion(reachTarget, false, currentDetail(live));
        const std::vector<std::int32_t> launched{competitor->pid};
        requestQuit(services, launched);
        co_await goHome(homeID);
        co_await ensureEnded(services, launched);
        finishCrossSpace(report, reachTarget);
        co_return;
    }
    report.precondition(reachTarget, currentDetail(live));

    const auto member = co_await spawnWindow(services);
    if (!member) {
        report.criterion(spawnMember, false, noWindow);
        const std::vector<std::int32_t> launched{competitor->pid};
        requestQuit(services, launched);
        co_await goHome(homeID);
        co_await ensureEnded(services, launched);
        finishCrossSpace(report, spawnMember);
        co_return;
    }
    report.precondition(spawnMember, windowDetail(*member));
    tick();
    co_await goHome(homeID);
    tick();

    const auto atHome = WindowProbeSupport::currentSpaceID(live);
    report.criterion(setupHome, atHome == homeID, "current " + optionalDescription(atHome));

    // The bar names the window by its owner as the desktop names it.
    const auto owner = live.desktop.workspace->runningApplication(member->pid);
    const std::string ownerID =
        owner && owner->bundleID ? *owner->bundleID : std::string(editorBundleID);
    const ItemIdentity memberIdentity = WindowIdentity::identity(ownerID, member->windowNumber);
    int held = 0;
    for (int number = 1; number <= crossSpaceRuns; ++number) {
        if (WindowProbeSupport::currentSpaceID(live) != homeID) {
            co_await goHome(homeID);
        }
        co_await spaces->requestSwitch(target);
        co_await windows->raise(memberIdentity);
        std::vector<std::optional<std::string>> readings;
        platform::Duration slept{0};
        for (const auto at : readingSchedule) {
            if (at > slept) {
                co_await probePause(executor, at - slept);
                slept = at;
            }
            readings.push_back(WindowProbeSupport::currentSpaceID(live));
        }
        const auto list = optionalListDescription(readings);
        report.fact("run " + std::to_string(number) +
                    ": raw current at [0, 0.5s, 1s, 2s] = " + list);
        const bool holds = readings.back() == target;
        report.criterion("cross-space-run-" + std::to_string(number), holds,
                         "readings " + list + ", target " + target);
        held += holds ? 1 : 0;
    }

    report.criterion(summary, held == crossSpaceRuns,
                     std::to_string(held) + "/" + std::to_string(crossSpaceRuns) +
                         " runs held on the target Space");
    const std::vector<std::int32_t> launched{competitor->pid, member->pid};
    requestQuit(services, launched);
    co_await goHome(homeID);
    co_await ensureEnded(services, launched);
    finishCrossSpace(report, std::nullopt);
}

} // namespace

platform::Task<void> crossSpaceCompetingActivation(DesktopActivationServices services) {
    return driveCrossSpace(std::move(services));
}

void runCrossSpaceCompetingActivateProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveCrossSpace, desktopActivationServices(probe)).detach();
}

} // namespace vorlane::probes
