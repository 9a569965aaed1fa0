// The join slot probe: its strides, its geometry over a group, the member-slot indices it wants,
// the readings of a draft, the verdicts of its legs and of the run, and one leg driven over the
// program's bar on virtual time.
#include "Probes/Layout/JoinSlotProbe.h"

#include "Probes/ProbeRouter.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"
#include "tests/Probes/ProbeTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using namespace std::chrono_literals;
using platform::Point;
using platform::Rect;

TEST(JoinSlotStride, ValuesRunBeforeTheEndAndTheEndItselfOnlyWhenHitExactly) {
    struct Case {
        ProbeStride stride;
        std::vector<double> values;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {{1, 3, 1}, {1, 2, 3}},
        {{1, 3.5, 1}, {1, 2, 3}},
        {{3, 1, -1}, {3, 2, 1}},
        {{3, 0.5, -1}, {3, 2, 1}},
        {{2, 2, 1}, {2}},
        // Away from the end in the step's direction: nothing, not an endless walk.
        {{2, 1, 1}, {}},
        {{1, 2, -1}, {}},
        {{1, 5, 0}, {}},
        {{1, nan, 1}, {}},
        {{1, 5, std::numeric_limits<double>::infinity()}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strideValues(c.stride), c.values)
            << c.stride.from << " through " << c.stride.through << " by " << c.stride.by;
        EXPECT_EQ(strideThroughCount(c.stride), static_cast<std::int64_t>(c.values.size()));
    }
    // Each value is one fused multiply-add from the start, so no error piles up over the walk:
    // 0.1 added ten times to 0 misses 1, 0 + 10 × 0.1 lands on it.
    const auto tenths = strideValues({0, 1, 0.1});
    ASSERT_EQ(tenths.size(), 11u);
    EXPECT_EQ(tenths.back(), 1.0);
}

TEST(JoinSlotGeometry, AGroupFromOneHundredToTwoFiftyGivesNineSamplesAndTwentyFourSweepPoints) {
    const auto strides = joinSlotStrides(100, 150, 40);
    const auto samples = strideValues(strides.samples);
    ASSERT_EQ(samples.size(), 9u);
    EXPECT_DOUBLE_EQ(strides.samples.by, 11);
    EXPECT_DOUBLE_EQ(samples.front(), 131);
    EXPECT_DOUBLE_EQ(samples[1], 142);
    EXPECT_DOUBLE_EQ(samples.back(), 219);
    const auto sweep = strideValues(strides.sweep);
    ASSERT_EQ(sweep.size(), 24u);
    EXPECT_DOUBLE_EQ(sweep.front(), 101);
    EXPECT_DOUBLE_EQ(sweep.back(), 101 + 23 * 190.0 / 24);
}

TEST(JoinSlotGeometry, PointsFollowTheMainAxisAtTheDraggedItemsCrossMiddle) {
    const Rect dragged{{10, 4}, {40, 36}};
    EXPECT_EQ(joinSlotDragPath(false, {100, 120, 10}, dragged),
              (std::vector<Point>{{100, 22}, {110, 22}, {120, 22}}));
    const Rect side{{4, 10}, {36, 40}};
    EXPECT_EQ(joinSlotDragPath(true, {100, 110, 10}, side),
              (std::vector<Point>{{22, 100}, {22, 110}}));
    // Member frames are the group view's own; the spans are the bar's.
    EXPECT_EQ(memberSpansOf(100, {{{0, 0}, {40, 44}}, {{46, 0}, {40, 44}}}, false),
              (std::vector<MainSpan>{{100, 140}, {146, 186}}));
    EXPECT_EQ(memberSpansOf(50, {{{0, 6}, {44, 30}}}, true), (std::vector<MainSpan>{{56, 86}}));
}

TEST(JoinSlotContract, AnEnteringItemTakesTheFirstMemberWhoseMiddleLiesPastThePointer) {
    const std::vector<MainSpan> spans{{100, 140}, {146, 186}, {192, 232}};
    // Middles at 120, 166 and 212; a point on a middle is not before it.
    EXPECT_EQ(joinSlotContractIndices(spans, {100, 240, 20}, 6, 40),
              (std::vector<std::int64_t>{0, 1, 1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(joinSlotContractIndices(spans, {119, 121, 1}, 6, 40),
              (std::vector<std::int64_t>{0, 1, 1}));
    EXPECT_TRUE(joinSlotContractIndices(spans, {100, 90, 1}, 6, 40).empty());
}

TEST(JoinSlotReadings, TheSlotIsTheDraggedItemsPlaceAmongTheDraftsMembersOfTheGroup) {
    const ItemIdentity a{"probe.drag.a"};
    const auto draft = DragDraft::seed(
        {ItemIdentity{"group:usergroup:g"}, ItemIdentity{"group:usergroup:other"}},
        {{"group:usergroup:g", {ItemIdentity{"m1"}, ItemIdentity{"m2"}, a, ItemIdentity{"m3"}}},
         {"group:usergroup:other", {ItemIdentity{"m4"}, ItemIdentity{"m5"}}}},
        {}, {});
    EXPECT_EQ(joinSlotReading(draft, "group:usergroup:g", a), 2);
    EXPECT_EQ(joinSlotReading(draft, "group:usergroup:other", a), std::nullopt);
    EXPECT_EQ(joinSlotReading(draft, "group:usergroup:none", a), std::nullopt);
    EXPECT_EQ(joinSlotReading(std::nullopt, "group:usergroup:g", a), std::nullopt);
}

TEST(JoinSlotVerdicts, TheFreshLegWantsEverySampleOnItsSlotOverAtLeastTwoSlots) {
    struct Case {
        std::vector<std::int64_t> want;
        std::vector<std::optional<std::int64_t>> got;
        bool passed;
        const char* detail;
    };
    const Case cases[] = {
        {{1, 1, 2}, {1, 1, 2}, true, R"(want=[1, 1, 2] got=["1", "1", "2"])"},
        {{1, 1, 2}, {2, 2, 3}, false, R"(want=[1, 1, 2] got=["2", "2", "3"])"},
        // A sample with the item in no draft is -1, never a slot.
        {{0, 1}, {std::nullopt, 1}, false, R"(want=[0, 1] got=["nil", "1"])"},
        {{-1, 1}, {std::nullopt, 1}, true, R"(want=[-1, 1] got=["nil", "1"])"},
        {{1, 2}, {1}, false, R"(want=[1, 2] got=["1"])"},
        {{2, 2}, {2, 2}, false, R"(want=[2, 2] got=["2", "2"] NOT-DISCRIMINATING)"},
        {{}, {}, false, R"(want=[] got=[] NOT-DISCRIMINATING)"},
    };
    for (const auto& c : cases) {
        const auto result = joinSlotFreshVerdict(c.want, c.got);
        EXPECT_EQ(result.passed, c.passed) << c.detail;
        EXPECT_EQ(result.detail, c.detail);
    }
}

TEST(JoinSlotVerdicts, TheSweepMovesOnlyForwardThroughAtLeastThreeSlots) {
    struct Case {
        std::vector<std::int64_t> readings;
        bool passed;
        const char* detail;
    };
    const Case cases[] = {
        {{0, 0, 1, 2, 2, 3}, true, "readings=[0, 0, 1, 2, 2, 3] monotone=true distinct=4"},
        {{1, 2, 3}, true, "readings=[1, 2, 3] monotone=true distinct=3"},
        {{0, 1, 0, 2}, false, "readings=[0, 1, 0, 2] monotone=false distinct=3"},
        {{0, 0, 1, 1}, false, "readings=[0, 0, 1, 1] monotone=true distinct=2"},
        {{}, false, "readings=[] monotone=true distinct=0"},
    };
    for (const auto& c : cases) {
        const auto result = joinSlotSweepVerdict(c.readings);
        EXPECT_EQ(result.passed, c.passed) << c.detail;
        EXPECT_EQ(result.detail, c.detail);
    }
}

TEST(JoinSlotVerdicts, TheRunPassesOnlyWithBothLegsAndTheConfigurationHeld) {
    const JoinSlotLegResult good{true, "fresh ok"};
    const JoinSlotLegResult bad{false, "fresh bad"};
    const auto leg = joinSlotLegResult("aligned", good, {true, "sweep ok"});
    EXPECT_TRUE(leg.passed);
    EXPECT_EQ(leg.detail, "aligned[fresh:fresh ok sweep:sweep ok]");
    EXPECT_FALSE(joinSlotLegResult("aligned", good, {false, "s"}).passed);
    EXPECT_FALSE(joinSlotLegResult("aligned", bad, {true, "s"}).passed);
    const auto failed = joinSlotFixtureFailed("divergent");
    EXPECT_FALSE(failed.passed);
    EXPECT_EQ(failed.detail, "divergent=fixture-failed");

    struct Case {
        std::vector<JoinSlotLegResult> legs;
        std::string before;
        std::string after;
        const char* line;
        int status;
    };
    const Case cases[] = {
        {{good, good}, "12:345", "12:345", "OK JOIN-SLOT-1 fresh ok fresh ok cfg=held", 0},
        {{good, good}, "absent", "absent", "OK JOIN-SLOT-1 fresh ok fresh ok cfg=held", 0},
        {{good, good}, "absent", "12:345", "FAIL JOIN-SLOT-1 fresh ok fresh ok cfg=MUTATED", 1},
        {{good, good}, "12:345", "12:346", "FAIL JOIN-SLOT-1 fresh ok fresh ok cfg=MUTATED", 1},
        {{good, failed},
         "1:1",
         "1:1",
         "FAIL JOIN-SLOT-1 fresh ok divergent=fixture-failed cfg=held",
         1},
        {{bad, good}, "1:1", "1:1", "FAIL JOIN-SLOT-1 fresh bad fresh ok cfg=held", 1},
    };
    for (const auto& c : cases) {
        const auto verdict = joinSlotVerdict(joinSlotTag, c.legs, c.before, c.after);
        EXPECT_EQ(verdict.line, c.line);
        EXPECT_EQ(verdict.status, c.status) << c.line;
    }
}

TEST(JoinSlotFixture, TheMemberWindowsAndTheTwoLegs) {
    const auto member = joinSlotMemberWindow(9002);
    EXPECT_EQ(member.identity.token, "window:app.vorlane.probe.members:9002");
    EXPECT_EQ(member.ownerBundleID, "app.vorlane.probe.members");
    EXPECT_EQ(member.title, "M9002");
    EXPECT_FALSE(member.isMinimized);
    const auto legs = joinSlotLegs();
    ASSERT_EQ(legs.size(), 2u);
    EXPECT_EQ(legs[0].label, "aligned");
    EXPECT_EQ(legs[0].memberNumbers, (std::vector<int>{9001, 9002, 9003}));
    EXPECT_EQ(legs[1].label, "divergent");
    EXPECT_EQ(legs[1].memberNumbers, (std::vector<int>{8001, 8002, 8003}));
}

TEST(JoinSlotGate, OnlyTheOneFrameReachesTheProbe) {
    using test_support::launchOf;
    EXPECT_FALSE(probeLaunchRefusal(launchOf({{"VORLANE_PROBE_JOIN_SLOT", "JOIN-SLOT-1"}})));
    for (const char* value : {"", "JOIN-SLOT-2", "join-slot-1"}) {
        const auto refusal = probeLaunchRefusal(launchOf({{"VORLANE_PROBE_JOIN_SLOT", value}}));
        ASSERT_TRUE(refusal) << value;
        EXPECT_NE(refusal->find("VORLANE_PROBE_JOIN_SLOT"), std::string::npos) << *refusal;
    }
}

class JoinSlotBarTest : public test_support::ProbeKitSuite {
protected:
    // A leg takes longer than the suite's own bound, on the same virtual clock.
    std::optional<JoinSlotLegResult> leg(JoinSlotLeg which) {
        auto task = runJoinSlotLeg(std::move(which), stage());
        for (int step = 0; step < 800 && !task.isReady(); ++step) {
            executor.runUntilIdle();
            if (!task.isReady()) {
                executor.advanceBy(50ms);
            }
        }
        executor.runUntilIdle();
        if (!task.isReady()) {
            ADD_FAILURE() << "the leg did not finish";
            return std::nullopt;
        }
        return std::move(task.result());
    }
};

TEST_F(JoinSlotBarTest, EachLegFindsEverySlotTheRuleGivesOnABarOfItsOwn) {
    for (const auto& which : joinSlotLegs()) {
        const auto result = leg(which);
        ASSERT_TRUE(result) << which.label;
        EXPECT_TRUE(result->passed) << result->detail;
        EXPECT_TRUE(result->detail.starts_with(which.label + "[fresh:want=[")) << result->detail;
        // Each leg stops its own bar and gives the stores back.
        EXPECT_EQ(ConfigStore::url(), scratch.path() / "config.vorlanepreset") << which.label;
    }
}

} // namespace
} // namespace vorlane::probes
