// The application service over the live desktop: which applications run, an application's
// display name and icon token (its identifier, served from the installed-application index),
// and activating a running application or launching an installed one.
#pragma once

#include "Hosting/Services/InstalledApplicationIndex.h"
#include "Platform/Applications/ApplicationDirectory.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/Scheduling/Executor.h"
#include "Sources/Windows/AppService.h"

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

    std::shared_ptr<InstalledApplicationIndex> installedApplications_;
    std::shared_ptr<platform::Workspace> workspace_;
    std::shared_ptr<platform::ApplicationDirectory> directory_;
    platform::Executor* executor_;
};

} // namespace vorlane
