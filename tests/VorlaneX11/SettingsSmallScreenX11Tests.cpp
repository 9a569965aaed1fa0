// The settings window of the bar program on a real X server the size of a small screen (800 by
// 600, smaller than the window's usual least size), driven by xdotool: opened with its shortcut it
// lies within the screen's work area, the header's undo and redo buttons are on screen and work,
// and every page keeps the window, its header and the page's scroll bar on screen. A picture of
// each page is kept under artifacts/.
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/VorlaneX11/SettingsWindowX11Support.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#ifndef VORLANE_TEST_ARTIFACTS
#error "the folder of the tests' artifacts is given by the build"
#endif

namespace vorlane {
namespace {

using test_support::clickWidget;
using test_support::describeFrame;
using test_support::fitsTheWorkArea;
using test_support::labelsSetting;
using test_support::labelsSwitch;
using test_support::openSettingsOn;
using test_support::redoButton;
using test_support::runScript;
using test_support::scriptedSettingsWindow;
using test_support::settingsPageIs;
using test_support::settingsPane;
using test_support::settingsWindowShown;
using test_support::showSettingsPageTitled;
using test_support::Step;
using test_support::undoButton;
using test_support::undoOffersAChange;
using test_support::waitForTheBar;

const std::string artifactFolder = VORLANE_TEST_ARTIFACTS;

// The widget is shown, whole, inside its window and on the screen.
bool wholeOnScreen(QWidget* widget) {
    if (widget == nullptr || !widget->isVisible()) {
        return false;
    }
    QWidget* window = widget->window();
    const QScreen* screen = window->screen();
    const QRect inWindow(widget->mapTo(window, QPoint(0, 0)), widget->size());
    const QRect onScreen(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    return screen != nullptr && window->rect().contains(inWindow) &&
           screen->geometry().contains(onScreen);
}

// The window within the work area, its header's two step buttons on screen, and the page's
// scroll bar too while it has one.
bool windowAndHeaderOnScreen() {
    auto* pane = settingsPane();
    auto* bar = pane ? pane->verticalScrollBar() : nullptr;
    return fitsTheWorkArea(settingsWindowShown()) && wholeOnScreen(undoButton()) &&
           wholeOnScreen(redoButton()) &&
           (bar == nullptr || !bar->isVisible() || wholeOnScreen(bar));
}

std::string describeWindow() {
    const auto* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    auto* pane = settingsPane();
    auto* bar = pane ? pane->verticalScrollBar() : nullptr;
    return "window at " + describeFrame(settingsWindowShown()) + " in the work area " +
           std::to_string(area.x()) + "," + std::to_string(area.y()) + " " +
           std::to_string(area.width()) + "x" + std::to_string(area.height()) +
           "; undo on screen " + std::to_string(wholeOnScreen(undoButton())) + ", redo " +
           std::to_string(wholeOnScreen(redoButton())) + ", page scroll bar " +
           (bar && bar->isVisible() ? std::to_string(wholeOnScreen(bar)) : "none");
}

TEST(SettingsSmallScreenX11, OnAScreenSmallerThanTheWindowItFitsAndItsHeaderStepsWorkOnEveryPage) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    // The program makes its own application object: the server says how wide its screen is.
    const auto size = test_support::firstLine({"xdotool", "getdisplaygeometry"});
    ASSERT_TRUE(size.has_value());
    ASSERT_LT(std::atoi(size->c_str()), SettingsSidebarController::minimumWidth)
        << "run on a screen narrower than the settings window's usual least width, not " << *size;
    const test_support::ScratchStore stored("settings-small-screen");
    std::filesystem::create_directories(artifactFolder);

    std::optional<std::string> labelsAtFirst;
    std::string seen;
    std::vector<std::string> misfits;
    auto script = std::vector<Step>{waitForTheBar()};
    for (auto& step : openSettingsOn("Content")) {
        script.push_back(std::move(step));
    }
    script.push_back({"see the window and its header on screen",
                      [](BarController&) { return true; },
                      [&](BarController&) {
                          labelsAtFirst = labelsSetting();
                          seen = describeWindow();
                          return windowAndHeaderOnScreen() && labelsSwitch() != nullptr;
                      }});
    script.push_back(
        {"flip Show item labels", [](BarController&) { return clickWidget(labelsSwitch()); },
         [&](BarController&) {
             return labelsSetting() && labelsSetting() != labelsAtFirst && undoOffersAChange();
         }});
    script.push_back({"undo it in the header",
                      [](BarController&) { return clickWidget(undoButton()); },
                      [&](BarController&) { return labelsSetting() == labelsAtFirst; }});
    script.push_back({"redo it in the header",
                      [](BarController&) { return clickWidget(redoButton()); },
                      [&](BarController&) { return labelsSetting() != labelsAtFirst; }});
    // Every page, each kept as a picture: the window and its header stay on screen.
    script.push_back(
        {"show every page", [](BarController&) { return true; },
         [&](BarController&) {
             const auto window = scriptedSettingsWindow();
             if (!window) {
                 return false;
             }
             int index = 0;
             for (const auto& destination : window->model()->destinations()) {
                 if (!showSettingsPageTitled(destination.title)) {
                     misfits.push_back(destination.title + " (not shown)");
                     continue;
                 }
                 QCoreApplication::processEvents();
                 if (!settingsPageIs(destination.title.c_str()) || !windowAndHeaderOnScreen()) {
                     misfits.push_back(destination.title + ": " + describeWindow());
                 }
                 if (auto* shown = settingsWindowShown()) {
                     shown->grab().save(QString::fromStdString(artifactFolder +
                                                               "/settings-small-screen-" +
                                                               std::to_string(index++) + ".png"));
                 }
             }
             return true;
         }});
    std::string lastShown;
    const auto stopped = runScript(std::move(script), lastShown);
    EXPECT_EQ(stopped, "") << seen;
    EXPECT_EQ(misfits, std::vector<std::string>{});
}

} // namespace
} // namespace vorlane
