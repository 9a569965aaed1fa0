// What the bar program's tests of its settings window share: the window of the program a script
// runs, a click of the server's pointer on one of its widgets, and a page shown as the sidebar
// shows it; the shown window found among the top-level widgets, its detail pane and page title,
// and clicks on its widgets and sidebar entries; the steps that wait for the bar and open the
// window on a page; whether the window fits the work area; the header's step buttons, and the
// "Show item labels" switch with the setting it writes.
#pragma once

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"
#include "Vorlane/SettingsWindow/DetailViewController.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "tests/InputX11/ProgramScriptX11Support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTreeWidget>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// Where a slider's handle is drawn, on the screen; none while it has no handle to draw.
inline std::optional<QPoint> sliderHandleOnScreen(QSlider& slider) {
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.sliderPosition();
    option.sliderValue = slider.value();
    option.singleStep = slider.singleStep();
    option.pageStep = slider.pageStep();
    option.tickPosition = slider.tickPosition();
    option.tickInterval = slider.tickInterval();
    option.subControls = QStyle::SC_SliderHandle | QStyle::SC_SliderGroove;
    const QRect handle = slider.style()->subControlRect(QStyle::CC_Slider, &option,
                                                        QStyle::SC_SliderHandle, &slider);
    if (!handle.isValid()) {
        return std::nullopt;
    }
    return slider.mapToGlobal(handle.center());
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

// The whole frame of a top-level window, as the window manager placed it, lies in the screen's
// work area: the screen less what the bar and any other panel reserve.
inline bool fitsTheWorkArea(QWidget* window) {
    if (window == nullptr || !window->isVisible()) {
        return false;
    }
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen != nullptr && screen->availableGeometry().contains(window->frameGeometry());
}

inline std::string describeFrame(QWidget* window) {
    if (window == nullptr) {
        return "no window";
    }
    const QRect frame = window->frameGeometry();
    return std::to_string(frame.x()) + "," + std::to_string(frame.y()) + " " +
           std::to_string(frame.width()) + "x" + std::to_string(frame.height());
}

inline bool openSettingsWithItsShortcut() {
    xdotool({"key", "alt+shift+super+Return"});
    return true;
}

inline bool settingsWindowInFront() {
    auto* window = settingsWindowShown();
    return window != nullptr && window->isActiveWindow();
}

inline std::vector<Step> openSettingsOn(const char* page) {
    return {
        {"open Settings with its shortcut",
         [](BarController&) { return openSettingsWithItsShortcut(); },
         [](BarController&) { return settingsWindowInFront(); }},
        {std::string("choose ") + page + " in the sidebar",
         [page](BarController&) { return clickSidebarEntry(page); },
         [page](BarController&) { return settingsPageIs(page); }},
    };
}

inline Step waitForTheBar() {
    return {"wait for the bar", [](BarController&) { return true; },
            [](BarController& bar) {
                return !test_support::drawnBy(bar).itemViews().empty() &&
                       !test_support::itemViewsMove(test_support::drawnBy(bar));
            }};
}

inline QAbstractButton* undoButton() {
    auto* window = settingsWindowShown();
    return window ? window->findChild<QAbstractButton*>(QStringLiteral("settings.step.back"))
                  : nullptr;
}

inline QAbstractButton* redoButton() {
    auto* window = settingsWindowShown();
    return window ? window->findChild<QAbstractButton*>(QStringLiteral("settings.step.forward"))
                  : nullptr;
}

inline bool undoOffersAChange() {
    auto* back = undoButton();
    return back != nullptr && back->isEnabled() &&
           back->accessibleName().startsWith(QStringLiteral("Undo ")) &&
           back->accessibleName().endsWith(QStringLiteral(", available"));
}

// The stored text of "Show item labels", as the settings window reads it.
inline std::optional<std::string> labelsSetting() {
    const auto window = scriptedSettingsWindow();
    if (!window || !window->actions()) {
        return std::nullopt;
    }
    return SettingValues::over(*window->actions())
        .read(builtin::chrome, std::string(BundledChromeStrategyExtension::showLabelsConfigKey));
}

// The "Show item labels" switch of the page shown.
inline QAbstractButton* labelsSwitch() {
    const auto window = scriptedSettingsWindow();
    if (!window) {
        return nullptr;
    }
    const auto& controls = window->detail().controlsByRowLabel();
    const auto found = controls.find(
        {builtin::chrome, std::string(BundledChromeStrategyExtension::showLabelsConfigKey)});
    if (found == controls.end()) {
        return nullptr;
    }
    auto* control = found->second;
    auto* button = qobject_cast<QAbstractButton*>(control);
    return button ? button : control->findChild<QAbstractButton*>();
}

} // namespace vorlane::test_support
