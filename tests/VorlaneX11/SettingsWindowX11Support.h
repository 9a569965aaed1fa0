// What the bar program's tests of its settings window share: the window of the program a script
// runs, a click of the server's pointer on one of its widgets, and a page shown as the sidebar
// shows it; the shown window found among the top-level widgets, its detail pane and page title,
// and clicks on its widgets and sidebar entries.
#pragma once

#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "tests/InputX11/ProgramScriptX11Support.h"

#include <QApplication>
#include <QLabel>
#include <QPoint>
#include <QScrollArea>
#include <QTreeWidget>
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

// The settings window shown now, found among the top-level widgets.
inline QWidget* settingsWindowShown() {
    for (auto* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->objectName() == QLatin1String("settings.window")) {
            return widget;
        }
    }
    return nullptr;
}

// The settings window's detail pane, and the page title in it.
inline QScrollArea* settingsPane() {
    auto* window = settingsWindowShown();
    return window ? window->findChild<QScrollArea*>(QStringLiteral("settings.detail")) : nullptr;
}

inline QLabel* settingsPageTitle() {
    auto* pane = settingsPane();
    return pane ? pane->findChild<QLabel*>(QStringLiteral("settings.form.title")) : nullptr;
}

inline bool settingsPageIs(const char* title) {
    auto* label = settingsPageTitle();
    return label != nullptr && label->isVisible() && label->text() == QLatin1String(title);
}

inline void clickAtScreen(QPoint at, int button = 1) {
    xdotool({"mousemove", std::to_string(at.x()), std::to_string(at.y()), "click",
             std::to_string(button)});
}

// Clicks the middle of a widget on screen; false while it is not shown.
inline bool clickWidget(QWidget* widget, int button = 1) {
    if (widget == nullptr || !widget->isVisible() || !widget->window()->isVisible()) {
        return false;
    }
    clickAtScreen(widget->mapToGlobal(widget->rect().center()), button);
    return true;
}

// Clicks the sidebar's entry of that title; false while it is not in view (it is scrolled to
// first).
inline bool clickSidebarEntry(const char* title) {
    auto* window = settingsWindowShown();
    auto* outline =
        window ? window->findChild<QTreeWidget*>(QStringLiteral("SidebarColumn")) : nullptr;
    if (outline == nullptr || !outline->isVisible()) {
        return false;
    }
    const auto found =
        outline->findItems(QString::fromLatin1(title), Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty()) {
        return false;
    }
    const QRect row = outline->visualItemRect(found.front());
    if (!outline->viewport()->rect().contains(row.center())) {
        outline->scrollToItem(found.front());
        return false;
    }
    clickAtScreen(outline->viewport()->mapToGlobal(row.center()));
    return true;
}

} // namespace vorlane::test_support
