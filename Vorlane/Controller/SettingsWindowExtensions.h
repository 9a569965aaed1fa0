// The installed extensions as the settings window's Extensions page reaches them: a port made over
// the extension scanner and the runner host of a bar, all held weakly; every member answers as a
// bar without extensions once the bar (or the part) is gone.
#pragma once

#include "Hosting/Extensions/InstalledExtension.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {

class ExtensionScanning;
class RunnerExtensionHost;

class SettingsWindowExtensions {
public:
    virtual ~SettingsWindowExtensions() = default;
    // Each verb ends with a fresh look at the extensions folder.
    virtual std::vector<InstalledExtension> installedExtensions() const { return {}; }
    virtual void setExtensionEnabled(bool, const std::string&) {}
    virtual void consentExtension(const std::string&) {}
    virtual void removeExtension(const std::string&) {}
    // Told when what the extensions folder holds changes, and when an extension running in a
    // runner changes how it fares (set up, failed, quarantined), which its row shows.
    virtual void setOnExtensionStatusChange(std::function<void()>) {}
};

std::shared_ptr<SettingsWindowExtensions>
makeSettingsWindowExtensions(std::weak_ptr<const void> bar,
                             std::weak_ptr<ExtensionScanning> scanner,
                             std::weak_ptr<RunnerExtensionHost> runners);

} // namespace vorlane
