// The bar program's desktops on a real X server with a window manager and four desktops
// (scripts/with-x11-desktop), driven through the server's pointer: a wheel step over the empty
// bar shows the next or the previous desktop, whichever desktop is shown, whether the one it
// reaches is empty or holds windows, and whether a kept launcher stands before the desktops; a
// right click on an empty desktop's item opens its menu above the click, away from the bar's edge,
// and its "Activate" shows that desktop.
#include "Sources/Applications/KeptApplications.h"
#include "Vorlane/Controller/ControllerPorts.h"
#include "Vorlane/Shell/AppDelegate.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/Vorlane/Controller/BarControllerTestAccess.h"
#include "tests/VorlaneX11/BarX11Support.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;
using test_support::currentDesktopNumber;
using test_support::drawnBy;
using test_support::emptyBarSpot;
using test_support::pointer;
using test_support::runScript;
using test_support::shownMenu;

// The items the bar shows for the other desktops while `shown` (0 to 3) is shown, the first
// desktop holding the test's window: its group, then an item for each empty desktop.
std::set<std::string> otherDesktopItems(int shown) {
    std::set<std::string> items;
    for (int desktop = 0; desktop < 4; ++desktop) {
        if (desktop != shown) {
            items.insert((desktop == 0 ? "group:space:" : "space:") + std::to_string(desktop + 1));
        }
    }
    return items;
}

// The drawn items that stand for desktops.
std::set<std::string> drawnDesktopItems(BarController& bar) {
    std::set<std::string> items;
    for (const auto& view : drawnBy(bar).itemViews()) {
        const auto& token = view->identity().token;
        if (token.starts_with("space:") || token.starts_with("group:space:")) {
            items.insert(token);
        }
    }
    return items;
}

// Shows the desktop (a pager's request, not the bar's doing) and waits until the bar shows the
// other desktops' items for it.
test_support::Step showDesktop(int desktop) {
    return {"show desktop " + std::to_string(desktop + 1),
            [desktop](BarController&) {
                pointer({"set_desktop", std::to_string(desktop)});
                return true;
            },
            [desktop](BarController& bar) {
                return currentDesktopNumber() == desktop &&
                       drawnDesktopItems(bar) == otherDesktopItems(desktop);
            }};
}

// Windows as items of their own or grouped by application (as the bar starts for a user), with or
// without a kept application that is not running, whose launcher stands at the start of the bar
// before every desktop's item: a wheel step over the empty bar reaches the next or the previous
// desktop in every case, from an empty desktop as from one with windows.
class WheelOverTheEmptyBar : public ::testing::TestWithParam<std::tuple<bool, bool>> {};

INSTANTIATE_TEST_SUITE_P(ProgramDesktopsX11, WheelOverTheEmptyBar,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "GroupedByApplication"
                                                                        : "WindowsApart") +
                                    (std::get<1>(info.param) ? "WithAKeptLauncher" : "");
                         });

TEST_P(WheelOverTheEmptyBar, AStepShowsTheNextOrThePreviousDesktop) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_TRUE(test_support::showFirstDesktop());
    const auto [grouped, keepsALauncher] = GetParam();
    const test_support::ScratchStore store("desktops-wheel-store", grouped);
    ChildProcess client(
        {VORLANE_X11_TEST_CLIENT, "--title", "First desktop's window", "--class", "probe,Probe"});
    ASSERT_TRUE(client.readLine(10s)) << "the test client showed no window";

    struct WheelCase {
        int shown;
        // Button 4 steps toward the bar's end, button 5 toward its start.
        int button;
        int reached;
        // A desktop shown just before, so that the items of the desktops between the two change
        // sides of the current one while the bar keeps their views.
        std::optional<int> from = std::nullopt;
    };
    const std::vector<WheelCase> cases{
        {1, 5, 0}, // back onto the desktop holding the window, shown as a group
        {1, 4, 2}, {2, 4, 3},    {3, 5, 2},    {2, 5, 1},
        {0, 4, 1}, {1, 4, 2, 3}, {1, 5, 0, 3}, {2, 5, 1, 0},
    };
    std::vector<test_support::Step> script;
    if (keepsALauncher) {
        const auto launcher = KeptApplications::pinIdentity(test_support::terminalEntry).token;
        script.push_back({"keep the terminal, which is not running, on the bar",
                          [](BarController& bar) {
                              bar.setKeptInBar(test_support::terminalEntry, true);
                              return true;
                          },
                          [launcher](BarController& bar) {
                              return test_support::itemSpotOf(bar, launcher).has_value();
                          }});
    }
    for (const auto& wheel : cases) {
        if (wheel.from) {
            script.push_back(showDesktop(*wheel.from));
        }
        script.push_back(showDesktop(wheel.shown));
        script.push_back(
            {"wheel " + std::string(wheel.button == 4 ? "up" : "down") +
                 " over the empty bar on desktop " + std::to_string(wheel.shown + 1) +
                 (wheel.from ? " (shown after desktop " + std::to_string(*wheel.from + 1) + ")"
                             : std::string()) +
                 ", for desktop " + std::to_string(wheel.reached + 1),
             [button = wheel.button](BarController& bar) {
                 const auto at = emptyBarSpot(bar);
                 if (!at) {
                     return false;
                 }
                 pointer({"mousemove", std::to_string(at->first), std::to_string(at->second),
                          "click", std::to_string(button)});
                 return true;
             },
             [reached = wheel.reached](BarController&) {
                 return currentDesktopNumber() == reached;
             }});
    }
    std::string lastShown;
    EXPECT_EQ(runScript(std::move(script), lastShown), "")
        << "the bar showed: " << lastShown << " on desktop "
        << currentDesktopNumber().value_or(-1) + 1;
    EXPECT_TRUE(test_support::showFirstDesktop());
}

TEST(ProgramDesktopsX11, AnEmptyDesktopsMenuOpensAboveTheClickAndActivateShowsTheDesktop) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_TRUE(test_support::showFirstDesktop());
    const test_support::ScratchStore store("desktops-menu-store");
    ChildProcess client(
        {VORLANE_X11_TEST_CLIENT, "--title", "First desktop's window", "--class", "probe,Probe"});
    ASSERT_TRUE(client.readLine(10s)) << "the test client showed no window";

    // Where the right click went, in the X server's pixels, and the menu's frame there.
    std::optional<std::pair<int, int>> clicked;
    std::optional<QRect> menuFrame;
    std::vector<std::string> rows;
    std::vector<test_support::Step> script{
        showDesktop(2),
        {"right-click the second desktop's item",
         [&](BarController& bar) {
             clicked = test_support::itemSpotOf(bar, "space:2");
             if (!clicked) {
                 return false;
             }
             pointer({"mousemove", std::to_string(clicked->first), std::to_string(clicked->second),
                      "click", "3"});
             return true;
         },
         [&](BarController&) {
             auto* menu = shownMenu();
             if (!menu || !menu->isVisible()) {
                 return false;
             }
             menuFrame = menu->geometry();
             rows.clear();
             for (auto* action : menu->actions()) {
                 rows.push_back(action->isSeparator() ? "-" : action->text().toStdString());
             }
             return true;
         }},
        {"press Activate",
         [](BarController&) { return test_support::pressShownMenuRow("Activate"); },
         [](BarController&) { return !shownMenu() && currentDesktopNumber() == 1; }},
    };
    std::string lastShown;
    EXPECT_EQ(runScript(std::move(script), lastShown), "")
        << "the bar showed: " << lastShown << " on desktop "
        << currentDesktopNumber().value_or(-1) + 1;
    ASSERT_TRUE(clicked && menuFrame);
    EXPECT_EQ(rows, (std::vector<std::string>{"Activate", "-", "Customize Item\u2026"}));
    // At the click, rising from it: its bottom edge at the click's height (the toolkit's frames
    // end one pixel short).
    EXPECT_EQ(menuFrame->bottom() + 1, clicked->second)
        << "the menu reaches from y " << menuFrame->top() << " to " << menuFrame->bottom()
        << ", the click was at y " << clicked->second;
    EXPECT_TRUE(test_support::showFirstDesktop());
}

// Customize Item on another desktop's item, whose look is a plain icon with a title: the window
// says which item it edits, as it does for a window's captioned item.
TEST(ProgramDesktopsX11, CustomizeItemOnADesktopsItemNamesTheDesktopItEdits) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_TRUE(test_support::showFirstDesktop());
    const test_support::ScratchStore store("desktops-customize-store");
    std::string itemLine;
    std::vector<test_support::Step> script{
        {"right-click the second desktop's item",
         [](BarController& bar) {
             const auto at = test_support::itemSpotOf(bar, "space:2");
             if (!at) {
                 return false;
             }
             pointer({"mousemove", std::to_string(at->first), std::to_string(at->second), "click",
                      "3"});
             return true;
         },
         [](BarController&) {
             auto* menu = shownMenu();
             return menu && menu->isVisible();
         }},
        {"press Customize Item",
         [](BarController&) { return test_support::pressShownMenuRow("Customize Item\u2026"); },
         [&](BarController&) {
             auto* window = test_support::shownCustomizeItemWindow();
             auto* line = window ? window->findChild<QLabel*>("customize.item") : nullptr;
             if (!line || !line->isVisible()) {
                 return false;
             }
             itemLine = line->text().toStdString();
             return true;
         }},
        {"close Customize Item",
         [](BarController&) {
             return test_support::firstLine({"sh", "-c",
                                             "wmctrl -c 'Customize Item' && echo "
                                             "closed"}) == "closed";
         },
         [](BarController&) { return test_support::shownCustomizeItemWindow() == nullptr; }}};
    std::string lastShown;
    EXPECT_EQ(runScript(std::move(script), lastShown), "") << "the bar showed: " << lastShown;
    EXPECT_EQ(itemLine, "The look of \u201cDesktop 2\u201d on the bar");
}

} // namespace
} // namespace vorlane
