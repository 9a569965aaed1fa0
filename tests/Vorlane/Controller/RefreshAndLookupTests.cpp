// The controller's entry points between start and stop: refreshes that yield to a drag, the
// refresh of an open tower, adopting a new screen, the hover field cursor, the main axis, and the
// lookups of an item's source item and of an application's titles.
#include "Engine/Configuration/ChromeStrategy.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Model/CapabilityKeys.h"
#include "Sources/Common/SourceItemList.h"
#include "tests/Vorlane/Controller/ControllerFakes.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace vorlane {
namespace {

// Gives back whatever config holds, here the defaults, so that in a test with a changed screen the
// metrics are the only thing that differs.
class FixedChrome final : public ChromeStrategy {
public:
    ChromeConfig chrome() override { return config; }
    ChromeConfig config;
};

// id is the source item's own id, while identity is the token that lookups search for; tests
// compare id to see which item came back. The label goes into the icon's render spec, from which
// the titles are taken. The capability set is assigned here, so a handler has to be vended on the
// returned item. Traits are left for the test to fill in.
SourceItem labelled(const std::string& id, const std::string& identity, const std::string& label,
                    TextSet capabilityKeys = {}) {
    SourceItem item = SourceItem::forTest(id, ItemIdentity{identity},
                                          Placement{"primary", ItemPlacement::end()}, {});
    item.render = RenderSpec::icon(ImageRef::systemSymbol("app"), label);
    item.capabilities = CapabilitySet(std::move(capabilityKeys));
    return item;
}

class RefreshAndLookup : public test_support::ControllerHarness {
protected:
    // The trace is cleared after build() because the tests compare it as a whole, and entries made
    // while building would break those comparisons. The controller is built but not started in
    // this fixture.
    void SetUp() override {
        ControllerHarness::SetUp();
        build();
        trace->clear();
    }
    // The source and its registration token are kept in the fixture, so both last through the
    // lookups of a test. A second call would replace both.
    void registerItems(std::vector<SourceItem> items) {
        source = std::make_shared<test_support::FixedSource>("org.example.fixed", std::move(items));
        token = resolution()->sources().registerSource(source);
    }

    std::shared_ptr<test_support::FixedSource> source;
    std::shared_ptr<platform::Disposable> token;
};

TEST_F(RefreshAndLookup, ARefreshYieldsToADragButTheFlushStillHappens) {
    input->dragActive = true;
    // False tells the caller that the refresh was skipped. refreshAndFlush() below skips its
    // refresh for the same reason but goes on, which is why the flush is the only entry in the
    // trace.
    EXPECT_FALSE(finish(controller->refreshUnlessDragging()));
    auto flushed = controller->refreshAndFlush();
    executor.runUntilIdle();
    ASSERT_TRUE(flushed.isReady());
    EXPECT_EQ(*trace, (std::vector<std::string>{"render.flush"}));

    input->dragActive = false;
    trace->clear();
    EXPECT_TRUE(finish(controller->refreshUnlessDragging()));
    auto both = controller->refreshAndFlush();
    executor.runUntilIdle();
    // The first refresh comes from refreshUnlessDragging(), the second from refreshAndFlush(), and
    // the flush has to follow its own refresh.
    EXPECT_EQ(*trace,
              (std::vector<std::string>{"render.refresh", "render.refresh", "render.flush"}));
}

TEST_F(RefreshAndLookup, AnOpenTowerIsPresentedAgainUnlessItsDismissalIsSuspended) {
    // With no open group there is nothing to present again, and the call does nothing.
    controller->refreshOpenTower();
    executor.runUntilIdle();
    EXPECT_TRUE(tower->reopened.empty());

    tower->openGroup = ItemIdentity{"group:app:org.example.Editor"};
    controller->refreshOpenTower();
    executor.runUntilIdle();
    ASSERT_EQ(tower->reopened.size(), 1u);
    EXPECT_EQ(tower->reopened[0].first, "group:app:org.example.Editor");
    // The group is open but no frame is set for it yet, so it is presented again with the zero
    // rectangle instead of being skipped.
    EXPECT_EQ(tower->reopened[0].second, platform::Rect::zero());

    tower->openFrame = platform::Rect{{100, 0}, {52, 52}};
    controller->refreshOpenTower();
    executor.runUntilIdle();
    ASSERT_EQ(tower->reopened.size(), 2u);
    EXPECT_EQ(tower->reopened[1].second, (platform::Rect{{100, 0}, {52, 52}}));

    // The group and its frame stay set, so the suspended dismissal is the only reason why the
    // count remains at two.
    tower->dismissalSuspended = true;
    controller->refreshOpenTower();
    executor.runUntilIdle();
    EXPECT_EQ(tower->reopened.size(), 2u);
}

TEST_F(RefreshAndLookup, WithoutAChromeStrategyANewScreenIsNotEvenStored) {
    // The next test adopts these same metrics once a strategy is registered, so here it is the
    // missing strategy that holds the change back.
    const ScreenMetrics moved{platform::Rect{{0, 0}, {1920, 1080}},
                              platform::Rect{{0, 0}, {1920, 1050}}};
    controller->updateScreen(moved);
    EXPECT_NE(shape().screen, moved);
    EXPECT_TRUE(trace->empty());
}

TEST_F(RefreshAndLookup, AScreenChangeIsAdoptedOnlyWhenItMovesTheBarHalfAPoint) {
    auto strategy = std::make_shared<FixedChrome>();
    auto registration = renderParts->chrome->registerStrategy(strategy);
    const ScreenMetrics original = shape().screen;

    // A change of 0.3 points stays under the half point. The old metrics are then kept as a whole,
    // not replaced quietly, and no chrome work is traced.
    const ScreenMetrics nudged{platform::Rect{{0, 0}, {1440.3, 900}},
                               platform::Rect{{0, 0}, {1440.3, 875}}};
    controller->updateScreen(nudged);
    EXPECT_EQ(shape().screen, original);
    EXPECT_TRUE(trace->empty());

    const ScreenMetrics wider{platform::Rect{{0, 0}, {1920, 1080}},
                              platform::Rect{{0, 0}, {1920, 1050}}};
    controller->updateScreen(wider);
    EXPECT_EQ(shape().screen, wider);
    // The order is part of the check: onChromeChange is reported last, after the chrome, the bar
    // material and the presence have been applied.
    EXPECT_EQ(*trace, (std::vector<std::string>{"chrome.applyChrome", "settings.applyBarMaterial",
                                                "chrome.applyPresence", "onChromeChange"}));
}

TEST_F(RefreshAndLookup, TheHoverCursorPlacesTheItemsAgainOnlyWhenItMovesWithHoverRiseOn) {
    controller->updateHoverFieldCursor(platform::Point{10, 10});
    EXPECT_EQ(render->cursor, (std::optional<platform::Point>(platform::Point{10, 10})));
    EXPECT_TRUE(trace->empty()) << "hover rise is off: the cursor is only kept";

    // A lift above zero turns hover rise on; until here the cursor was stored without placing
    // anything.
    render->hoverLift = 6.0;
    controller->updateHoverFieldCursor(platform::Point{20, 10});
    controller->updateHoverFieldCursor(platform::Point{20, 10});
    // Two calls with the same point give one placement, because the second does not move the
    // cursor.
    EXPECT_EQ(*trace, (std::vector<std::string>{"render.placeItemViews 0.08"}));
    controller->updateHoverFieldCursor(std::nullopt);
    controller->updateHoverFieldCursor(std::nullopt);
    // Clearing the cursor counts as a move once: the first nullopt adds a second placement to the
    // trace, the repeated one adds none.
    EXPECT_EQ(trace->size(), 2u);
}

TEST_F(RefreshAndLookup, TheMainAxisOfAHorizontalBarIsItsWidth) {
    // All four numbers differ, so taking the wrong axis, or an origin for an extent, would show:
    // the length must be the width 100 and the minimum the x of 5.
    const platform::Rect rect{{5, 7}, {100, 40}};
    EXPECT_EQ(controller->mainAxisLength(rect), 100.0);
    EXPECT_EQ(controller->mainAxisMin(rect), 5.0);
}

TEST_F(RefreshAndLookup, AnExpandedGroupsMemberIsFoundWithoutResolving) {
    // One group with two members. The second one is looked up, so the search has to go past the
    // first entry of the list.
    render->memberLists = {{labelled("m1", "window:org.example.Editor:1", "Notes"),
                            labelled("m2", "window:org.example.Editor:2", "Draft")}};
    const auto found =
        finish(inputBar()->sourceItem(ItemIdentity{"window:org.example.Editor:2"}, std::nullopt));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, "m2");
    // Zero resolutions shows that the rendered member lists are searched first and that a hit
    // there ends the lookup.
    EXPECT_EQ(resolution()->resolutionCount(), 0);
}

TEST_F(RefreshAndLookup, AnItemOutsideTheGroupsIsFoundByResolvingTheBar) {
    registerItems({labelled("a", "window:org.example.Viewer:3", "Photo")});
    const auto found =
        finish(inputBar()->sourceItem(ItemIdentity{"window:org.example.Viewer:3"}, std::nullopt));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, "a");
    // No member list is set, so the lookup falls back to resolving the bar, once. The count is
    // read before the next lookup so that it covers this one alone.
    EXPECT_EQ(resolution()->resolutionCount(), 1);
    // An identity that no registered item has gives an empty result, not an error.
    EXPECT_FALSE(
        finish(inputBar()->resolvedSourceItem(ItemIdentity{"window:org.example.Viewer:9"})));
}

TEST_F(RefreshAndLookup, AnApplicationsTitlesAreItsItemsAndTheirMembersLabels) {
    SourceItem group =
        labelled("g", "group:app:org.example.Editor", "Editor", {"app:org.example.Editor"});
    // The second member has an empty label, to show that such a label adds no title.
    std::vector<SourceItem> members{labelled("m1", "window:org.example.Editor:1", "Notes"),
                                    labelled("m2", "window:org.example.Editor:2", "")};
    int expansions = 0;
    // The handler is vended before the items are registered, because registering copies the group.
    // It counts its calls, so the test can tell how often the group was expanded.
    ASSERT_TRUE((group.capabilities.vend<NoArgs, std::vector<SourceItem>>(
        CapabilityKeys::expandable,
        [members, &expansions](NoArgs) -> platform::Task<std::vector<SourceItem>> {
            ++expansions;
            co_return members;
        })));
    SourceItem other =
        labelled("o", "window:org.example.Viewer:3", "Photo", {"app:org.example.Viewer"});
    registerItems({group, other});

    // "Editor" is the group's own label and "Notes" comes from its expanded members. The empty
    // label is left out, and "Photo" belongs to an item with another application's key.
    EXPECT_EQ(finish(inputBar()->resolvedTitlesForBundleID("org.example.Editor")),
              (std::set<std::string>{"Editor", "Notes"}));
    EXPECT_EQ(expansions, 1);
    EXPECT_TRUE(finish(inputBar()->resolvedTitlesForBundleID("org.example.Absent")).empty());
    EXPECT_EQ(expansions, 1) << "no capability is invoked for an application without items";
}

// The window source names an item's application by its trait, not by a capability key; the
// item menu strips its duplicate rows by these titles.
TEST_F(RefreshAndLookup, AnItemNamesItsApplicationByItsTrait) {
    // No capability keys are passed, so the titles found below cannot come from a match on a key.
    SourceItem window = labelled("w", "window:org.example.Player:1", "Next");
    window.traits = {"app:org.example.Player"};
    SourceItem other = labelled("o", "window:org.example.Viewer:3", "Photo");
    other.traits = {"app:org.example.Viewer"};
    registerItems({window, other});

    EXPECT_EQ(finish(inputBar()->resolvedTitlesForBundleID("org.example.Player")),
              (std::set<std::string>{"Next"}));
    EXPECT_EQ(finish(inputBar()->resolvedTitlesForBundleID("org.example.Viewer")),
              (std::set<std::string>{"Photo"}));
}

} // namespace
} // namespace vorlane
