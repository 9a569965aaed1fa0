// The judgements of the splice, sync timeline and Space dither probes.
#include "Vorlane/Probes/Drag/DragSpaceDitherProbe.h"
#include "Vorlane/Probes/Drag/DragSpliceProbe.h"
#include "Vorlane/Probes/Drag/DragSyncTimelineProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

TEST(DragSpliceCheckTest, OnlyTheRelativeOrderOfTheTwoKeptItemsCounts) {
    struct Case {
        const char* name;
        std::vector<std::string> order;
        bool kept;
    };
    // "a" and "c" must each be shown exactly once, with "a" first. Whatever else is listed, "b"
    // included, has no say.
    const std::vector<Case> cases = {
        {"in order", {"a", "c"}, true},
        {"the gone item still shown", {"a", "b", "c"}, true},
        {"other items between and around", {"x", "a", "y", "c", "z"}, true},
        {"swapped", {"c", "a"}, false},
        {"one missing", {"a"}, false},
        {"a duplicate", {"a", "c", "c"}, false},
        {"empty", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(spliceKeptOrder(c.order, "a", "c"), c.kept);
    }
}

TEST(DragSyncTimelineCheckTest, DurationsCountWithinATolerancePastWhichTheyDoNot) {
    // 0.2805 is 0.0005 off and counts, 0.281 is 0.001 off and does not, so the tolerance must stay
    // between the two.
    EXPECT_TRUE(holdsDuration({0.2805}, 0.28));
    EXPECT_FALSE(holdsDuration({0.281}, 0.28));
    EXPECT_FALSE(holdsDuration({}, 0.28));

    // The first list must hold 0.28; the second must hold 0.18 and no 0.28. An extra 0.18 in the
    // first does no harm.
    EXPECT_TRUE(syncTimelinePassed({0.18, 0.28}, {0.18}));
    // A reorder that also ran an expansion pass fails though it ran a standard one.
    EXPECT_FALSE(syncTimelinePassed({0.28}, {0.18, 0.28}));
    // Nothing recorded on either side is a failure, not a pass by default.
    EXPECT_FALSE(syncTimelinePassed({}, {0.18}));
    EXPECT_FALSE(syncTimelinePassed({0.28}, {}));
}

TEST(DragSyncTimelineCheckTest, ListsDurationsInTheirShortestForm) {
    EXPECT_EQ(durationList({}), "[]");
    // No padding zeros, as std::to_string would give with "0.180000".
    EXPECT_EQ(durationList({0.18, 0.28}), "[0.18, 0.28]");
}

TEST(DragSpaceDitherCheckTest, TheReturnedSpaceShowsAllItsWindowsAndNoneOfTheOther) {
    const std::vector<std::string> first = {"s1a", "s1b"};
    const std::vector<std::string> second = {"s2a"};
    // "own.item" belongs to neither Space and is ignored. Below, one window of the other Space or
    // one missing window is enough to fail.
    EXPECT_TRUE(showsOnly({"s1a", "s1b", "own.item"}, first, second));
    EXPECT_FALSE(showsOnly({"s1a", "s1b", "s2a"}, first, second));
    EXPECT_FALSE(showsOnly({"s1a"}, first, second));
    EXPECT_FALSE(showsOnly({}, first, second));
}

} // namespace
} // namespace vorlane::probes
