// The status item as the UI kit's tray icon.
#pragma once

#include "Platform/UI/TrayIcon.h"
#include "Vorlane/Shell/ShellPorts.h"

namespace vorlane::shell {

// Needs the GUI application object.
class TrayStatusItem final : public StatusItemPort {
public:
    void install(std::function<void(platform::Menu&)> buildMenu) override {
        icon_.install(std::move(buildMenu));
    }
    void setToolTip(const std::string& toolTip) override { icon_.setToolTip(toolTip); }
    void refreshMenu() override { icon_.refreshMenu(); }
    void remove() override { icon_.remove(); }
    bool isInstalled() const override { return icon_.isInstalled(); }

private:
    platform::TrayIcon icon_;
};

} // namespace vorlane::shell
