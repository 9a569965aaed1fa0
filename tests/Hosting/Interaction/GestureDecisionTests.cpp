// The decisions behind clicks and scrolls on the bar: the press-drag gesture and the pressure
// curves, the scroll step accumulator, the interaction scopes, group overrides and dispatch, the
// click cycle, the drop table and entry bands, and item-menu row visibility with its settings
// rows.
#include "Engine/Layout/PressureSchedule.h"
#include "Hosting/Interaction/GroupClickCycle.h"
#include "Hosting/Interaction/GroupDropTargeting.h"
#include "Hosting/Interaction/InteractionBindings.h"
#include "Hosting/Interaction/ItemMenuRowVisibility.h"
#include "Hosting/Interaction/PressDragGesture.h"
#include "Hosting/Interaction/ScrollStepAccumulator.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

namespace vorlane {
namespace {

using Scope = InteractionScope;
using Vector = InteractionVector;
using Action = InteractionAction;
using Direction = GestureDirection;

// Defined here because this file does not include the shared interaction test support.
ItemIdentity id(const std::string& token) {
    return ItemIdentity{token};
}

// ---- Press-drag gesture ----

TEST(PressDragGesture, AMoveOfExactlyTheThresholdIsStillAClick) {
    // Pressed at (10, 10) at time 100, with a threshold of 4 and no hold. Only the distance from
    // the press point can change the result.
    const PressDragGesture gesture{{10.0, 10.0}, 4.0, 100.0, std::nullopt};
    struct Case {
        platform::Point at;
        PressResolution phase;
        PressResolution release;
    };
    // The threshold itself still belongs to the click: 14 - 10 is 4 and stays pending, while 4.01
    // is a drag. A move to (13, 14) covers 5 although neither coordinate changes by more than 4,
    // and (12.8, 12.8) covers about 3.96 and stays below.
    const Case cases[] = {
        {{10.0, 10.0}, PressResolution::pending, PressResolution::click},
        {{14.0, 10.0}, PressResolution::pending, PressResolution::click},
        {{10.0, 6.0}, PressResolution::pending, PressResolution::click},
        {{14.01, 10.0}, PressResolution::drag, PressResolution::drag},
        // 3-4-5: diagonal distance counts, not the larger coordinate.
        {{13.0, 14.0}, PressResolution::drag, PressResolution::drag},
        {{12.8, 12.8}, PressResolution::pending, PressResolution::click},
    };
    for (const auto& each : cases) {
        // The same point is asked about twice, since an undecided press is pending while the
        // button is down but becomes a click once it is released; a drag is a drag in both.
        EXPECT_EQ(gesture.phase(each.at), each.phase) << each.at.x << "," << each.at.y;
        EXPECT_EQ(gesture.release(each.at), each.release) << each.at.x << "," << each.at.y;
    }
}

TEST(PressDragGesture, APressEscalatesExactlyAtItsHoldAndNeverWithoutOne) {
    const PressDragGesture held{{0, 0}, 4.0, 100.0, 0.4};
    EXPECT_EQ(held.escalation(100.39), DragEscalation::item);
    // Reaching the hold is enough: 100 + 0.4 is the first moment at which the enclosing item is
    // dragged, and 100.39 is still too early.
    EXPECT_EQ(held.escalation(100.4), DragEscalation::enclosing);
    EXPECT_EQ(held.escalation(500.0), DragEscalation::enclosing);
    const PressDragGesture unheld{{0, 0}, 4.0, 100.0, std::nullopt};
    // Without a hold there is no moment to reach, so even a very long press keeps dragging the
    // item itself.
    EXPECT_EQ(unheld.escalation(1e9), DragEscalation::item);
}

TEST(PressureSchedule, ScalarsProgressAndTheTwoLevers) {
    // Eight intervals have nine ends, spaced 1/8 apart.
    EXPECT_EQ(PressureSchedule::sampledScalars(8).size(), 9u);
    EXPECT_DOUBLE_EQ(PressureSchedule::sampledScalars(8)[1], 0.125);
    // Zero or fewer intervals are treated as one, which leaves the two ends and avoids a division
    // by zero.
    EXPECT_EQ(PressureSchedule::sampledScalars(0), (std::vector<double>{0.0, 1.0}));
    EXPECT_EQ(PressureSchedule::sampledScalars(-3), (std::vector<double>{0.0, 1.0}));

    EXPECT_DOUBLE_EQ(PressureSchedule::progress(1.0, 1.0, 0.5), 0.0);
    // Progress runs from the upper value down to the lower: (1.0 - 0.75) / (1.0 - 0.5) is 0.5.
    // Below the lower value it stays at 1, as the next line shows.
    EXPECT_DOUBLE_EQ(PressureSchedule::progress(0.75, 1.0, 0.5), 0.5);
    EXPECT_DOUBLE_EQ(PressureSchedule::progress(0.2, 1.0, 0.5), 1.0);
    // The two ends coincide, so the span to divide by is zero; a value below it still counts as
    // full progress.
    EXPECT_DOUBLE_EQ(PressureSchedule::progress(0.2, 0.5, 0.5), 1.0);

    // Gaps tighten from 1 down to the boundary, then stay; icons shrink below the boundary.
    EXPECT_DOUBLE_EQ(GapLever::modifier(1.0, 12.0, 4.0, 0.5), 12.0);
    // Halfway between 1 and the boundary 0.5, so half of the difference is taken off: 12 - 0.5 *
    // (12 - 4) = 8.
    EXPECT_DOUBLE_EQ(GapLever::modifier(0.75, 12.0, 4.0, 0.5), 8.0);
    EXPECT_DOUBLE_EQ(GapLever::modifier(0.5, 12.0, 4.0, 0.5), 4.0);
    EXPECT_DOUBLE_EQ(GapLever::modifier(-2.0, 12.0, 4.0, 0.5), 4.0);
    EXPECT_DOUBLE_EQ(GapLever::modifier(3.0, 12.0, 4.0, 0.5), 12.0);
    // A tight gap of 20 is larger than the normal 12. Pressure must not widen a gap, so the result
    // stays 12.
    EXPECT_DOUBLE_EQ(GapLever::modifier(0.2, 12.0, 20.0, 0.5), 12.0);
    EXPECT_DOUBLE_EQ(IconScaleLever::scale(0.75, 0.5, 0.5), 1.0);
    // The scale starts to fall at the boundary. At 0.25 half the way from 0.5 to 0 is done, so
    // half of the possible shrinking applies: 1 - 0.5 * (1 - 0.5) = 0.75.
    EXPECT_DOUBLE_EQ(IconScaleLever::scale(0.25, 0.5, 0.5), 0.75);
    EXPECT_DOUBLE_EQ(IconScaleLever::scale(0.0, 0.5, 0.5), 0.5);
    // A smallest scale of 2 would enlarge the icons under pressure; the result is held at 1.
    EXPECT_DOUBLE_EQ(IconScaleLever::scale(-1.0, 2.0, 0.5), 1.0);
    // With the boundary at 0 there is no range left to shrink in, so the icons keep their size.
    EXPECT_DOUBLE_EQ(IconScaleLever::scale(0.0, 0.5, 0.0), 1.0);
}

// ---- Scroll step accumulator ----

TEST(ScrollStepAccumulator, PreciseDeltasMakeATickPerTwelvePointsAndKeepTheRest) {
    ScrollStepAccumulator accumulator(1);
    EXPECT_TRUE(accumulator.feed(5.0, true, false).empty());
    EXPECT_TRUE(accumulator.feed(5.0, true, false).empty());
    // The third delta brings the sum to 15, which is one tick of 12 with 3 carried over. Dropping
    // the remainder would make slow scrolling lose distance.
    EXPECT_EQ(accumulator.feed(5.0, true, false), std::vector<Direction>{Direction::mainEnd});
    EXPECT_DOUBLE_EQ(accumulator.tickRemainder(), 3.0);

    ScrollStepAccumulator single(1);
    // One large delta may hold several ticks: 30 is two times 12, with 6 left.
    EXPECT_EQ(single.feed(30.0, true, false),
              (std::vector<Direction>{Direction::mainEnd, Direction::mainEnd}));
    EXPECT_DOUBLE_EQ(single.tickRemainder(), 6.0);
    EXPECT_EQ(ScrollStepAccumulator(1).feed(12.0, true, false),
              std::vector<Direction>{Direction::mainEnd});
    // The sign chooses the direction, and exactly twelve points are enough for a tick either way.
    EXPECT_EQ(ScrollStepAccumulator(1).feed(-12.0, true, false),
              std::vector<Direction>{Direction::mainStart});
}

TEST(ScrollStepAccumulator, SensitivityGathersTicksIntoOneStep) {
    ScrollStepAccumulator accumulator(3);
    EXPECT_TRUE(accumulator.feed(1.0, false, false).empty());
    EXPECT_TRUE(accumulator.feed(1.0, false, false).empty());
    // The third tick completes a step of sensitivity 3 and empties the count, so the opposite tick
    // that follows takes the remainder to -1 and not to 2.
    EXPECT_EQ(accumulator.feed(1.0, false, false), std::vector<Direction>{Direction::mainEnd});
    EXPECT_TRUE(accumulator.feed(-1.0, false, false).empty());
    EXPECT_EQ(accumulator.stepRemainder(), -1);
    // A half-gathered step is dropped by a reset; the sensitivity stays.
    accumulator.reset();
    EXPECT_EQ(accumulator.stepRemainder(), 0);
    EXPECT_EQ(accumulator.sensitivity(), 3);
}

// A wheel event is one tick whatever its size, so one fast notch never steps through several
// windows and a small one still steps.
TEST(ScrollStepAccumulator, EachWheelEventIsOneTickWhateverItsSize) {
    const struct {
        double lines;
        std::vector<Direction> steps;
    } cases[] = {
        {3.0, {Direction::mainEnd}},     {1.0, {Direction::mainEnd}},
        {0.125, {Direction::mainEnd}},   {-0.5, {Direction::mainStart}},
        {-40.0, {Direction::mainStart}}, {0.0, {}},
    };
    // Each case gets an accumulator of its own, so nothing carried over from one size can complete
    // or cancel the step of the next. The event of size 0 has no direction and makes no tick.
    for (const auto& c : cases) {
        ScrollStepAccumulator accumulator(1);
        EXPECT_EQ(accumulator.feed(c.lines, false, false), c.steps) << c.lines;
        EXPECT_EQ(accumulator.stepRemainder(), 0) << c.lines;
    }
    // At sensitivity 2, two events of any size make one step.
    ScrollStepAccumulator accumulator(2);
    EXPECT_TRUE(accumulator.feed(0.25, false, false).empty());
    EXPECT_EQ(accumulator.feed(5.0, false, false), std::vector<Direction>{Direction::mainEnd});
}

TEST(ScrollStepAccumulator, MomentumAndNonFiniteDeltasNeverStepAndSensitivityIsClamped) {
    ScrollStepAccumulator accumulator(1);
    // The last argument marks momentum. Counted as an ordinary delta, 500 would give 41 ticks and
    // leave 8; here it gives no step, and the remainder checked below shows that it is not stored
    // for later either.
    EXPECT_TRUE(accumulator.feed(500.0, true, true).empty());
    EXPECT_TRUE(accumulator.feed(40.0, false, true).empty());
    EXPECT_DOUBLE_EQ(accumulator.tickRemainder(), 0.0);
    // Non-finite deltas have to be turned away before the ticks are counted, because converting
    // infinity or NaN to an integer is undefined, and a NaN added to the remainder would spoil
    // later sums.
    EXPECT_TRUE(accumulator.feed(std::numeric_limits<double>::infinity(), true, false).empty());
    EXPECT_TRUE(accumulator.feed(std::numeric_limits<double>::quiet_NaN(), false, false).empty());
    // The sensitivity is brought into the range 1 to 5 on construction. A value of 0 would leave
    // no number of ticks that makes up a step.
    EXPECT_EQ(ScrollStepAccumulator(0).sensitivity(), 1);
    EXPECT_EQ(ScrollStepAccumulator(9).sensitivity(), 5);
}

// ---- Interaction scopes, overrides and dispatch ----

TEST(InteractionScopeClassifier, MembersScrollTheirGroupAndExpandersWithoutActivationAreChrome) {
    struct Case {
        bool member, expandable, activate;
        Vector vector;
        Scope scope;
    };
    // Membership is what separates the first two rows: a member's click is its own, but its scroll
    // goes to the container. For items that are no members the vector makes no difference in these
    // cases. Being expandable without activation makes a container, while an expandable item that
    // can be activated is top level like one that cannot expand.
    const Case cases[] = {
        {true, false, true, Vector::click, Scope::child},
        {true, false, true, Vector::scroll, Scope::container},
        {false, true, false, Vector::click, Scope::container},
        {false, true, false, Vector::scroll, Scope::container},
        {false, true, true, Vector::click, Scope::topLevel},
        {false, false, false, Vector::click, Scope::topLevel},
        {false, false, true, Vector::scroll, Scope::topLevel},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(InteractionScopeClassifier::scope(each.member, each.expandable, each.activate,
                                                    each.vector),
                  each.scope)
            << each.member << each.expandable << each.activate;
    }
}

SettingsBag knobs(std::map<std::string, SettingsValue> values) {
    SettingsBag bag;
    for (auto& [key, value] : values) {
        bag.values.emplace(key, value);
    }
    return bag;
}

TEST(InteractionDispatchDecision, AGroupsClickKnobsOverrideTheSlotButNeverAScroll) {
    const auto standard = InteractionBindings::standard();
    // One bag serves the four checks below, so they also show that a knob for one scope and vector
    // does not leak into another.
    const auto silenced = knobs({{"binding.container.click", SettingsValue::text("none")},
                                 {"binding.child.click", SettingsValue::text("cycle")}});
    // "none" switches the action off. It must not be confused with a missing knob, which would
    // fall back to the standard slot and cycle.
    EXPECT_EQ(
        InteractionDispatchDecision::action(Scope::container, Vector::click, standard, silenced),
        std::nullopt);
    EXPECT_EQ(InteractionDispatchDecision::action(Scope::child, Vector::click, standard, silenced),
              Action::cycle);
    // The container's click is silenced in this bag, yet its scroll still takes the standard
    // action, as there is no knob for scrolling.
    EXPECT_EQ(
        InteractionDispatchDecision::action(Scope::container, Vector::scroll, standard, silenced),
        Action::cycle);
    EXPECT_EQ(
        InteractionDispatchDecision::action(Scope::topLevel, Vector::click, standard, silenced),
        Action::activate);

    // "default", an unknown text and a value that is no text keep the global slot.
    for (const auto& value : {SettingsValue::text("default"), SettingsValue::text("Cycle"),
                              SettingsValue::boolean(false)}) {
        const auto bag = knobs({{"binding.container.click", value}});
        EXPECT_EQ(GroupInteractionOverrides::choice(Scope::container, Vector::click, bag),
                  InteractionOverrideChoice::useDefault);
        EXPECT_EQ(
            InteractionDispatchDecision::action(Scope::container, Vector::click, standard, bag),
            Action::cycle);
    }
    // Only some pairs of scope and vector have a knob. A scroll and a top-level click have no key
    // at all, so nothing can be stored that would override them.
    EXPECT_EQ(GroupInteractionOverrides::key(Scope::container, Vector::scroll), std::nullopt);
    EXPECT_EQ(GroupInteractionOverrides::key(Scope::topLevel, Vector::click), std::nullopt);
}

TEST(InteractionDispatchDecision, RetiredKeysAreDrainedAndMigrated) {
    // Only the retired scroll key is taken out; the click key beside it is still in use and must
    // survive with its value.
    const auto drained = InteractionBindings::draining(
        knobs({{"binding.child.scroll", SettingsValue::text("cycle")},
               {"binding.child.click", SettingsValue::text("activate")}}));
    EXPECT_EQ(drained, knobs({{"binding.child.click", SettingsValue::text("activate")}}));

    // The old flag becomes the child's click action, true giving "cycle" and false giving
    // "activate". The old key is gone from the result, so a second run finds nothing to migrate.
    EXPECT_EQ(GroupInteractionOverrides::migratingRetiredClickCyclesWindows(
                  knobs({{"click-cycles-windows", SettingsValue::boolean(true)}})),
              knobs({{"binding.child.click", SettingsValue::text("cycle")}}));
    EXPECT_EQ(GroupInteractionOverrides::migratingRetiredClickCyclesWindows(
                  knobs({{"click-cycles-windows", SettingsValue::boolean(false)}})),
              knobs({{"binding.child.click", SettingsValue::text("activate")}}));
    // A value already stored under the new key wins: "none" stays although the flag would give
    // "cycle". The old key is removed all the same.
    EXPECT_EQ(GroupInteractionOverrides::migratingRetiredClickCyclesWindows(
                  knobs({{"click-cycles-windows", SettingsValue::boolean(true)},
                         {"binding.child.click", SettingsValue::text("none")}})),
              knobs({{"binding.child.click", SettingsValue::text("none")}}));
    // The text "true" is not a boolean, so it is not read as one and the bag comes back whole, old
    // key included.
    const auto notBoolean = knobs({{"click-cycles-windows", SettingsValue::text("true")}});
    EXPECT_EQ(GroupInteractionOverrides::migratingRetiredClickCyclesWindows(notBoolean),
              notBoolean);
}

TEST(InteractionDispatchDecision, ActivationTargetsAndScrollDirection) {
    const auto group = id("group:app:org.example.Editor");
    const std::vector<ItemIdentity> members{id("window:a:1"), id("window:a:2")};
    // Activating a group means activating its members unless the flag asks for the group itself.
    // With an empty member list the group is the target as well, so the list of targets is not
    // empty in any of the three cases.
    EXPECT_EQ(InteractionDispatchDecision::activationTargets(group, false, members), members);
    EXPECT_EQ(InteractionDispatchDecision::activationTargets(group, true, members),
              std::vector<ItemIdentity>{group});
    EXPECT_EQ(InteractionDispatchDecision::activationTargets(group, false, {}),
              std::vector<ItemIdentity>{group});
    // The flag reverses the direction; without it the direction passes through unchanged.
    EXPECT_EQ(InteractionDispatchDecision::direction(Direction::mainEnd, false),
              Direction::mainEnd);
    EXPECT_EQ(InteractionDispatchDecision::direction(Direction::mainEnd, true),
              Direction::mainStart);
}

// ---- Click cycle ----

TEST(GroupClickCycle, StepsWrapAndStartAtAnEndWhenTheActiveWindowIsNotListed) {
    const std::vector<ItemIdentity> windows{id("w1"), id("w2"), id("w3")};
    EXPECT_EQ(GroupClickCycle::next(windows, id("w3")), id("w1"));
    EXPECT_EQ(GroupClickCycle::next(windows, id("w1")), id("w2"));
    EXPECT_EQ(GroupClickCycle::previous(windows, id("w1")), id("w3"));
    // Without a position to step from, next() starts at the front and previous() at the back. An
    // active window that is not in the list is treated the same way.
    EXPECT_EQ(GroupClickCycle::next(windows, std::nullopt), id("w1"));
    EXPECT_EQ(GroupClickCycle::previous(windows, std::nullopt), id("w3"));
    EXPECT_EQ(GroupClickCycle::next(windows, id("other")), id("w1"));
    EXPECT_EQ(GroupClickCycle::next({}, id("w1")), std::nullopt);
    // A single window wraps round to itself, whereas an empty list has nothing to return.
    EXPECT_EQ(GroupClickCycle::next({id("w1")}, id("w1")), id("w1"));
    // The first occurrence of the active window counts.
    EXPECT_EQ(GroupClickCycle::next({id("a"), id("b"), id("a"), id("c")}, id("a")), id("b"));
}

TEST(GroupClickCycle, AUserGroupsWindowsAreTheOpenWindowsOfItsApplicationsSortedByText) {
    // Builds the token from the application and the number, so the application can be found both
    // in the window's own field and in its identity.
    const auto window = [](const std::string& app, int number) {
        const auto token = "window:" + app + ":" + std::to_string(number);
        return WindowInfo{id(token), app, "", false, false};
    };
    const auto group = [](std::vector<std::string> members) {
        UserGroupRecord record;
        for (auto& member : members) {
            record.memberIdentities.push_back(id(member));
        }
        return record;
    };
    // Deliberately not in the expected order. Sorting is by text and not by number, so
    // "window:mail:10" comes before "window:mail:9", as '1' sorts before '9'.
    const std::vector<WindowInfo> open{window("mail", 9), window("notes", 2), window("mail", 10),
                                       window("web", 1)};
    // The first group holding the active application counts; a member naming no application
    // adds nothing.
    const std::vector<UserGroupRecord> groups{
        group({"bundle:web"}), group({"bundle:mail", "group:usergroup:x", "bundle:notes"}),
        group({"bundle:mail", "bundle:web"})};
    // A window, a bundle or an application group can each name the active application. For mail
    // the second and third groups both match, and the missing web window shows that only the
    // second was used. "chat" belongs to no group and "spaces:1" names no application, so both
    // give an empty list, as does having no active item.
    const struct {
        std::optional<ItemIdentity> active;
        std::vector<ItemIdentity> expected;
    } cases[] = {
        {id("window:notes:2"), {id("window:mail:10"), id("window:mail:9"), id("window:notes:2")}},
        {id("bundle:mail"), {id("window:mail:10"), id("window:mail:9"), id("window:notes:2")}},
        {id("group:app:web"), {id("window:web:1")}},
        {id("window:chat:4"), {}},
        {id("spaces:1"), {}},
        {std::nullopt, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GroupClickCycle::userGroupWindows(c.active, groups, open), c.expected)
            << (c.active ? c.active->token : "none");
    }
    // The application has open windows, but without a group that holds it there is nothing to
    // cycle through.
    EXPECT_TRUE(GroupClickCycle::userGroupWindows(id("window:mail:9"), {}, open).empty());
}

// ---- Drop table and entry bands ----

TEST(GroupDropTargeting, TheDropTable) {
    using namespace GroupDropTargeting;
    // The three kinds of source are a plain item, a member of group h and the whole group h. They
    // are then crossed with a plain target and with a target inside another group g.
    const auto s = DragSource::plainItem(id("S"));
    const auto m = DragSource::groupMember(id("M"), "group:usergroup:h");
    const auto h = DragSource::groupItem("group:usergroup:h");
    // dropTarget() tells the two apart by the token: the one of a user group leads inside the
    // group, the other is a plain item.
    const auto t = dropTarget(id("T"));
    const auto g = dropTarget(id("group:usergroup:g"));
    EXPECT_EQ(t, DropTarget::plainItem(id("T")));
    EXPECT_EQ(g, DropTarget::insideGroup("group:usergroup:g"));

    // Dropping on an item creates a group, dropping on a group joins it. The last value is the
    // group the dragged item leaves, empty for a plain item and h for the member.
    EXPECT_EQ(classify(s, t), Outcome::create(id("S"), id("T"), std::nullopt));
    EXPECT_EQ(classify(s, g), Outcome::join("group:usergroup:g", id("S"), std::nullopt));
    EXPECT_EQ(classify(m, t), Outcome::create(id("M"), id("T"), "group:usergroup:h"));
    EXPECT_EQ(classify(m, g), Outcome::join("group:usergroup:g", id("M"), "group:usergroup:h"));
    // For these three targets the source has no influence, so each of the sources must give the
    // same outcome.
    for (const auto& source : {s, m, h}) {
        EXPECT_EQ(classify(source, DropTarget::gap()), Outcome::reorder());
        EXPECT_EQ(classify(source, DropTarget::foldGrid()), Outcome::reorderOnly());
        EXPECT_EQ(classify(source, DropTarget::selfTarget()), Outcome::noOp());
    }
    // A whole group is never put into another or merged with an item here; over either target it
    // only changes its place.
    EXPECT_EQ(classify(h, t), Outcome::reorder());
    EXPECT_EQ(classify(h, g), Outcome::reorder());
}

TEST(GroupDropTargeting, EntryBandsAndRegions) {
    using namespace GroupDropTargeting;
    using Item = DropRepositionMapping::RenderedItem;
    // The insets are 0, 5, 8 and 10 for widths of 20, 30, 40 and 100. A fifth of the width would
    // be 4, 6, 8 and 20, so in these cases a narrow item keeps a band of at least 20 and a wide
    // one gives up no more than 10 at each end.
    EXPECT_EQ(innerBand(Item{id("a"), "p", 0, 20}), (std::pair<double, double>{0, 20}));
    EXPECT_EQ(innerBand(Item{id("a"), "p", 0, 30}), (std::pair<double, double>{5, 25}));
    EXPECT_EQ(innerBand(Item{id("a"), "p", 0, 40}), (std::pair<double, double>{8, 32}));
    EXPECT_EQ(innerBand(Item{id("a"), "p", 100, 200}), (std::pair<double, double>{110, 190}));

    // The item of width 16 is a target over its whole width, so its very edge counts. The wide one
    // runs from 20 to 60 with a band from 28 to 52: 20 is on the item but outside the band and
    // counts as a gap, 40 is inside.
    const std::vector<Item> items{Item{id("narrow"), "p", 0, 16}, Item{id("wide"), "p", 20, 60},
                                  Item{id("other"), "q", 70, 110}};
    EXPECT_EQ(regionKind(0, items, std::nullopt), RegionKind::onItem(id("narrow")));
    EXPECT_EQ(regionKind(20, items, std::nullopt), RegionKind::inGap());
    EXPECT_EQ(regionKind(40, items, std::nullopt), RegionKind::onItem(id("wide")));
    EXPECT_EQ(regionKind(18, items, std::nullopt), RegionKind::inGap());
    // A section name limits the search to its items. The point 90 lies on an item of "q", so
    // looking in "p" finds only a gap.
    EXPECT_EQ(regionKind(90, items, std::string("p")), RegionKind::inGap());
    EXPECT_EQ(regionKind(90, items, std::string("q")), RegionKind::onItem(id("other")));
    // Overlapping items: only the first holding the point is examined.
    const std::vector<Item> overlapping{Item{id("first"), "p", 0, 100},
                                        Item{id("second"), "p", 0, 10}};
    // The first item's band runs from 10 to 90 and leaves out 2. The second item would accept that
    // point, but the search does not go on to it.
    EXPECT_EQ(regionKind(2, overlapping, std::nullopt), RegionKind::inGap());
}

// ---- Item-menu row visibility ----

TEST(ItemMenuRowVisibility, StoredFalseHidesARowEverywhereAndUnionsHideWhatAnyHides) {
    const std::map<std::string, std::string> stored{
        {"itemMenuRow.app.vorlane.window.close", "false"},
        {"itemMenuRow.activate", "true"},
        {"itemMenuRow.app.vorlane.trash.empty", "FALSE"},
        {"other.key", "false"}};
    // The caller passes the keys to look up and a function that reads one. Four of the five hide
    // nothing: "true" is not false, "FALSE" does not match exactly, "other.key" lacks the prefix
    // although it is stored as "false", and the last has no value. The hidden key is kept without
    // its prefix.
    const auto visibility = ItemMenuRowVisibility::resolved(
        {"itemMenuRow.app.vorlane.window.close", "itemMenuRow.activate",
         "itemMenuRow.app.vorlane.trash.empty", "other.key", "itemMenuRow.absent"},
        [&](const std::string& key) -> std::optional<std::string> {
            const auto found = stored.find(key);
            return found == stored.end() ? std::nullopt : std::optional(found->second);
        });
    EXPECT_EQ(visibility.hiddenRowKeys, std::set<std::string>{"app.vorlane.window.close"});
    const MenuEntry close{"Close", MenuAction::capability("app.vorlane.window.close"),
                          MenuSection::primary, 2, false};
    // Shares its text with the capability above but is a command. Both are hidden, so the row is
    // matched by that text and not by the kind of action.
    const MenuEntry command{"Settings", MenuAction::command("app.vorlane.window.close"),
                            MenuSection::item, 0, false};
    EXPECT_FALSE(visibility.shows(close));
    EXPECT_FALSE(visibility.shows(command));
    EXPECT_TRUE(visibility.shows("activate"));

    // An empty visibility hides nothing, so joining it must neither add a row nor bring a hidden
    // one back.
    const auto joined = ItemMenuRowVisibility::unionOf({visibility, ItemMenuRowVisibility{}});
    EXPECT_EQ(joined, visibility);
    // The prefix alone still belongs to this family and gives an empty row key; a key with another
    // prefix gives no value at all.
    EXPECT_EQ(ItemMenuRowVisibility::rowKey("itemMenuRow."), std::string());
    EXPECT_EQ(ItemMenuRowVisibility::rowKey("menuRow.x"), std::nullopt);
    EXPECT_EQ(ItemMenuRowVisibility::configKey("activate"), "itemMenuRow.activate");
}

TEST(ItemMenuRowSettingsRows, TogglesNameThePrimaryTitleAndTheAlternates) {
    // The three descriptors cover one alternate title, several alternates, and no title.
    const auto rows = ItemMenuRowSettingsRows::rows(
        {ItemMenuRowDescriptor{"app.vorlane.applicationverbs.quit", {"Quit", "Force Quit"}},
         ItemMenuRowDescriptor{"x", {"B", "A", "C", "D"}}, ItemMenuRowDescriptor{"bare", {}}});
    ASSERT_EQ(rows.size(), 3u);
    const auto* quit = rows[0].control<SettingsToggle>();
    // The pointer is null when the row holds another kind of control, so the test has to end here
    // before it is read.
    ASSERT_NE(quit, nullptr);
    // The label does not take the first title listed. "Force Quit" and, in the next row, "A" are
    // both listed second and sort first as text; the remaining titles go into the caption as
    // alternates.
    EXPECT_EQ(quit->label, "Show \u201CForce Quit\u201D");
    EXPECT_EQ(quit->caption, "Adds Force Quit to the menu of every item that offers it. The same "
                             "row reads \u201CQuit\u201D on some items.");
    EXPECT_TRUE(quit->defaultValue);
    EXPECT_EQ(quit->binding.key, "itemMenuRow.app.vorlane.applicationverbs.quit");
    // The general words come first, then the titles in lower case with the primary one leading, so
    // a search finds the row under either name.
    EXPECT_EQ(quit->keywords,
              (std::vector<std::string>{"item menu", "context menu", "right-click", "row", "hide",
                                        "show", "force quit", "quit"}));
    const auto* four = rows[1].control<SettingsToggle>();
    ASSERT_NE(four, nullptr);
    // Three alternates are joined with a comma and a final "and"; a single one, as above, stands
    // alone.
    EXPECT_EQ(four->caption, "Adds A to the menu of every item that offers it. The same row reads "
                             "\u201CB\u201D, \u201CC\u201D and \u201CD\u201D on some items.");
    const auto* bare = rows[2].control<SettingsToggle>();
    ASSERT_NE(bare, nullptr);
    // With no title to show, the key itself takes its place, and the caption drops the sentence
    // about other titles.
    EXPECT_EQ(bare->label, "Show \u201Cbare\u201D");
    EXPECT_EQ(bare->caption, "Adds bare to the menu of every item that offers it.");
}

} // namespace
} // namespace vorlane
