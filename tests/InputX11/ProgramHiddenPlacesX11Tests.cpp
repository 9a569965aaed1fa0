// The bar program on a real X server with a window manager (scripts/with-x11-desktop): a window
// minimized through the window manager, or hidden by another application's "Hide Others", keeps
// its item where it stood among the running items, so a click there still reaches it; and an
// application the window manager shows again after "Hide Others" is shown for the bar too: its
// menu offers Hide, and the next "Hide Others" hides it again.
#include "Engine/Model/TextSet.h"
#include "Sources/Common/IdentityGrammar.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/VorlaneX11/BarX11Support.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;
using test_support::firstLine;
using test_support::windowItemOf;

const std::string testClient = VORLANE_X11_TEST_CLIENT;

[[maybe_unused]] const auto* const scratch = ::testing::AddGlobalTestEnvironment(
    new test_support::ScratchApplications("vorlane-hidden-places-x11-tests", testClient));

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

// Three applications of their own, one window each, started in order.
struct ThreeApplications {
    std::vector<std::string> entries;
    std::vector<std::unique_ptr<ChildProcess>> clients;
    // Each client's window, as it printed it (decimal).
    std::vector<std::string> windows;

    ThreeApplications() {
        for (int number = 1; number <= 3; ++number) {
            entries.push_back(test_support::numberedEntry(number));
            clients.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{
                testClient, "--title", "Placed " + test_support::numberedApplication(number),
                "--class", test_support::numberedClass(number)}));
            const auto line = clients.back()->readLine(10s);
            windows.push_back(line && line->starts_with("window ") ? line->substr(7)
                                                                   : std::string());
        }
    }
    bool started() const {
        return std::none_of(windows.begin(), windows.end(),
                            [](const std::string& window) { return window.empty(); });
    }
    std::string windowOf(const std::string& entry) const {
        const auto at = std::find(entries.begin(), entries.end(), entry);
        return at == entries.end() ? std::string()
                                   : windows[static_cast<std::size_t>(at - entries.begin())];
    }
};

// The three applications' items in the order the bar draws them, one entry per item.
std::vector<std::string> drawnOrder(BarController& bar, const std::vector<std::string>& entries) {
    std::vector<std::string> order;
    for (const auto& item : test_support::drawnBy(bar).itemViewSourceItems()) {
        const auto application = test_support::applicationOf(item);
        if (application && windowItemOf(*application)(item) &&
            std::find(entries.begin(), entries.end(), *application) != entries.end()) {
            order.push_back(*application);
        }
    }
    return order;
}

// Whether the bar's item of the application's window is drawn as minimized.
bool drawnMinimized(BarController& bar, const std::string& entry) {
    const auto& items = test_support::drawnBy(bar).itemViewSourceItems();
    return std::any_of(items.begin(), items.end(), [&](const SourceItem& item) {
        return windowItemOf(entry)(item) && textSetContains(item.traits, SignifyTraits::minimized);
    });
}

std::vector<std::string> rowsOf(QMenu& menu) {
    std::vector<std::string> rows;
    for (auto* action : menu.actions()) {
        rows.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    }
    return rows;
}

// The middle one of three items minimized through the window manager gathers after the others, as
// the full-screen placement gathers every item with a window state, and is back in its place when
// the window is shown again.
TEST(ProgramHiddenPlacesX11, AMinimizedWindowsItemGathersAndComesBackToItsPlaceWhenShown) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_TRUE(test_support::showFirstDesktop());
    const test_support::ScratchStore store("minimized-keeps-place");
    ThreeApplications applications;
    ASSERT_TRUE(applications.started()) << "a test client showed no window";
    std::vector<std::string> before;
    std::vector<std::string> whileMinimized;
    std::vector<std::string> afterShown;
    std::string middle;

    std::vector<test_support::Step> script{
        {"wait for the three applications' items", [](BarController&) { return true; },
         [&](BarController& bar) {
             before = drawnOrder(bar, applications.entries);
             return before.size() == 3;
         }},
        {"minimize the middle item's window through the window manager",
         [&](BarController&) {
             middle = before[1];
             return test_support::xdotool({"windowminimize", applications.windowOf(middle)});
         },
         [&](BarController& bar) {
             whileMinimized = drawnOrder(bar, applications.entries);
             return windowState(applications.windowOf(middle)) == "Iconic" &&
                    drawnMinimized(bar, middle);
         }},
        {"show the window again through the window manager",
         [&](BarController&) {
             return test_support::xdotool({"windowactivate", applications.windowOf(middle)});
         },
         [&](BarController& bar) {
             afterShown = drawnOrder(bar, applications.entries);
             return windowState(applications.windowOf(middle)) == "Normal" &&
                    !drawnMinimized(bar, middle);
         }},
    };
    std::string lastShown;
    EXPECT_EQ(test_support::runScript(std::move(script), lastShown), "")
        << "the bar showed: " << lastShown;
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(whileMinimized, (std::vector<std::string>{before[0], before[2], before[1]}))
        << "minimized: " << middle;
    EXPECT_EQ(afterShown, before) << "shown again: " << middle;
}

// "Hide Others" gathers the hidden items after the one that hid them, in their order; an
// application the window manager shows again is no longer hidden for the bar: its menu offers
// Hide, not Show, and the next "Hide Others" hides it.
TEST(ProgramHiddenPlacesX11, AnApplicationTheWindowManagerShowsAfterHideOthersIsShownForTheBar) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_TRUE(test_support::showFirstDesktop());
    const test_support::ScratchStore store("shown-after-hide-others");
    ThreeApplications applications;
    ASSERT_TRUE(applications.started()) << "a test client showed no window";
    // The middle item's application hides the others, read once the items stand: the hidden
    // items then gather after it, the first before the last.
    std::string keeper;
    std::string shownAgain;
    std::string stillHidden;
    const auto keepersItem = [&](const SourceItem& item) { return windowItemOf(keeper)(item); };
    const auto iconic = [&](const std::string& entry) {
        return windowState(applications.windowOf(entry)) == "Iconic";
    };
    std::vector<std::string> before;
    std::vector<std::string> whileHidden;
    std::vector<std::string> rowsWhenShown;

    std::vector<test_support::Step> script{
        {"wait for the three applications' items", [](BarController&) { return true; },
         [&](BarController& bar) {
             before = drawnOrder(bar, applications.entries);
             if (before.size() != 3) {
                 return false;
             }
             shownAgain = before[0];
             keeper = before[1];
             stillHidden = before[2];
             return true;
         }},
    };
    const auto hideOthers = test_support::itemMenuRowSteps(
        "the middle application", keepersItem, "Hide Others", [&](BarController& bar) {
            whileHidden = drawnOrder(bar, applications.entries);
            return iconic(shownAgain) && iconic(stillHidden) && drawnMinimized(bar, shownAgain) &&
                   drawnMinimized(bar, stillHidden);
        });
    script.insert(script.end(), hideOthers.begin(), hideOthers.end());
    script.push_back(
        {"show one hidden window through the window manager",
         [&](BarController&) {
             return test_support::xdotool({"windowactivate", applications.windowOf(shownAgain)});
         },
         [&](BarController& bar) {
             return windowState(applications.windowOf(shownAgain)) == "Normal" &&
                    !drawnMinimized(bar, shownAgain);
         }});
    script.push_back({"open the menu of the application shown again",
                      [&](BarController& bar) {
                          const auto at = test_support::itemOnScreen(bar, windowItemOf(shownAgain));
                          if (at) {
                              test_support::xdotool({"mousemove", std::to_string(at->first),
                                                     std::to_string(at->second), "click", "3"});
                          }
                          return at.has_value();
                      },
                      [](BarController&) { return test_support::shownMenu() != nullptr; }});
    script.push_back({"read and close the menu",
                      [&](BarController&) {
                          auto* menu = test_support::shownMenu();
                          if (!menu) {
                              return false;
                          }
                          rowsWhenShown = rowsOf(*menu);
                          menu->close();
                          return true;
                      },
                      [](BarController&) { return test_support::shownMenu() == nullptr; }});
    const auto hideOthersAgain =
        test_support::itemMenuRowSteps("the middle application again", keepersItem, "Hide Others",
                                       [&](BarController&) { return iconic(shownAgain); });
    script.insert(script.end(), hideOthersAgain.begin(), hideOthersAgain.end());
    std::string lastShown;
    EXPECT_EQ(test_support::runScript(std::move(script), lastShown), "")
        << "the bar showed: " << lastShown;
    EXPECT_EQ(whileHidden, (std::vector<std::string>{keeper, shownAgain, stillHidden}))
        << "after Hide Others";
    const auto offers = [&](const std::string& row) {
        return std::find(rowsWhenShown.begin(), rowsWhenShown.end(), row) != rowsWhenShown.end();
    };
    EXPECT_TRUE(offers("Hide") && !offers("Show"))
        << "the menu of the application shown again: " << ::testing::PrintToString(rowsWhenShown);
}

} // namespace
} // namespace vorlane
