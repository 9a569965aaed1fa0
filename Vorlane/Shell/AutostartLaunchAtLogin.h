// Launch at login through the desktop's autostart folder: an entry named vorlane.desktop in
// $XDG_CONFIG_HOME/autostart (else ~/.config/autostart). The system-services layer is to offer
// the shared implementation; this one lets the shell write and remove the entry until then.
#pragma once

#include "Vorlane/Shell/ShellPorts.h"

#include <filesystem>

namespace vorlane::shell {

class AutostartLaunchAtLogin final : public LaunchAtLoginPort {
public:
    // `folder` is the autostart folder; `program` the executable the entry starts.
    AutostartLaunchAtLogin(std::filesystem::path folder, std::filesystem::path program);

    // The autostart folder of the current user.
    static std::filesystem::path userAutostartFolder();

    bool isEnabled() const override;
    std::optional<std::string> setEnabled(bool enabled) override;

    std::filesystem::path entryPath() const { return folder_ / "vorlane.desktop"; }
    // The entry's text, the program quoted for the Exec key.
    std::string entryText() const;

private:
    std::filesystem::path folder_;
    std::filesystem::path program_;
};

} // namespace vorlane::shell
