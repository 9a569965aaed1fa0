// The judgements of the splice, sync timeline and Space dither probes.
#include "Probes/Drag/DragFusedOriginProbe.h"
#include "Probes/Drag/DragSpaceDitherProbe.h"
#include "Probes/Drag/DragSpliceProbe.h"
#include "Probes/Drag/DragSyncTimelineProbe.h"
#include "Probes/Drag/RealGestureProbe.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/RealPointerGesture.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

TEST(DragSpliceCheckTest, OnlyTheRelativeOrderOfTheTwoKeptItemsCounts) {
    struct Case {
        const char* name;
        std::vector<std::string> order;
        bool kept;
    };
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
    EXPECT_TRUE(holdsDuration({0.2805}, 0.28));
    EXPECT_FALSE(holdsDuration({0.281}, 0.28));
    EXPECT_FALSE(holdsDuration({}, 0.28));

    EXPECT_TRUE(syncTimelinePassed({0.18, 0.28}, {0.18}));
    // A reorder that also ran an expansion pass fails though it ran a standard one.
    EXPECT_FALSE(syncTimelinePassed({0.28}, {0.18, 0.28}));
    EXPECT_FALSE(syncTimelinePassed({}, {0.18}));
    EXPECT_FALSE(syncTimelinePassed({0.28}, {}));
}

TEST(DragSyncTimelineCheckTest, ListsDurationsInTheirShortestForm) {
    EXPECT_EQ(durationList({}), "[]");
    EXPECT_EQ(durationList({0.18, 0.28}), "[0.18, 0.28]");
}

TEST(DragSpaceDitherCheckTest, TheReturnedSpaceShowsAllItsWindowsAndNoneOfTheOther) {
    const std::vector<std::string> first = {"s1a", "s1b"};
    const std::vector<std::string> second = {"s2a"};
    EXPECT_TRUE(showsOnly({"s1a", "s1b", "own.item"}, first, second));
    EXPECT_FALSE(showsOnly({"s1a", "s1b", "s2a"}, first, second));
    EXPECT_FALSE(showsOnly({"s1a"}, first, second));
    EXPECT_FALSE(showsOnly({}, first, second));
}

TEST(DragFusedOriginCheckTest, TheOneGlideStartsWithinHalfAPointOfTheRelease) {
    const platform::Rect at{{100, 12}, {44, 44}};
    EXPECT_TRUE(fusedGlideStartsAtRelease({at}, {100.5, 11.5}));
    EXPECT_FALSE(fusedGlideStartsAtRelease({at}, {100.6, 12}));
    // A second glide fails even when the first starts where it should.
    EXPECT_FALSE(fusedGlideStartsAtRelease({at, at}, {100, 12}));
    EXPECT_FALSE(fusedGlideStartsAtRelease({}, {100, 12}));
}

TEST(DragFusedOriginCheckTest, AGlideDrawnFromTheStaleFrameFailsEvenWhereItWasDecided) {
    const platform::Rect stale{};
    const platform::Rect decided{{334, 12}, {44, 44}};
    EXPECT_TRUE(rebuildGlideDrawnFromDecided(decided, platform::Rect{{335.5, 13}, {0, 0}}, stale));
    EXPECT_FALSE(rebuildGlideDrawnFromDecided(decided, platform::Rect{{336.5, 12}, {0, 0}}, stale));
    EXPECT_FALSE(rebuildGlideDrawnFromDecided(stale, stale, stale));
    EXPECT_FALSE(rebuildGlideDrawnFromDecided(std::nullopt, decided, stale));
    EXPECT_FALSE(rebuildGlideDrawnFromDecided(decided, std::nullopt, stale));
}

TEST(DragFusedOriginCheckTest, FixtureWindowsAndTextForms) {
    const auto windows = makeFusedProbeWindows("x", "X", 2);
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[1].identity.token, "probe.fused.x.2");
    EXPECT_EQ(windows[1].ownerBundleID, "app.vorlane.probe.fused.x");
    EXPECT_EQ(windows[1].title, "X 2");
    EXPECT_EQ(fusedProbeRecords().size(), 14u);
    EXPECT_EQ(rectText(platform::Rect{{40, 12.5}, {44, 44}}), "(40.0, 12.5, 44.0, 44.0)");
    EXPECT_EQ(rectText(std::nullopt), "none");
}

TEST(RealGestureCheckTest, AGestureIsUnderDeliveredBelowTwentyPointsOrBelowAShorterPlan) {
    struct Case {
        double planned;
        double travelled;
        bool under;
    };
    const std::vector<Case> cases = {
        {165, 165, false}, {165, 20, false}, {165, 19.9, true}, {165, 0, true},
        {12, 12, false},   {12, 11.5, true}, {0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.planned) + " " + std::to_string(c.travelled));
        EXPECT_EQ(gestureUnderDelivered(c.planned, c.travelled), c.under);
    }
    EXPECT_EQ(probeOneDecimalRect(platform::Rect{{12, 12.25}, {58, 44}}), "(12.0,12.2,58.0,44.0)");
    // A negative size is written as the same area, standardized.
    EXPECT_EQ(probeOneDecimalRect(platform::Rect{{70, 12}, {-58, 44}}), "(12.0,12.0,58.0,44.0)");
}

TEST(RealPointerGestureTest, ADragPressesNudgesTowardTheEndStepsEvenlyAndReleasesThere) {
    using platform::PostedPointerEvent;
    const PointerDragTiming timing{std::chrono::milliseconds(1), std::chrono::milliseconds(2),
                                   std::chrono::milliseconds(3), std::chrono::milliseconds(4),
                                   std::chrono::milliseconds(5)};
    const auto steps = leftDragSteps({100, 50}, {40, 80}, timing);
    ASSERT_EQ(steps.size(), 37u);
    EXPECT_EQ(steps[0],
              (PointerGestureStep{PostedPointerEvent::moved, {100, 50}, timing.afterMove}));
    EXPECT_EQ(steps[1],
              (PointerGestureStep{PostedPointerEvent::leftDown, {100, 50}, timing.afterPress}));
    // The end lies to the left, so the nudges go left, along the start's row.
    EXPECT_EQ(steps[2].at, (platform::Point{97, 50}));
    EXPECT_EQ(steps[5].at, (platform::Point{88, 50}));
    EXPECT_EQ(steps[5].pauseAfter, timing.afterNudge);
    EXPECT_EQ(steps[6].at, (platform::Point{98, 51}));
    EXPECT_EQ(steps[35].at, (platform::Point{40, 80}));
    EXPECT_EQ(steps[35].pauseAfter, timing.afterStep + timing.beforeRelease);
    EXPECT_EQ(steps[36].event, PostedPointerEvent::leftUp);
    EXPECT_EQ(steps[36].at, (platform::Point{40, 80}));
}

} // namespace
} // namespace vorlane::probes
