// The refresh: newest wins by apply ticket, overrides follow identity changes, pins stay dense,
// groups expand into members (and a failing expansion never stops the refresh), and the timing
// line.
#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Resolution/FlexLayoutManager.h"
#include "Platform/Scheduling/FirstPicture.h"
#include "Sources/Common/SourceItemList.h"
#include "Sources/Grouping/GroupsProducer.h"
#include "tests/Support/CapturedDebugLog.h"
#include "tests/Vorlane/Render/RenderTestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::iconItem;

const ContextKey unscoped{};

SourceItem appItem(std::string id, std::string token, std::string bundle) {
    return iconItem(std::move(id), std::move(token), ImageRef::systemSymbol("macwindow"),
                    std::nullopt, TextSet{"app:" + bundle});
}

// A group whose "expandable" capability runs `members` (after `delay` when given).
SourceItem groupItem(std::string id, std::string token, TextSet traits,
                     std::function<platform::Task<std::vector<SourceItem>>(NoArgs)> members) {
    SourceItem item = iconItem(std::move(id), std::move(token), ImageRef::systemSymbol("macwindow"),
                               std::nullopt, std::move(traits));
    CapabilitySet capabilities;
    capabilities.vend<NoArgs, std::vector<SourceItem>>(CapabilityKeys::expandable,
                                                       std::move(members));
    item.capabilities = std::move(capabilities);
    return item;
}

platform::Task<std::vector<SourceItem>> answerAfter(platform::Duration delay,
                                                    std::vector<SourceItem> members) {
    co_await platform::sleepFor(platform::mainExecutor(), delay);
    co_return members;
}

platform::Task<std::vector<SourceItem>> failing() {
    throw std::runtime_error("the group is gone");
    co_return std::vector<SourceItem>{};
}

const std::string memberStrip = *GroupsProducer::flavourTrait(GroupFlavour::memberStrip);

// The bar's own layout over the fixture's two sections, so pins order what is drawn.
void layOutByPins(test_support::RecordingLayout& layout) {
    layout.script = [](const std::vector<PlacedItem>& items) {
        return FlexLayoutManager().resolve(items,
                                           SectionModel{{SectionSpec{"launchers", MainAlign::start},
                                                         SectionSpec{"primary", MainAlign::start}},
                                                        "primary"});
    };
}

class ItemTreeRefreshTest : public test_support::RenderFixture {};

TEST_F(ItemTreeRefreshTest, OfTwoRefreshesStartedBackToBackOnlyTheNewerRenders) {
    const test_support::CapturedDebugLog log;
    source->setItems({appItem("a", "window:ed:1", "ed")});
    source->setDelay(1ms);
    auto first = coordinator->refresh();
    auto second = coordinator->refresh();
    executor.advanceBy(1ms);
    executor.runUntilIdle();
    ASSERT_TRUE(first.isReady());
    ASSERT_TRUE(second.isReady());
    EXPECT_FALSE(first.result());
    EXPECT_TRUE(second.result());
    EXPECT_EQ(chrome->presenceChecks, 1);
    int rendered = 0;
    for (const auto& line : log.lines) {
        rendered += line.starts_with("[vorlane] refresh rendered ");
    }
    EXPECT_EQ(rendered, 1);
    EXPECT_EQ(barHost->settles, 1);
}

TEST_F(ItemTreeRefreshTest,
       TheStartsFirstPictureIsDrawnWithItsRenderPassAndLaterOnesOnTheNextTurn) {
    // The window manager may expose the just mapped bar while the pass ends: what the bar then
    // shows is what it drew. Later passes leave the drawing to the panel's own queued display.
    source->setItems({appItem("a", "window:ed:1", "ed")});
    platform::holdUntilFirstPicture(executor, 3s);
    bool heldWorkRan = false;
    platform::afterFirstPicture([&] { heldWorkRan = true; });
    auto first = coordinator->refresh();
    executor.runUntilIdle();
    ASSERT_TRUE(first.isReady());
    EXPECT_TRUE(first.result());
    EXPECT_EQ(substrate->displays, 1);
    EXPECT_TRUE(heldWorkRan);
    EXPECT_FALSE(platform::firstPictureAwaited());

    auto later = coordinator->refresh();
    executor.runUntilIdle();
    ASSERT_TRUE(later.isReady());
    EXPECT_TRUE(later.result());
    EXPECT_EQ(substrate->displays, 1);
}

TEST_F(ItemTreeRefreshTest, AnOlderRefreshWaitingForItsGroupsStoresNothingOnceANewerOneStarted) {
    const auto member = appItem("m", "window:ed:2", "ed");
    source->setItems({groupItem("g", "group:usergroup:1", TextSet{memberStrip},
                                [member](NoArgs) { return answerAfter(50ms, {member}); })});
    auto older = coordinator->refresh();
    executor.runUntilIdle();
    EXPECT_FALSE(older.isReady());
    source->setItems({groupItem("g", "group:usergroup:1", TextSet{memberStrip},
                                [](NoArgs) { return answerAfter(10ms, {}); })});
    auto newer = coordinator->refresh();
    executor.advanceBy(60ms);
    executor.runUntilIdle();
    ASSERT_TRUE(older.isReady() && newer.isReady());
    EXPECT_FALSE(older.result());
    EXPECT_TRUE(newer.result());
    // The newer refresh's (empty) member list is the one kept.
    ASSERT_TRUE(coordinator->expansions().groups().contains("g"));
    EXPECT_TRUE(coordinator->expansions().groups().at("g").empty());
}

TEST_F(ItemTreeRefreshTest,
       AGroupWhoseExpansionFailsOrAnswersNothingGetsNoMembersAndTheBarRenders) {
    const test_support::CapturedDebugLog log;
    const auto member = appItem("m", "window:ed:2", "ed");
    SourceItem silent = iconItem("s", "group:space:2", ImageRef::systemSymbol("macwindow"));
    source->setItems({groupItem("bad", "group:usergroup:1", TextSet{memberStrip, "group:member"},
                                [](NoArgs) { return failing(); }),
                      silent,
                      groupItem("ok", "group:app:ed",
                                TextSet{*GroupsProducer::flavourTrait(GroupFlavour::overlap)},
                                [member](NoArgs) { return answerAfter(0ms, {member}); }),
                      groupItem("plain", "group:usergroup:2", TextSet{},
                                [member](NoArgs) { return answerAfter(0ms, {member}); })});
    ASSERT_TRUE(refresh());
    const auto& groups = coordinator->expansions().groups();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_TRUE(groups.at("bad").empty());
    // A Space group expands without a flavour trait; its capability is missing here.
    EXPECT_TRUE(groups.at("s").empty());
    ASSERT_EQ(groups.at("ok").size(), 1u);
    EXPECT_EQ(groups.at("ok")[0].identity.token, "window:ed:2");
    // A single-icon group is not expanded.
    EXPECT_FALSE(groups.contains("plain"));
    EXPECT_EQ(coordinator->itemViews().size(), 4u);
    // The tally counts the member-strip group with the members it was given: none.
    EXPECT_EQ(log.lines.back(), "[vorlane] refresh rendered 4 window items (0 signified, 0 "
                                "space-strip, 1 manual-group [0], 0 manual-lone) [148] "
                                "resolution.resolve() took 0 ms");
}

TEST_F(ItemTreeRefreshTest, OverridesFollowAWindowItemThatBecameItsApplicationsGroup) {
    source->setItems({appItem("w", "window:ed:1", "ed")});
    ASSERT_TRUE(refresh());
    const ItemIdentity window{"window:ed:1"};
    const ItemIdentity group{"group:app:ed"};
    host->overrides().setPlacement(ItemPlacement::start(), "app.test.source", window, unscoped);
    RenderOverride look;
    look.label = "Mine";
    renderOverrides->setRender(look, "app.test.source", window, unscoped);

    SourceItem grouped = appItem("g", "group:app:ed", "ed");
    source->setItems({grouped});
    const auto before = host->resolutionCount();
    ASSERT_TRUE(refresh());
    EXPECT_EQ(host->overrides().placement("app.test.source", group, unscoped),
              ItemPlacement::start());
    EXPECT_EQ(host->overrides().placement("app.test.source", window, unscoped), std::nullopt);
    EXPECT_EQ(renderOverrides->render("app.test.source", group, unscoped), look);
    EXPECT_EQ(renderOverrides->render("app.test.source", window, unscoped), std::nullopt);
    // A moved placement resolves once more.
    EXPECT_EQ(host->resolutionCount() - before, 2);

    // Back to the window: only a render override to move, which resolves no further.
    host->overrides().removePlacement("app.test.source", group, unscoped);
    source->setItems({appItem("w", "window:ed:1", "ed")});
    const auto again = host->resolutionCount();
    ASSERT_TRUE(refresh());
    EXPECT_EQ(renderOverrides->render("app.test.source", window, unscoped), look);
    EXPECT_EQ(renderOverrides->render("app.test.source", group, unscoped), std::nullopt);
    EXPECT_EQ(host->resolutionCount() - again, 1);
}

// A window's number names one run of its application: what the user put on the application's
// only window comes back on the window it shows next time (the bar or the application started
// anew, so that no pass sees one window follow the other), and a look taken off stays off.
TEST_F(ItemTreeRefreshTest, APinAndALookOnAnApplicationsOnlyWindowComeBackOnItsNextWindow) {
    const std::string src = "app.test.source";
    source->setItems({appItem("w1", "window:ed:1", "ed"), appItem("x", "window:xe:2", "xe")});
    ASSERT_TRUE(refresh());
    // Dense pins, which the refresh leaves as they are.
    host->overrides().setPlacement(ItemPlacement::pinned(0), src, ItemIdentity{"window:xe:2"},
                                   unscoped);
    host->overrides().setPlacement(ItemPlacement::pinned(1), src, ItemIdentity{"window:ed:1"},
                                   unscoped);
    RenderOverride look;
    look.image = ImageRef::systemSymbol("alarm");
    renderOverrides->setRender(look, src, ItemIdentity{"window:ed:1"}, unscoped);
    ASSERT_TRUE(refresh());

    // The application gone, then back with another window.
    source->setItems({appItem("x", "window:xe:2", "xe")});
    ASSERT_TRUE(refresh());
    source->setItems({appItem("x", "window:xe:2", "xe"), appItem("w7", "window:ed:7", "ed")});
    ASSERT_TRUE(refresh());
    const ItemIdentity next{"window:ed:7"};
    EXPECT_EQ(host->overrides().placement(src, next, unscoped), ItemPlacement::pinned(1));
    EXPECT_EQ(renderOverrides->render(src, next, unscoped), look);
    EXPECT_EQ(layout->calls.back().back().placement.placement, ItemPlacement::pinned(1))
        << "the pin is resolved with the window";

    // The look taken off the window is no longer kept for the one after it.
    renderOverrides->removeRender(src, next, unscoped);
    ASSERT_TRUE(refresh());
    source->setItems({appItem("x", "window:xe:2", "xe")});
    ASSERT_TRUE(refresh());
    source->setItems({appItem("x", "window:xe:2", "xe"), appItem("w9", "window:ed:9", "ed")});
    ASSERT_TRUE(refresh());
    EXPECT_EQ(renderOverrides->render(src, ItemIdentity{"window:ed:9"}, unscoped), std::nullopt);
    EXPECT_EQ(host->overrides().placement(src, ItemIdentity{"window:ed:9"}, unscoped),
              ItemPlacement::pinned(1));
}

TEST_F(ItemTreeRefreshTest, WhatFollowsTheApplicationToItsNextWindowAndWhatDoesNot) {
    const std::string src = "app.test.source";
    struct Case {
        const char* name;
        // Where the pin was stored before the window came.
        std::string storedUnder;
        std::vector<SourceItem> shown;
        std::string window;
        std::optional<ItemPlacement> expected;
        // Whether the entry it came from is still there after.
        bool storedStays;
    };
    const std::vector<Case> cases{
        {"a group's pin comes to its only window and leaves the group",
         "group:app:ed",
         {appItem("w3", "window:ed:3", "ed")},
         "window:ed:3",
         ItemPlacement::pinned(0),
         false},
        {"the application's kept pin comes and stays kept",
         "bundle:ed",
         {appItem("w3", "window:ed:3", "ed")},
         "window:ed:3",
         ItemPlacement::pinned(0),
         true},
        {"one of two windows takes none",
         "bundle:ed",
         {appItem("w3", "window:ed:3", "ed"), appItem("w4", "window:ed:4", "ed")},
         "window:ed:3",
         std::nullopt,
         true},
        {"a window beside its application's group takes none",
         "bundle:ed",
         {appItem("g", "group:app:ed", "ed"), appItem("w3", "window:ed:3", "ed")},
         "window:ed:3",
         std::nullopt,
         true},
        {"another application's window takes none",
         "bundle:ed",
         {appItem("v", "window:vi:3", "vi")},
         "window:vi:3",
         std::nullopt,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        source->setItems({});
        ASSERT_TRUE(refresh());
        host->overrides().setPlacement(ItemPlacement::pinned(0), src, ItemIdentity{c.storedUnder},
                                       unscoped);
        source->setItems(c.shown);
        ASSERT_TRUE(refresh());
        EXPECT_EQ(host->overrides().placement(src, ItemIdentity{c.window}, unscoped), c.expected);
        EXPECT_EQ(
            host->overrides().placement(src, ItemIdentity{c.storedUnder}, unscoped).has_value(),
            c.storedStays);
        for (const auto& item : c.shown) {
            host->overrides().removePlacement(src, item.identity, unscoped);
        }
        host->overrides().removePlacement(src, ItemIdentity{c.storedUnder}, unscoped);
        host->overrides().removePlacement(src, ItemIdentity{"bundle:ed"}, unscoped);
    }
}

// After a restart an application's windows come back a pass at a time, in whatever order their
// programs show them; the order the user gave the applications comes back whatever that order,
// also when the stored order is not the alphabetical one and when the X server hands out the
// window numbers of the earlier run again.
TEST_F(ItemTreeRefreshTest, AStoredOrderOfApplicationsComesBackWhateverOrderTheirWindowsComeIn) {
    const std::string src = "app.test.source";
    // The user's order: zed, ant, moth.
    const std::vector<std::string> userOrder{"zed", "ant", "moth"};
    const auto window = [](const std::string& bundle, int run) {
        return "window:" + bundle + ":" + std::to_string(run);
    };
    // The present windows, first pinned first; unpinned ones last, in the order given.
    const auto pinnedOrder = [&](const std::vector<std::string>& tokens) {
        std::vector<std::pair<std::int64_t, std::string>> pinned;
        for (const auto& token : tokens) {
            const auto placement = host->overrides().placement(src, ItemIdentity{token}, unscoped);
            const auto* pin = placement ? placement->as<ItemPlacement::Pinned>() : nullptr;
            pinned.emplace_back(pin ? pin->ordinal : 1000, token);
        }
        std::stable_sort(pinned.begin(), pinned.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::string> order;
        for (const auto& [ordinal, token] : pinned) {
            order.push_back(token);
        }
        return order;
    };
    struct Case {
        const char* name;
        // The applications whose windows each pass adds.
        std::vector<std::vector<std::string>> passes;
        // Whether the windows take the numbers of the earlier run.
        bool numbersComeBack;
    };
    const std::vector<Case> cases{
        {"one at a time, alphabetically", {{"ant"}, {"moth"}, {"zed"}}, false},
        {"one at a time, backwards", {{"moth"}, {"ant"}, {"zed"}}, false},
        {"the first of the order last", {{"ant"}, {"zed"}, {"moth"}}, false},
        {"two, then the one between them", {{"zed", "moth"}, {"ant"}}, false},
        {"all in one pass", {{"moth", "zed", "ant"}}, false},
        {"one at a time, with the numbers of the earlier run", {{"ant"}, {"moth"}, {"zed"}}, true},
    };
    int run = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The earlier run: the user dragged the three windows into their order.
        std::vector<SourceItem> shown;
        std::vector<std::string> before;
        for (std::size_t i = 0; i < userOrder.size(); ++i) {
            before.push_back(window(userOrder[i], run));
            shown.push_back(appItem("w" + before.back(), before.back(), userOrder[i]));
            host->overrides().setPlacement(ItemPlacement::pinned(static_cast<std::int64_t>(i)), src,
                                           ItemIdentity{before.back()}, unscoped);
        }
        source->setItems(shown);
        ASSERT_TRUE(refresh());
        ASSERT_EQ(pinnedOrder(before), before);
        // Everything gone (the bar and the programs ended), then back a pass at a time.
        source->setItems({});
        ASSERT_TRUE(refresh());
        const int next = c.numbersComeBack ? run : run + 1;
        shown.clear();
        for (const auto& pass : c.passes) {
            for (const auto& bundle : pass) {
                shown.push_back(appItem("w" + window(bundle, next), window(bundle, next), bundle));
            }
            source->setItems(shown);
            ASSERT_TRUE(refresh());
        }
        std::vector<std::string> expected;
        for (const auto& bundle : userOrder) {
            expected.push_back(window(bundle, next));
        }
        EXPECT_EQ(pinnedOrder(expected), expected);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(host->overrides().placement(src, ItemIdentity{expected[i]}, unscoped),
                      ItemPlacement::pinned(static_cast<std::int64_t>(i)))
                << expected[i] << " is not where the dense order puts it";
        }
        run = next + 1;
        source->setItems({});
        ASSERT_TRUE(refresh());
    }
}

// An application that is not on the bar keeps its place between the same neighbours while the
// user reorders the others and places one more, and its next window goes back there; a new
// application's window stands after every pinned item until the user places it.
TEST_F(ItemTreeRefreshTest, AnApplicationAwayFromTheBarKeepsItsNeighboursWhileTheOthersMove) {
    const std::string src = "app.test.source";
    const auto pin = [&](const std::string& token, std::int64_t ordinal) {
        host->overrides().setPlacement(ItemPlacement::pinned(ordinal), src, ItemIdentity{token},
                                       unscoped);
    };
    const auto ordinalOf = [&](const std::string& token) -> std::optional<std::int64_t> {
        const auto placement = host->overrides().placement(src, ItemIdentity{token}, unscoped);
        const auto* pinned = placement ? placement->as<ItemPlacement::Pinned>() : nullptr;
        return pinned ? std::optional(pinned->ordinal) : std::nullopt;
    };
    const auto zed = appItem("wz", "window:zed:1", "zed");
    const auto moth = appItem("wm", "window:moth:1", "moth");
    const auto newt = appItem("wn", "window:newt:1", "newt");
    source->setItems({zed, appItem("wa", "window:ant:1", "ant"), moth});
    pin("window:zed:1", 0);
    pin("window:ant:1", 1);
    pin("window:moth:1", 2);
    ASSERT_TRUE(refresh());
    // The ant goes away, a new application comes, and the user swaps the two others.
    source->setItems({zed, moth, newt});
    ASSERT_TRUE(refresh());
    EXPECT_EQ(ordinalOf("window:newt:1"), std::nullopt);
    EXPECT_EQ(ordinalOf("window:zed:1"), 0);
    EXPECT_EQ(ordinalOf("window:moth:1"), 1);
    pin("window:moth:1", 0);
    pin("window:zed:1", 1);
    ASSERT_TRUE(refresh());
    // Then puts the new one first.
    pin("window:newt:1", 0);
    pin("window:moth:1", 1);
    pin("window:zed:1", 2);
    ASSERT_TRUE(refresh());

    // The ant stood between the moth and the zed since the swap, and comes back there.
    source->setItems({zed, moth, newt, appItem("wa2", "window:ant:2", "ant")});
    ASSERT_TRUE(refresh());
    EXPECT_EQ(ordinalOf("window:newt:1"), 0);
    EXPECT_EQ(ordinalOf("window:moth:1"), 1);
    EXPECT_EQ(ordinalOf("window:ant:2"), 2);
    EXPECT_EQ(ordinalOf("window:zed:1"), 3);
}

// A state put back as the bar-state file keeps it (an undone step, a version taken back), where
// the applications' copies hold their places and their windows have no pins of their own: the
// windows on the bar go back to those places, and the copies stay.
TEST_F(ItemTreeRefreshTest, WindowsWhosePinsARestoredStateLacksGoBackToTheirApplicationsPlaces) {
    const std::string src = "app.test.source";
    layOutByPins(*layout);
    const std::vector<std::string> placed{"window:moth:1", "window:zed:1", "window:ant:1"};
    source->setItems({appItem("wz", "window:zed:1", "zed"), appItem("wa", "window:ant:1", "ant"),
                      appItem("wm", "window:moth:1", "moth")});
    for (std::size_t i = 0; i < placed.size(); ++i) {
        host->overrides().setPlacement(ItemPlacement::pinned(static_cast<std::int64_t>(i)), src,
                                       ItemIdentity{placed[i]}, unscoped);
    }
    ASSERT_TRUE(refresh());
    ASSERT_EQ(viewTokens(), placed);
    for (const auto& token : placed) {
        host->overrides().removePlacement(src, ItemIdentity{token}, unscoped);
    }
    ASSERT_TRUE(refresh());
    EXPECT_EQ(viewTokens(), placed);
    for (const auto* application : {"bundle:moth", "bundle:zed", "bundle:ant"}) {
        EXPECT_TRUE(host->overrides().placement(src, ItemIdentity{application}, unscoped))
            << application << " lost its place";
    }
}

// A kept application's launcher gives way to its window when it starts and comes back when it
// quits. A pin counts places in one section: in a section of their own the launchers keep their
// order for when the application quits, and the window stands after the placed running items or
// at its application's kept place among them, never in the middle by the launcher's number; among
// the windows the window takes the launcher's exact place, and the launcher the window's.
TEST_F(ItemTreeRefreshTest, AKeptApplicationKeepsItsPlaceWhenItStartsAndWhenItQuits) {
    const std::string windows = "app.test.source";
    const std::string kept = "app.test.launchers";
    auto launchers = std::make_shared<test_support::ScriptedSource>(kept, false);
    tokens.push_back(host->sources().registerSource(launchers));
    const auto launcher = [](const std::string& bundle, const std::string& section) {
        return iconItem("item.launcher.bundle:" + bundle, "bundle:" + bundle,
                        ImageRef::systemSymbol("app.badge"), std::nullopt, TextSet{"app:" + bundle},
                        section);
    };
    const auto ordinalOf = [&](const std::string& source,
                               const std::string& token) -> std::optional<std::int64_t> {
        const auto placement = host->overrides().placement(source, ItemIdentity{token}, unscoped);
        const auto* pinned = placement ? placement->as<ItemPlacement::Pinned>() : nullptr;
        return pinned ? std::optional(pinned->ordinal) : std::nullopt;
    };
    // The pinned tokens of a source in their order; the unpinned ones after them.
    const auto orderOf = [&](const std::string& source, std::vector<std::string> tokensShown) {
        std::stable_sort(tokensShown.begin(), tokensShown.end(),
                         [&](const std::string& a, const std::string& b) {
                             return ordinalOf(source, a).value_or(1000) <
                                    ordinalOf(source, b).value_or(1000);
                         });
        return tokensShown;
    };
    struct Case {
        const char* name;
        std::string section;
        // The application's place kept among the running ones from an earlier run, if any.
        bool keptAmongRunning;
        // Where the window stands among the running windows once the application started.
        std::vector<std::string> running;
    };
    // The kept application "pk" is the launcher pinned second; the one after it, "bc", comes
    // before it by name, so a tie between the two is broken against it.
    const std::vector<Case> cases{
        {"own section", "launchers", false, {"window:xa:1", "window:xb:1", "window:pk:5"}},
        {"own section, kept among the running",
         "launchers",
         true,
         {"window:xa:1", "window:pk:5", "window:xb:1"}},
        {"intermingled", "primary", false, {"window:xa:1", "window:pk:5", "window:xb:1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool ownSection = c.section == "launchers";
        const auto xa = appItem("wxa", "window:xa:1", "xa");
        const auto xb = appItem("wxb", "window:xb:1", "xb");
        source->setItems({xa, xb});
        launchers->setItems(
            {launcher("ant", c.section), launcher("pk", c.section), launcher("bc", c.section)});
        if (ownSection) {
            host->overrides().setPlacement(ItemPlacement::pinned(0), windows,
                                           ItemIdentity{"window:xa:1"}, unscoped);
            host->overrides().setPlacement(ItemPlacement::pinned(1), windows,
                                           ItemIdentity{"window:xb:1"}, unscoped);
            for (const auto& [bundle, ordinal] : std::vector<std::pair<std::string, std::int64_t>>{
                     {"ant", 0}, {"pk", 1}, {"bc", 2}}) {
                host->overrides().setPlacement(ItemPlacement::pinned(ordinal), kept,
                                               ItemIdentity{"bundle:" + bundle}, unscoped);
            }
        } else {
            // One section: the launchers stand among the windows.
            const std::vector<std::pair<std::string, std::string>> order{{windows, "window:xa:1"},
                                                                         {kept, "bundle:pk"},
                                                                         {windows, "window:xb:1"},
                                                                         {kept, "bundle:ant"},
                                                                         {kept, "bundle:bc"}};
            for (std::size_t i = 0; i < order.size(); ++i) {
                host->overrides().setPlacement(ItemPlacement::pinned(static_cast<std::int64_t>(i)),
                                               order[i].first, ItemIdentity{order[i].second},
                                               unscoped);
            }
        }
        if (c.keptAmongRunning) {
            // An earlier run: the user put the application between the two others.
            const std::vector<std::string> earlier{"xa", "pk", "xb"};
            for (std::size_t i = 0; i < earlier.size(); ++i) {
                host->overrides().setPlacement(ItemPlacement::pinned(static_cast<std::int64_t>(i)),
                                               windows, ItemIdentity{"bundle:" + earlier[i]},
                                               unscoped);
            }
        }
        RenderOverride look;
        look.label = "Mine";
        renderOverrides->setRender(look, kept, ItemIdentity{"bundle:pk"}, unscoped);
        ASSERT_TRUE(refresh());

        // It starts: its launcher is withheld and its window comes.
        source->setItems({xa, xb, appItem("wpk", "window:pk:5", "pk")});
        launchers->setItems({launcher("ant", c.section), launcher("bc", c.section)});
        ASSERT_TRUE(refresh());
        EXPECT_EQ(renderOverrides->render(windows, ItemIdentity{"window:pk:5"}, unscoped), look)
            << "the look follows the application";
        if (ownSection) {
            EXPECT_EQ(orderOf(windows, {"window:xa:1", "window:xb:1", "window:pk:5"}), c.running);
            EXPECT_EQ(ordinalOf(windows, "window:xa:1"), 0);
        } else {
            EXPECT_EQ(orderOf(windows, {"window:xa:1", "window:xb:1", "window:pk:5"}), c.running);
            EXPECT_EQ(ordinalOf(windows, "window:pk:5"), 1) << "the launcher's exact place";
        }

        // It quits: the launcher comes back where it was.
        source->setItems({xa, xb});
        launchers->setItems(
            {launcher("ant", c.section), launcher("pk", c.section), launcher("bc", c.section)});
        ASSERT_TRUE(refresh());
        EXPECT_EQ(renderOverrides->render(kept, ItemIdentity{"bundle:pk"}, unscoped), look);
        if (ownSection) {
            EXPECT_EQ(orderOf(kept, {"bundle:ant", "bundle:bc", "bundle:pk"}),
                      (std::vector<std::string>{"bundle:ant", "bundle:pk", "bundle:bc"}));
            EXPECT_EQ(ordinalOf(kept, "bundle:pk"), 1);
            EXPECT_EQ(ordinalOf(kept, "bundle:bc"), 2);
            EXPECT_EQ(orderOf(windows, {"window:xb:1", "window:xa:1"}),
                      (std::vector<std::string>{"window:xa:1", "window:xb:1"}));
        } else {
            EXPECT_EQ(ordinalOf(kept, "bundle:pk"), 1) << "the window's exact place";
            EXPECT_EQ(ordinalOf(windows, "window:xa:1"), 0);
            EXPECT_EQ(ordinalOf(windows, "window:xb:1"), 2);
        }

        // Clear the stores for the next case.
        source->setItems({});
        launchers->setItems({});
        ASSERT_TRUE(refresh());
        for (const auto& token :
             {"window:xa:1", "window:xb:1", "window:pk:5", "bundle:xa", "bundle:xb", "bundle:pk"}) {
            host->overrides().removePlacement(windows, ItemIdentity{token}, unscoped);
            renderOverrides->removeRender(windows, ItemIdentity{token}, unscoped);
        }
        for (const auto& token : {"bundle:ant", "bundle:pk", "bundle:bc"}) {
            host->overrides().removePlacement(kept, ItemIdentity{token}, unscoped);
            renderOverrides->removeRender(kept, ItemIdentity{token}, unscoped);
        }
    }
}

// The order the user gave three applications (one of them with two windows, so an application's
// group) and two dropped files comes back after three restarts in a row, whatever order the
// windows come back in, and the state keeps one place per application and per file, not one per
// window the bar ever showed.
TEST_F(ItemTreeRefreshTest, ApplicationsAndFilesKeepTheDraggedOrderAcrossThreeRestarts) {
    const std::string src = "app.test.source";
    const std::string fileSource = "app.test.files";
    auto files = std::make_shared<test_support::ScriptedSource>(fileSource, false);
    tokens.push_back(host->sources().registerSource(files));
    const auto document = [](const std::string& name) {
        return iconItem("item.document:" + name, "document:/home/u/" + name,
                        ImageRef::systemSymbol("doc"));
    };
    const std::vector<SourceItem> dropped{document("notes.txt"), document("todo.txt")};
    layOutByPins(*layout);
    const auto window = [](const std::string& bundle, int run, int n = 0) {
        const auto token = "window:" + bundle + ":" + std::to_string(run * 10 + n);
        return appItem("w" + token, token, bundle);
    };
    const auto xtermGroup = appItem("gx", "group:app:xterm", "xterm");
    // The user's order: the terminals, thunar, mousepad, then the two files.
    source->setItems({xtermGroup, window("thunar", 0), window("mousepad", 0)});
    files->setItems(dropped);
    const std::vector<std::pair<std::string, std::string>> dragged{
        {src, "group:app:xterm"},
        {src, "window:thunar:0"},
        {src, "window:mousepad:0"},
        {fileSource, "document:/home/u/notes.txt"},
        {fileSource, "document:/home/u/todo.txt"}};
    for (std::size_t i = 0; i < dragged.size(); ++i) {
        host->overrides().setPlacement(ItemPlacement::pinned(static_cast<std::int64_t>(i)),
                                       dragged[i].first, ItemIdentity{dragged[i].second}, unscoped);
    }
    ASSERT_TRUE(refresh());
    ASSERT_EQ(viewTokens(), (std::vector<std::string>{
                                "group:app:xterm", "window:thunar:0", "window:mousepad:0",
                                "document:/home/u/notes.txt", "document:/home/u/todo.txt"}));
    // Each restart: the bar starts with the files alone, then the programs show their windows
    // one at a time; the second terminal makes the application's group.
    const std::vector<std::vector<std::string>> arrivals{
        {"mousepad", "thunar", "xterm", "xterm"},
        {"xterm", "xterm", "mousepad", "thunar"},
        {"thunar", "xterm", "mousepad", "xterm"},
    };
    for (std::size_t run = 1; run <= arrivals.size(); ++run) {
        SCOPED_TRACE("restart " + std::to_string(run));
        source->setItems({});
        files->setItems({});
        ASSERT_TRUE(refresh());
        files->setItems(dropped);
        ASSERT_TRUE(refresh());
        std::vector<SourceItem> shown;
        int terminals = 0;
        for (const auto& bundle : arrivals[run - 1]) {
            if (bundle == "xterm" && ++terminals == 2) {
                std::erase_if(shown, [](const SourceItem& item) {
                    return item.identity.token.starts_with("window:xterm:");
                });
                shown.push_back(xtermGroup);
            } else {
                shown.push_back(window(bundle, static_cast<int>(run)));
            }
            source->setItems(shown);
            ASSERT_TRUE(refresh());
        }
        const auto at = [&](const std::string& bundle) {
            return "window:" + bundle + ":" + std::to_string(run * 10);
        };
        EXPECT_EQ(viewTokens(), (std::vector<std::string>{
                                    "group:app:xterm", at("thunar"), at("mousepad"),
                                    "document:/home/u/notes.txt", "document:/home/u/todo.txt"}));
        // No pin of a window that is gone stays stored.
        std::vector<std::string> windowPins;
        for (const auto& entry : host->overrides().portableEntries()) {
            if (entry.identity.token.starts_with("window:")) {
                windowPins.push_back(entry.identity.token);
            }
        }
        std::sort(windowPins.begin(), windowPins.end());
        std::vector<std::string> shownWindows{at("mousepad"), at("thunar")};
        std::sort(shownWindows.begin(), shownWindows.end());
        EXPECT_EQ(windowPins, shownWindows);
    }
}

// A state written before the applications' places were kept holds a pin for every window the bar
// ever showed (several at the same number) and none for the applications: the applications take
// their places from those pins in their order, the pins of the windows that are gone go, and the
// applications' next windows come back in that order.
TEST_F(ItemTreeRefreshTest, AStateWithAPinForEveryWindowEverShownBecomesOnePlacePerApplication) {
    const std::string src = "app.test.source";
    layOutByPins(*layout);
    const std::vector<std::pair<std::string, std::int64_t>> stored{
        {"window:ed:1", 0}, {"window:ed:2", 0},   {"window:ant:1", 1},
        {"window:ed:3", 1}, {"group:app:zed", 2}, {"window:zed:4", 3}};
    for (const auto& [token, ordinal] : stored) {
        host->overrides().setPlacement(ItemPlacement::pinned(ordinal), src, ItemIdentity{token},
                                       unscoped);
    }
    ASSERT_TRUE(refresh());
    std::vector<SourceItem> shown;
    for (const auto& [id, token, bundle] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {"wz", "window:zed:7", "zed"},
             {"wa", "window:ant:8", "ant"},
             {"we", "window:ed:9", "ed"}}) {
        shown.push_back(appItem(id, token, bundle));
        source->setItems(shown);
        ASSERT_TRUE(refresh());
    }
    EXPECT_EQ(viewTokens(),
              (std::vector<std::string>{"window:ed:9", "window:ant:8", "window:zed:7"}));
    std::vector<std::string> kept;
    for (const auto& entry : host->overrides().portableEntries()) {
        kept.push_back(entry.identity.token);
    }
    EXPECT_EQ(kept, (std::vector<std::string>{"bundle:ant", "bundle:ed", "bundle:zed",
                                              "window:ant:8", "window:ed:9", "window:zed:7"}));
}

// A kept application the user dragged before a running application's group quits and starts
// again: its window comes back before the group, where the user last put it.
TEST_F(ItemTreeRefreshTest, AKeptApplicationDraggedBeforeAGroupComesBackThereAfterItQuits) {
    const std::string windows = "app.test.source";
    const std::string kept = "app.test.launchers";
    auto launchers = std::make_shared<test_support::ScriptedSource>(kept, false);
    tokens.push_back(host->sources().registerSource(launchers));
    const auto launcher = iconItem("item.launcher.bundle:thunar", "bundle:thunar",
                                   ImageRef::systemSymbol("app.badge"), std::nullopt,
                                   TextSet{"app:thunar"}, "launchers");
    const auto xtermGroup = appItem("gx", "group:app:xterm", "xterm");
    const auto mousepad = appItem("wm", "window:mousepad:1", "mousepad");
    layOutByPins(*layout);
    host->overrides().setPlacement(ItemPlacement::pinned(0), kept, ItemIdentity{"bundle:thunar"},
                                   unscoped);
    source->setItems({xtermGroup, mousepad});
    launchers->setItems({launcher});
    ASSERT_TRUE(refresh());
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE("start " + std::to_string(run));
        const auto thunar = appItem("wt", "window:thunar:" + std::to_string(run), "thunar");
        source->setItems({xtermGroup, mousepad, thunar});
        launchers->setItems({});
        ASSERT_TRUE(refresh());
        if (run == 1) {
            EXPECT_EQ(viewTokens(),
                      (std::vector<std::string>{"group:app:xterm", "window:mousepad:1",
                                                thunar.identity.token}));
            // The user drags it before the terminals.
            const std::vector<std::string> dragged{thunar.identity.token, "group:app:xterm",
                                                   "window:mousepad:1"};
            for (std::size_t i = 0; i < dragged.size(); ++i) {
                host->overrides().setPlacement(ItemPlacement::pinned(static_cast<std::int64_t>(i)),
                                               windows, ItemIdentity{dragged[i]}, unscoped);
            }
            ASSERT_TRUE(refresh());
        }
        EXPECT_EQ(viewTokens(), (std::vector<std::string>{thunar.identity.token, "group:app:xterm",
                                                          "window:mousepad:1"}));
        // It quits from its menu: its launcher is back.
        source->setItems({xtermGroup, mousepad});
        launchers->setItems({launcher});
        ASSERT_TRUE(refresh());
        EXPECT_EQ(viewTokens(), (std::vector<std::string>{"bundle:thunar", "group:app:xterm",
                                                          "window:mousepad:1"}));
    }
}

// Another desktop shown and then this one again: the windows leave the bar, a dropped file stays
// (its pin renumbered alone meanwhile) and the kept application stands as its launcher in the
// launchers' section. Back here, the kept application's window comes back to the place the user
// dragged it to, whether its launcher gives way in the same pass or one pass later, once both
// were drawn side by side, and whether or not an application of the other desktop's own let the
// pins of this desktop's windows go meanwhile; the kept order keeps the application there too.
TEST_F(ItemTreeRefreshTest, AKeptApplicationsDraggedPlaceHoldsThroughAnotherDesktopShownAndBack) {
    const std::string windows = "app.test.source";
    const std::string kept = "app.test.launchers";
    const std::string fileSource = "app.test.files";
    auto launchers = std::make_shared<test_support::ScriptedSource>(kept, false);
    tokens.push_back(host->sources().registerSource(launchers));
    auto files = std::make_shared<test_support::ScriptedSource>(fileSource, false);
    tokens.push_back(host->sources().registerSource(files));
    layOutByPins(*layout);
    const auto launcher = iconItem("item.launcher.bundle:mousepad", "bundle:mousepad",
                                   ImageRef::systemSymbol("app.badge"), std::nullopt,
                                   TextSet{"app:mousepad"}, "launchers");
    const auto document = iconItem("item.document:notes.txt", "document:/home/u/notes.txt",
                                   ImageRef::systemSymbol("doc"));
    const std::vector<SourceItem> running{appItem("wx", "window:xterm:1", "xterm"),
                                          appItem("wm", "window:mousepad:2", "mousepad"),
                                          appItem("we", "window:xeyes:3", "xeyes")};
    const std::vector<std::string> dragged{"window:xterm:1", "window:mousepad:2",
                                           "document:/home/u/notes.txt", "window:xeyes:3"};
    struct Case {
        const char* name;
        // Back here, the windows are drawn once beside the launcher before it goes.
        bool besideItsLauncher;
        // The other desktop has a window of its own.
        std::vector<SourceItem> otherDesktop;
        // Back here, its window is not among the first items the refresh reads, only among
        // those it reads once the others' places made it resolve again.
        bool inTheSecondResolution = false;
    };
    const std::vector<Case> cases{
        {"in one pass", false, {}},
        {"drawn beside its launcher first", true, {}},
        {"drawn beside its launcher first, an application on the other desktop",
         true,
         {appItem("wc", "window:xclock:9", "xclock")}},
        {"its window read only when the refresh resolves again", false, {}, true},
        {"its window read only when the refresh resolves again, an application on the other "
         "desktop",
         false,
         {appItem("wc", "window:xclock:9", "xclock")},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Running here, its launcher withheld; the user dragged it just after the terminal.
        source->setItems(running);
        files->setItems({document});
        launchers->setItems({});
        for (std::size_t i = 0; i < dragged.size(); ++i) {
            host->overrides().setPlacement(ItemPlacement::pinned(static_cast<std::int64_t>(i)),
                                           i == 2 ? fileSource : windows, ItemIdentity{dragged[i]},
                                           unscoped);
        }
        ASSERT_TRUE(refresh());
        ASSERT_EQ(viewTokens(), dragged);

        // The other desktop: no window of this one, the launcher instead.
        source->setItems(c.otherDesktop);
        launchers->setItems({launcher});
        ASSERT_TRUE(refresh());
        ASSERT_EQ(viewTokens().front(), "bundle:mousepad");

        // Back: the windows come again and the launcher goes.
        source->setItems(running);
        if (c.besideItsLauncher) {
            ASSERT_TRUE(refresh());
        }
        launchers->setItems({});
        if (c.inTheSecondResolution) {
            int polls = 0;
            source->fromOrder = [&running, &polls](const std::vector<OrderedItem>&) {
                return ++polls > 1 ? running
                                   : std::vector<SourceItem>{running.front(), running.back()};
            };
            ASSERT_TRUE(refresh());
            ASSERT_GT(polls, 1) << "the refresh did not resolve again";
            source->fromOrder = nullptr;
        }
        ASSERT_TRUE(refresh());
        EXPECT_EQ(viewTokens(), dragged);
        EXPECT_TRUE(host->overrides()
                        .placement(windows, ItemIdentity{"bundle:mousepad"}, unscoped)
                        .has_value())
            << "the kept order lost the application";

        // Clear the stores for the next case.
        source->setItems({});
        files->setItems({});
        ASSERT_TRUE(refresh());
        for (const auto& entry : host->overrides().portableEntries()) {
            host->overrides().removePlacement(entry.sourceID, entry.identity, entry.context);
        }
    }
}

TEST_F(ItemTreeRefreshTest, DuringADragNoOverrideMovesAndNoPinIsRewrittenYetTheBarRenders) {
    source->setItems({appItem("w", "window:ed:1", "ed")});
    ASSERT_TRUE(refresh());
    host->overrides().setPlacement(ItemPlacement::pinned(4), "app.test.source",
                                   ItemIdentity{"window:ed:1"}, unscoped);
    source->setItems({appItem("g", "group:app:ed", "ed")});
    drag->active = true;
    ASSERT_TRUE(refresh());
    EXPECT_EQ(host->overrides().placement("app.test.source", ItemIdentity{"window:ed:1"}, unscoped),
              ItemPlacement::pinned(4));
    EXPECT_EQ(viewTokens(), std::vector<std::string>{"group:app:ed"});
}

// A pin that moves with its application resolves the items again, and the steps after it read
// what the sources answered then: a window that arrived meanwhile takes the look kept for its
// application.
TEST_F(ItemTreeRefreshTest, AWindowThatArrivesWhileAMovedPinResolvesAgainTakesItsKeptLook) {
    const std::string src = "app.test.source";
    source->setItems({appItem("w", "window:ed:1", "ed")});
    ASSERT_TRUE(refresh());
    host->overrides().setPlacement(ItemPlacement::start(), src, ItemIdentity{"window:ed:1"},
                                   unscoped);
    RenderOverride look;
    look.label = "Kept";
    renderOverrides->setRender(look, src, ItemIdentity{"bundle:ox"}, unscoped);
    int polls = 0;
    source->fromOrder = [&polls](const std::vector<OrderedItem>&) {
        std::vector<SourceItem> items{appItem("g", "group:app:ed", "ed")};
        if (++polls > 1) {
            items.push_back(appItem("o", "window:ox:5", "ox"));
        }
        return items;
    };
    const auto before = host->resolutionCount();
    ASSERT_TRUE(refresh());
    ASSERT_EQ(host->resolutionCount() - before, 2) << "the moved pin resolves again";
    EXPECT_EQ(host->overrides().placement(src, ItemIdentity{"group:app:ed"}, unscoped),
              ItemPlacement::start());
    EXPECT_EQ(renderOverrides->render(src, ItemIdentity{"window:ox:5"}, unscoped), look);
}

TEST_F(ItemTreeRefreshTest, SparsePinsOfASectionAreRewrittenDenselyAndResolvedAgain) {
    source->setItems({appItem("a", "window:a:1", "a"), appItem("b", "window:b:1", "b"),
                      appItem("c", "window:c:1", "c")});
    const std::vector<std::pair<std::string, std::int64_t>> pins{
        {"window:a:1", 0}, {"window:b:1", 2}, {"window:c:1", 5}};
    for (const auto& [token, ordinal] : pins) {
        host->overrides().setPlacement(ItemPlacement::pinned(ordinal), "app.test.source",
                                       ItemIdentity{token}, unscoped);
    }
    const auto before = host->resolutionCount();
    ASSERT_TRUE(refresh());
    const std::vector<std::pair<std::string, std::int64_t>> dense{
        {"window:a:1", 0}, {"window:b:1", 1}, {"window:c:1", 2}};
    for (const auto& [token, ordinal] : dense) {
        EXPECT_EQ(host->overrides().placement("app.test.source", ItemIdentity{token}, unscoped),
                  ItemPlacement::pinned(ordinal))
            << token;
    }
    EXPECT_EQ(host->resolutionCount() - before, 2);

    // Dense already: nothing is written or resolved again.
    const auto again = host->resolutionCount();
    ASSERT_TRUE(refresh());
    EXPECT_EQ(host->resolutionCount() - again, 1);
}

// Refreshes of the same items over unchanged overrides skip the steps that carry, adopt, keep
// and densify them; whatever the user writes in between, or a change of the items, is taken up
// by the next refresh as if none had been skipped.
TEST_F(ItemTreeRefreshTest, WhatIsWrittenBetweenRefreshesOfTheSameItemsIsTakenUpByTheNext) {
    const std::string src = "app.test.source";
    const ItemIdentity ed{"window:ed:1"};
    const ItemIdentity xe{"window:xe:2"};
    RenderOverride look;
    look.label = "Mine";
    struct Case {
        std::string name;
        std::function<void()> write;
        std::function<void()> check;
    };
    const std::vector<Case> cases{
        {"a pin gap is closed",
         [&] { host->overrides().setPlacement(ItemPlacement::pinned(5), src, ed, unscoped); },
         [&] {
             EXPECT_EQ(host->overrides().placement(src, ed, unscoped), ItemPlacement::pinned(1));
         }},
        {"a look on an application's only window is kept under the application",
         [&] { renderOverrides->setRender(look, src, ed, unscoped); },
         [&] {
             EXPECT_EQ(renderOverrides->render(src, ItemIdentity{"bundle:ed"}, unscoped), look);
         }},
        // Under the same item id, so only the item itself tells of the change.
        {"a window that became its application's group takes the window's pin",
         [&] {
             source->setItems(
                 {appItem("x", "window:xe:2", "xe"), appItem("w", "group:app:ed", "ed")});
         },
         [&] {
             EXPECT_EQ(host->overrides().placement(src, ItemIdentity{"group:app:ed"}, unscoped),
                       ItemPlacement::pinned(1));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host->overrides().clear();
        renderOverrides->clear();
        source->setItems({appItem("x", "window:xe:2", "xe"), appItem("w", "window:ed:1", "ed")});
        host->overrides().setPlacement(ItemPlacement::pinned(0), src, xe, unscoped);
        host->overrides().setPlacement(ItemPlacement::pinned(1), src, ed, unscoped);
        // The first refresh writes the copies kept under the applications; the second writes
        // nothing, and so the third reads as it did.
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(refresh()) << c.name;
        }
        c.write();
        ASSERT_TRUE(refresh()) << c.name;
        c.check();
    }
}

// A window that another source gives now, under the same item id, identity, section and
// traits, reads as before in everything but its source: the next refresh runs the steps again
// and keeps its look under its application in the source that gives it now.
TEST_F(ItemTreeRefreshTest, AWindowHandedToAnotherSourceIsTakenUpByTheNextRefresh) {
    const std::string other = "app.test.other";
    const auto second = std::make_shared<test_support::ScriptedSource>(other, false);
    tokens.push_back(host->sources().registerSource(second));
    const ItemIdentity ed{"window:ed:1"};
    RenderOverride look;
    look.label = "Mine";
    renderOverrides->setRender(look, other, ed, unscoped);
    source->setItems({appItem("x", "window:xe:2", "xe"), appItem("w", "window:ed:1", "ed")});
    // The first refresh may write; the later ones write nothing, so the last reads as it did.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(refresh());
    }
    ASSERT_FALSE(renderOverrides->render(other, ItemIdentity{"bundle:ed"}, unscoped));
    source->setItems({appItem("x", "window:xe:2", "xe")});
    second->setItems({appItem("w", "window:ed:1", "ed")});
    ASSERT_TRUE(refresh());
    EXPECT_EQ(host->sourceID(ed), other);
    EXPECT_EQ(renderOverrides->render(other, ItemIdentity{"bundle:ed"}, unscoped), look);
}

TEST_F(ItemTreeRefreshTest, TheTimingLineCountsTheItemsAndTheResolveStageOnTheMonotonicClock) {
    const test_support::CapturedDebugLog log;
    source->setDelay(3ms);
    auto task = coordinator->refresh();
    executor.advanceBy(3ms);
    executor.runUntilIdle();
    ASSERT_TRUE(task.isReady());
    const std::string expected =
        "[vorlane] refresh rendered 0 window items (0 signified, 0 space-strip, 0 manual-group [], "
        "0 manual-lone) [148] resolution.resolve() took 3 ms";
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), expected), log.lines.end());

    barHost->grouped = true;
    source->setDelay(0ms);
    source->setItems({appItem("a", "window:a:1", "a")});
    ASSERT_TRUE(refresh());
    EXPECT_EQ(log.lines.back(), "[vorlane] refresh rendered 1 group items (0 signified, 0 "
                                "space-strip, 0 manual-group [], 0 "
                                "manual-lone) [148] resolution.resolve() took 0 ms");
}

TEST_F(ItemTreeRefreshTest, FullScreenItemsGatherByThePlacementSettingAndStayPutInPlace) {
    source->setItems({iconItem("f", "window:f:1", ImageRef::systemSymbol("macwindow"), std::nullopt,
                               TextSet{"signify:fullscreen"}),
                      appItem("a", "window:a:1", "a")});
    ASSERT_TRUE(refresh());
    EXPECT_EQ(viewTokens(), (std::vector<std::string>{"window:a:1", "window:f:1"}));
    setChromeSetting("fullscreen-placement", "inPlace");
    ASSERT_TRUE(refresh());
    EXPECT_EQ(viewTokens(), (std::vector<std::string>{"window:f:1", "window:a:1"}));
    source->setItems({appItem("a", "window:a:1", "a"),
                      iconItem("f", "window:f:1", ImageRef::systemSymbol("macwindow"), std::nullopt,
                               TextSet{"signify:fullscreen"})});
    setChromeSetting("fullscreen-placement", "gatherLeading");
    ASSERT_TRUE(refresh());
    EXPECT_EQ(viewTokens(), (std::vector<std::string>{"window:f:1", "window:a:1"}));
}

// Refreshes over the same items leave the override steps out once they wrote nothing, and the
// items then come straight from the resolution's list; the full-screen ones are still gathered,
// and each drawn with its own identity and traits, on every one of those refreshes.
TEST_F(ItemTreeRefreshTest, RefreshesThatChangeNothingStillGatherAndDrawTheFullScreenItems) {
    source->setItems({appItem("a", "window:a:1", "a"),
                      iconItem("f", "window:f:1", ImageRef::systemSymbol("macwindow"), std::nullopt,
                               TextSet{"signify:fullscreen"}),
                      appItem("b", "window:b:1", "b")});
    setChromeSetting("fullscreen-placement", "gatherLeading");
    for (int pass = 0; pass < 4; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_TRUE(refresh());
        EXPECT_EQ(viewTokens(),
                  (std::vector<std::string>{"window:f:1", "window:a:1", "window:b:1"}));
        const auto& drawn = coordinator->itemViewSourceItems();
        ASSERT_EQ(drawn.size(), 3u);
        EXPECT_EQ(drawn[0].id, "f");
        EXPECT_EQ(drawn[0].traits, TextSet{"signify:fullscreen"});
    }
}

} // namespace
} // namespace vorlane
