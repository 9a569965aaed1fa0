// The input router's click, hit-testing, interaction and scroll routing: presses within the
// click circle invoke the bound verb, activations go through the interaction bindings and cycle
// a group's windows, and scroll steps cycle or move between Space tiles.
#include "Platform/Scheduling/TaskHandle.h"
#include "tests/Vorlane/Input/InputTestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace vorlane::input {
namespace {

using test_support::FakeItemView;
using test_support::groupItem;
using test_support::plainItem;
using test_support::viewFacts;
using Type = platform::EventType;
using Direction = GestureDirection;

class ClickRoutingTest : public test_support::RouterFixture {
protected:
    void SetUp() override {
        RouterFixture::SetUp();
        (void)bindings->registerBindings(
            {InputBinding{PointerButton::primary, ModifierSet{}, "activate", std::nullopt},
             InputBinding{PointerButton::middle, ModifierSet{}, "app.vorlane.window.close",
                          std::nullopt},
             InputBinding{PointerButton::primary, ModifierSet::shift, "shifted", std::nullopt}});
        item = addView(viewFacts("window:org.example.Editor:7", {"activate"}), {{10, 4}, {48, 48}});
    }

    std::shared_ptr<FakeItemView> item;
};

TEST_F(ClickRoutingTest, AReleaseWithinFourPointsIsAClickAndInvokesTheBoundVerb) {
    router->routeClickMonitorEvent(mouse(Type::otherMouseDown, {20, 20}));
    router->routeClickMonitorEvent(mouse(Type::otherMouseUp, {24, 20}));
    executor.runUntilIdle();
    EXPECT_EQ(verbs->invoked,
              std::vector<std::string>{"app.vorlane.window.close window:org.example.Editor:7"});

    verbs->invoked.clear();
    router->routeClickMonitorEvent(mouse(Type::otherMouseDown, {20, 20}));
    router->routeClickMonitorEvent(mouse(Type::otherMouseUp, {24.01, 20}));
    executor.runUntilIdle();
    EXPECT_TRUE(verbs->invoked.empty());
    EXPECT_FALSE(router->clicks().pressTracking().has_value());
    EXPECT_TRUE(drags.empty());
}

TEST_F(ClickRoutingTest, PointsAreReadInTheItemContainerSoTheGrowthReserveTakesNone) {
    // The panel's growth reserve below a top-edge bar puts the item container 40 points up its
    // window: a press over the item lands 40 points higher in the window than in the container.
    host->container->setFrame({{0, 40}, {600, 64}});
    EXPECT_EQ(router->hitTesting().itemView(mouse(Type::leftMouseDown, {20, 60})), item);
    EXPECT_EQ(router->hitTesting().itemView(mouse(Type::leftMouseDown, {20, 20})), nullptr)
        << "a press in the reserve is on no item";
    router->routeClickMonitorEvent(mouse(Type::otherMouseDown, {20, 60}));
    router->routeClickMonitorEvent(mouse(Type::otherMouseUp, {20, 60}));
    router->routeClickMonitorEvent(mouse(Type::otherMouseDown, {20, 20}));
    router->routeClickMonitorEvent(mouse(Type::otherMouseUp, {20, 20}));
    executor.runUntilIdle();
    EXPECT_EQ(verbs->invoked,
              std::vector<std::string>{"app.vorlane.window.close window:org.example.Editor:7"});
}

TEST_F(ClickRoutingTest, ModifiersCountExceptCapsLockAndRightClicksNeverArrive) {
    click({20, 20}, Type::leftMouseDown, platform::modifier::shift | platform::modifier::capsLock);
    executor.runUntilIdle();
    EXPECT_EQ(verbs->invoked, std::vector<std::string>{"shifted window:org.example.Editor:7"});
    router->routeClickMonitorEvent(mouse(Type::rightMouseDown, {20, 20}));
    EXPECT_FALSE(router->clicks().pressTracking().has_value());
}

TEST_F(ClickRoutingTest, AnActivateClickGoesThroughTheInteractionBindingsAndClosesTheTower) {
    host->items["window:org.example.Editor:7"] = plainItem("window:org.example.Editor:7");
    click({20, 20});
    executor.runUntilIdle();
    EXPECT_EQ(verbs->invoked, std::vector<std::string>{"activate window:org.example.Editor:7"});
    EXPECT_EQ(towers->calls, (std::vector<std::string>{"clearWarm", "dismiss"}));

    // A binding that says do nothing activates nothing and leaves an open tower open.
    verbs->invoked.clear();
    towers->calls.clear();
    host->bindings.topLevelClick.reset();
    click({20, 20});
    executor.runUntilIdle();
    EXPECT_TRUE(verbs->invoked.empty());
    EXPECT_TRUE(towers->calls.empty());
}

TEST_F(ClickRoutingTest, ClicksAndPressesOutsideTheBarsWindowHitNothing) {
    host->windowNumber = 42;
    auto elsewhere = mouse(Type::leftMouseDown, {20, 20});
    elsewhere.windowNumber = 7;
    router->routeClickMonitorEvent(elsewhere);
    EXPECT_FALSE(router->clicks().pressTracking().has_value());
    auto noWindow = mouse(Type::leftMouseDown, {20, 20});
    noWindow.windowNumber = 0;
    EXPECT_EQ(router->hitTesting().itemView(noWindow), nullptr);
    EXPECT_NE(router->hitTesting().itemView(mouse(Type::leftMouseDown, {20, 20})), nullptr);
}

class GroupPressTest : public ClickRoutingTest {
protected:
    void SetUp() override {
        ClickRoutingTest::SetUp();
        group = addView(viewFacts("group:app:org.example.Viewer", {"expandable"}, {}, true),
                        {{100, 4}, {120, 56}});
        member = addMember(group, viewFacts("window:org.example.Viewer:1", {"activate"}),
                           {{4, 4}, {48, 48}});
    }

    // Presses the member, waits `held` seconds, then moves 10 points.
    void pressAndMove(double held) {
        router->routeClickMonitorEvent(mouse(Type::leftMouseDown, {110, 20}));
        executor.advanceBy(
            std::chrono::duration_cast<platform::Duration>(std::chrono::duration<double>(held)));
        router->routeClickMonitorEvent(mouse(Type::leftMouseDragged, {112, 21}));
        router->routeClickMonitorEvent(mouse(Type::leftMouseDragged, {120, 20}));
    }

    std::shared_ptr<FakeItemView> group;
    std::shared_ptr<FakeItemView> member;
};

TEST_F(GroupPressTest, TheHoldDecidesWhetherADragTakesTheMemberOrTheWholeGroup) {
    struct Case {
        std::optional<std::string> stored;
        double held;
        std::string dragged;
    };
    const Case cases[] = {
        {std::nullopt, 0.39, "window:org.example.Viewer:1"},
        {std::nullopt, 0.4, "group:app:org.example.Viewer"},
        {"0", 0.0, "group:app:org.example.Viewer"},
        {"2.5", 1.99, "window:org.example.Viewer:1"},
        {"2.5", 2.0, "group:app:org.example.Viewer"},
        {"soon", 0.41, "group:app:org.example.Viewer"},
    };
    for (const auto& each : cases) {
        drags.clear();
        if (each.stored) {
            host->settings["app.vorlane.group-membership/group-drag-hold-seconds"] = *each.stored;
        } else {
            host->settings.erase("app.vorlane.group-membership/group-drag-hold-seconds");
        }
        pressAndMove(each.held);
        EXPECT_EQ(drags, std::vector<std::string>{each.dragged})
            << each.stored.value_or("(none)") << " after " << each.held;
        EXPECT_FALSE(router->clicks().pressTracking().has_value());
    }
    // A plain item never takes more than itself.
    drags.clear();
    router->routeClickMonitorEvent(mouse(Type::leftMouseDown, {20, 20}));
    executor.advanceBy(std::chrono::seconds(5));
    router->routeClickMonitorEvent(mouse(Type::leftMouseDragged, {40, 20}));
    EXPECT_EQ(drags, std::vector<std::string>{"window:org.example.Editor:7"});
}

TEST_F(GroupPressTest, HitTestingFindsMembersBeforeGroupsAndSkipsHiddenViews) {
    EXPECT_EQ(router->hitTesting().itemView(mouse(Type::leftMouseDown, {110, 20})), member);
    EXPECT_EQ(router->hitTesting().itemView(mouse(Type::leftMouseDown, {200, 20})), group);
    member->setHidden(true);
    EXPECT_EQ(router->hitTesting().itemView(mouse(Type::leftMouseDown, {110, 20})), group);
    // A hidden view in front never takes the hit from the one behind.
    const auto front = addView(viewFacts("window:front:1", {"activate"}), {{0, 0}, {600, 64}});
    front->setHidden(true);
    EXPECT_EQ(router->hitTesting().itemView(mouse(Type::leftMouseDown, {20, 20})), item);
    EXPECT_EQ(router->hitTesting().memberViews(group).size(), 1u);
    EXPECT_TRUE(router->hitTesting().memberViews(item).empty());
}

TEST_F(GroupPressTest, AScreenPointNamesTheTopLevelItemUnderItWhileTheBarIsInSight) {
    barFrame = platform::Rect{{300, 10}, {600, 64}};
    struct Case {
        platform::Point screen;
        std::optional<std::string> identity;
    };
    const std::vector<Case> cases{
        {{320, 30}, "window:org.example.Editor:7"},
        // A member's point names the group that holds it: the bar's top-level item.
        {{410, 30}, "group:app:org.example.Viewer"},
        {{500, 30}, "group:app:org.example.Viewer"},
        {{700, 30}, std::nullopt},
        // The same spot in the bar's own coordinates lies off the bar on the screen.
        {{20, 20}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto found = router->dragGeometry().itemIdentityAtScreenPoint(c.screen);
        EXPECT_EQ(found ? std::optional(found->token) : std::nullopt, c.identity)
            << c.screen.x << "," << c.screen.y;
    }
    concealed = true;
    EXPECT_EQ(router->dragGeometry().itemIdentityAtScreenPoint({320, 30}), std::nullopt);
}

TEST_F(GroupPressTest, InteractionPointsOfMembersChromeAndPlainItems) {
    using Point = InputRouter::ResolvedInteractionPoint;
    const ItemIdentity groupID{"group:app:org.example.Viewer"};
    const ItemIdentity memberID{"window:org.example.Viewer:1"};
    EXPECT_EQ(router->hitTesting().resolveInteractionPoint(member, InteractionVector::click),
              (Point{InteractionScope::child, memberID, groupID, groupID.token}));
    EXPECT_EQ(router->hitTesting().resolveInteractionPoint(member, InteractionVector::scroll),
              (Point{InteractionScope::container, groupID, std::nullopt, groupID.token}));
    EXPECT_EQ(router->hitTesting().resolveInteractionPoint(group, InteractionVector::click),
              (Point{InteractionScope::container, groupID, std::nullopt, groupID.token}));
    EXPECT_EQ(router->hitTesting().resolveInteractionPoint(item, InteractionVector::click),
              (Point{InteractionScope::topLevel, ItemIdentity{"window:org.example.Editor:7"},
                     std::nullopt, std::nullopt}));
}

// ---- Interaction actions ----

class CycleTest : public GroupPressTest {
protected:
    void SetUp() override {
        GroupPressTest::SetUp();
        host->items["group:app:org.example.Viewer"] = groupItem(
            "group:app:org.example.Viewer", {plainItem("w:A"), plainItem("w:B"), plainItem("w:C")});
    }
    std::string clickGroup() {
        verbs->invoked.clear();
        click({200, 20});
        executor.runUntilIdle();
        return verbs->invoked.empty() ? "" : verbs->invoked.back();
    }
};

TEST_F(CycleTest, ClickingAGroupsChromeStepsThroughItsWindowsAndWraps) {
    windows->order = {ItemIdentity{"w:B"}};
    EXPECT_EQ(clickGroup(), "activate w:C");
    EXPECT_EQ(clickGroup(), "activate w:A");
    windows->order = {ItemIdentity{"elsewhere"}};
    EXPECT_EQ(clickGroup(), "activate w:A");
    windows->order.clear();
    EXPECT_EQ(clickGroup(), "activate w:A");
}

TEST_F(CycleTest, ClickingAMemberLooksItUpInItsGroupAndActivatesIt) {
    host->items["window:org.example.Viewer:1"] = plainItem("window:org.example.Viewer:1");
    host->lookups.clear();
    verbs->invoked.clear();
    click({110, 20});
    executor.runUntilIdle();
    EXPECT_EQ(host->lookups, std::vector<std::string>{
                                 "window:org.example.Viewer:1 in group:app:org.example.Viewer"});
    EXPECT_EQ(verbs->invoked, std::vector<std::string>{"activate window:org.example.Viewer:1"});
}

TEST_F(CycleTest, ScrollingBackwardStepsToThePreviousWindow) {
    host->settings["app.vorlane.group-membership/natural-scroll-direction"] = "false";
    windows->order = {ItemIdentity{"w:B"}};
    pointer = {200, 20};
    router->scroll().handleScroll(scroll({200, 20}, 1.0, 0, false));
    executor.runUntilIdle();
    EXPECT_EQ(verbs->invoked, std::vector<std::string>{"activate w:A"});
    windows->order = {ItemIdentity{"elsewhere"}};
    router->scroll().handleScroll(scroll({200, 20}, 1.0, 0, false));
    executor.runUntilIdle();
    EXPECT_EQ(verbs->invoked.back(), "activate w:C");
}

TEST_F(CycleTest, GroupsOfApplicationsExpandTwoLevelsAndSelfActivatorsStandForThemselves) {
    host->items["group:app:org.example.Viewer"] =
        groupItem("group:app:org.example.Viewer",
                  {groupItem("app:1", {plainItem("w:1a"), plainItem("w:1b")}),
                   groupItem("app:2", {plainItem("w:2a"), plainItem("w:2b")})});
    std::vector<std::string> seen;
    for (int step = 0; step < 5; ++step) {
        seen.push_back(clickGroup());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"activate w:1a", "activate w:1b", "activate w:2a",
                                              "activate w:2b", "activate w:1a"}));

    auto self = groupItem("group:app:org.example.Viewer", {plainItem("w:x")});
    self.capabilities.vend(
        CapabilityKeys::activate,
        std::function<platform::Task<void>()>([]() -> platform::Task<void> { co_return; }));
    host->items["group:app:org.example.Viewer"] = self;
    EXPECT_EQ(clickGroup(), "activate group:app:org.example.Viewer");
    // Without a source item a cycle still activates the target itself.
    host->items.clear();
    EXPECT_EQ(clickGroup(), "activate group:app:org.example.Viewer");
}

TEST_F(CycleTest, QuickScrollTicksActOneAfterAnotherEachSeeingTheLastOnesResult) {
    windows->order = {ItemIdentity{"w:A"}};
    pointer = {200, 20};
    router->scroll().handleScroll(scroll({200, 20}, 60.0, 0, true));
    executor.runUntilIdle();
    EXPECT_EQ(verbs->invoked,
              (std::vector<std::string>{"activate w:B", "activate w:C", "activate w:A",
                                        "activate w:B", "activate w:C"}));
    // Each step closed an open tower first.
    EXPECT_EQ(std::count(towers->calls.begin(), towers->calls.end(), "dismiss"), 5);
}

TEST_F(CycleTest, AWheelStepsOnlyThroughItemsThatHaveWindowsToGoThrough) {
    struct Case {
        std::string token;
        bool activatesItself;
        // The windows open now, by their owners.
        std::vector<std::string> openOwners;
        std::vector<std::string> invoked;
    };
    const std::vector<Case> cases{
        {"type:trash", true, {}, {}},
        {"bundle:org.example.Editor", false, {}, {}},
        {"bundle:org.example.Editor", false, {"org.example.Other"}, {}},
        {"bundle:org.example.Editor",
         false,
         {"org.example.Editor"},
         {"activate bundle:org.example.Editor"}},
        {"window:org.example.Editor:9", true, {}, {"activate window:org.example.Editor:9"}},
    };
    pointer = {320, 20};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token + " with " + std::to_string(c.openOwners.size()) + " window(s)");
        auto view =
            addView(viewFacts(c.token, c.activatesItself ? std::vector<std::string>{"activate"}
                                                         : std::vector<std::string>{}),
                    {{300, 4}, {48, 48}});
        auto item = plainItem(c.token);
        if (c.activatesItself) {
            item.capabilities.vend(
                CapabilityKeys::activate,
                std::function<platform::Task<void>()>([]() -> platform::Task<void> { co_return; }));
        }
        host->items[c.token] = item;
        windows->open.clear();
        for (const auto& owner : c.openOwners) {
            windows->open.push_back(WindowInfo{WindowIdentity::identity(owner, 1), owner});
        }
        verbs->invoked.clear();
        router->scroll().handleScroll(scroll({320, 20}, 1.0, 0, false));
        executor.runUntilIdle();
        EXPECT_EQ(verbs->invoked, c.invoked);
        // A click bound to a cycle is not a wheel step: the item it lands on acts.
        host->settings["app.vorlane.group-membership/binding.topLevel.click"] = "cycle";
        verbs->invoked.clear();
        click({320, 20});
        executor.runUntilIdle();
        EXPECT_EQ(verbs->invoked, std::vector<std::string>{"activate " + c.token});
        host->settings.erase("app.vorlane.group-membership/binding.topLevel.click");
        view->removeFromSuperview();
    }
}

// ---- Scroll routing ----

class ScrollRoutingTest : public CycleTest {};

TEST_F(ScrollRoutingTest, PreciseDeltasMakeStepsAndANewGestureDropsTheRemainder) {
    windows->order = {ItemIdentity{"w:A"}};
    pointer = {200, 20};
    router->scroll().handleScroll(scroll({200, 20}, 30.0, 0, true));
    executor.runUntilIdle();
    EXPECT_EQ(verbs->invoked.size(), 2u);
    EXPECT_DOUBLE_EQ(router->scroll().scrollAccumulator().tickRemainder(), 6.0);
    router->scroll().handleScroll(scroll({200, 20}, 6.0, 0, true, platform::scrollphase::began));
    executor.runUntilIdle();
    EXPECT_EQ(verbs->invoked.size(), 2u);
    // Momentum after the fingers lift adds nothing.
    auto momentum = scroll({200, 20}, 400.0, 0, true);
    momentum.momentumPhase = platform::scrollphase::changed;
    router->scroll().handleScroll(momentum);
    executor.runUntilIdle();
    EXPECT_EQ(verbs->invoked.size(), 2u);
}

TEST_F(ScrollRoutingTest, AConcealedBarOrAPointerOffTheBarTakesNoScroll) {
    pointer = {200, 20};
    concealed = true;
    router->scroll().handleScroll(scroll({200, 20}, 0, 3.0, false));
    concealed = false;
    pointer = {200, 80};
    router->scroll().handleScroll(scroll({200, 20}, 0, 3.0, false));
    barFrame.reset();
    pointer = {200, 20};
    router->scroll().handleScroll(scroll({200, 20}, 0, 3.0, false));
    executor.runUntilIdle();
    EXPECT_TRUE(verbs->invoked.empty());
    EXPECT_EQ(router->scroll().scrollAccumulator().stepRemainder(), 0);
}

TEST_F(ScrollRoutingTest, SensitivityGathersWheelClicksAndAChangeStartsAfresh) {
    host->settings["app.vorlane.group-membership/scroll-sensitivity"] = "3";
    pointer = {200, 20};
    for (int wheel = 0; wheel < 2; ++wheel) {
        router->scroll().handleScroll(scroll({200, 20}, 0, 1.0, false));
    }
    executor.runUntilIdle();
    EXPECT_TRUE(verbs->invoked.empty());
    host->settings["app.vorlane.group-membership/scroll-sensitivity"] = "2";
    router->scroll().handleScroll(scroll({200, 20}, 0, 1.0, false));
    executor.runUntilIdle();
    EXPECT_TRUE(verbs->invoked.empty());
    router->scroll().handleScroll(scroll({200, 20}, 0, 1.0, false));
    executor.runUntilIdle();
    EXPECT_EQ(verbs->invoked.size(), 1u);
}

TEST_F(ScrollRoutingTest, TheMainAxisTakesTheLargerDeltaAndFollowsTheDevice) {
    EXPECT_EQ(router->scroll().scrollMainAxisDelta(scroll({0, 0}, 0.0, -3.0, false)), -3.0);
    EXPECT_EQ(router->scroll().scrollMainAxisDelta(scroll({0, 0}, 2.0, 2.0, false)), 2.0);
    auto inverted = scroll({0, 0}, 5.0, 1.0, true);
    inverted.isDirectionInvertedFromDevice = true;
    EXPECT_EQ(router->scroll().scrollMainAxisDelta(inverted), -5.0);
    host->vertical = true;
    EXPECT_EQ(router->scroll().scrollMainAxisDelta(scroll({0, 0}, 1.0, 4.0, false)), 4.0);
}

// Four desktops: the first empty (its tile before the bar's own items unless it is the one shown),
// the second shown unless the first is, the third holding windows (their group after the bar's
// own items), the fourth empty.
class BackgroundScrollTest : public test_support::RouterFixture {
protected:
    void SetUp() override {
        RouterFixture::SetUp();
        (void)gestures->registerBindings(
            {GestureBinding{Direction::mainEnd, ModifierSet{}, "app.vorlane.space.next"},
             GestureBinding{Direction::mainStart, ModifierSet{}, "app.vorlane.space.previous"}});
        pointer = {20, 20};
    }
    void showDesktops(bool firstShown = false) {
        const auto desktop = [this](const std::string& token, const std::string& owner,
                                    const std::string& section, double x) {
            ownership->owners[token] = owner;
            auto facts = viewFacts(token, {"activate"});
            facts.section = section;
            addView(facts, {{x, 4}, {32, 32}});
        };
        if (!firstShown) {
            desktop("space:1", "app.vorlane.spacessource", "spaces.before", 140);
        }
        addView(viewFacts("window:org.example.Shown:7", {"activate"}), {{180, 4}, {32, 32}});
        if (firstShown) {
            desktop("space:2", "app.vorlane.spacessource", "spaces.after", 200);
        }
        desktop("group:space:3", "app.vorlane.spacessource.by-space", "spaces.after", 220);
        desktop("space:4", "app.vorlane.spacessource", "spaces.after", 260);
    }
    // One wheel step over the empty bar, as the bar shows after a render pass.
    void wheel(double delta) {
        focus->clearIndex();
        router->scroll().handleScroll(scroll({20, 20}, 0, delta, false));
        executor.runUntilIdle();
    }
};

TEST_F(BackgroundScrollTest, AScrollOverTheEmptyBarStepsFromTheDesktopShownToItsNeighbours) {
    showDesktops();
    wheel(1.0);
    wheel(-1.0);
    EXPECT_EQ(verbs->invoked, (std::vector<std::string>{"app.vorlane.space.next group:space:3",
                                                        "app.vorlane.space.previous space:1"}));
}

TEST_F(BackgroundScrollTest, StepsGoOnFromWhereTheLastOneLandedUntilTheBarIsRebuilt) {
    showDesktops();
    for (int step = 0; step < 3; ++step) {
        router->scroll().handleScroll(scroll({20, 20}, 0, 1.0, false));
    }
    executor.runUntilIdle();
    // Past the last desktop the step stays on it.
    EXPECT_EQ(verbs->invoked, (std::vector<std::string>{"app.vorlane.space.next group:space:3",
                                                        "app.vorlane.space.next space:4",
                                                        "app.vorlane.space.next space:4"}));
}

TEST_F(BackgroundScrollTest, TheFirstDesktopHasNoneBeforeIt) {
    showDesktops(true);
    wheel(-1.0);
    EXPECT_TRUE(verbs->invoked.empty());
    wheel(1.0);
    EXPECT_EQ(verbs->invoked, std::vector<std::string>{"app.vorlane.space.next space:2"});
}

TEST_F(BackgroundScrollTest, TheSettingAndTheGestureBindingsGateBackgroundSteps) {
    showDesktops();
    host->settings["app.vorlane.spaces/switchSpacesOnScroll"] = "false";
    router->scroll().handleScroll(scroll({20, 20}, 0, 1.0, false));
    host->settings["app.vorlane.spaces/switchSpacesOnScroll"] = "true";
    // Held modifiers the bindings do not name never disqualify them; the bindings need none.
    auto withCommand = scroll({20, 20}, 0, 1.0, false);
    withCommand.modifierFlags = platform::modifier::command;
    router->scroll().handleScroll(withCommand);
    executor.runUntilIdle();
    EXPECT_EQ(verbs->invoked, std::vector<std::string>{"app.vorlane.space.next group:space:3"});
}

TEST_F(ClickRoutingTest, TheDragStateIsNoneUntilADragOrASettleIsUnderWay) {
    EXPECT_EQ(router->dragRenderState(), std::nullopt);
    EXPECT_EQ(router->dragRenderSummary(), std::nullopt);
    router->dragSession().settleOrigins[ItemIdentity{"a"}] = platform::Rect{{1, 2}, {3, 4}};
    const auto settling = router->dragRenderSummary();
    ASSERT_TRUE(settling);
    EXPECT_EQ(settling->hiddenIdentity, std::nullopt);
    EXPECT_TRUE(settling->shiftOffsets.empty());
    EXPECT_EQ(settling->settleOrigins.size(), 1u);

    router->dragSession().machine.session =
        DragMachine::Session{DropGapPreview::Drag::refused(),
                             DropGapPreview::Layout::empty(),
                             DroppedItemRef{"app.vorlane.spacessource", ItemIdentity{"space:2"}},
                             std::nullopt,
                             {},
                             std::nullopt};
    EXPECT_EQ(router->dragRenderSummary()->hiddenIdentity, std::nullopt);
    router->dragSession().pendingAcceptDropRemoval = ItemIdentity{"doc"};
    EXPECT_EQ(router->dragRenderSummary()->hiddenIdentity, ItemIdentity{"doc"});
}

TEST_F(ClickRoutingTest, DropMarksStayOnOneItemAndTheSettingHidesThem) {
    const auto other =
        addView(viewFacts("bundle:org.example.Other", {"activate"}), {{100, 4}, {48, 48}});
    router->dropMarks().markDropTarget(item, ApplicationFileDrop::Mark::accepts);
    router->dropMarks().markDropTarget(item, ApplicationFileDrop::Mark::refuses);
    EXPECT_EQ(item->mark, DragMark::takesDrop);
    router->dropMarks().markDropTarget(other, ApplicationFileDrop::Mark::refuses);
    EXPECT_EQ(item->mark, DragMark::none);
    EXPECT_EQ(other->mark, DragMark::refusesDrop);
    host->settings["app.vorlane.host/showDropTargetMark"] = "false";
    router->dropMarks().markDropTarget(item, ApplicationFileDrop::Mark::accepts);
    EXPECT_EQ(other->mark, DragMark::none);
    EXPECT_EQ(item->mark, DragMark::none);

    router->dropMarks().markGroupingTarget(std::nullopt, ItemIdentity{"bundle:org.example.Other"});
    EXPECT_EQ(other->mark, DragMark::grouping);
    router->dropMarks().markGroupingTarget(ItemIdentity{"bundle:org.example.Other"},
                                           ItemIdentity{"window:org.example.Editor:7"});
    EXPECT_EQ(other->mark, DragMark::none);
    EXPECT_EQ(item->mark, DragMark::grouping);
}

} // namespace
} // namespace vorlane::input
