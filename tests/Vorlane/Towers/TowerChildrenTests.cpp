// The children a tower shows and what acting on one does: a lone window, applications with and
// without windows in a group, the full-screen mark, folders as they come, the in-place opening,
// and the routes of a click, a close chip and a drag.
#include "tests/Vorlane/Towers/TowerCoordinatorTestSupport.h"

#include <gtest/gtest.h>

namespace vorlane::tower_test {
namespace {

using TowerChildrenTest = TowerFixture;

// The expansion is a task that moves only while the executor runs, hence the run before the
// readiness check. An expansion that gives no value comes back as an empty list, so callers check
// the size before they index into it.
std::vector<SourceItem> finishExpansion(platform::ManualExecutor& executor,
                                        const SourceItem& item) {
    auto task = item.capabilities.invoke<std::vector<SourceItem>>(CapabilityKeys::expandable);
    executor.runUntilIdle();
    EXPECT_TRUE(task.isReady());
    return task.result().value_or(std::vector<SourceItem>{});
}

// Asks the coordinator and not the host, so the result is the item as a tower would expand it. An
// empty optional means that the token gets no tower, even where the host does know an item by it.
std::optional<SourceItem> live(platform::ManualExecutor& executor,
                               const std::shared_ptr<TowerCoordinator>& tower,
                               const std::string& token) {
    auto task = tower->resolveLiveItem(ItemIdentity{token});
    executor.runUntilIdle();
    EXPECT_TRUE(task.isReady());
    return task.result();
}

// Gives no label both for an item that is not composed and for a composed one without a label. A
// comparison with a string then fails as an ordinary expectation instead of reading through a null
// pointer.
std::optional<std::string> labelOf(const SourceItem& item) {
    const auto* composed = item.render.as<RenderSpec::Composed>();
    return composed ? composed->attributes.label : std::nullopt;
}

// The window item from the support code vends no "expandable", so the expansion invoked here has
// to come from the coordinator's resolving.
TEST_F(TowerChildrenTest, ALoneWindowGetsATowerOfItself) {
    const SourceItem window = windowItem("org.term", 7, "Notes");
    host->items[window.identity.token] = window;
    const auto item = live(executor, tower, window.identity.token);
    ASSERT_TRUE(item);
    const auto children = finishExpansion(executor, *item);
    ASSERT_EQ(children.size(), 1u);
    // The child's id is "item.window." followed by the identity token, not the "w7" that
    // windowItem gave the host's item. The identity itself stays the same, which lets later verbs
    // reach the window.
    EXPECT_EQ(children[0].id, "item.window.window:org.term:7");
    EXPECT_EQ(children[0].identity, window.identity);
    EXPECT_EQ(labelOf(children[0]), "Notes");
    EXPECT_EQ(children[0].capabilities.keys(),
              (TextSet{"activate", "app.vorlane.window.close", "app.vorlane.window.minimize"}));
    EXPECT_EQ(children[0].traits, TextSet{"app:org.term"});
}

TEST_F(TowerChildrenTest, AGroupGivesTheWindowsOfEachApplicationThenATileForOneWithout) {
    struct Case {
        const char* name;
        bool running;
        std::string tileLabel;
    };
    for (const Case& c : {Case{"a running application is named", true, "Other App"},
                          Case{"one that is not names its identifier", false, "org.other"}}) {
        SCOPED_TRACE(c.name);
        // Both cases share one host. Without the clearing, the name set by the first case would
        // still be there in the second, which expects the identifier "org.other" as the label.
        host->names.clear();
        if (c.running) {
            host->names["org.other"] = "Other App";
        }
        const SourceItem terminal =
            expandableItem("group:app:org.term",
                           {windowItem("org.term", 1, "One"), windowItem("org.term", 2, "Two"),
                            windowItem("org.term", 3, "Three", {"signify:fullscreen", "space:2"})},
                           {"app:org.term"});
        const SourceItem windowless = expandableItem("group:app:org.other", {}, {"app:org.other"});
        host->items["group:usergroup:work"] =
            expandableItem("group:usergroup:work", {terminal, windowless});

        const auto item = live(executor, tower, "group:usergroup:work");
        ASSERT_TRUE(item);
        const auto children = finishExpansion(executor, *item);
        // Three terminal windows and one tile for the application without windows make four. The
        // assertion ends the test on another count, since indexes up to 3 follow.
        ASSERT_EQ(children.size(), 4u);
        EXPECT_EQ(children[0].identity.token, "window:org.term:1");
        EXPECT_EQ(children[2].identity.token, "window:org.term:3");
        // Only the "signify:" traits of a window come along, with the full-screen badge.
        EXPECT_EQ(children[2].traits, (TextSet{"app:org.term", "signify:fullscreen"}));
        EXPECT_EQ(children[2].render.as<RenderSpec::Composed>()->attributes.badges.size(), 1u);
        EXPECT_TRUE(children[1].render.as<RenderSpec::Composed>()->attributes.badges.empty());
        const SourceItem& tile = children[3];
        EXPECT_EQ(tile.identity.token, "group:app:org.other");
        EXPECT_EQ(labelOf(tile), c.tileLabel);
        // The host's windowless item does vend "expandable", so an empty key set shows that the
        // tile is built anew and not passed through.
        EXPECT_TRUE(tile.capabilities.keys().empty());
        EXPECT_EQ(tile.traits, TextSet{"app:org.other"});
    }
}

// The folder carries "expansion:leaf" and its file comes out unchanged, while the group in the
// test above lacks the trait and has its applications opened into their windows.
TEST_F(TowerChildrenTest, AFolderOpensAsItComesAndAnItemWithoutWindowsOrMembersHasNoTower) {
    SourceItem folder = expandableItem(
        "folder:/home/docs", {SourceItem::forTest("a", ItemIdentity{"file:/home/docs/a"}, {}, {})},
        {"expansion:leaf"});
    host->items[folder.identity.token] = folder;
    const auto opened = live(executor, tower, folder.identity.token);
    ASSERT_TRUE(opened);
    const auto entries = finishExpansion(executor, *opened);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].identity.token, "file:/home/docs/a");

    SourceItem trash = SourceItem::forTest("trash", ItemIdentity{"trash"}, {}, {});
    // The host finds this item, but it is neither a window nor expandable. The empty answer
    // therefore comes from the coordinator's decision and not from a failed lookup.
    trash.capabilities = CapabilitySet(TextSet{"activate"});
    host->items["trash"] = trash;
    EXPECT_FALSE(live(executor, tower, "trash"));
}

TEST_F(TowerChildrenTest, AClickOnAWindowDismissesTheTowerActivatesItAndEndsTheWarmPeriod) {
    const SourceItem app = terminalWithWindows(2);
    // A tower closed by its grace leaves the bar warm; the reopened tower's click ends that.
    openFor(app);
    // The pointer still rests at 700, 600, outside the anchor and outside the panel frame of x 50
    // to 286 and y 48 to 234, so the tower closes within these 100 ms.
    executor.advanceBy(ms(100));
    ASSERT_FALSE(panel->shown);
    ASSERT_TRUE(tower->warmUntil());
    // Lies inside the default anchor of x 100 to 144 and y 0 to 44, so the reopened tower has the
    // pointer over its item.
    pointer = {120, 20};
    openFor(app);
    ASSERT_TRUE(panel->shown);
    panel->callbacks.activate(ItemIdentity{"window:org.term:2"});
    executor.runUntilIdle();
    EXPECT_FALSE(panel->shown);
    // RecordingVerbs appends "with item" when the item is passed along with its identity. The
    // close chip's entry further down has no such ending.
    EXPECT_EQ(verbs->invoked, std::vector<std::string>{"activate window:org.term:2 with item"});
    EXPECT_FALSE(tower->warmUntil());
}

TEST_F(TowerChildrenTest, InPlaceAnExpandableChildReopensTheTowerWithItsOwnContents) {
    settings->seed(SettingsBag{{{"nested-open", SettingsValue::text("in-place")}}},
                   builtin::hoverTower);
    const SourceItem terminal = expandableItem(
        "group:app:org.term", {windowItem("org.term", 1, "One"), windowItem("org.term", 2, "Two")},
        {"app:org.term", "expansion:leaf"});
    const SourceItem group = expandableItem("group:usergroup:work", {terminal}, {"expansion:leaf"});
    // Only the group is registered with the host. The terminal has to be found among the group's
    // members, as a host lookup of its token answers nothing.
    host->items[group.identity.token] = group;
    pointer = {320, 20};
    openFor(group, {{300, 0}, {44, 44}});
    ASSERT_EQ(panel->renderedTokens(), std::vector<std::string>{"group:app:org.term"});
    // The panel is shown at the same anchor before and after the click, so a higher generation is
    // what tells a real reopening from a mere redraw.
    const auto generation = tower->towerOpenGeneration();

    panel->callbacks.activate(ItemIdentity{"group:app:org.term"});
    executor.runUntilIdle();

    EXPECT_TRUE(panel->shown);
    EXPECT_EQ(tower->openGroupIdentity(), terminal.identity);
    EXPECT_GT(tower->towerOpenGeneration(), generation);
    EXPECT_EQ(panel->anchor, (platform::Rect{{300, 0}, {44, 44}}));
    EXPECT_EQ(panel->renderedTokens(),
              (std::vector<std::string>{"window:org.term:1", "window:org.term:2"}));
    // Opening in place replaces activation: the click must not also send "activate" to the
    // application.
    EXPECT_TRUE(verbs->invoked.empty());
}

TEST_F(TowerChildrenTest, ACloseChipClosesTheWindowAndRefreshesWithoutDismissing) {
    const SourceItem app = terminalWithWindows(2);
    pointer = {120, 20};
    openFor(app);
    // RecordingVerbs only notes the verb, so the window stays among the members and the tower
    // still has contents after the refresh.
    panel->callbacks.close(ItemIdentity{"window:org.term:1"});
    executor.runUntilIdle();
    EXPECT_EQ(verbs->invoked,
              std::vector<std::string>{"app.vorlane.window.close window:org.term:1"});
    EXPECT_EQ(host->coalescedRefreshes, 1);
    EXPECT_TRUE(panel->shown);
    EXPECT_EQ(tower->openGroupIdentity(), app.identity);
}

// No tower is opened here, since SetUp has already wired the panel's callbacks. A bar view serves
// as the dragged cell, and the host records that view's own token.
TEST_F(TowerChildrenTest, ADragOutOfACellGoesToTheBarsTowerChildDrag) {
    showViews({terminalWithWindows(1)});
    panel->callbacks.dragOut(*host->views.front(), platform::MouseEvent{});
    EXPECT_EQ(host->drags, std::vector<std::string>{"group:app:org.term"});
}

} // namespace
} // namespace vorlane::tower_test
