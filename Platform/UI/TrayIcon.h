// The status item as a tray icon (StatusNotifierItem, else the XEmbed tray), its menu built
// from the UI kit's menu model each time it opens.
#pragma once

#include "Vorlane/Shell/ShellPorts.h"

#include <memory>

namespace vorlane::shell {

// Needs a QApplication.
class QtStatusItem final : public StatusItemPort {
public:
    QtStatusItem();
    ~QtStatusItem() override;

    void install(std::function<void(platform::Menu&)> buildMenu) override;
    void setToolTip(const std::string& toolTip) override;
    void remove() override;
    bool isInstalled() const override;
    // Whether the desktop offers a tray to show the item in.
    static bool trayAvailable();

    struct State;

private:
    std::unique_ptr<State> state_;
};

} // namespace vorlane::shell
