// The application service over the live desktop: which applications run, an application's
// display name and icon token (its identifier, served from the installed-application index),
// and activating a running application or launching an installed one.
#pragma once

#include "Hosting/Services/InstalledApplicationIndex.h"
#include "Platform/Applications/ApplicationDirectory.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/Scheduling/Executor.h"
#include "Sources/Windows/AppService.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// The planted fault of activation: a running application is launched again instead of being
// brought forward.
inline constexpr std::string_view activateStartsSecondInstanceFault =
    "activate-starts-a-second-instance";

// Main thread only; nothing fails. Made through create().
class LiveAppService final : public AppService,
                             public std::enable_shared_from_this<LiveAppService> {
public:
    static std::shared_ptr<LiveAppService>
    create(std::shared_ptr<InstalledApplicationIndex> installedApplications,
           std::shared_ptr<platform::Workspace> workspace,
           std::shared_ptr<platform::ApplicationDirectory> directory, platform::Executor& executor);

    // The identifier of a running application; otherwise warms the index and answers the
    // identifier once the index has found it installed.
    platform::Task<std::optional<std::string>> appIconToken(std::string bundleID) override;
    platform::Task<std::optional<std::string>>
    installedApplicationName(std::string bundleID) override;
    std::vector<std::string> runningApps() const override;
    // A running application is brought forward, never started again; an installed one is
    // launched on a later turn without asking the user anything; an unknown one is left alone.
    platform::Task<void> activate(std::string bundleID) override;
    // As activate(); an application no installed one has the identifier of is started by the
    // kept command line, straight (no shell reads it), on a later turn. Without one, or when it
    // cannot be started, the refusal handler is told why.
    platform::Task<void> activateKept(std::string bundleID,
                                      std::optional<std::vector<std::string>> commandLine) override;
    // The running application's, as the workspace reads it.
    std::optional<std::vector<std::string>> commandLine(const std::string& bundleID) const override;

    // Why a kept application did not start: the identifier, and the command line it was kept
    // with (none when it was kept without one) and the reason that failed.
    struct KeptStartRefusal {
        std::string bundleID;
        std::optional<std::vector<std::string>> commandLine;
        std::string error;
    };
    // Told on the main thread each time a kept application cannot be started (may stay unset:
    // nobody is told).
    void onKeptStartRefused(std::function<void(const KeptStartRefusal&)> handler) {
        onKeptStartRefused_ = std::move(handler);
    }
    // These two change nothing on this desktop.
    platform::Task<void> hide(std::string bundleID) override;
    platform::Task<void> hideOthers(std::string exceptBundleID) override;

    // The first running application with the identifier, with or without the desktop-file
    // suffix ".desktop".
    std::optional<platform::RunningApplication>
    runningApplication(const std::string& bundleID) const;

private:
    LiveAppService(std::shared_ptr<InstalledApplicationIndex> installedApplications,
                   std::shared_ptr<platform::Workspace> workspace,
                   std::shared_ptr<platform::ApplicationDirectory> directory,
                   platform::Executor& executor);

    static platform::Task<void> launch(std::shared_ptr<platform::ApplicationDirectory> directory,
                                       std::string bundleID);
    static platform::Task<void> launchKept(std::shared_ptr<LiveAppService> self,
                                           std::string bundleID,
                                           std::optional<std::vector<std::string>> commandLine);

    std::shared_ptr<InstalledApplicationIndex> installedApplications_;
    std::shared_ptr<platform::Workspace> workspace_;
    std::shared_ptr<platform::ApplicationDirectory> directory_;
    platform::Executor* executor_;
    std::function<void(const KeptStartRefusal&)> onKeptStartRefused_;
};

} // namespace vorlane
