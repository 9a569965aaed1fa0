// The desktop activation probes' shared staging and text forms.
#include "Probes/ApplicationVerbs/DesktopActivationStage.h"

#include "Hosting/Services/Grants.h"
#include "Hosting/World/WindowEnumeration.h"
#include "Platform/Applications/DesktopEntryDirectory.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/Kit/ProbePause.h"

#include <algorithm>
#include <utility>

namespace vorlane::probes {

DesktopActivationServices desktopActivationServices(const ProbeRun& run) {
    LiveDesktop live{run.desktop, std::make_shared<WindowEnumeration>(run.desktop),
                     std::make_shared<SpaceEnumeration>(run.desktop.spaces)};
    std::shared_ptr<platform::ApplicationDirectory> applications = run.applications;
    if (!applications) {
        applications = platform::DesktopEntryDirectory::fromEnvironment();
    }
    auto steps = desktopEditorWindowSteps(live);
    return DesktopActivationServices{
        live,
        std::make_shared<LiveGrantReader>(),
        DisposableWindowSpawner(run.desktop.workspace, launchThroughApplications(applications),
                                *run.executor),
        std::move(steps),
        run.executor,
        run.output};
}

DesktopActivationChoice chooseActivationDesktops(const std::vector<ProbeSpaceEntry>& spaces,
                                                 const std::optional<std::string>& home) {
    DesktopActivationChoice choice;
    for (const auto& space : spaces) {
        if (!space.isFullscreen) {
            choice.userDesktops.push_back(space.id);
        }
    }
    const auto& desktops = choice.userDesktops;
    if (desktops.size() < 2) {
        choice.refusal = fewerThanTwoUserDesktops;
        return choice;
    }
    if (!home || std::find(desktops.begin(), desktops.end(), *home) == desktops.end()) {
        choice.refusal = notStartingOnAUserDesktop;
        return choice;
    }
    const auto other = std::find_if(desktops.begin(), desktops.end(),
                                    [&](const std::string& id) { return id != *home; });
    if (other == desktops.end()) {
        choice.refusal = noSecondDesktop;
        return choice;
    }
    choice.target = *other;
    return choice;
}

int failedRunStatus(const std::optional<std::string_view>& refusal) {
    return refusal == fewerThanTwoUserDesktops ? 2 : 1;
}

std::string optionalDescription(const std::optional<std::string>& value) {
    return value ? "Optional(\"" + *value + "\")" : std::string("nil");
}

namespace {

template <typename Values, typename Describe>
std::string bracketed(const Values& values, Describe describe) {
    std::string text = "[";
    for (std::size_t index = 0; index < values.size(); ++index) {
        if (index > 0) {
            text += ", ";
        }
        text += describe(values[index]);
    }
    return text + "]";
}

platform::Task<std::optional<std::string>> awaitDesktop(LiveDesktop live, std::string target,
                                                        platform::Duration timeout,
                                                        platform::Executor* executor) {
    const auto deadline = executor->now() + timeout;
    for (;;) {
        auto current = WindowProbeSupport::currentSpaceID(live);
        if (current == target || executor->now() >= deadline) {
            co_return current;
        }
        co_await probePause(*executor, desktopPoll);
    }
}

platform::Task<void> endLaunched(DesktopActivationServices services,
                                 std::vector<std::int32_t> pids) {
    for (const auto pid : pids) {
        const auto instance = services.spawner.launchedInstance(pid);
        if (!instance || !services.spawner.stillRunsAsLaunched(pid)) {
            continue;
        }
        if (!co_await services.spawner.waitForTermination(*instance, quitGrace)) {
            (void)services.spawner.forceTerminateLaunched(pid);
        }
    }
}

} // namespace

std::string listDescription(const std::vector<std::string>& values) {
    return bracketed(values, [](const std::string& value) { return "\"" + value + "\""; });
}

std::string optionalListDescription(const std::vector<std::optional<std::string>>& values) {
    return bracketed(
        values, [](const std::optional<std::string>& value) { return optionalDescription(value); });
}

std::string joinedNames(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) {
        if (!text.empty()) {
            text += ",";
        }
        text += name;
    }
    return text;
}

platform::Task<std::optional<std::string>> waitForDesktop(LiveDesktop live, std::string target,
                                                          platform::Duration timeout,
                                                          platform::Executor& executor) {
    platform::assertMainThread("waitForDesktop");
    return awaitDesktop(std::move(live), std::move(target), timeout, &executor);
}

void requestQuit(const DesktopActivationServices& services, const std::vector<std::int32_t>& pids) {
    platform::assertMainThread("requestQuit");
    for (const auto pid : pids) {
        if (services.spawner.stillRunsAsLaunched(pid)) {
            (void)services.live.desktop.workspace->terminate(pid);
        }
    }
}

platform::Task<void> ensureEnded(DesktopActivationServices services,
                                 std::vector<std::int32_t> pids) {
    platform::assertMainThread("ensureEnded");
    return endLaunched(std::move(services), std::move(pids));
}

} // namespace vorlane::probes
