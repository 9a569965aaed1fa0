// The program's status item as a tray icon (StatusNotifierItem, else the XEmbed tray), its menu
// built from the menu model when installed, each time it opens and when asked.
#pragma once

#include "Platform/UI/Menus.h"

#include <functional>
#include <memory>
#include <string>

namespace vorlane::platform {

// Needs the GUI application object. A row's action runs once the menu's own signal returns, so
// a row that removes the icon (quitting) is safe.
class TrayIcon final {
public:
    TrayIcon();
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Shows the icon with its menu built; `buildMenu` fills it again each time it is about to
    // open. Installing again replaces it.
    void install(std::function<void(Menu&)> buildMenu);
    void setToolTip(const std::string& toolTip);
    // The menu is built again, shown or not (a tray host that read it once is told of the
    // change); rows that stay rows of the same kind change their titles in place, so the row
    // under the pointer stays under it.
    void refreshMenu();
    void remove();
    bool isInstalled() const;
    // Whether the desktop offers a tray to show the icon in.
    static bool trayAvailable();

    struct State;

private:
    std::unique_ptr<State> state_;
};

} // namespace vorlane::platform
