// The bar program on a real X server with a window manager (scripts/with-x11-desktop): an item
// whose menu row was chosen loses its hover look as soon as the pointer goes off the bar, though
// the menu held the pointer while the pointer was on the item; and an item's menu opens at the
// click, where the release of the press that opened it chooses no row.
#include "Vorlane/Towers/HoverTower.h"
#include "Vorlane/Wiring/ProgramTowerCoordinator.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/Vorlane/Controller/BarControllerTestAccess.h"
#include "tests/VorlaneX11/BarX11Support.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;
using test_support::windowItemOf;

const std::string testClient = VORLANE_X11_TEST_CLIENT;

[[maybe_unused]] const auto* const scratch = ::testing::AddGlobalTestEnvironment(
    new test_support::ScratchApplications("vorlane-menu-row-leave-x11-tests", testClient));

// The drawn view of the application's window item; none while the bar draws none.
std::shared_ptr<BoxItemView> drawnWindowView(BarController& bar, const std::string& entry) {
    const RenderCoordinator& state = test_support::drawnBy(bar);
    for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
        if (windowItemOf(entry)(state.itemViewSourceItems()[i])) {
            return state.itemViews()[i];
        }
    }
    return nullptr;
}

bool drawnRaised(BarController& bar, const std::string& entry) {
    const auto view = drawnWindowView(bar, entry);
    return view && (view->isHovered() || view->hoverLiftOffset != 0);
}

// For each row: the pointer rests on the item, its menu's row is chosen with a click, then the
// pointer jumps far off the bar; the item must come down within a short bound (the fault held it
// up for twelve seconds and more).
TEST(ProgramMenuRowLeaveX11, AnItemComesDownOnceThePointerLeavesAfterAMenuRow) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_TRUE(test_support::showFirstDesktop());
    const test_support::ScratchStore store("menu-row-leave");
    const std::string entry = test_support::numberedEntry(1);
    ChildProcess client({testClient, "--title", "Menu row " + test_support::numberedApplication(1),
                         "--class", test_support::numberedClass(1), "--count", "2"});
    ASSERT_TRUE(client.readLine(10s)) << "the test client showed no window";

    const std::vector<std::string> rows{"Keep on the bar", "Show All Windows"};
    std::vector<std::string> lateRows;
    std::chrono::steady_clock::time_point left;
    std::vector<test_support::Step> script;
    for (const auto& row : rows) {
        // The pointer follows the item while the bar may still settle a step.
        const auto restOnTheItem = [&](BarController& bar) {
            const auto at = test_support::itemOnScreen(bar, windowItemOf(entry));
            if (at) {
                test_support::xdotool(
                    {"mousemove", std::to_string(at->first), std::to_string(at->second)});
            }
            return at.has_value();
        };
        script.push_back({"wait for the item to stand still", [](BarController&) { return true; },
                          [&](BarController& bar) {
                              return drawnWindowView(bar, entry) &&
                                     !test_support::itemViewsMove(test_support::drawnBy(bar));
                          }});
        script.push_back({"rest on the item before " + row, restOnTheItem,
                          [&, restOnTheItem](BarController& bar) {
                              if (drawnRaised(bar, entry)) {
                                  return true;
                              }
                              (void)restOnTheItem(bar);
                              return false;
                          }});
        const auto chosen = test_support::itemMenuRowSteps(
            "the item", windowItemOf(entry), row,
            [](BarController&) { return test_support::shownMenu() == nullptr; });
        script.insert(script.end(), chosen.begin(), chosen.end());
        script.push_back({"jump off the bar after " + row,
                          [&](BarController&) {
                              left = std::chrono::steady_clock::now();
                              return test_support::xdotool({"mousemove", "600", "300"});
                          },
                          [&, row](BarController& bar) {
                              if (drawnRaised(bar, entry)) {
                                  return false;
                              }
                              if (std::chrono::steady_clock::now() - left > 3s) {
                                  lateRows.push_back(row);
                              }
                              return true;
                          }});
    }
    std::string lastShown;
    EXPECT_EQ(test_support::runScript(std::move(script), lastShown), "")
        << "the bar showed: " << lastShown;
    EXPECT_TRUE(lateRows.empty()) << "still raised three seconds off the bar after: "
                                  << ::testing::PrintToString(lateRows);
}

// A right press on the item opens its menu at the press, rising from it on a bar at the bottom;
// the pointer, still held, moves up onto a row and lets go there: that release ends the click
// that opened the menu and chooses nothing, so the menu stays open and the client runs on.
TEST(ProgramMenuRowLeaveX11, AMenuOpensAtTheClickAndTheReleaseThatOpenedItChoosesNothing) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_TRUE(test_support::showFirstDesktop());
    const test_support::ScratchStore store("menu-at-the-click");
    const std::string entry = test_support::numberedEntry(1);
    ChildProcess client({testClient, "--title", "Menu " + test_support::numberedApplication(1),
                         "--class", test_support::numberedClass(1)});
    ASSERT_TRUE(client.readLine(10s)) << "the test client showed no window";

    std::optional<std::pair<int, int>> pressed;
    QRect opened;
    // The screen's right edge, read while the program and its screens are up.
    std::optional<int> screenRight;
    std::vector<std::string> rowsAtOpening;
    std::vector<std::string> rowsAfterRelease;
    std::string releasedOn;
    std::optional<QPoint> releaseAt;
    std::vector<test_support::Step> script{
        {"wait for the item to stand still", [](BarController&) { return true; },
         [&](BarController& bar) {
             return drawnWindowView(bar, entry) &&
                    !test_support::itemViewsMove(test_support::drawnBy(bar));
         }},
        {"press the right button on the item and hold it",
         [&](BarController& bar) {
             pressed = test_support::itemOnScreen(bar, windowItemOf(entry));
             return pressed &&
                    test_support::xdotool({"mousemove", std::to_string(pressed->first),
                                           std::to_string(pressed->second), "mousedown", "3"});
         },
         [&](BarController&) {
             auto* menu = test_support::shownMenu();
             if (menu == nullptr || !menu->isVisible()) {
                 return false;
             }
             opened = menu->geometry();
             if (const QScreen* screen = QGuiApplication::primaryScreen()) {
                 screenRight = screen->geometry().right();
             }
             // The row nearest the press that a release could choose.
             for (auto* action : menu->actions()) {
                 rowsAtOpening.push_back(action->text().toStdString());
                 if (action->isEnabled() && !action->isSeparator() && action->menu() == nullptr) {
                     releasedOn = action->text().toStdString();
                     releaseAt = menu->mapToGlobal(menu->actionGeometry(action).center());
                 }
             }
             return true;
         }},
        {"move up onto a row of the menu and let go",
         [&](BarController&) {
             return releaseAt &&
                    test_support::xdotool({"mousemove", std::to_string(releaseAt->x()),
                                           std::to_string(releaseAt->y()), "mouseup", "3"});
         },
         // The toolkit has taken the release once it no longer counts the button as held.
         [&](BarController&) {
             if (QGuiApplication::mouseButtons() != Qt::NoButton) {
                 return false;
             }
             if (auto* menu = test_support::shownMenu()) {
                 for (auto* action : menu->actions()) {
                     rowsAfterRelease.push_back(action->text().toStdString());
                 }
             }
             return true;
         }},
        {"close the menu",
         [](BarController&) {
             return test_support::xdotool({"key", "Escape"});
         },
         [](BarController&) { return test_support::shownMenu() == nullptr; }},
    };
    std::string lastShown;
    EXPECT_EQ(test_support::runScript(std::move(script), lastShown), "")
        << "the bar showed: " << lastShown;
    ASSERT_TRUE(pressed.has_value());
    // At the click: rising from the press's height, from its place along the bar unless the
    // screen's right edge holds the menu back.
    EXPECT_EQ(opened.bottom() + 1, pressed->second)
        << "the menu spans " << opened.top() << "-" << opened.bottom();
    ASSERT_TRUE(screenRight.has_value());
    EXPECT_TRUE(opened.left() == pressed->first || opened.right() == *screenRight)
        << "the menu spans " << opened.left() << "-" << opened.right() << ", pressed at "
        << pressed->first;
    EXPECT_FALSE(rowsAtOpening.empty());
    EXPECT_EQ(rowsAfterRelease, rowsAtOpening)
        << "the release that opened the menu, on " << releasedOn << ", closed it or chose it";
    EXPECT_FALSE(client.waitForExit(0s).has_value()) << "the release ended the client";
}

ProgramTowerCoordinator* towersOf(BarController& bar) {
    return dynamic_cast<ProgramTowerCoordinator*>(BarControllerTestAccess::tower(bar).get());
}

std::optional<std::string> openTower(BarController& bar) {
    const auto* towers = towersOf(bar);
    const auto open = towers ? towers->openGroupIdentity() : std::nullopt;
    return open ? std::optional(open->token) : std::nullopt;
}

// Two applications of two windows each: the first one's tower is open when the pointer moves on
// to the second and opens its menu; a row is chosen and the pointer jumps off the bar. No item
// stays raised and no tower stays open or opens.
void chooseTheNextGroupsRowAndLeave(const std::string& row) {
    SCOPED_TRACE(row);
    const test_support::ScratchStore store("menu-row-leave-groups");
    std::vector<std::string> entries;
    std::vector<std::unique_ptr<ChildProcess>> clients;
    for (int number = 1; number <= 2; ++number) {
        entries.push_back(test_support::numberedEntry(number));
        clients.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{
            testClient, "--title", "Group " + test_support::numberedApplication(number), "--class",
            test_support::numberedClass(number), "--count", "2"}));
        ASSERT_TRUE(clients.back()->readLine(10s)) << "the test client showed no window";
    }
    const auto follow = [](const std::string& entry) {
        return [entry](BarController& bar) {
            const auto at = test_support::itemOnScreen(bar, windowItemOf(entry));
            if (at) {
                test_support::xdotool(
                    {"mousemove", std::to_string(at->first), std::to_string(at->second)});
            }
            return at.has_value();
        };
    };
    std::chrono::steady_clock::time_point left;
    bool late = false;
    std::vector<test_support::Step> script{
        {"wait for both items to stand still", [](BarController&) { return true; },
         [&](BarController& bar) {
             return drawnWindowView(bar, entries[0]) && drawnWindowView(bar, entries[1]) &&
                    !test_support::itemViewsMove(test_support::drawnBy(bar));
         }},
        {"rest on the first group until its tower opens", follow(entries[0]),
         [&](BarController& bar) {
             if (openTower(bar) && drawnRaised(bar, entries[0])) {
                 return true;
             }
             (void)follow(entries[0])(bar);
             return false;
         }},
        {"move on to the second group", follow(entries[1]),
         [&](BarController& bar) { return drawnRaised(bar, entries[1]); }},
    };
    const auto chosen = test_support::itemMenuRowSteps(
        "the second group", windowItemOf(entries[1]), row,
        [](BarController&) { return test_support::shownMenu() == nullptr; });
    script.insert(script.end(), chosen.begin(), chosen.end());
    script.push_back({"jump off the bar",
                      [&](BarController&) {
                          left = std::chrono::steady_clock::now();
                          return test_support::xdotool({"mousemove", "600", "300"});
                      },
                      [&](BarController& bar) {
                          if (drawnRaised(bar, entries[0]) || drawnRaised(bar, entries[1]) ||
                              openTower(bar)) {
                              return false;
                          }
                          late = std::chrono::steady_clock::now() - left > 3s;
                          return true;
                      }});
    std::string lastShown;
    EXPECT_EQ(test_support::runScript(std::move(script), lastShown), "")
        << "the bar showed: " << lastShown;
    EXPECT_FALSE(late) << "raised or open three seconds and more off the bar";
}

TEST(ProgramMenuRowLeaveX11, AfterAMenuRowOfTheNextGroupNothingStaysRaisedOffTheBar) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_TRUE(test_support::showFirstDesktop());
    for (const auto* row : {"Keep on the bar", "Quit"}) {
        chooseTheNextGroupsRowAndLeave(row);
    }
}

} // namespace
} // namespace vorlane
