// The group lifecycle verdicts: a create that was never drafted, one whose group was kept, or one
// that left the items out of place fails; a member floor passes only when the group went and its
// remaining member took the group's place; the dissolve order ignores every other item.
#include "Probes/Drag/GroupLifecycleProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes::GroupLifecycleChecks {
namespace {

using Ordinal = std::optional<std::size_t>;

CreateAbortReading passingAbort() {
    CreateAbortReading reading;
    reading.materialized = true;
    reading.groupsRemaining = 0;
    reading.bBefore = 1;
    reading.bAfter = 0;
    reading.cAfter = 1;
    reading.aAfter = 2;
    reading.order = {"b", "c", "a"};
    return reading;
}

TEST(GroupLifecycleChecks, CreateAbortNeedsADraftedGroupNothingKeptAndTheItemsInPlace) {
    struct Case {
        const char* name;
        void (*change)(CreateAbortReading&);
        bool passes;
    };
    const std::vector<Case> cases = {
        {"as expected", [](CreateAbortReading&) {}, true},
        // The order alone looks right, but the hover never drafted a group.
        {"never drafted", [](CreateAbortReading& r) { r.materialized = false; }, false},
        {"group kept", [](CreateAbortReading& r) { r.groupsRemaining = 1; }, false},
        {"hovered item not first", [](CreateAbortReading& r) { r.bAfter = 1; }, false},
        {"hovered item gone", [](CreateAbortReading& r) { r.bAfter = std::nullopt; }, false},
        {"dragged item not after the last", [](CreateAbortReading& r) { r.aAfter = 3; }, false},
        {"dragged item before the last", [](CreateAbortReading& r) { r.aAfter = 0; }, false},
        {"dragged item gone", [](CreateAbortReading& r) { r.aAfter = std::nullopt; }, false},
        {"last item gone", [](CreateAbortReading& r) { r.cAfter = std::nullopt; }, false},
        // Where b stood before is only reported.
        {"b elsewhere before", [](CreateAbortReading& r) { r.bBefore = 2; }, true},
    };
    for (const auto& c : cases) {
        auto reading = passingAbort();
        c.change(reading);
        EXPECT_EQ(createAbortPassed(reading), c.passes) << c.name;
    }
}

TEST(GroupLifecycleChecks, CreateAbortDetailNamesEveryReading) {
    auto reading = passingAbort();
    reading.aAfter = std::nullopt;
    EXPECT_EQ(createAbortDetail(reading), "materialized=true groupsRemaining=0 bBefore=1 bAfter=0 "
                                          "aAfter=nil order=[\"b\", \"c\", \"a\"]");
}

TEST(GroupLifecycleChecks, TheMemberFloorNeedsTheGroupGoneAndTheMemberInItsPlace) {
    struct Case {
        const char* name;
        bool gone;
        Ordinal before;
        Ordinal after;
        bool passes;
    };
    const std::vector<Case> cases = {
        {"dissolved in place", true, 0, 0, true},
        {"dissolved in place further on", true, 2, 2, true},
        {"kept with one member", false, 0, 0, false},
        {"dissolved elsewhere", true, 0, 1, false},
        {"member gone", true, 0, std::nullopt, false},
    };
    for (const auto& c : cases) {
        const MemberFloorReading reading{c.gone, c.before, c.after, {}};
        EXPECT_EQ(memberFloorPassed(reading), c.passes) << c.name;
    }
    EXPECT_EQ(memberFloorDetail({false, 0, std::nullopt, {"x"}}),
              "groupGone=false groupOrdinalBefore=0 xOrdinalAfter=nil order=[\"x\"]");
}

TEST(GroupLifecycleChecks, TheDissolveOrderKeepsOnlyTheFixtures) {
    const std::vector<std::string> fixtures{"a", "x", "y", "b"};
    EXPECT_EQ(keepOnly({"x", "group:usergroup:1", "y", "trash", "a", "b"}, fixtures),
              (std::vector<std::string>{"x", "y", "a", "b"}));
    // A surviving group hides its members from the top level.
    EXPECT_EQ(keepOnly({"a", "group:usergroup:1", "b"}, fixtures),
              (std::vector<std::string>{"a", "b"}));
}

TEST(GroupLifecycleChecks, ADraftMaterialisesOnlyWhenAGroupListsTheItem) {
    EXPECT_FALSE(draftGroupsHold({}, "a"));
    EXPECT_FALSE(draftGroupsHold({{"g", {"b", "c"}}}, "a"));
    EXPECT_TRUE(draftGroupsHold({{"g", {"b"}}, {"h", {"c", "a"}}}, "a"));
    // The group's own token is no member.
    EXPECT_FALSE(draftGroupsHold({{"a", {"b"}}}, "a"));
}

} // namespace
} // namespace vorlane::probes::GroupLifecycleChecks
