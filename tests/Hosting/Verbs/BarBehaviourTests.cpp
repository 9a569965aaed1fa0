// The auto-hide leave policy, the pasteboard form of a dragged item, the gesture settle gate and
// the bar gestures' history steps.
#include "Hosting/Interaction/BarGestureSettleGate.h"
#include "Hosting/Interaction/BarItemRefPayload.h"
#include "Hosting/Stores/BarGestureCommand.h"
#include "Hosting/Verbs/AutoHideLeavePolicy.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlane {
namespace {

using Decision = AutoHideLeavePolicy::Decision;

// The policy keeps nothing between calls here: each sample takes a gate state and returns the
// decision with the next state. The lambda stores that state for the following call, so the
// samples form one timeline and their order matters.
TEST(AutoHideLeavePolicy, TheLingerCountsFromTheLastTimeThePointerLeftTheHoldRegion) {
    AutoHideLeavePolicy::GateState state;
    const auto sample = [&](bool over, bool inside, double now) {
        // The last argument is the linger, fixed at 1.0 for the samples made through this lambda,
        // in the same unit as the times.
        auto [decision, next] = AutoHideLeavePolicy::sample(over, inside, state, now, 1.0);
        state = next;
        return decision;
    };
    EXPECT_EQ(sample(false, false, 10.0), Decision::counting);
    EXPECT_EQ(sample(false, false, 10.6), Decision::counting);
    // Back inside the hold region: the timer starts again once the pointer leaves.
    EXPECT_EQ(sample(false, true, 10.8), Decision::hold);
    // This sample starts a new count. Had the count still run from 10.0, the linger of 1.0 would
    // be up at 11.0 and the answer would be hide.
    EXPECT_EQ(sample(false, false, 11.0), Decision::counting);
    EXPECT_EQ(sample(false, false, 11.9), Decision::counting);
    // The bound is inclusive: 12.0 - 11.0 equals the linger of 1.0 and hides, while 0.9 at the
    // sample before did not.
    EXPECT_EQ(sample(false, false, 12.0), Decision::hide);
    // Over the bar after counting: stand down, and a later leave counts afresh.
    EXPECT_EQ(sample(true, true, 12.5), Decision::standDown);
    // Standing down must clear the start time as well. With the old start of 11.0 kept, the sample
    // at 13.0 would be two units late and hide at once.
    EXPECT_EQ(state, AutoHideLeavePolicy::GateState::idle());
    EXPECT_EQ(sample(false, false, 13.0), Decision::counting);
    EXPECT_EQ(sample(false, false, 13.99), Decision::counting);
    // A linger of zero hides at the first sample outside.
    state = AutoHideLeavePolicy::GateState::idle();
    // Calls the policy directly because the lambda's linger is fixed. The elapsed time is 0.0,
    // which already meets a linger of 0.0, so no counting sample comes first.
    EXPECT_EQ(AutoHideLeavePolicy::sample(false, false, state, 5.0, 0.0).first, Decision::hide);
    EXPECT_NE(BackgroundCursor::enable(), 0);
}

// Copies the characters without a terminator, so an empty string gives an empty vector.
std::vector<std::uint8_t> bytes(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

TEST(BarItemRefPayload, RoundTripsAndRefusesAnythingElse) {
    const DroppedItemRef reference{"app.vorlane.windows", ItemIdentity{"window:org.example.A:7"}};
    const auto encoded = BarItemRefPayload::encode(reference);
    // The encoder returns an optional. The assertion ends the test here on failure, before the
    // lines below dereference it.
    ASSERT_TRUE(encoded);
    // Compares the exact text, so key order and the absence of spaces are part of the expected
    // form: identity stands before sourceID, although the struct takes the source first.
    EXPECT_EQ(
        std::string(encoded->begin(), encoded->end()),
        R"({"identity":{"token":"window:org.example.A:7"},"sourceID":"app.vorlane.windows"})");
    EXPECT_EQ(BarItemRefPayload::decode(*encoded), reference);
    // Unknown keys are ignored at both levels, here "x" inside the identity and "extra" beside it,
    // and the two known values still decode.
    EXPECT_EQ(BarItemRefPayload::decode(
                  bytes(R"({"identity":{"token":"t","x":1},"sourceID":"s","extra":[]})")),
              (DroppedItemRef{"s", ItemIdentity{"t"}}));
    // In turn: the source is absent, the identity is a string instead of an object, the source is
    // a number, the text is not JSON, and the input is empty. Each must give no value rather than
    // a partly filled reference.
    for (const auto* text : {R"({"identity":{"token":"t"}})", R"({"sourceID":"s","identity":"t"})",
                             R"({"sourceID":3,"identity":{"token":"t"}})", "not json", ""}) {
        EXPECT_EQ(BarItemRefPayload::decode(bytes(text)), std::nullopt) << text;
    }
}

TEST(BarGestureSettleGate, ASettleReportsACommitOnce) {
    BarGestureSettleGate gate;
    EXPECT_FALSE(gate.settle());
    gate.markCommit();
    EXPECT_TRUE(gate.hasOpenWindow());
    // Settling consumes the mark. The first call after markCommit() reports the commit and the
    // next one returns false, so a gesture that settles twice is reported once.
    EXPECT_TRUE(gate.settle());
    EXPECT_FALSE(gate.settle());
}

// ---- Bar gesture steps ----

UserGroupRecord group(const std::string& token, const std::string& name,
                      std::vector<std::string> members) {
    UserGroupRecord record;
    record.identityToken = token;
    record.name = name;
    for (const auto& member : members) {
        // The order of the members is kept, which the reordering case below relies on.
        record.memberIdentities.push_back(ItemIdentity{member});
    }
    return record;
}

MembershipOverrideRecord membership(std::vector<std::string> added,
                                    std::vector<std::string> removed) {
    // The source is the same for every record, so two of these records can differ in their added
    // and removed lists alone.
    MembershipOverrideRecord record;
    record.sourceID = "app.vorlane.launchers";
    for (const auto& token : added) {
        record.added.push_back(ItemIdentity{token});
    }
    for (const auto& token : removed) {
        record.removed.push_back(ItemIdentity{token});
    }
    return record;
}

// The cases copy a state, change a part of it and ask for the name of the difference. Where a case
// changes two parts, it pins down which rule is tried first.
TEST(BarGestureCommand, EachChangeIsNamedByTheFirstRuleThatApplies) {
    using BarGestureCommand::name;
    BarState base = BarState::empty();
    base.groups = {group("group:usergroup:a", "A", {"x", "y"}),
                   group("group:usergroup:b", "B", {"z", "w"})};

    auto made = base;
    made.groups.push_back(group("group:usergroup:c", "C", {"p", "q"}));
    // A second difference on purpose: group B is renamed while C is added. The expected name shows
    // that a new group outranks a rename.
    made.groups[1].name = "Renamed";
    EXPECT_EQ(name(base, made), "the group you made");
    auto apart = base;
    apart.groups.pop_back();
    EXPECT_EQ(name(base, apart), "the group you took apart");
    auto renamed = base;
    renamed.groups[0].name = "Other";
    EXPECT_EQ(name(base, renamed), "the group you renamed");
    // A member moving from B to A is named by the first group of the new state that differs.
    auto moved = base;
    moved.groups[0].memberIdentities.push_back(ItemIdentity{"z"});
    moved.groups[1].memberIdentities = {ItemIdentity{"w"}};
    EXPECT_EQ(name(base, moved), "the item you put in a group");
    auto movedBack = base;
    // The mirror of the case above: A loses y and B gains it. A comes first in the new state, so
    // its loss names the step and B's gain is not reached.
    movedBack.groups[0].memberIdentities = {ItemIdentity{"x"}};
    movedBack.groups[1].memberIdentities.push_back(ItemIdentity{"y"});
    EXPECT_EQ(name(base, movedBack), "the item you took out of a group");
    auto reordered = base;
    // The same two members in another order. Nothing was added or removed, so the rule for order
    // applies.
    std::swap(reordered.groups[0].memberIdentities[0], reordered.groups[0].memberIdentities[1]);
    EXPECT_EQ(name(base, reordered), "the order inside a group");
    auto knobbed = base;
    knobbed.groups[1].knobs.values["binding.child.click"] = SettingsValue::text("cycle");
    EXPECT_EQ(name(base, knobbed), "the way you set a group up");

    auto look = base;
    look.renderOverrides.push_back(PresetRenderOverride{});
    auto lookAndGroup = look;
    // Holds both a new look and a renamed group. The group's name is expected, so the group rules
    // are tried before the look.
    lookAndGroup.groups[0].name = "Z";
    EXPECT_EQ(name(base, look), "the look you gave an item");
    EXPECT_EQ(name(base, lookAndGroup), "the group you renamed");

    auto pinned = base;
    pinned.membershipOverrides = {membership({"bundle:a"}, {})};
    EXPECT_EQ(name(base, pinned), "the item you put on the bar");
    auto unpinned = pinned;
    // Compared with the pinned state, not with base: the added list is equal on both sides, which
    // leaves the removed entry as the sole difference.
    unpinned.membershipOverrides = {membership({"bundle:a"}, {"bundle:b"})};
    EXPECT_EQ(name(pinned, unpinned), "the item you took off the bar");
    auto shuffled = base;
    shuffled.membershipOverrides = {membership({"bundle:a"}, {}), membership({"bundle:b"}, {})};
    auto swapped = base;
    // The same two records in swapped order. The states are unequal, yet no item was added or
    // removed, so the general name is used.
    swapped.membershipOverrides = {shuffled.membershipOverrides[1],
                                   shuffled.membershipOverrides[0]};
    EXPECT_EQ(name(shuffled, swapped), "the change you made on the bar");

    auto placed = base;
    placed.placementOverrides.push_back(PresetOverride{});
    EXPECT_EQ(name(base, placed), "the item you moved");
    auto versioned = base;
    // A difference that no specific rule covers still gets a name, the general one.
    versioned.formatVersion = 3;
    EXPECT_EQ(name(base, versioned), "the change you made on the bar");
}

TEST(BarGestureCommand, TheStepRestoresBothStatesAndEqualStatesMakeNone) {
    BarState before = BarState::empty();
    // Equal states give no command, so a gesture that changed nothing leaves no step in the
    // history.
    EXPECT_EQ(BarGestureCommand::command(before, before), std::nullopt);
    BarState after = before;
    after.groups = {group("group:usergroup:a", "A", {"x", "y"})};
    // A second change beside the new group. It does not affect the name, because the group rule
    // applies first.
    after.itemPreferenceOverrides.push_back(PresetItemPreferenceRecord{});
    const auto step = BarGestureCommand::command(before, after);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->name, "the group you made");
    ASSERT_EQ(step->backward.size(), 1u);
    ASSERT_EQ(step->forward.size(), 1u);
    // The cast gives a pointer that is null when the mutation is of another kind, so it is checked
    // before use.
    const auto* forward = step->forward[0].as<SettingsMutation::Restore>();
    ASSERT_NE(forward, nullptr);
    EXPECT_EQ(forward->point.roster, after.groups);
    // The restore point does not fill every field: the look and the capture generation stay unset,
    // while the roster and the placement overrides carry the values of the state restored.
    EXPECT_EQ(forward->point.look, std::nullopt);
    EXPECT_EQ(forward->point.rosterCaptureGeneration, std::nullopt);
    EXPECT_EQ(forward->point.placementOverrides, after.placementOverrides);
    // Going back restores the roster from before the gesture, which is an empty list, and so
    // removes the group.
    EXPECT_EQ(step->backward[0].as<SettingsMutation::Restore>()->point.roster,
              std::vector<UserGroupRecord>{});
}

} // namespace
} // namespace vorlane
