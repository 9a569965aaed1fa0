// A user group of the bar program on a real X server with a window manager
// (scripts/with-x11-desktop), driven through the pointer: with a terminal and the test client in
// one group stored in the bar-state file, "Ungroup" from the group's menu seats both items where
// the group stood; the undo key combination, once the gesture has settled, brings the group
// back; ungrouped again, the bar keeps that order across a restart. Windows are grouped one
// by one (grouping by application is off for these launches), except where a group holds an
// application's whole group of windows: its "Remove" row then names the application, and takes
// that application out. The scratch desktop entries are the ones the other tests of this program
// set up.
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Stores/BarState.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Json/JsonWriter.h"
#include "Sources/Applications/KeptApplications.h"
#include "Vorlane/Controller/FocusModeController.h"
#include "Vorlane/Controller/SettingsBarPort.h"
#include "Vorlane/Controller/UserGroupEditor.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Shell/AppDelegate.h"
#include "Vorlane/Shell/LiveBar.h"
#include "Vorlane/Shell/ProgramEntry.h"
#include "Vorlane/Wiring/LivePanelSubstrate.h"
#include "Vorlane/Wiring/RenderCoordinatorAdapter.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/Vorlane/Controller/BarControllerTestAccess.h"
#include "tests/VorlaneX11/BarX11Support.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::barOf;
using test_support::ChildProcess;
using test_support::drawnBy;
using test_support::runScript;
using test_support::shownMenu;
using test_support::Step;

const std::string groupToken = "group:usergroup:5D0C3A9E-7B21-4F4B-9E61-2C8A1F0B7D34";

// The middle of the drawn item with the identity, on the screen in the X server's pixels; none
// while the bar does not show it.
std::optional<std::pair<int, int>> itemSpot(BarController& bar, const std::string& token) {
    const RenderCoordinator& state = drawnBy(bar);
    for (const auto& view : state.itemViews()) {
        if (view->identity().token != token) {
            continue;
        }
        const auto bounds = view->bounds();
        const auto middle = view->convertToScreen(platform::Point{bounds.midX(), bounds.midY()});
        if (!middle) {
            return std::nullopt;
        }
        const double height = BarControllerTestAccess::shape(bar).screen.frame.height();
        return std::pair{static_cast<int>(std::lround(middle->x)),
                         static_cast<int>(std::lround(height - middle->y))};
    }
    return std::nullopt;
}

bool rightClick(BarController& bar, const std::string& token) {
    const auto at = itemSpot(bar, token);
    if (!at) {
        return false;
    }
    ChildProcess process({"xdotool", "mousemove", std::to_string(at->first),
                          std::to_string(at->second), "click", "3"});
    (void)process.waitForExit(3s);
    return true;
}

// Presses the open menu's enabled row of that title with the pointer; false without one.
bool pressRow(const std::string& title) {
    auto* menu = shownMenu();
    if (!menu) {
        return false;
    }
    for (auto* action : menu->actions()) {
        if (action->text().toStdString() == title && action->isEnabled()) {
            const auto middle = menu->mapToGlobal(menu->actionGeometry(action).center());
            ChildProcess process({"xdotool", "mousemove", std::to_string(middle.x()),
                                  std::to_string(middle.y()), "click", "1"});
            (void)process.waitForExit(3s);
            return true;
        }
    }
    return false;
}

std::vector<std::string> tokens(const std::vector<ItemIdentity>& identities) {
    std::vector<std::string> result;
    for (const auto& identity : identities) {
        result.push_back(identity.token);
    }
    return result;
}

// The window item of the application on the bar (not its kept launcher); none while not drawn.
std::optional<std::string> windowToken(BarController& bar, const std::string& application) {
    for (const auto& item : drawnBy(bar).itemViewSourceItems()) {
        if (!item.identity.token.starts_with(KeptApplications::pinPrefix) &&
            test_support::applicationOf(item) == application) {
            return item.identity.token;
        }
    }
    return std::nullopt;
}

bool hasGroup(BarController& bar) {
    for (const auto& record : BarControllerTestAccess::userGroups(bar)->records()) {
        if (record.identityToken == groupToken) {
            return true;
        }
    }
    return false;
}

TEST(ProgramUserGroupsX11, UngroupSeatsTheMembersWhereTheGroupStoodAndUndoBringsItBack) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore store("user-group-store");
    ChildProcess terminal({"xterm", "-title", "Grouped terminal"});
    ChildProcess probe(
        {VORLANE_X11_TEST_CLIENT, "--title", "Grouped probe", "--class", "probe,Probe"});
    ASSERT_TRUE(probe.readLine(10s)) << "the test client showed no window";
    const auto& terminalApp = test_support::terminalEntry;
    const auto& probeApp = test_support::probeEntry;
    std::string lastShown;

    // The identities the live desktop gives the two windows, as the bar draws them.
    std::optional<std::string> terminalToken;
    std::optional<std::string> probeToken;
    // Whether the bar puts the terminal before the probe by itself.
    bool terminalFirst = true;
    ASSERT_EQ(runScript({{"wait for both windows on the bar", [](BarController&) { return true; },
                          [&](BarController& bar) {
                              terminalToken = windowToken(bar, terminalApp);
                              probeToken = windowToken(bar, probeApp);
                              if (!terminalToken || !probeToken) {
                                  return false;
                              }
                              const auto order = tokens(
                                  bar.userGroupEditor()->renderedSectionOrder(*terminalToken));
                              terminalFirst =
                                  std::find(order.begin(), order.end(), *terminalToken) <
                                  std::find(order.begin(), order.end(), *probeToken);
                              return true;
                          }}},
                        lastShown),
              "")
        << "the bar showed: " << lastShown;

    // The group as an earlier run left it in the bar-state file, its members in the other order
    // than the bar's own, so only the pins of the seating keep them in member order.
    const std::vector<std::string> members = terminalFirst
                                                 ? std::vector{*probeToken, *terminalToken}
                                                 : std::vector{*terminalToken, *probeToken};
    const BarState seeded =
        BarState::make({UserGroupRecord{groupToken,
                                        "Pair",
                                        {ItemIdentity{members[0]}, ItemIdentity{members[1]}},
                                        GroupFlavour::memberStrip,
                                        {}}},
                       {}, {}, {}, {});
    std::ofstream(store.stateFile()) << platform::dumpCompact(toJson(seeded));

    std::vector<std::string> seatedOrder;
    const auto expectSeated = [&](BarController& bar) {
        return !hasGroup(bar) &&
               tokens(bar.userGroupEditor()->renderedSectionOrder(*terminalToken)) == seatedOrder;
    };
    const auto settledAs = [](BarController& bar, const std::string& name) {
        const auto steps = BarControllerTestAccess::settings(bar)->stepPresentation();
        return steps.canStepBack && steps.stepBackName == name;
    };
    // Where the members are to be seated: the group's place in its section now.
    const auto seatsFromGroup = [&](BarController& bar) {
        const auto order = tokens(bar.userGroupEditor()->renderedSectionOrder(groupToken));
        seatedOrder.clear();
        for (const auto& token : order) {
            if (token == groupToken) {
                seatedOrder.insert(seatedOrder.end(), members.begin(), members.end());
            } else {
                seatedOrder.push_back(token);
            }
        }
        return !order.empty();
    };
    std::vector<Step> ungroup{
        {"open the group's menu",
         [&](BarController& bar) { return seatsFromGroup(bar) && rightClick(bar, groupToken); },
         [](BarController&) { return shownMenu() != nullptr; }},
        {"press Ungroup", [](BarController&) { return pressRow("Ungroup"); }, expectSeated},
        {"wait for the ungrouping to settle", [](BarController&) { return true; },
         [&](BarController& bar) { return settledAs(bar, "the group you took apart"); }},
    };
    std::vector<Step> script{
        {"wait for the group on the bar", [](BarController&) { return true; },
         [](BarController& bar) {
             return !bar.userGroupEditor()->renderedSectionOrder(groupToken).empty();
         }},
    };
    script.insert(script.end(), ungroup.begin(), ungroup.end());
    // Taken back with the undo key combination, pressed while the window manager gives the
    // keyboard to whichever window is in front.
    script.push_back({"undo the ungrouping with its keys",
                      [](BarController&) {
                          ChildProcess press({"xdotool", "key", "alt+shift+super+Down"});
                          return press.waitForExit(3s) == 0;
                      },
                      [&](BarController& bar) {
                          return hasGroup(bar) &&
                                 !bar.userGroupEditor()->renderedSectionOrder(groupToken).empty();
                      }});
    script.insert(script.end(), ungroup.begin(), ungroup.end());
    ASSERT_EQ(runScript(std::move(script), lastShown), "") << "the bar showed: " << lastShown;

    std::vector<std::string> restarted;
    EXPECT_EQ(
        runScript(
            {{"wait for the seated order after a restart", [](BarController&) { return true; },
              [&](BarController& bar) {
                  restarted = tokens(bar.userGroupEditor()->renderedSectionOrder(*terminalToken));
                  return restarted == seatedOrder && !hasGroup(bar);
              }}},
            lastShown),
        "")
        << "the bar showed: " << lastShown << "; seated " << ::testing::PrintToString(seatedOrder)
        << ", after the restart " << ::testing::PrintToString(restarted);
}

// Two terminals (one item of their windows) and the test client's window on the bar, then a
// group "Work" of the two written to the state file, as a user who made it left it: the bar
// started next reads it. Titles begin with `prefix`.
struct GroupedTerminalsAndProbe {
    std::vector<std::unique_ptr<ChildProcess>> clients;
    std::string terminalGroup = "group:app:" + test_support::terminalEntry;
    std::optional<std::string> probeToken;

    // The source the probe's window stood under while it stood on the bar by itself.
    std::optional<std::string> probeSource;

    // `looks` are the stored looks of the probe's window (its Customize Item choices), laid
    // over it under the source it stood under.
    void start(const std::string& prefix, const test_support::ScratchStore& store,
               const std::vector<RenderOverride>& looks = {}) {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
        ASSERT_TRUE(test_support::showFirstDesktop());
        clients.push_back(std::make_unique<ChildProcess>(
            std::vector<std::string>{"xterm", "-title", prefix + " terminal one"}));
        clients.push_back(std::make_unique<ChildProcess>(
            std::vector<std::string>{"xterm", "-title", prefix + " terminal two"}));
        clients.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{
            VORLANE_X11_TEST_CLIENT, "--title", prefix + " probe", "--class", "probe,Probe"}));
        ASSERT_TRUE(clients.back()->readLine(10s)) << "the test client showed no window";
        std::string lastShown;
        ASSERT_EQ(runScript({{"wait for the terminals' item and the probe's window on the bar",
                              [](BarController&) { return true; },
                              [&](BarController& bar) {
                                  probeToken = windowToken(bar, test_support::probeEntry);
                                  probeSource =
                                      probeToken
                                          ? BarControllerTestAccess::resolution(bar)->sourceID(
                                                ItemIdentity{*probeToken})
                                          : std::nullopt;
                                  return probeToken && probeSource && itemSpot(bar, terminalGroup);
                              }}},
                            lastShown),
                  "")
            << "the bar showed: " << lastShown;
        const BarState seeded = BarState::make(
            {UserGroupRecord{groupToken,
                             "Work",
                             {ItemIdentity{terminalGroup}, ItemIdentity{*probeToken}},
                             GroupFlavour::memberStrip,
                             {}}},
            {}, {}, lookRecords(looks), {});
        std::ofstream(store.stateFile()) << platform::dumpCompact(toJson(seeded));
    }

    std::vector<PresetRenderOverride> lookRecords(const std::vector<RenderOverride>& looks) const {
        std::vector<PresetRenderOverride> records;
        for (const auto& look : looks) {
            records.push_back(PresetRenderOverride{ContextKey::everywhere(), *probeSource,
                                                   ItemIdentity{*probeToken}, look});
        }
        return records;
    }
};

TEST(ProgramUserGroupsX11, ARemoveRowOfAnApplicationsWindowsNamesTheApplicationAndTakesItOut) {
    const test_support::ScratchStore store("user-group-remove-store", true);
    GroupedTerminalsAndProbe grouped;
    ASSERT_NO_FATAL_FAILURE(grouped.start("Grouped", store));
    const std::string& terminalGroup = grouped.terminalGroup;
    std::string lastShown;

    std::vector<std::string> rows;
    const std::string removeTerminal = "Remove Example Terminal";
    std::vector<Step> script{
        {"open the group's menu on its chrome",
         [&](BarController& bar) {
             const auto at = test_support::groupChromeSpot(bar, groupToken);
             if (at) {
                 test_support::pointer({"mousemove", std::to_string(at->first),
                                        std::to_string(at->second), "click", "3"});
             }
             return at.has_value();
         },
         [&](BarController&) {
             auto* menu = shownMenu();
             if (!menu || !menu->isVisible()) {
                 return false;
             }
             rows.clear();
             for (auto* action : menu->actions()) {
                 rows.push_back(action->isSeparator() ? "-" : action->text().toStdString());
             }
             return true;
         }},
        {"press " + removeTerminal, [&](BarController&) { return pressRow(removeTerminal); },
         [&](BarController& bar) {
             // A group left with one member goes; the terminals stand on the bar again.
             return !hasGroup(bar) && itemSpot(bar, terminalGroup).has_value();
         }},
    };
    EXPECT_EQ(runScript(std::move(script), lastShown), "")
        << "the bar showed: " << lastShown << "; the menu read " << ::testing::PrintToString(rows);
    // The probe's one window is named by its application, not by its title ("Grouped probe").
    EXPECT_EQ(rows, (std::vector<std::string>{"Rename\u2026", "Ungroup", "-", removeTerminal,
                                              "Remove Probe"}));
}

// The middle of a member drawn inside the group's outline, in the X server's pixels; none while
// the bar does not draw it there.
std::optional<std::pair<int, int>> memberSpot(BarController& bar, const std::string& group,
                                              const std::string& member) {
    const double height = BarControllerTestAccess::shape(bar).screen.frame.height();
    for (const auto& view : drawnBy(bar).itemViews()) {
        if (view->identity().token != group) {
            continue;
        }
        for (const auto& child : view->subviews()) {
            const auto* drawn = dynamic_cast<const BoxItemView*>(child.get());
            if (!drawn || drawn->identity().token != member || drawn->isHidden()) {
                continue;
            }
            const auto bounds = drawn->bounds();
            const auto middle =
                drawn->convertToScreen(platform::Point{bounds.midX(), bounds.midY()});
            if (!middle) {
                return std::nullopt;
            }
            return std::pair{static_cast<int>(std::lround(middle->x)),
                             static_cast<int>(std::lround(height - middle->y))};
        }
    }
    return std::nullopt;
}

// The rows of the shown menu, a separator as "-"; empty while no menu is shown.
std::vector<std::string> shownRows() {
    std::vector<std::string> rows;
    if (auto* menu = shownMenu(); menu && menu->isVisible()) {
        for (auto* action : menu->actions()) {
            rows.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        }
    }
    return rows;
}

bool holdsRow(const std::vector<std::string>& rows, const std::string& row) {
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

// A right click on each member inside a user group's outline opens that member's own menu, as
// it would outside the group: the application with two windows (one icon for both) lists its
// windows, the test client's window has its Close row.
TEST(ProgramUserGroupsX11, ARightClickOnAMemberInsideTheGroupOpensItsOwnMenu) {
    const test_support::ScratchStore store("user-group-member-menu-store", true);
    GroupedTerminalsAndProbe grouped;
    ASSERT_NO_FATAL_FAILURE(grouped.start("Member", store));
    const std::string& terminalGroup = grouped.terminalGroup;
    const std::optional<std::string>& probeToken = grouped.probeToken;
    std::string lastShown;

    struct MemberCase {
        std::string member;
        std::string expectedRow;
    };
    const std::vector<MemberCase> cases{
        {terminalGroup, "Member terminal one"},
        {*probeToken, "Close"},
    };
    std::vector<std::vector<std::string>> seen(cases.size());
    std::vector<Step> script;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& member = cases[i].member;
        script.push_back({"right-click " + member + " inside the group",
                          [member](BarController& bar) {
                              const auto at = memberSpot(bar, groupToken, member);
                              if (at && !test_support::itemViewsMove(drawnBy(bar))) {
                                  test_support::pointer({"mousemove", std::to_string(at->first),
                                                         std::to_string(at->second), "click", "3"});
                                  return true;
                              }
                              return false;
                          },
                          [&seen, i](BarController&) {
                              seen[i] = shownRows();
                              return !seen[i].empty();
                          }});
        script.push_back({"close the menu",
                          [](BarController&) {
                              test_support::xdotool({"key", "Escape"});
                              return true;
                          },
                          [](BarController&) { return shownMenu() == nullptr; }});
    }
    EXPECT_EQ(runScript(std::move(script), lastShown), "")
        << "the bar showed: " << lastShown << "; the menus read " << ::testing::PrintToString(seen);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_TRUE(holdsRow(seen[i], cases[i].expectedRow))
            << cases[i].member << "'s menu read " << ::testing::PrintToString(seen[i]);
        EXPECT_FALSE(holdsRow(seen[i], "Ungroup"))
            << cases[i].member << " opened the group's own menu";
    }
}

// The share of the member's picture inside the group near the colour, as the bar draws it now;
// none while the group does not draw the member.
std::optional<double> memberShareOf(BarController& bar, const std::string& member,
                                    const QColor& colour, const std::string& shot) {
    for (const auto& view : drawnBy(bar).itemViews()) {
        if (view->identity().token != groupToken) {
            continue;
        }
        for (const auto& child : view->subviews()) {
            const auto* drawn = dynamic_cast<const BoxItemView*>(child.get());
            if (!drawn || drawn->identity().token != member || drawn->isHidden()) {
                continue;
            }
            auto& panel =
                dynamic_cast<LivePanelSubstrate&>(*BarControllerTestAccess::substrate(bar))
                    .substrate()
                    ->panel();
            return test_support::shareOf(
                test_support::pictureOfView(panel, *child, std::getenv("XDG_DATA_HOME"), shot),
                colour);
        }
    }
    return std::nullopt;
}

// A right click on the probe inside the group, its menu's rows read into `rows`, then a press
// on Customize Item…, its icon field read into `iconField` once the window shows.
std::vector<Step> customizeMemberSteps(const std::string& probe, std::vector<std::string>& rows,
                                       std::string& iconField) {
    return {
        {"right-click the probe inside the group",
         [probe](BarController& bar) {
             const auto at = memberSpot(bar, groupToken, probe);
             if (at) {
                 test_support::pointer({"mousemove", std::to_string(at->first),
                                        std::to_string(at->second), "click", "3"});
             }
             return at.has_value();
         },
         [&rows](BarController&) {
             rows = shownRows();
             return !rows.empty();
         }},
        {"press Customize Item…", [](BarController&) { return pressRow("Customize Item\u2026"); },
         [&iconField](BarController&) {
             const auto* field = test_support::shownCustomizeItemIconField();
             if (field) {
                 iconField = field->text().toStdString();
             }
             return field != nullptr;
         }},
    };
}

const Step closeCustomizeItem{
    "close Customize Item",
    [](BarController&) {
        return test_support::runToEnd({"wmctrl", "-c", "Customize Item"});
    },
    [](BarController&) { return test_support::shownCustomizeItemWindow() == nullptr; }};

// The look chosen in Customize Item for the test client's window (an icon of another colour)
// stays its look inside a user group, and its own menu there offers Customize Item… on that same
// look, as outside the group.
TEST(ProgramUserGroupsX11, AMemberInsideTheGroupWearsItsChosenLookAndOffersCustomizeItem) {
    const test_support::ScratchStore store("user-group-member-look-store", true);
    const int chosenNumber = 5;
    const std::string chosenName = "org.example." + test_support::numberedApplication(chosenNumber);
    RenderOverride chosen;
    chosen.image = ImageRef::systemSymbol(chosenName);
    GroupedTerminalsAndProbe grouped;
    ASSERT_NO_FATAL_FAILURE(grouped.start("Looked", store, {chosen}));
    const std::string probe = *grouped.probeToken;

    double chosenShare = 0;
    std::vector<std::string> rows;
    std::string iconField;
    std::vector<Step> script{
        {"wait for the probe inside the group wearing the chosen icon",
         [](BarController&) { return true; },
         [&](BarController& bar) {
             if (!memberSpot(bar, groupToken, probe) || test_support::itemViewsMove(drawnBy(bar))) {
                 return false;
             }
             chosenShare = memberShareOf(bar, probe, test_support::numberedColor(chosenNumber),
                                         "member-chosen-icon.png")
                               .value_or(0);
             return chosenShare > 0.05;
         }},
    };
    for (auto& step : customizeMemberSteps(probe, rows, iconField)) {
        script.push_back(std::move(step));
    }
    script.push_back(closeCustomizeItem);
    std::string lastShown;
    EXPECT_EQ(runScript(std::move(script), lastShown), "")
        << "the bar showed: " << lastShown << "; the chosen icon's colour covered "
        << int(chosenShare * 100) << "% of the member; its menu read "
        << ::testing::PrintToString(rows);
    EXPECT_TRUE(holdsRow(rows, "Customize Item\u2026")) << ::testing::PrintToString(rows);
    EXPECT_EQ(iconField, chosenName);
}

// A member inside a user group with no look chosen yet offers Customize Item… in its own menu
// too; the icon named there is the look it wears inside the group, kept under the source the
// window stood under by itself, so it wears it outside the group as well.
TEST(ProgramUserGroupsX11, AMemberWithNoLookYetIsCustomizedInsideTheGroup) {
    const test_support::ScratchStore store("user-group-member-new-look-store", true);
    const int chosenNumber = 5;
    const std::string chosenName = "org.example." + test_support::numberedApplication(chosenNumber);
    GroupedTerminalsAndProbe grouped;
    ASSERT_NO_FATAL_FAILURE(grouped.start("Unlooked", store));
    const std::string probe = *grouped.probeToken;

    std::vector<std::string> rows;
    std::string iconField = "(not read)";
    double chosenShare = 0;
    std::optional<RenderOverride> kept;
    std::vector<Step> script{
        {"wait for the probe inside the group", [](BarController&) { return true; },
         [&](BarController& bar) {
             return memberSpot(bar, groupToken, probe) &&
                    !test_support::itemViewsMove(drawnBy(bar));
         }},
    };
    for (auto& step : customizeMemberSteps(probe, rows, iconField)) {
        script.push_back(std::move(step));
    }
    script.push_back(
        {"name an icon and press Return",
         [&](BarController&) { return test_support::nameIconInCustomizeItem(chosenName); },
         [&](BarController& bar) {
             if (!memberSpot(bar, groupToken, probe) || test_support::itemViewsMove(drawnBy(bar))) {
                 return false;
             }
             chosenShare = memberShareOf(bar, probe, test_support::numberedColor(chosenNumber),
                                         "member-new-icon.png")
                               .value_or(0);
             kept = BarControllerTestAccess::renderOverrides(bar)->render(
                 *grouped.probeSource, ItemIdentity{probe}, ContextKey::everywhere());
             return chosenShare > 0.05 && kept;
         }});
    script.push_back(closeCustomizeItem);
    std::string lastShown;
    EXPECT_EQ(runScript(std::move(script), lastShown), "")
        << "the bar showed: " << lastShown << "; its menu read " << ::testing::PrintToString(rows)
        << "; the chosen icon's colour covered " << int(chosenShare * 100) << "% of the member";
    EXPECT_TRUE(holdsRow(rows, "Customize Item\u2026")) << ::testing::PrintToString(rows);
    EXPECT_EQ(iconField, "");
    EXPECT_EQ(kept ? kept->image : std::nullopt, ImageRef::systemSymbol(chosenName))
        << "the look is not kept under " << *grouped.probeSource;
}

// Focus mode dims the items of the applications it hid (its concealed mark); a member inside a
// user group is dimmed as an item by itself is: with another application's window active, the
// test client's window is hidden and its icon inside the group shows paler than before.
TEST(ProgramUserGroupsX11, FocusModeDimsAHiddenMemberInsideTheGroup) {
    const test_support::ScratchStore store("user-group-member-focus-store", true);
    GroupedTerminalsAndProbe grouped;
    ASSERT_NO_FATAL_FAILURE(grouped.start("Focused", store));
    const std::string probe = *grouped.probeToken;
    ChildProcess outside({VORLANE_X11_TEST_CLIENT, "--title", "Focused outsider", "--class",
                          test_support::numberedClass(1)});
    const auto line = outside.readLine(10s);
    ASSERT_TRUE(line && line->rfind("window ", 0) == 0) << "the test client showed no window";
    const std::string outsider = line->substr(7);

    double before = 0;
    std::optional<double> after;
    std::vector<Step> script{
        {"wait for the probe inside the group and the outsider on the bar",
         [](BarController&) { return true; },
         [&](BarController& bar) {
             if (!bar.focusMode() || test_support::itemViewsMove(drawnBy(bar)) ||
                 !windowToken(bar, test_support::numberedEntry(1))) {
                 return false;
             }
             before = memberShareOf(bar, probe, test_support::probeColor, "member-before-focus.png")
                          .value_or(0);
             return before > 0.05;
         }},
        {"turn Focus mode on",
         [](BarController& bar) {
             bar.settingsCoordinator()->writeSetting("app.vorlane.focus", "enabled", "true");
             return true;
         },
         [](BarController& bar) { return bar.focusMode()->isEnabled(); }},
        {"activate the outsider's window",
         [&](BarController&) {
             test_support::xdotool({"windowactivate", outsider});
             return true;
         },
         [&](BarController& bar) {
             if (!bar.focusMode()->concealedBundleIDs().contains(test_support::probeEntry) ||
                 test_support::itemViewsMove(drawnBy(bar))) {
                 return false;
             }
             after =
                 memberShareOf(bar, probe, test_support::probeColor, "member-in-focus-mode.png");
             return after && *after < before / 2;
         }},
        {"turn Focus mode off",
         [](BarController& bar) {
             bar.settingsCoordinator()->writeSetting("app.vorlane.focus", "enabled", "false");
             return true;
         },
         [](BarController& bar) { return !bar.focusMode()->isEnabled(); }},
    };
    std::string lastShown;
    EXPECT_EQ(runScript(std::move(script), lastShown), "")
        << "the bar showed: " << lastShown << "; the probe's icon colour covered "
        << int(before * 100) << "% of the member before Focus mode hid it and "
        << (after ? std::to_string(int(*after * 100)) + "%" : std::string("nothing")) << " after";
}

} // namespace
} // namespace vorlane
