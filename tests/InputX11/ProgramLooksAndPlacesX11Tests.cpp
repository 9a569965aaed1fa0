// Looks and places the user gave the bar program stay as the user left them, on a real X server
// with a window manager (scripts/with-x11-desktop), driven through the server's pointer and keys
// (xdotool, wmctrl): an icon chosen in Customize Item is the item's look on the bar and in its
// window's cell of the tower the item opens, in place of the window's picture; a user group made by
// resting one item on another keeps its place before a folder dropped after it through a switch to
// another desktop and back, and after a restart; and an undone Ungroup gives back the bar as it
// was, the items before the group still before it, after a restart too. The windows are the test
// client's, each of an application of its own; screenshots are kept under the build's artifacts.
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Model/ContextKey.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Sources/Applications/KeptApplications.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/Towers/HoverTower.h"
#include "Vorlane/Towers/TowerCoordinator.h"
#include "Vorlane/Wiring/LivePanelSubstrate.h"
#include "Vorlane/Wiring/ProgramTowerCoordinator.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/Vorlane/Controller/BarControllerTestAccess.h"
#include "tests/VorlaneX11/BarX11Support.h"

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;
using test_support::drawnBy;
using test_support::DrawnItem;
using test_support::drawnItem;
using test_support::drawnToken;
using test_support::drawnWindowOf;
using test_support::groupByResting;
using test_support::namesInBarOrder;
using test_support::pictureOfView;
using test_support::pointer;
using test_support::runDragScript;
using test_support::runScript;
using test_support::shareOf;
using test_support::Spot;
using test_support::Step;

[[maybe_unused]] const auto* const scratch =
    ::testing::AddGlobalTestEnvironment(new test_support::ScratchApplications(
        "vorlane-program-looks-and-places-x11-tests", VORLANE_X11_TEST_CLIENT));

const std::string artifactFolder = VORLANE_TEST_ARTIFACTS;

// The test client's window of the numbered application, as a user's program shows one.
std::unique_ptr<ChildProcess> numberedWindow(int number, const std::string& title) {
    auto process = std::make_unique<ChildProcess>(std::vector<std::string>{
        VORLANE_X11_TEST_CLIENT, "--title", title, "--class", test_support::numberedClass(number)});
    EXPECT_TRUE(process->readLine(10s)) << "the test client showed no window for " << title;
    return process;
}

// Done once `read` gave the same, non-empty answer on two turns in a row; the answer is kept.
std::function<bool(BarController&)>
holdsStill(std::function<std::vector<std::string>(BarController&)> read,
           std::vector<std::string>& kept) {
    auto last = std::make_shared<std::vector<std::string>>();
    return [read = std::move(read), &kept, last](BarController& bar) {
        const auto now = read(bar);
        const bool still = !now.empty() && now == *last;
        *last = now;
        if (still) {
            kept = now;
        }
        return still;
    };
}

Step switchDesktop(int number, std::function<bool(BarController&)> done) {
    const std::string desktop = std::to_string(number);
    return {"switch to desktop " + desktop,
            [desktop](BarController&) {
                return test_support::firstLine(
                           {"sh", "-c", "wmctrl -s " + desktop + " && echo switched"}) ==
                       "switched";
            },
            [number, done = std::move(done)](BarController& bar) {
                return test_support::currentDesktopNumber() == number && done(bar);
            }};
}

// The bar-state file's pinned placements as "source token = number" lines, for the messages.
std::string storedPins(const std::filesystem::path& file) {
    std::ifstream in(file);
    const auto state = nlohmann::json::parse(in, nullptr, false);
    if (!state.is_object() || !state.contains("placementOverrides")) {
        return "(no placements stored)";
    }
    std::string lines;
    for (const auto& entry : state["placementOverrides"]) {
        const auto& placement = entry["placement"]["placement"];
        lines += entry["sourceID"].dump() + " " + entry["identity"]["token"].dump() + " = " +
                 (placement.contains("pinned") ? placement["pinned"].dump() : placement.dump()) +
                 "\n";
    }
    return lines;
}

// ---- A chosen icon and the tower's picture ----

HoverTower* towerPanelOf(BarController& bar) {
    const auto* program =
        dynamic_cast<const ProgramTowerCoordinator*>(BarControllerTestAccess::tower(bar).get());
    return program ? program->tower().get() : nullptr;
}

// The icon stored for the item, none without one.
std::optional<ImageRef> storedIcon(BarController& bar, const std::string& token) {
    const ItemIdentity identity{token};
    const auto source = BarControllerTestAccess::resolution(bar)->sourceID(identity);
    const auto stored = source ? BarControllerTestAccess::renderOverrides(bar)->render(
                                     *source, identity, ContextKey::everywhere())
                               : std::nullopt;
    return stored ? stored->image : std::nullopt;
}

// The test client paints its windows in stripes of these two colours.
const QColor clientLight(0xE0, 0xC0, 0x40);
const QColor clientDark(0x20, 0x30, 0x60);

TEST(ProgramLooksAndPlacesX11, AChosenIconIsTheItemsLookOnTheBarAndInItsWindowsTowerCell) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_TRUE(test_support::showFirstDesktop());
    const test_support::ScratchStore store("looks-chosen-icon-store");
    // An icon of the scratch icon theme, of another colour than the application's own and the
    // window's stripes.
    const int chosenNumber = 5;
    const std::string chosenName = "org.example." + test_support::numberedApplication(chosenNumber);
    const QColor chosenColour = test_support::numberedColor(chosenNumber);
    const std::string application = test_support::numberedEntry(1);
    const auto window = numberedWindow(1, "Customized window");
    const auto isTheWindow = [&](const SourceItem& item) {
        return item.identity.token.starts_with(WindowIdentity::prefix) &&
               test_support::applicationOf(item) == application;
    };

    std::optional<DrawnItem> item;
    std::vector<Step> script{{"wait for the window's item standing still",
                              [](BarController&) { return true; },
                              [&](BarController& bar) {
                                  item = drawnWindowOf(bar, application);
                                  return item && !test_support::itemViewsMove(drawnBy(bar));
                              }}};
    for (auto& step : test_support::itemMenuRowSteps(
             "the window's item", isTheWindow, "Customize Item\u2026", [](BarController&) {
                 return test_support::shownCustomizeItemIconField() != nullptr;
             })) {
        script.push_back(std::move(step));
    }
    script.push_back(
        {"name an icon and press Return",
         [&](BarController&) { return test_support::nameIconInCustomizeItem(chosenName); },
         [&](BarController& bar) {
             return storedIcon(bar, item->token) == ImageRef::systemSymbol(chosenName);
         }});
    script.push_back(
        {"close Customize Item",
         [](BarController&) {
             return test_support::firstLine(
                        {"sh", "-c", "wmctrl -c 'Customize Item' && echo closed"}) == "closed";
         },
         [](BarController&) { return test_support::shownCustomizeItemWindow() == nullptr; }});
    // The bar wears the chosen icon.
    double onTheBar = 0;
    script.push_back(
        {"the item on the bar wears the chosen icon", [](BarController&) { return true; },
         [&](BarController& bar) {
             const RenderCoordinator& state = drawnBy(bar);
             for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
                 if (state.itemViewSourceItems()[i].identity.token != item->token) {
                     continue;
                 }
                 auto& panel =
                     dynamic_cast<LivePanelSubstrate&>(*BarControllerTestAccess::substrate(bar))
                         .substrate()
                         ->panel();
                 onTheBar = shareOf(pictureOfView(panel, *state.itemViews()[i], artifactFolder,
                                                  "chosen-icon-on-the-bar.png"),
                                    chosenColour);
                 return onTheBar > 0.05 && !test_support::itemViewsMove(state);
             }
             return false;
         }});
    // Resting on the item opens its tower; once its cell has its picture, it shows the chosen
    // icon, not the window.
    auto resting = std::make_shared<std::optional<DrawnItem>>();
    double chosenInTheCell = 0;
    double stripesInTheCell = 0;
    script.push_back(
        {"rest on the item until its tower's cell has its picture",
         [](BarController&) { return true; },
         [&, resting](BarController& bar) {
             const auto now = drawnToken(bar, item->token);
             if (!now) {
                 return false;
             }
             if (!*resting || (*resting)->x != now->x || (*resting)->y != now->y) {
                 pointer({"mousemove", std::to_string(now->x), std::to_string(now->y)});
                 *resting = now;
                 return false;
             }
             auto* tower = towerPanelOf(bar);
             const auto* coordinator = BarControllerTestAccess::made(bar).tower.lock().get();
             if (!tower || !coordinator || !coordinator->openGroupIdentity() ||
                 !tower->panel().isVisible() || tower->childViews().size() != 1) {
                 return false;
             }
             const QImage cell = pictureOfView(tower->panel(), *tower->childViews().front(),
                                               artifactFolder, "chosen-icon-tower.png");
             chosenInTheCell = shareOf(cell, chosenColour);
             stripesInTheCell = shareOf(cell, clientLight) + shareOf(cell, clientDark);
             // Either picture fills a good part of the cell once it is there.
             return chosenInTheCell > 0.1 || stripesInTheCell > 0.3;
         }});
    std::string lastShown;
    ASSERT_EQ(runScript(std::move(script), lastShown), "") << "the bar showed: " << lastShown;
    EXPECT_GT(onTheBar, 0.05) << "the bar does not wear the chosen icon";
    EXPECT_GT(chosenInTheCell, 0.1) << "the tower's cell shows the chosen icon over "
                                    << int(chosenInTheCell * 100) << "% of it";
    EXPECT_LT(stripesInTheCell, 0.02) << "the tower's cell shows the window's picture over "
                                      << int(stripesInTheCell * 100) << "% of it";
}

// ---- A user group's place ----

// The drag source program standing in for a file manager, and where its window stands.
struct DragSourceWindow {
    explicit DragSourceWindow(const std::string& path)
        : process(std::make_unique<ChildProcess>(std::vector<std::string>{
              VORLANE_X11_DRAG_SOURCE, "--title", "Folder source", "--file", path})) {}
    // The middle of its window on the screen; none when it showed no window.
    std::optional<Spot> waitShown() {
        const auto line = process->readLine(10s);
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        if (!line ||
            std::sscanf(line->c_str(), "ready %d %d %d %d", &x, &y, &width, &height) != 4) {
            return std::nullopt;
        }
        return Spot{x + width / 2, y + height / 2};
    }
    std::unique_ptr<ChildProcess> process;
};

// A user group made of two windows, a folder dropped right after it, then a switch to another
// desktop (where the group's windows are not, so the group leaves the bar) and back: the group
// stands before the folder again, and after a restart too, and the bar-state file numbers them
// apart.
TEST(ProgramLooksAndPlacesX11, AUserGroupKeepsItsPlaceBeforeADroppedFolderThroughADesktopSwitch) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_TRUE(test_support::showFirstDesktop());
    const test_support::ScratchStore store("places-group-folder-store");
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const std::filesystem::path folder =
        std::filesystem::path(dataHome ? dataHome : "/tmp") / "Dropped folder";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "inside.txt") << "text\n";
    const std::string folderToken = "folder:" + folder.string();
    const std::string first = test_support::numberedEntry(1);
    const std::string second = test_support::numberedEntry(2);
    const auto one = numberedWindow(1, "Grouped one");
    const auto two = numberedWindow(2, "Grouped two");
    // The drag source comes once the group is made: the item of its window could stand between
    // the two, and a move that crosses it slowly would rest on it.
    std::unique_ptr<DragSourceWindow> source;
    std::optional<Spot> sourceMiddle;

    std::string group;
    const auto groupThenFolder = [&](BarController& bar) {
        return namesInBarOrder(
            bar, {{"group", drawnToken(bar, group)}, {"folder", drawnToken(bar, folderToken)}});
    };
    std::vector<Step> script = groupByResting([&] { return first; }, [&] { return second; }, group);
    std::optional<DrawnItem> groupDrawn;
    script.push_back({"start the drag source and wait for its window on the bar",
                      [&](BarController&) {
                          source = std::make_unique<DragSourceWindow>(folder.string());
                          sourceMiddle = source->waitShown();
                          return sourceMiddle.has_value();
                      },
                      [&](BarController& bar) {
                          groupDrawn = drawnToken(bar, group);
                          return drawnWindowOf(bar, "x11dragsource") && groupDrawn &&
                                 !test_support::itemViewsMove(drawnBy(bar));
                      }});
    script.push_back(test_support::pressAt([&] { return sourceMiddle->x; },
                                           [&] { return sourceMiddle->y; },
                                           "press on the drag source"));
    test_support::appendMoves(
        script, [&] { return *sourceMiddle; },
        [&] {
            return Spot{groupDrawn->right + 4, groupDrawn->y};
        },
        24);
    std::vector<std::string> afterDrop;
    script.push_back({"drop the folder right after the group",
                      [](BarController&) {
                          return pointer({"mouseup", "1"});
                      },
                      [&](BarController& bar) { return !groupThenFolder(bar).empty(); }});
    script.push_back({"close the drag source and wait for the bar to stand still",
                      [&](BarController&) {
                          source.reset();
                          return true;
                      },
                      [&, still = holdsStill(groupThenFolder, afterDrop)](BarController& bar) {
                          return !drawnWindowOf(bar, "x11dragsource") && still(bar);
                      }});
    script.push_back(switchDesktop(1, [&](BarController& bar) {
        return !drawnToken(bar, group) && drawnToken(bar, folderToken) &&
               !test_support::itemViewsMove(drawnBy(bar));
    }));
    std::vector<std::string> afterSwitch;
    const auto backStill = holdsStill(groupThenFolder, afterSwitch);
    script.push_back(switchDesktop(0, backStill));
    std::string lastShown;
    ASSERT_EQ(runDragScript(std::move(script), lastShown), "")
        << "the bar showed: " << lastShown << "\nstored:\n"
        << storedPins(store.stateFile());
    const std::string storedAfterSwitch = storedPins(store.stateFile());

    std::vector<std::string> afterRestart;
    const auto restartedStill = holdsStill(groupThenFolder, afterRestart);
    EXPECT_EQ(runScript({{"wait for the group and the folder after a restart",
                          [](BarController&) { return true; }, restartedStill}},
                        lastShown),
              "")
        << "the bar showed: " << lastShown;
    const std::vector<std::string> asDropped{"group", "folder"};
    EXPECT_EQ(afterDrop, asDropped) << "the folder was not dropped after the group";
    EXPECT_EQ(afterSwitch, asDropped) << "the desktop switch moved the group; stored:\n"
                                      << storedAfterSwitch;
    EXPECT_EQ(afterRestart, asDropped) << "after a restart; stored:\n"
                                       << storedPins(store.stateFile());
    std::filesystem::remove_all(folder);
}

// A folder dropped between two running applications, and the bar quit right after: after the
// start it stands between the same two again, the applications coming back around it.
TEST(ProgramLooksAndPlacesX11, AFolderDroppedJustBeforeTheQuitComesBackBetweenTheSameApplications) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_TRUE(test_support::showFirstDesktop());
    const test_support::ScratchStore store("places-folder-before-quit-store");
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const std::filesystem::path folder =
        std::filesystem::path(dataHome ? dataHome : "/tmp") / "Folder before quit";
    std::filesystem::create_directories(folder);
    const std::string folderToken = "folder:" + folder.string();
    std::vector<std::unique_ptr<ChildProcess>> windows;
    std::vector<std::string> entries;
    for (int number = 1; number <= 3; ++number) {
        windows.push_back(numberedWindow(number, "Running " + std::to_string(number)));
        entries.push_back(test_support::numberedEntry(number));
    }
    // The applications and, once it is drawn, the folder.
    const auto alongTheBar = [&](BarController& bar) {
        std::vector<std::pair<std::string, std::optional<DrawnItem>>> items;
        if (auto drawn = drawnToken(bar, folderToken)) {
            items.emplace_back("folder", std::move(drawn));
        }
        for (std::size_t i = 0; i < entries.size(); ++i) {
            items.emplace_back(std::to_string(i + 1), drawnWindowOf(bar, entries[i]));
        }
        return namesInBarOrder(bar, items);
    };
    // The drag source stays open through the restart: closing it would be one more change the
    // bar takes up before the quit.
    std::unique_ptr<DragSourceWindow> source;
    std::optional<Spot> sourceMiddle;
    std::optional<DrawnItem> firstDrawn;
    std::vector<std::string> atFirst;
    std::vector<Step> script{{"start the drag source and wait for the bar to stand still",
                              [&](BarController&) {
                                  source = std::make_unique<DragSourceWindow>(folder.string());
                                  sourceMiddle = source->waitShown();
                                  return sourceMiddle.has_value();
                              },
                              [&, still = holdsStill(alongTheBar, atFirst)](BarController& bar) {
                                  firstDrawn = drawnWindowOf(bar, entries[0]);
                                  return drawnWindowOf(bar, "x11dragsource") && firstDrawn &&
                                         !test_support::itemViewsMove(drawnBy(bar)) && still(bar);
                              }}};
    script.push_back(test_support::pressAt([&] { return sourceMiddle->x; },
                                           [&] { return sourceMiddle->y; },
                                           "press on the drag source"));
    test_support::appendMoves(
        script, [&] { return *sourceMiddle; },
        [&] {
            return Spot{firstDrawn->right + 4, firstDrawn->y};
        },
        24);
    std::vector<std::string> beforeQuit;
    script.push_back({"drop the folder right after the first application",
                      [](BarController&) {
                          return pointer({"mouseup", "1"});
                      },
                      [&, still = holdsStill(alongTheBar, beforeQuit)](BarController& bar) {
                          return drawnToken(bar, folderToken) &&
                                 !test_support::itemViewsMove(drawnBy(bar)) && still(bar);
                      }});
    std::string lastShown;
    ASSERT_EQ(runDragScript(std::move(script), lastShown), "")
        << "the bar showed: " << lastShown << "\nstored:\n"
        << storedPins(store.stateFile());
    ASSERT_EQ(atFirst, (std::vector<std::string>{"1", "2", "3"}));
    ASSERT_EQ(beforeQuit, (std::vector<std::string>{"1", "folder", "2", "3"}))
        << "the folder was not dropped after the first application";

    std::vector<std::string> afterRestart;
    EXPECT_EQ(runScript({{"wait for the items after a restart", [](BarController&) { return true; },
                          [&, still = holdsStill(alongTheBar, afterRestart)](BarController& bar) {
                              return alongTheBar(bar).size() == 4 && still(bar);
                          }}},
                        lastShown),
              "")
        << "the bar showed: " << lastShown;
    EXPECT_EQ(afterRestart, beforeQuit) << "stored:\n" << storedPins(store.stateFile());
    std::filesystem::remove_all(folder);
}

// ---- An undone Ungroup ----

std::shared_ptr<SettingsSidebarController> scriptedSettingsWindow() {
    auto* delegate = test_support::scriptedDelegate();
    return delegate ? delegate->settingsWindow() : nullptr;
}

// Steps that take the user group `group` apart with its edge menu's Ungroup (done once
// `seated` holds and the step can be undone) and undo that with the settings window's header,
// the window closed at the end. `read` gives the order looked at; `settled` is the order once it
// held a second after the undo.
std::vector<Step>
ungroupThenUndoInTheHeader(const std::string& group, std::function<bool(BarController&)> seated,
                           std::function<std::vector<std::string>(BarController&)> read,
                           std::vector<std::string>& settled) {
    const auto settledAs = [](BarController& bar, const std::string& name) {
        const auto steps = BarControllerTestAccess::settings(bar)->stepPresentation();
        return steps.canStepBack && steps.stepBackName == name;
    };
    std::vector<Step> script;
    script.push_back({"open the group's edge menu",
                      [&group](BarController& bar) {
                          const auto at = test_support::groupChromeSpot(bar, group);
                          if (at) {
                              pointer({"mousemove", std::to_string(at->first),
                                       std::to_string(at->second), "click", "3"});
                          }
                          return at.has_value();
                      },
                      [](BarController&) { return test_support::shownMenu() != nullptr; }});
    script.push_back({"press Ungroup",
                      [](BarController&) { return test_support::pressShownMenuRow("Ungroup"); },
                      [&group, seated, settledAs](BarController& bar) {
                          return !drawnToken(bar, group) && seated(bar) &&
                                 settledAs(bar, "the group you took apart");
                      }});
    script.push_back({"open the settings window",
                      [](BarController&) {
                          auto* delegate = test_support::scriptedDelegate();
                          if (delegate == nullptr) {
                              return false;
                          }
                          delegate->openSettings();
                          return true;
                      },
                      [](BarController&) {
                          const auto window = scriptedSettingsWindow();
                          return window && window->window().isVisible();
                      }});
    auto afterUndo = std::make_shared<std::vector<std::string>>();
    script.push_back({"undo the ungrouping in the header",
                      [](BarController&) {
                          const auto window = scriptedSettingsWindow();
                          auto* button = window ? window->window().findChild<QAbstractButton*>(
                                                      QStringLiteral("settings.step.back"))
                                                : nullptr;
                          if (button == nullptr || !button->isEnabled() ||
                              !button->accessibleName().startsWith(QStringLiteral("Undo "))) {
                              return false;
                          }
                          const QPoint middle = button->mapToGlobal(button->rect().center());
                          pointer({"mousemove", std::to_string(middle.x()),
                                   std::to_string(middle.y()), "click", "1"});
                          return true;
                      },
                      [&group, afterUndo, still = holdsStill(read, *afterUndo)](
                          BarController& bar) { return drawnToken(bar, group) && still(bar); }});
    // The order the undo left holds a while, past the refreshes the undo set off.
    auto since = std::make_shared<std::optional<std::chrono::steady_clock::time_point>>();
    script.push_back({"the order holds for a second", [](BarController&) { return true; },
                      [read, &settled, since](BarController& bar) {
                          const auto now = read(bar);
                          if (now.empty()) {
                              return false;
                          }
                          if (now != settled) {
                              settled = now;
                              *since = std::chrono::steady_clock::now();
                              return false;
                          }
                          return std::chrono::steady_clock::now() - **since > 1s;
                      }});
    script.push_back({"close the settings window",
                      [](BarController&) {
                          const auto window = scriptedSettingsWindow();
                          if (!window) {
                              return false;
                          }
                          window->window().close();
                          return true;
                      },
                      [](BarController&) {
                          const auto window = scriptedSettingsWindow();
                          return window && !window->window().isVisible();
                      }});
    return script;
}

// The applications' windows in bar order, by application; empty until all are drawn.
std::vector<std::string> applicationsInBarOrder(BarController& bar,
                                                const std::vector<std::string>& applications) {
    std::vector<std::pair<std::string, std::optional<DrawnItem>>> items;
    for (const auto& application : applications) {
        items.emplace_back(application, drawnWindowOf(bar, application));
    }
    return namesInBarOrder(bar, items);
}

// The first two of the four applications as they first stood and the group, in bar order, as
// "first", "second" and "group"; empty until the four were read and all three are drawn.
std::vector<std::string> firstTwoThenGroupInBarOrder(BarController& bar,
                                                     const std::vector<std::string>& atFirst,
                                                     const std::string& group) {
    if (atFirst.size() != 4) {
        return {};
    }
    return namesInBarOrder(bar, {{"first", drawnWindowOf(bar, atFirst[0])},
                                 {"second", drawnWindowOf(bar, atFirst[1])},
                                 {"group", drawnToken(bar, group)}});
}

// Four applications' windows standing still along the bar (their applications in bar order put
// into `atFirst`), the first `kept` of them kept, then the last two grouped by resting the third on
// the fourth (the group's token put into `group`).
std::vector<Step> keepFirstThenGroupTheLastTwo(std::size_t kept,
                                               const std::vector<std::string>& applications,
                                               std::vector<std::string>& atFirst,
                                               std::string& group) {
    const auto alongTheBar = [applications](BarController& bar) {
        return applicationsInBarOrder(bar, applications);
    };
    std::vector<Step> steps{
        {"wait for the four windows standing still", [](BarController&) { return true; },
         holdsStill(alongTheBar, atFirst)},
        {kept == 1 ? std::string("keep the first application")
                   : "keep the first " + std::to_string(kept) + " applications",
         [kept, &atFirst](BarController& bar) {
             for (std::size_t i = 0; i < kept; ++i) {
                 bar.setKeptInBar(atFirst[i], true);
             }
             return true;
         },
         [kept, &atFirst, still = holdsStill(alongTheBar, atFirst)](BarController& bar) {
             const auto current = BarControllerTestAccess::membership(bar)->current(
                 builtin::launcherSource, ContextKey{});
             for (std::size_t i = 0; i < kept; ++i) {
                 if (!KeptApplications::isKept(current, atFirst[i])) {
                     return false;
                 }
             }
             return still(bar);
         }},
    };
    for (auto& step : groupByResting([&atFirst] { return atFirst[2]; },
                                     [&atFirst] { return atFirst[3]; }, group)) {
        steps.push_back(std::move(step));
    }
    return steps;
}

// A kept application and another one stand before a user group of two more; the group's edge
// menu takes it apart with Ungroup, and the settings window's header undoes that: the group comes
// back where it stood, the two others still before it, and so they stand after a restart.
TEST(ProgramLooksAndPlacesX11, AnUndoneUngroupGivesBackTheBarsOrder) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_TRUE(test_support::showFirstDesktop());
    const test_support::ScratchStore store("places-undone-ungroup-store");
    std::vector<std::unique_ptr<ChildProcess>> windows;
    for (int number = 1; number <= 4; ++number) {
        windows.push_back(numberedWindow(number, "Ordered " + std::to_string(number)));
    }
    std::vector<std::string> applications;
    for (int number = 1; number <= 4; ++number) {
        applications.push_back(test_support::numberedEntry(number));
    }
    std::vector<std::string> atFirst;
    std::string group;
    // The two applications first along the bar (one of them kept) and the group, in bar order;
    // empty until all three are drawn and still.
    const auto twoThenGroup = [&](BarController& bar) {
        return firstTwoThenGroupInBarOrder(bar, atFirst, group);
    };
    auto script = keepFirstThenGroupTheLastTwo(1, applications, atFirst, group);
    std::vector<std::string> beforeUngroup;
    std::string storedBeforeUngroup;
    script.push_back({"wait for the group standing still", [](BarController&) { return true; },
                      [&, still = holdsStill(twoThenGroup, beforeUngroup)](BarController& bar) {
                          storedBeforeUngroup = storedPins(store.stateFile());
                          return still(bar);
                      }});
    std::vector<std::string> settled;
    for (auto& step : ungroupThenUndoInTheHeader(
             group,
             [&](BarController& bar) {
                 return drawnWindowOf(bar, atFirst[2]) && drawnWindowOf(bar, atFirst[3]);
             },
             twoThenGroup, settled)) {
        script.push_back(std::move(step));
    }
    std::string lastShown;
    ASSERT_EQ(runDragScript(std::move(script), lastShown), "")
        << "the bar showed: " << lastShown << "\nstored:\n"
        << storedPins(store.stateFile());
    const std::string storedAfterUndo = storedPins(store.stateFile());

    std::vector<std::string> afterRestart;
    EXPECT_EQ(
        runScript({{"wait for the group and the two others after a restart",
                    [](BarController&) { return true; }, holdsStill(twoThenGroup, afterRestart)}},
                  lastShown),
        "")
        << "the bar showed: " << lastShown;
    const std::vector<std::string> asMade{"first", "second", "group"};
    ASSERT_EQ(beforeUngroup, asMade) << "the group was not made after the two others";
    EXPECT_EQ(settled, asMade) << "the undo did not give the order back; stored:\n"
                               << storedAfterUndo;
    EXPECT_EQ(afterRestart, asMade) << "after a restart; stored before the ungrouping:\n"
                                    << storedBeforeUngroup << "after the undo:\n"
                                    << storedAfterUndo << "after the restart:\n"
                                    << storedPins(store.stateFile());
}

// Whether the bar-state file pins the item `token` under some source.
bool storedAsPinned(const std::filesystem::path& file, const std::string& token) {
    std::ifstream in(file);
    const auto state = nlohmann::json::parse(in, nullptr, false);
    if (!state.is_object() || !state.contains("placementOverrides")) {
        return false;
    }
    return std::any_of(state["placementOverrides"].begin(), state["placementOverrides"].end(),
                       [&](const nlohmann::json& entry) {
                           return entry["identity"]["token"] == token &&
                                  entry["placement"]["placement"].contains("pinned");
                       });
}

// Two kept applications stand before a user group of two more; after a restart the group's edge
// menu takes it apart and the settings window's header undoes that: the group comes back after
// the two, the bar-state file still holds their places, and so they stand after another restart.
TEST(ProgramLooksAndPlacesX11, AnUngroupUndoneAfterARestartKeepsTheKeptApplicationsPlaces) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_TRUE(test_support::showFirstDesktop());
    const test_support::ScratchStore store("places-restarted-ungroup-store");
    std::vector<std::unique_ptr<ChildProcess>> windows;
    std::vector<std::string> applications;
    for (int number = 1; number <= 4; ++number) {
        windows.push_back(numberedWindow(number, "Restarted " + std::to_string(number)));
        applications.push_back(test_support::numberedEntry(number));
    }
    std::vector<std::string> atFirst;
    std::string group;
    // The two kept applications and the group, in bar order; empty until all three are drawn.
    const auto twoThenGroup = [&](BarController& bar) {
        return firstTwoThenGroupInBarOrder(bar, atFirst, group);
    };
    auto script = keepFirstThenGroupTheLastTwo(2, applications, atFirst, group);
    std::vector<std::string> asMade;
    script.push_back({"wait for the group standing still", [](BarController&) { return true; },
                      holdsStill(twoThenGroup, asMade)});
    std::string lastShown;
    ASSERT_EQ(runDragScript(std::move(script), lastShown), "")
        << "the bar showed: " << lastShown << "\nstored:\n"
        << storedPins(store.stateFile());
    const std::vector<std::string> groupLast{"first", "second", "group"};
    ASSERT_EQ(asMade, groupLast) << "the group was not made after the two kept applications";
    const std::string storedAsMade = storedPins(store.stateFile());

    std::vector<std::string> afterRestart;
    std::vector<std::string> settled;
    std::vector<Step> restarted{{"wait for the group and the two kept applications",
                                 [](BarController&) { return true; },
                                 holdsStill(twoThenGroup, afterRestart)}};
    for (auto& step : ungroupThenUndoInTheHeader(
             group,
             [&](BarController& bar) {
                 return drawnWindowOf(bar, atFirst[2]) && drawnWindowOf(bar, atFirst[3]);
             },
             twoThenGroup, settled)) {
        restarted.push_back(std::move(step));
    }
    ASSERT_EQ(runDragScript(std::move(restarted), lastShown), "")
        << "the bar showed: " << lastShown << "\nstored:\n"
        << storedPins(store.stateFile());
    const std::string storedAfterUndo = storedPins(store.stateFile());
    EXPECT_EQ(afterRestart, groupLast) << "after the restart; stored:\n" << storedAsMade;
    EXPECT_EQ(settled, groupLast) << "the undo did not give the order back; stored:\n"
                                  << storedAfterUndo;
    for (const auto& kept : {atFirst[0], atFirst[1]}) {
        EXPECT_TRUE(storedAsPinned(store.stateFile(), BundleIdentity::make(kept).token))
            << kept << " lost its place in the bar-state file; stored as made:\n"
            << storedAsMade << "after the undo:\n"
            << storedAfterUndo;
    }

    std::vector<std::string> afterSecondRestart;
    EXPECT_EQ(runScript({{"wait for the group and the two kept applications again",
                          [](BarController&) { return true; },
                          holdsStill(twoThenGroup, afterSecondRestart)}},
                        lastShown),
              "")
        << "the bar showed: " << lastShown;
    EXPECT_EQ(afterSecondRestart, groupLast) << "after the second restart; stored:\n"
                                             << storedPins(store.stateFile());
}

} // namespace
} // namespace vorlane
