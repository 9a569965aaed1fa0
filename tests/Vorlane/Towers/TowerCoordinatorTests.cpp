// The tower coordinator's openings on virtual time: a full opening, openings overtaken by newer
// ones (a stale opening never hides the newer tower), the fail-open, dismissal while a child is
// dragged, and the refresh after a roster change.
#include "tests/Vorlane/Towers/TowerCoordinatorTestSupport.h"

#include <gtest/gtest.h>

namespace vorlane::tower_test {
namespace {

using TowerCoordinatorTest = TowerFixture;

bool logged(const test_support::CapturedDebugLog& log, const std::string& text) {
    return std::any_of(log.lines.begin(), log.lines.end(),
                       [&](const std::string& line) { return line.find(text) != line.npos; });
}

TEST_F(TowerCoordinatorTest, AnOpeningShowsThePanelAtTheAnchorAndPaintsTheWindowsInOrder) {
    const SourceItem app = terminalWithWindows(3);
    openFor(app, {{100, 0}, {44, 44}});

    EXPECT_TRUE(panel->shown);
    EXPECT_EQ(panel->anchor, (platform::Rect{{100, 0}, {44, 44}}));
    ASSERT_EQ(panel->presented.size(), 3u);
    EXPECT_EQ(
        panel->renderedTokens(),
        (std::vector<std::string>{"window:org.term:1", "window:org.term:2", "window:org.term:3"}));
    EXPECT_EQ(tower->openGroupIdentity(), app.identity);
    EXPECT_EQ(tower->towerOpenGeneration(), 1u);
    EXPECT_TRUE(tower->isDismissPollRunning());
    EXPECT_EQ(tower->towerChildItems().size(), 3u);
    // Each child is a window child with the window verbs, routed by its own identity.
    const auto& child = tower->towerChildItems().at(ItemIdentity{"window:org.term:2"});
    EXPECT_EQ(child.id, "item.window.window:org.term:2");
    EXPECT_TRUE(textSetContains(child.capabilities.keys(), "app.vorlane.window.close"));
}

TEST_F(TowerCoordinatorTest, ASecondGroupHoveredWhileTheFirstAwaitsItsItemOpensAlone) {
    const SourceItem app = terminalWithWindows(2);
    const SourceItem other = expandableItem(
        "group:app:org.other", {windowItem("org.other", 50, "Other")}, {"app:org.other"});
    host->items[other.identity.token] = other;
    host->lookupDelay = ms(40);
    test_support::CapturedDebugLog log;

    tower->openTower(app.identity, {{100, 0}, {44, 44}},
                     [this] { return tower->resolveLiveItem(ItemIdentity{"group:app:org.term"}); });
    executor.advanceBy(ms(10));
    tower->openTower(other.identity, {{200, 0}, {44, 44}}, [this] {
        return tower->resolveLiveItem(ItemIdentity{"group:app:org.other"});
    });
    executor.advanceBy(ms(100));

    EXPECT_TRUE(logged(log, "stale tower open abandoned (pointer moved on)"));
    EXPECT_EQ(panel->renderedTokens(), std::vector<std::string>{"window:org.other:50"});
    EXPECT_EQ(std::count(panel->calls.begin(), panel->calls.end(), "show"), 1);
    EXPECT_TRUE(panel->shown);
}

// An opening whose children arrive after a newer opening of the same panel began used to hide
// the panel, leaving a tower that counted as open but showed nothing.
TEST_F(TowerCoordinatorTest, AStaleOpeningNeverHidesTheTowerANewerOpeningShows) {
    struct Case {
        const char* name;
        bool sameGroup;
    };
    for (const Case& c :
         {Case{"swap to another group", false}, Case{"dismissed and reopened", true}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        panel = std::make_shared<RecordingTowerPanel>();
        host = std::make_shared<ScriptedTowerHost>();
        SetUp();
        // The first group's second "expandable" answer (the coordinator's own, after the
        // panel is shown) takes 200 ms; every other answer comes at once.
        const SourceItem slow =
            expandableItem("group:app:org.term",
                           {windowItem("org.term", 1, "One"), windowItem("org.term", 2, "Two")},
                           {"app:org.term"}, {ms(0), ms(200)});
        host->items[slow.identity.token] = slow;
        const SourceItem other = expandableItem(
            "group:app:org.other", {windowItem("org.other", 50, "Other")}, {"app:org.other"});
        host->items[other.identity.token] = other;
        // The pointer rests on the item, so the dismiss poll keeps the tower open.
        pointer = {120, 20};
        test_support::CapturedDebugLog log;

        tower->openTower(slow.identity, {{100, 0}, {44, 44}}, [this] {
            return tower->resolveLiveItem(ItemIdentity{"group:app:org.term"});
        });
        executor.advanceBy(ms(50));
        ASSERT_TRUE(panel->shown);
        ASSERT_TRUE(panel->presented.empty());
        if (c.sameGroup) {
            tower->dismissTower();
            openFor(other);
        } else {
            openFor(other);
        }
        ASSERT_EQ(panel->renderedTokens(), std::vector<std::string>{"window:org.other:50"});
        const auto callsBefore = panel->calls;

        executor.advanceBy(ms(300));

        EXPECT_TRUE(logged(log, "tower children resolved stale: a newer opening holds the panel"));
        EXPECT_EQ(panel->calls, callsBefore);
        EXPECT_TRUE(panel->shown);
        EXPECT_EQ(tower->openGroupIdentity(), other.identity);
        EXPECT_TRUE(tower->subSurfaces()->isOpen());
    }
}

TEST_F(TowerCoordinatorTest, ThePanelGateIgnoresAHideFromAnOlderOpening) {
    gate->setActingGeneration(4);
    gate->provisionSubSurface();
    gate->setActingGeneration(3);
    gate->retractSubSurface();
    EXPECT_TRUE(panel->shown);
    EXPECT_EQ(gate->ownerGeneration(), 4u);
    gate->setActingGeneration(4);
    gate->retractSubSurface();
    EXPECT_FALSE(panel->shown);
    // Hidden, it owns nothing: any later hide goes through.
    gate->setActingGeneration(1);
    gate->retractSubSurface();
    EXPECT_EQ(std::count(panel->calls.begin(), panel->calls.end(), "hide"), 2);
}

TEST_F(TowerCoordinatorTest, AnOpeningWithoutChildrenShowsNothingAndLeavesNoTowerOpen) {
    struct Case {
        const char* name;
        bool withChildren;
        SectionModel sections;
    };
    for (const Case& c : {Case{"no children", false, host->assembleSections()},
                          Case{"children no section takes", true, SectionModel{}}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        panel = std::make_shared<RecordingTowerPanel>();
        host = std::make_shared<ScriptedTowerHost>();
        host->sections = c.sections;
        SetUp();
        const SourceItem empty = expandableItem(
            "group:app:org.empty",
            c.withChildren ? std::vector<SourceItem>{windowItem("org.empty", 5, "Five")}
                           : std::vector<SourceItem>{},
            {});
        host->items[empty.identity.token] = empty;
        test_support::CapturedDebugLog log;

        openFor(empty);

        EXPECT_TRUE(logged(log, "tower open was a fail-open no-op (no children)"));
        EXPECT_FALSE(panel->shown);
        EXPECT_FALSE(tower->subSurfaces()->isOpen());
        EXPECT_FALSE(tower->openGroupIdentity());
        EXPECT_FALSE(tower->isDismissPollRunning());
        EXPECT_EQ(host->dismissedNotices, 0);
    }
}

TEST_F(TowerCoordinatorTest, AnItemThatCannotBeFoundLeavesTheOpeningToTheGrace) {
    test_support::CapturedDebugLog log;
    tower->openTower(ItemIdentity{"group:app:gone"}, {{100, 0}, {44, 44}},
                     [this] { return tower->resolveLiveItem(ItemIdentity{"group:app:gone"}); });
    executor.runUntilIdle();
    EXPECT_TRUE(logged(log, "no live item matched, tower not opened"));
    EXPECT_FALSE(panel->shown);
    EXPECT_EQ(tower->openGroupIdentity(), ItemIdentity{"group:app:gone"});
}

TEST_F(TowerCoordinatorTest, DismissalWaitsForATowerChildDragInFlight) {
    const SourceItem app = terminalWithWindows(2);
    openFor(app);
    tower->subSurfaces()->dragBegan(true);
    const auto generation = tower->towerOpenGeneration();
    {
        test_support::CapturedDebugLog log;
        tower->dismissTower();
        EXPECT_EQ(log.lines, std::vector<std::string>{
                                 "[vorlane] dismiss suspended: a tower-child drag is in flight"});
    }
    {
        test_support::CapturedDebugLog log;
        tower->dismissTowerIfOpen();
        EXPECT_TRUE(log.lines.empty());
    }
    EXPECT_TRUE(panel->shown);
    EXPECT_EQ(tower->towerOpenGeneration(), generation);
    EXPECT_EQ(host->dismissedNotices, 0);

    tower->subSurfaces()->dragResolved(true);
    tower->dismissTowerIfOpen();
    EXPECT_FALSE(panel->shown);
    EXPECT_FALSE(tower->openGroupIdentity());
    EXPECT_FALSE(tower->isDismissPollRunning());
    EXPECT_EQ(tower->towerOpenGeneration(), generation + 1);
    EXPECT_EQ(host->dismissedNotices, 1);
}

TEST_F(TowerCoordinatorTest, DismissingWithNoTowerOpenTouchesNothing) {
    tower->dismissTowerIfOpen();
    EXPECT_EQ(host->dismissedNotices, 0);
    EXPECT_EQ(tower->towerOpenGeneration(), 0u);
    EXPECT_TRUE(panel->calls.empty());
}

TEST_F(TowerCoordinatorTest, ARosterChangeReopensDismissesOrLeavesTheTower) {
    enum class Change { addWindow, nothing, lastWindowGone, itemGone };
    struct Case {
        const char* name;
        Change change;
        bool open;
        std::uint64_t generation;
        std::size_t cells;
    };
    for (const Case& c :
         {Case{"a new window reopens", Change::addWindow, true, 2, 3},
          Case{"an unchanged set stays", Change::nothing, true, 1, 2},
          Case{"the last child gone dismisses", Change::lastWindowGone, false, 2, 0},
          Case{"the item gone dismisses", Change::itemGone, false, 2, 0}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        panel = std::make_shared<RecordingTowerPanel>();
        host = std::make_shared<ScriptedTowerHost>();
        SetUp();
        std::vector<SourceItem> windows{windowItem("org.term", 1, "One"),
                                        windowItem("org.term", 2, "Two")};
        host->items["group:app:org.term"] =
            expandableItem("group:app:org.term", windows, {"app:org.term"});
        openFor(host->items["group:app:org.term"], {{300, 0}, {44, 44}});
        ASSERT_EQ(panel->rendered.size(), 2u);

        switch (c.change) {
        case Change::addWindow:
            windows.push_back(windowItem("org.term", 3, "Three"));
            host->items["group:app:org.term"] =
                expandableItem("group:app:org.term", windows, {"app:org.term"});
            break;
        case Change::nothing:
            // Retitled and reordered: the same children.
            windows = {windowItem("org.term", 2, "Zwei"), windowItem("org.term", 1, "Eins")};
            host->items["group:app:org.term"] =
                expandableItem("group:app:org.term", windows, {"app:org.term"});
            break;
        case Change::lastWindowGone:
            host->items["group:app:org.term"] =
                expandableItem("group:app:org.term", {}, {"app:org.term"});
            break;
        case Change::itemGone:
            host->items.erase("group:app:org.term");
            break;
        }
        tower->refreshOpenTower();
        executor.runUntilIdle();

        EXPECT_EQ(panel->shown, c.open);
        EXPECT_EQ(tower->towerOpenGeneration(), c.generation);
        EXPECT_EQ(panel->rendered.size(), c.cells);
        if (c.open) {
            EXPECT_EQ(panel->anchor, (platform::Rect{{300, 0}, {44, 44}}));
        }
    }
}

} // namespace
} // namespace vorlane::tower_test
