// The bar program's own entry on a real X server with a window manager
// (scripts/with-x11-desktop), driven by the pointer the way a user drives it: xdotool moves the
// server's pointer onto an item, a menu row or an alert's button and presses a button there. A
// left click activates the terminal's window (_NET_ACTIVE_WINDOW); a right click opens the item
// menu as a real Qt menu, whose rows hide the terminal, show it again, keep it on the bar and quit
// it; its launcher's item then starts it again; a program that refuses to close survives Quit and
// ends on Force Quit only once the confirmation is answered; a wheel step over the empty bar
// moves to another desktop; terminals another program's "Hide Others" hid come back, one of
// them active, at the first click on their item. The bar's own windows (Customize Item, the
// settings window, the Force Quit question) never stand on it as items. A program of its own, since
// the entry makes its own application object.
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Settings/SettingsHostModel.h"
#include "Sources/Applications/KeptApplications.h"
#include "Vorlane/Presets/QtPresetPanels.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/Shell/AppDelegate.h"
#include "Vorlane/Shell/LiveBar.h"
#include "Vorlane/Shell/ProgramEntry.h"
#include "Vorlane/Wiring/RenderCoordinatorAdapter.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/Vorlane/Controller/BarControllerTestAccess.h"
#include "tests/VorlaneX11/BarX11Support.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::activeWindow;
using test_support::ChildProcess;
using test_support::emptyBarSpot;
using test_support::firstLine;
using test_support::itemOnScreen;
using test_support::windowItemOf;
using test_support::xdotool;

const std::string testClient = VORLANE_X11_TEST_CLIENT;
const std::string artifactFolder = VORLANE_TEST_ARTIFACTS;

[[maybe_unused]] const auto* const scratch = ::testing::AddGlobalTestEnvironment(
    new test_support::ScratchApplications("vorlane-program-input-x11-tests", testClient));

std::shared_ptr<BarController> controllerOf(shell::AppDelegate& delegate) {
    const auto port =
        std::dynamic_pointer_cast<shell::ControllerPortAdapter>(delegate.controller());
    return port ? port->controller() : nullptr;
}

void pointerClick(int x, int y, int button) {
    xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", std::to_string(button)});
}

// "Normal", "Iconic" or "Withdrawn" as the window's WM_STATE says; none without one.
std::optional<std::string> windowState(const std::string& window) {
    const auto state = firstLine({"sh", "-c", "xprop -id " + window + " WM_STATE | sed -n 2p"});
    if (!state) {
        return std::nullopt;
    }
    for (const auto* name : {"Normal", "Iconic", "Withdrawn"}) {
        if (state->find(name) != std::string::npos) {
            return std::string(name);
        }
    }
    return std::nullopt;
}

const RenderCoordinator& renderOf(BarController& bar) {
    return *BarControllerTestAccess::made(bar).render.lock();
}

std::optional<std::string> currentDesktop() {
    return firstLine({"xprop", "-root", "_NET_CURRENT_DESKTOP"});
}

// The application's launcher item, kept on the bar.
std::function<bool(const SourceItem&)> launcherItemOf(const std::string& application) {
    return [application](const SourceItem& item) {
        return item.identity.token == KeptApplications::pinIdentity(application).token;
    };
}

QMenu* openMenu() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

std::vector<std::string> rowsOf(QMenu& menu) {
    std::vector<std::string> rows;
    for (auto* action : menu.actions()) {
        rows.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    }
    return rows;
}

QWidget* openAlert() {
    auto* modal = QApplication::activeModalWidget();
    return modal && modal->objectName() == "alert" ? modal : nullptr;
}

// Presses the open alert's button of that title with the pointer; false without one.
bool pressAlertButton(const std::string& title) {
    auto* alert = openAlert();
    if (!alert) {
        return false;
    }
    for (auto* button : alert->findChildren<QAbstractButton*>()) {
        if (button->text().toStdString() == title && button->isVisible()) {
            const auto middle = button->mapToGlobal(button->rect().center());
            pointerClick(middle.x(), middle.y(), 1);
            return true;
        }
    }
    return false;
}

// Shown by the window manager, as a window of the desktop is.
bool managedOnScreen(const QWidget* window) {
    return window != nullptr && window->isVisible() &&
           windowState(std::to_string(window->winId())) == "Normal";
}

// One step of the script: `act` is tried on each turn until it could act, then `done` is read on
// each turn until it holds. Each step has its own limit.
struct Step {
    std::string name;
    std::function<bool()> act;
    std::function<bool()> done;
};

TEST(ProgramInputX11, TheBarsItemsAndMenusActOnRealProgramsThroughThePointer) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ChildProcess terminal({"xterm", "-title", "Program input terminal"});
    // The probe refuses every close request, as a hung or stubborn program would.
    ChildProcess probe(
        {testClient, "--title", "Probe one", "--class", "probe,Probe", "--ignore-close"});
    const auto line = probe.readLine(10s);
    ASSERT_TRUE(line && line->rfind("window ", 0) == 0) << "the test client showed no window";
    const std::string probeWindow = line->substr(7);

    const auto& terminalApp = test_support::terminalEntry;
    const auto& probeApp = test_support::probeEntry;
    std::shared_ptr<BarController> bar;
    std::optional<std::string> terminalWindow;
    // The rows of each menu opened, in turn.
    std::vector<std::vector<std::string>> menus;
    std::vector<std::string> launched;
    std::optional<int> terminalExit;
    std::optional<int> probeExit;
    std::optional<std::string> terminalLabelAtEnd;
    bool probeRanWhileAsked = false;

    // Where the last click was, in the X server's pixels.
    std::optional<std::pair<int, int>> lastClick;
    const auto click = [&](const std::function<bool(const SourceItem&)>& item, int button) {
        const auto at = bar ? itemOnScreen(*bar, item) : std::nullopt;
        if (at) {
            lastClick = at;
            pointerClick(at->first, at->second, button);
        }
        return at.has_value();
    };
    const auto kept = [&](const std::string& application) {
        return KeptApplications::isKept(BarControllerTestAccess::membership(*bar)->current(
                                            builtin::launcherSource, ContextKey{}),
                                        application);
    };
    // Each menu that did not open at its click, rising from it on the bar at the bottom, with
    // where both were.
    std::vector<std::string> menusAwayFromTheClick;
    // Opens the item's menu with a right click, then presses the row.
    const auto menuSteps = [&](const std::string& what,
                               const std::function<bool(const SourceItem&)>& item,
                               const std::string& row, std::function<bool()> done) {
        return std::vector<Step>{
            {"open the menu of " + what + " for " + row, [=] { return click(item, 3); },
             [&menus, &menusAwayFromTheClick, &lastClick, what] {
                 auto* menu = openMenu();
                 if (menu) {
                     menus.push_back(rowsOf(*menu));
                     const QRect shown = menu->geometry();
                     if (lastClick && shown.bottom() + 1 != lastClick->second) {
                         menusAwayFromTheClick.push_back(
                             what + ": menu " + std::to_string(shown.top()) + "-" +
                             std::to_string(shown.bottom()) + ", click at " +
                             std::to_string(lastClick->second));
                     }
                 }
                 return menu != nullptr;
             }},
            {"press " + row + " on the menu of " + what,
             [=] { return test_support::pressShownMenuRow(row); }, std::move(done)},
        };
    };

    std::vector<Step> script;
    const auto add = [&script](std::vector<Step> steps) {
        script.insert(script.end(), steps.begin(), steps.end());
    };
    add({{"wait for both applications on the bar", [] { return true; },
          [&] {
              return test_support::applicationsOn(renderOf(*bar)) ==
                     std::vector<std::string>{probeApp, terminalApp};
          }},
         {"make the probe's window active",
          [&] {
              xdotool({"windowactivate", "--sync", probeWindow});
              return true;
          },
          [&] { return activeWindow() == probeWindow; }},
         {"click the terminal's item", [&] { return click(windowItemOf(terminalApp), 1); },
          [&] {
              const auto active = activeWindow();
              if (!active || *active == probeWindow ||
                  firstLine({"xdotool", "getwindowpid", *active}) !=
                      std::to_string(terminal.pid())) {
                  return false;
              }
              terminalWindow = active;
              return true;
          }}});
    add(menuSteps("the terminal", windowItemOf(terminalApp), "Hide",
                  [&] { return !openMenu() && windowState(*terminalWindow) == "Iconic"; }));
    add(menuSteps("the terminal", windowItemOf(terminalApp), "Show",
                  [&] { return !openMenu() && windowState(*terminalWindow) == "Normal"; }));
    // The terminal's look, edited in its Customize Item window: a name typed and ended with
    // return lands in the item's look override; text typed after it and left unfinished when
    // the window manager closes the window is never applied.
    const auto terminalLabel = [&]() -> std::optional<std::string> {
        if (!bar) {
            return std::nullopt;
        }
        for (const auto& view : renderOf(*bar).itemViews()) {
            if (view->identity().token.rfind("window:", 0) != 0) {
                continue;
            }
            const auto source =
                BarControllerTestAccess::resolution(*bar)->sourceID(view->identity());
            const auto stored = source ? BarControllerTestAccess::renderOverrides(*bar)->render(
                                             *source, view->identity(), ContextKey::everywhere())
                                       : std::nullopt;
            if (stored && stored->label) {
                return stored->label;
            }
        }
        return std::nullopt;
    };
    add(menuSteps("the terminal", windowItemOf(terminalApp), "Customize Item\u2026", [&] {
        return !openMenu() && test_support::shownCustomizeItemWindow() != nullptr &&
               firstLine({"xdotool", "search", "--onlyvisible", "--name", "^Customize Item$"});
    }));
    add({{"type a name for the terminal and press return",
          [&] {
              auto* field = test_support::shownCustomizeItemNameField();
              if (!field) {
                  return false;
              }
              const auto middle = field->mapToGlobal(field->rect().center());
              pointerClick(middle.x(), middle.y(), 1);
              xdotool({"type", "--delay", "30", "Shell"});
              xdotool({"key", "Return"});
              return true;
          },
          [&] { return terminalLabel() == "Shell"; }},
         {"type more and close the window before the name is finished",
          [&] {
              if (!test_support::shownCustomizeItemNameField() ||
                  !test_support::shownCustomizeItemNameField()->hasFocus()) {
                  return false;
              }
              xdotool({"type", "--delay", "30", "XYZ"});
              return firstLine({"sh", "-c", "wmctrl -c 'Customize Item' && echo closed"}) ==
                     "closed";
          },
          [&] {
              if (test_support::shownCustomizeItemWindow()) {
                  return false;
              }
              terminalLabelAtEnd = terminalLabel();
              return true;
          }}});
    add(menuSteps("the terminal", windowItemOf(terminalApp), "Keep on the bar",
                  [&] { return !openMenu() && kept(terminalApp); }));
    add(menuSteps("the terminal", windowItemOf(terminalApp), "Quit", [&] {
        terminalExit = terminal.waitForExit(0ms);
        return terminalExit.has_value();
    }));
    add({{"click the terminal's launcher", [&] { return click(launcherItemOf(terminalApp), 1); },
          [&] {
              const auto found = firstLine({"xdotool", "search", "--class", "XTerm"});
              if (!found) {
                  return false;
              }
              // The window may be mapped before it names its process: wait for that too.
              const auto pid = firstLine({"xdotool", "getwindowpid", *found});
              if (!pid) {
                  return false;
              }
              launched.push_back(*pid);
              return true;
          }}});
    add(menuSteps("the probe", windowItemOf(probeApp), "Quit",
                  [&] { return probe.readLine(20ms) == "ignored close"; }));
    add(menuSteps("the probe", windowItemOf(probeApp), "Force Quit", [&] {
        probeRanWhileAsked = !probe.waitForExit(0ms).has_value();
        return openAlert() != nullptr;
    }));
    add({{"confirm the force quit", [] { return pressAlertButton("Force Quit"); },
          [&] {
              probeExit = probe.waitForExit(0ms);
              return probeExit.has_value();
          }}});
    // Last, since it leaves the desktop the programs run on: a wheel step over the empty bar
    // toward the bar's end moves to the next desktop (toward its start there is none before the
    // first, and the steps do not wrap).
    std::optional<std::string> desktopBefore;
    add({{"scroll over the empty bar",
          [&] {
              const auto at = emptyBarSpot(*bar);
              desktopBefore = currentDesktop();
              if (!at || !desktopBefore) {
                  return false;
              }
              xdotool({"mousemove", std::to_string(at->first), std::to_string(at->second), "click",
                       "4"});
              return true;
          },
          [&] { return currentDesktop() != desktopBefore; }}});

    std::size_t next = 0;
    bool acted = false;
    std::string stoppedAt;
    std::string lastShown;
    std::unique_ptr<QTimer> watch;
    char name[] = "Vorlane";
    char* argv[] = {name, nullptr};
    const int status = runBarProgram(1, argv, [&](shell::AppDelegate& delegate) {
        bar = controllerOf(delegate);
        if (!bar) {
            stoppedAt = "the program made no bar controller";
            delegate.requestQuit();
            return;
        }
        auto stepDeadline = std::chrono::steady_clock::now() + 30s;
        watch = std::make_unique<QTimer>();
        // Each turn of the timer (which also turns inside an open menu's or alert's own loop)
        // takes the script one step further once the last one's effect showed.
        QObject::connect(watch.get(), &QTimer::timeout, [&, stepDeadline]() mutable {
            if (next == script.size()) {
                return;
            }
            lastShown = test_support::describe(renderOf(*bar));
            const auto now = std::chrono::steady_clock::now();
            if (now > stepDeadline) {
                stoppedAt =
                    script[next].name + (acted ? " (acted, no effect)" : " (could not act)");
                next = script.size();
                watch->stop();
                // An open menu or alert would hold the loop the quit must end.
                if (auto* menu = openMenu()) {
                    menu->close();
                }
                if (auto* alert = openAlert()) {
                    alert->close();
                }
                // The controller must go with the program's application object.
                bar.reset();
                delegate.requestQuit();
                return;
            }
            auto& step = script[next];
            if (!acted) {
                acted = step.act();
                return;
            }
            if (!step.done()) {
                return;
            }
            ++next;
            acted = false;
            stepDeadline = now + 15s;
            if (next == script.size()) {
                watch->stop();
                bar.reset();
                delegate.requestQuit();
            }
        });
        watch->start(100);
    });
    watch.reset();
    for (const auto& pid : launched) {
        ::kill(std::stoi(pid), SIGTERM);
    }

    EXPECT_EQ(status, 0);
    EXPECT_EQ(stoppedAt, "") << "the bar showed: " << lastShown;
    const auto has = [](const std::vector<std::string>& rows, const std::string& row) {
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    };
    const auto terminalMenu = menus.empty() ? std::vector<std::string>{} : menus.front();
    EXPECT_TRUE(has(terminalMenu, "Hide") && has(terminalMenu, "Quit") &&
                has(terminalMenu, "Force Quit") && has(terminalMenu, "Keep on the bar"))
        << "the running terminal's menu lacks its application rows";
    // The menu opened for Quit, once the terminal was kept (after Hide, Show, Customize and Keep).
    EXPECT_TRUE(menus.size() > 4 && has(menus[4], "Stop keeping it on the bar"));
    // Each opened at its click.
    EXPECT_EQ(menusAwayFromTheClick, std::vector<std::string>{});
    EXPECT_TRUE(terminalExit.has_value()) << "Quit did not end the terminal";
    EXPECT_EQ(launched.size(), 1u) << "the launcher's item did not start the terminal";
    EXPECT_EQ(terminalLabelAtEnd, "Shell") << "closing the window applied its unfinished name";
    EXPECT_TRUE(probeRanWhileAsked) << "the probe ended before its force quit was confirmed";
    EXPECT_EQ(probeExit, 128 + SIGKILL) << "Force Quit did not kill the probe";
}

// The bar's own windows are none of the desktop's: with its Customize Item window, its settings
// window and its Force Quit question on screen, the items are still the two programs'. A
// terminal started once they show is the witness that the bar has read the desktop since. A
// store of its own, so that no application an earlier test kept stands on the bar.
// The modal shown now when it has that object name; none otherwise.
QWidget* modalNamed(const char* name) {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->objectName() == QLatin1String(name) ? modal : nullptr;
}

// Clicks the visible button of that title in the widget on a turn of its own (a click that opens
// a modal returns only when the modal ends); false without one.
bool clickButtonLater(QWidget* widget, const QString& title) {
    if (widget == nullptr) {
        return false;
    }
    for (auto* button : widget->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->isEnabled() && button->text() == title) {
            QTimer::singleShot(0, button, [button] { button->click(); });
            return true;
        }
    }
    return false;
}

// Names the file in the file panel of that name and takes it; false until the panel took it (it
// refuses while it has not yet listed the folder).
bool chooseInFilePanel(const char* panelName, const std::filesystem::path& file) {
    auto* panel = qobject_cast<QFileDialog*>(modalNamed(panelName));
    auto* name = panel ? panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
    if (name == nullptr) {
        return false;
    }
    panel->setDirectory(QString::fromStdString(file.parent_path().string()));
    name->setText(QString::fromStdString(file.filename().string()));
    static_cast<QDialog*>(panel)->accept();
    return !panel->isVisible();
}

TEST(ProgramInputX11, TheBarsOwnWindowsAreNoItemsOfIt) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore store("own-windows");
    ChildProcess probe({testClient, "--title", "Probe one", "--class", "probe,Probe"});
    const auto line = probe.readLine(10s);
    ASSERT_TRUE(line && line->rfind("window ", 0) == 0) << "the test client showed no window";
    const auto& terminalApp = test_support::terminalEntry;
    const auto& probeApp = test_support::probeEntry;
    std::optional<ChildProcess> terminal;
    std::optional<std::vector<std::string>> shownBesideThem;
    std::optional<std::vector<std::string>> shownBesideTheReview;
    const auto settingsWindow = [&]() -> const QWidget* {
        auto* delegate = test_support::scriptedDelegate();
        return delegate && delegate->settingsWindow() ? &delegate->settingsWindow()->window()
                                                      : nullptr;
    };

    std::vector<test_support::Step> script{
        {"wait for the probe on the bar", [](BarController&) { return true; },
         [&](BarController& bar) {
             return test_support::applicationsOn(renderOf(bar)) ==
                    std::vector<std::string>{probeApp};
         }}};
    const auto add = [&script](std::vector<test_support::Step> steps) {
        script.insert(script.end(), steps.begin(), steps.end());
    };
    add(test_support::itemMenuRowSteps(
        "the probe", windowItemOf(probeApp), "Customize Item\u2026",
        [](BarController&) { return managedOnScreen(test_support::shownCustomizeItemWindow()); }));
    add({{"choose Settings in the status menu",
          [&](BarController&) {
              auto* delegate = test_support::scriptedDelegate();
              return delegate && test_support::chooseInStatusMenu(*delegate, "Settings\u2026");
          },
          [&](BarController&) { return managedOnScreen(settingsWindow()); }}});
    add(test_support::itemMenuRowSteps(
        "the probe", windowItemOf(probeApp), "Force Quit",
        [](BarController&) { return managedOnScreen(openAlert()); }));
    add({{"start a terminal while they show",
          [&](BarController&) {
              terminal.emplace(std::vector<std::string>{"xterm", "-title", "Witness terminal"});
              return true;
          },
          [&](BarController& bar) {
              const auto shown = test_support::applicationsOn(renderOf(bar));
              if (std::find(shown.begin(), shown.end(), terminalApp) == shown.end()) {
                  return false;
              }
              shownBesideThem = shown;
              // What the screen shows then: the bar beside its own windows.
              std::filesystem::create_directories(artifactFolder);
              (void)test_support::runToEnd({"import", "-window", "root",
                                            artifactFolder + "/own-windows-beside-the-bar.png"});
              return true;
          }},
         {"answer the question with Cancel",
          [](BarController&) { return pressAlertButton("Cancel"); },
          [](BarController&) { return openAlert() == nullptr; }}});
    // The review of a file being loaded: the settings window saves the bar's settings to a file
    // and loads it back, and while the review of that file shows, the terminal ends; the bar
    // takes the terminal off and shows its own review as no item.
    const auto shared = store.configFile().parent_path() / "Own windows.vorlaneshare";
    std::string reviewWindow;
    bool reviewIsAnItem = false;
    const auto settingsCommand = [&](const char* title, const char* panel) -> test_support::Step {
        return {std::string("press ") + title + " in the settings window",
                [&, title](BarController&) {
                    const auto window = test_support::scriptedDelegate()
                                            ? test_support::scriptedDelegate()->settingsWindow()
                                            : nullptr;
                    if (window == nullptr || QApplication::activeModalWidget() != nullptr) {
                        return false;
                    }
                    window->showDestination(std::string(SettingsHostModel::generalID));
                    return clickButtonLater(&window->window(), QString::fromUtf8(title));
                },
                [panel](BarController&) { return modalNamed(panel) != nullptr; }};
    };
    add({settingsCommand("Save\u2026", QtPresetPanels::savePanelName),
         {"save the file",
          [&](BarController&) { return chooseInFilePanel(QtPresetPanels::savePanelName, shared); },
          [&](BarController&) {
              return std::filesystem::exists(shared) &&
                     modalNamed(QtPresetPanels::alertName) != nullptr;
          }},
         {"answer the saved report",
          [](BarController&) {
              return clickButtonLater(modalNamed(QtPresetPanels::alertName), "OK");
          },
          [](BarController&) { return QApplication::activeModalWidget() == nullptr; }},
         settingsCommand("Load\u2026", QtPresetPanels::openPanelName),
         {"open the saved file",
          [&](BarController&) { return chooseInFilePanel(QtPresetPanels::openPanelName, shared); },
          [&](BarController&) {
              auto* review = modalNamed(QtPresetPanels::alertName);
              if (review == nullptr ||
                  review->findChild<QWidget*>(QStringLiteral("sharedConfig.importReview")) ==
                      nullptr ||
                  !managedOnScreen(review)) {
                  return false;
              }
              reviewWindow = std::to_string(review->winId());
              return true;
          }},
         {"end the terminal while the review shows",
          [&](BarController&) {
              terminal.reset();
              return true;
          },
          [&](BarController& bar) {
              const auto shown = test_support::applicationsOn(renderOf(bar));
              if (std::find(shown.begin(), shown.end(), terminalApp) != shown.end()) {
                  return false;
              }
              shownBesideTheReview = shown;
              for (const auto& item : renderOf(bar).itemViewSourceItems()) {
                  if (item.identity.token.ends_with(":" + reviewWindow)) {
                      reviewIsAnItem = true;
                  }
              }
              return true;
          }},
         {"cancel the load",
          [](BarController&) {
              return clickButtonLater(modalNamed(QtPresetPanels::alertName), "Cancel");
          },
          [](BarController&) {
              auto* alert = modalNamed(QtPresetPanels::alertName);
              return alert != nullptr &&
                     alert->findChild<QWidget*>(QStringLiteral("sharedConfig.importReview")) ==
                         nullptr;
          }},
         {"answer the stopped report",
          [](BarController&) {
              return clickButtonLater(modalNamed(QtPresetPanels::alertName), "OK");
          },
          [](BarController&) { return QApplication::activeModalWidget() == nullptr; }}});

    std::string lastShown;
    const auto stoppedAt = test_support::runScript(std::move(script), lastShown, 100ms, [] {
        // An open question or panel would hold the loop the quit must end.
        if (auto* modal = QApplication::activeModalWidget()) {
            modal->close();
        }
    });
    terminal.reset();

    EXPECT_EQ(stoppedAt, "") << "the bar showed: " << lastShown;
    EXPECT_EQ(shownBesideThem, (std::vector<std::string>{probeApp, terminalApp}));
    EXPECT_EQ(shownBesideTheReview, (std::vector<std::string>{probeApp}));
    EXPECT_FALSE(reviewIsAnItem) << "the review of the loaded file is an item of the bar";
    EXPECT_FALSE(probe.waitForExit(0ms).has_value()) << "Cancel ended the probe";
}

// The X windows whose titles begin with `title`, as xdotool lists them.
std::vector<std::string> windowsTitled(const std::string& title) {
    ChildProcess search({"xdotool", "search", "--name", "^" + title});
    std::vector<std::string> windows;
    while (const auto line = search.readLine(3s)) {
        windows.push_back(*line);
    }
    (void)search.waitForExit(3s);
    return windows;
}

// An application that another's "Hide Others" hid comes back at the first click on its item:
// one of its windows is shown and is the active one.
TEST(ProgramInputX11, OneClickOnAnApplicationHiddenByHideOthersShowsAndActivatesItsWindow) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_TRUE(test_support::showFirstDesktop());
    const test_support::ScratchStore store("hidden-by-others", true);
    const std::string title = "Hidden terminal";
    std::vector<std::unique_ptr<ChildProcess>> terminals;
    for (int i = 1; i <= 3; ++i) {
        terminals.push_back(std::make_unique<ChildProcess>(
            std::vector<std::string>{"xterm", "-title", title + " " + std::to_string(i)}));
    }
    ChildProcess probe({testClient, "--title", "Hiding probe", "--class", "probe,Probe"});
    ASSERT_TRUE(probe.readLine(10s)) << "the test client showed no window";
    const std::string terminalGroup = "group:app:" + test_support::terminalEntry;
    std::vector<std::string> windows;
    const auto allIconic = [&] {
        return windows.size() == 3 &&
               std::all_of(windows.begin(), windows.end(), [](const std::string& window) {
                   return windowState(window) == "Iconic";
               });
    };
    std::optional<std::string> activeAtEnd;

    std::vector<test_support::Step> script{
        {"wait for the terminals' item and the probe's window on the bar",
         [](BarController&) { return true; },
         [&](BarController& bar) {
             windows = windowsTitled(title);
             return windows.size() == 3 && test_support::itemSpotOf(bar, terminalGroup) &&
                    itemOnScreen(bar, windowItemOf(test_support::probeEntry));
         }},
    };
    const auto hideOthers =
        test_support::itemMenuRowSteps("the probe", windowItemOf(test_support::probeEntry),
                                       "Hide Others", [&](BarController&) { return allIconic(); });
    script.insert(script.end(), hideOthers.begin(), hideOthers.end());
    script.push_back({"click the terminals' item once",
                      [&](BarController& bar) {
                          const auto at = test_support::itemSpotOf(bar, terminalGroup);
                          if (at) {
                              pointerClick(at->first, at->second, 1);
                          }
                          return at.has_value();
                      },
                      [&](BarController&) {
                          activeAtEnd = activeWindow();
                          return activeAtEnd &&
                                 std::find(windows.begin(), windows.end(), *activeAtEnd) !=
                                     windows.end() &&
                                 windowState(*activeAtEnd) == "Normal";
                      }});
    std::string lastShown;
    EXPECT_EQ(test_support::runScript(std::move(script), lastShown), "")
        << "the bar showed: " << lastShown << "; the active window was "
        << activeAtEnd.value_or("none") << " of the terminals' "
        << ::testing::PrintToString(windows);
}

} // namespace
} // namespace vorlane
