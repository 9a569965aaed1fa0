// What the bar program's tests of its settings window share: the window of the program a script
// runs, a click of the server's pointer on one of its widgets, and a page shown as the sidebar
// shows it.
#pragma once

#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "tests/InputX11/ProgramScriptX11Support.h"

#include <QWidget>

#include <memory>
#include <string>

namespace vorlane::test_support {

// The settings window of the program a script runs; none before it was first opened.
inline std::shared_ptr<SettingsSidebarController> scriptedSettingsWindow() {
    auto* delegate = scriptedDelegate();
    return delegate ? delegate->settingsWindow() : nullptr;
}

// A click of the server's pointer on the middle of the widget.
inline void clickOnWidget(QWidget& widget) {
    const QPoint middle = widget.mapToGlobal(widget.rect().center());
    pointer({"mousemove", std::to_string(middle.x()), std::to_string(middle.y()), "click", "1"});
}

// Shows the page of that title on the window, as choosing it in the sidebar does.
inline bool showSettingsPageTitled(const std::string& title) {
    const auto window = scriptedSettingsWindow();
    if (!window) {
        return false;
    }
    for (const auto& destination : window->model()->destinations()) {
        if (destination.title == title) {
            window->showDestination(destination);
            return true;
        }
    }
    return false;
}

} // namespace vorlane::test_support
