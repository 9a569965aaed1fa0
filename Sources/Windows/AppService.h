// The running and installed applications as the item sources reach them: icons, names and the
// application verbs.
#pragma once

#include "Platform/Scheduling/Task.h"

#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// Main thread only; nothing fails.
class AppService {
public:
    virtual ~AppService() = default;

    // A host-image token of the application's icon; absent when the host has none to serve.
    virtual platform::Task<std::optional<std::string>> appIconToken(std::string bundleID) = 0;
    // The installed application's display name; an implementation without names answers absent.
    virtual platform::Task<std::optional<std::string>>
    installedApplicationName(std::string bundleID);
    virtual std::vector<std::string> runningApps() const = 0;
    // Activates, or launches, the application.
    virtual platform::Task<void> activate(std::string bundleID) = 0;
    // Activates or launches an application the user keeps on the bar, as activate() does; where
    // no installed application has the identifier, it starts the program by `commandLine` (the
    // one it ran with when it was kept), or tells the user why nothing starts. This default
    // does what activate() does.
    virtual platform::Task<void> activateKept(std::string bundleID,
                                              std::optional<std::vector<std::string>> commandLine);
    // The command line the running application's process runs; absent when it is not running
    // or the desktop cannot tell, as this default answers.
    virtual std::optional<std::vector<std::string>> commandLine(const std::string& bundleID) const;
    virtual platform::Task<void> hide(std::string bundleID) = 0;
    virtual platform::Task<void> hideOthers(std::string exceptBundleID) = 0;
};

} // namespace vorlane
