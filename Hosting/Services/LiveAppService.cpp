// Running applications from the workspace, installed ones from the index, and launching.
#include "Hosting/Services/LiveAppService.h"

#include "Platform/Applications/DesktopEntryReader.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"

#include <utility>

namespace vorlane {
namespace {

platform::Task<std::optional<std::string>> answer(std::optional<std::string> value) {
    co_return value;
}

platform::Task<void> nothing() {
    co_return;
}

// The planted fault of the token read: it waits for the index's resolution instead of leaving it
// to the background.
platform::Task<std::optional<std::string>>
tokenAfterResolution(std::shared_ptr<InstalledApplicationIndex> index, std::string bundleID) {
    co_await index->resolve(bundleID);
    co_return index->isInstalled(bundleID) ? std::optional<std::string>(bundleID) : std::nullopt;
}

// Launches the application from its desktop entry; a launch that neither started nor found no
// entry failed, which only the debug log hears of.
platform::LaunchResult launchLogged(platform::ApplicationDirectory& directory,
                                    const std::string& bundleID) {
    auto result = directory.launch(bundleID);
    if (!result.started && !result.notFound) {
        platform::debugLog(
            [&] { return "activate: " + bundleID + " failed to launch: " + result.error; });
    }
    return result;
}

} // namespace

std::shared_ptr<LiveAppService>
LiveAppService::create(std::shared_ptr<InstalledApplicationIndex> installedApplications,
                       std::shared_ptr<platform::Workspace> workspace,
                       std::shared_ptr<platform::ApplicationDirectory> directory,
                       platform::Executor& executor) {
    return std::shared_ptr<LiveAppService>(new LiveAppService(
        std::move(installedApplications), std::move(workspace), std::move(directory), executor));
}

LiveAppService::LiveAppService(std::shared_ptr<InstalledApplicationIndex> installedApplications,
                               std::shared_ptr<platform::Workspace> workspace,
                               std::shared_ptr<platform::ApplicationDirectory> directory,
                               platform::Executor& executor)
    : installedApplications_(std::move(installedApplications)), workspace_(std::move(workspace)),
      directory_(std::move(directory)), executor_(&executor) {}

std::optional<platform::RunningApplication>
LiveAppService::runningApplication(const std::string& bundleID) const {
    // The desktop names a running application by its desktop-file id ("org.example.Editor.desktop")
    // while a launcher may keep the bare identifier: both name one application.
    const std::string wanted = platform::withoutDesktopSuffix(bundleID);
    for (const auto& application : workspace_->runningApplications()) {
        if (application.bundleID &&
            platform::withoutDesktopSuffix(*application.bundleID) == wanted) {
            return application;
        }
    }
    return std::nullopt;
}

platform::Task<std::optional<std::string>> LiveAppService::appIconToken(std::string bundleID) {
    platform::assertMainThread("LiveAppService.appIconToken");
    if (runningApplication(bundleID)) {
        return answer(bundleID);
    }
    if (platform::plantedFault("app-icon-token-awaits-resolution")) {
        return tokenAfterResolution(installedApplications_, bundleID);
    }
    installedApplications_->warm(bundleID);
    return answer(installedApplications_->isInstalled(bundleID)
                      ? std::optional<std::string>(bundleID)
                      : std::nullopt);
}

platform::Task<std::optional<std::string>>
LiveAppService::installedApplicationName(std::string bundleID) {
    platform::assertMainThread("LiveAppService.installedApplicationName");
    installedApplications_->warm(bundleID);
    return answer(installedApplications_->name(bundleID));
}

std::vector<std::string> LiveAppService::runningApps() const {
    std::vector<std::string> identifiers;
    for (const auto& application : workspace_->runningApplications()) {
        if (application.bundleID) {
            identifiers.push_back(*application.bundleID);
        }
    }
    return identifiers;
}

platform::Task<void> LiveAppService::activate(std::string bundleID) {
    platform::assertMainThread("LiveAppService.activate");
    const auto running = runningApplication(bundleID);
    if (running && !platform::plantedFault(activateStartsSecondInstanceFault)) {
        workspace_->activate(running->pid);
        return nothing();
    }
    platform::spawn(*executor_, &LiveAppService::launch, directory_, std::move(bundleID)).detach();
    return nothing();
}

platform::Task<void>
LiveAppService::launch(std::shared_ptr<platform::ApplicationDirectory> directory,
                       std::string bundleID) {
    launchLogged(*directory, bundleID);
    co_return;
}

platform::Task<void>
LiveAppService::activateKept(std::string bundleID,
                             std::optional<std::vector<std::string>> commandLine) {
    platform::assertMainThread("LiveAppService.activateKept");
    if (runningApplication(bundleID)) {
        return activate(std::move(bundleID));
    }
    platform::spawn(*executor_, &LiveAppService::launchKept, shared_from_this(),
                    std::move(bundleID), std::move(commandLine))
        .detach();
    return nothing();
}

platform::Task<void>
LiveAppService::launchKept(std::shared_ptr<LiveAppService> self, std::string bundleID,
                           std::optional<std::vector<std::string>> commandLine) {
    const auto result = launchLogged(*self->directory_, bundleID);
    if (result.started || !result.notFound) {
        co_return;
    }
    KeptStartRefusal refusal{bundleID, commandLine, {}};
    if (commandLine) {
        const auto started = self->directory_->launchCommandLine(*commandLine);
        if (started.started) {
            co_return;
        }
        refusal.error = started.error;
    }
    platform::debugLog([&] {
        return "activate: " + bundleID + " has no desktop entry and " +
               (commandLine ? "its kept command line failed: " + refusal.error
                            : std::string("no command line was kept with it"));
    });
    if (self->onKeptStartRefused_) {
        self->onKeptStartRefused_(refusal);
    }
}

std::optional<std::vector<std::string>>
LiveAppService::commandLine(const std::string& bundleID) const {
    const auto running = runningApplication(bundleID);
    return running ? workspace_->commandLine(running->pid) : std::nullopt;
}

platform::Task<void> LiveAppService::hide(std::string) {
    return nothing();
}

platform::Task<void> LiveAppService::hideOthers(std::string) {
    return nothing();
}

} // namespace vorlane
