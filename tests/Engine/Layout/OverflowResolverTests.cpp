// Condensing a run of slots that does not fit its axis. Every neighbouring pair has its gap,
// empty slots included, so the condensed run arranges to the axis or, beside an empty slot, short
// of it, never past it.
#include "Engine/Layout/OverflowResolver.h"

#include "Engine/Layout/FlexArrangement.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorlane {
namespace {

// Sizes are asserted first because the loop indexes actual by the positions of expected. The
// assertion leaves only this helper, so the calling test still runs its later checks.
void expectNear(const std::vector<double>& actual, const std::vector<double>& expected,
                const char* name) {
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << name << " entry " << i;
    }
}

TEST(OverflowResolver, FitsOrCondensesInOneProportion) {
    // The run is 3 × 40 + 2 × 8 = 136 long, so on an axis of 100 each slot and gap is multiplied
    // by 100/136.
    const double s = 100.0 / 136.0;
    struct Case {
        const char* name;
        OverflowInput input;
        bool fits;
        std::vector<double> slots;
        double gap;
        // The expected slots, gap and gaps are compared only where fits is false; the fitting rows
        // leave them empty or 0.
        std::vector<double> gaps;
    };
    // In the pair gap row the list holds only the first gap, so the second falls back to 10: 90 +
    // 2 + 10 = 102, scaled to 61. The row with no slots overflows because its length of 0 is more
    // than -1. In the last row the length of 0.00001 is raised to 0.0001 before dividing, so the
    // factor is -0.5 / 0.0001 = -5000 and the first slot becomes -0.05.
    const std::vector<Case> cases{
        {"exactly as long as the axis fits", {{40, 40, 40}, 8, std::nullopt, 136}, true, {}, 0, {}},
        {"a shorter axis shrinks slots and gaps alike",
         {{40, 40, 40}, 8, std::nullopt, 100},
         false,
         {40 * s, 40 * s, 40 * s},
         8 * s,
         {8 * s, 8 * s}},
        {"pair gaps replace the gap where present, and both come back scaled",
         {{30, 30, 30}, 10, std::vector<double>{2}, 61},
         false,
         {30 * 61.0 / 102, 30 * 61.0 / 102, 30 * 61.0 / 102},
         10 * 61.0 / 102,
         {2 * 61.0 / 102, 10 * 61.0 / 102}},
        {"one slot longer than the axis becomes the axis",
         {{50}, 4, std::nullopt, 20},
         false,
         {20},
         4 * 20.0 / 50,
         {}},
        {"no slots fit a zero axis", {{}, 4, std::nullopt, 0}, true, {}, 0, {}},
        {"no slots on a negative axis condense to nothing, the gap unchanged",
         {{}, 4, std::nullopt, -1},
         false,
         {},
         4,
         {}},
        {"an empty slot keeps its gaps on both sides",
         {{20, 0, 20}, 10, std::nullopt, 25},
         false,
         {20 * 25.0 / 60, 0, 20 * 25.0 / 60},
         10 * 25.0 / 60,
         {10 * 25.0 / 60, 10 * 25.0 / 60}},
        {"an empty slot first still has the gap after it",
         {{0, 20, 20}, 10, std::nullopt, 50},
         false,
         {0, 20 * 50.0 / 60, 20 * 50.0 / 60},
         10 * 50.0 / 60,
         {10 * 50.0 / 60, 10 * 50.0 / 60}},
        {"pair gaps are taken by index, whichever slots are empty",
         {{10, 0, 0, 10}, 9, std::vector<double>{1, 2}, 11},
         false,
         {10 * 11.0 / 32, 0, 0, 10 * 11.0 / 32},
         9 * 11.0 / 32,
         {1 * 11.0 / 32, 2 * 11.0 / 32, 9 * 11.0 / 32}},
        {"the total is floored at 0.0001",
         {{0.00001, 0}, 0, std::nullopt, -0.5},
         false,
         {-0.05, 0},
         0,
         {0}},
    };
    for (const auto& test : cases) {
        const auto resolved = OverflowResolver::resolve(test.input);
        // Checked ahead of the branch, so fitting and condensed rows alike tie overflows() to the
        // expected outcome.
        EXPECT_EQ(test.input.overflows(), !test.fits) << test.name;
        if (test.fits) {
            EXPECT_TRUE(resolved.isFits()) << test.name;
            continue;
        }
        const auto* condensed = resolved.asCondensed();
        // A fitting result has no condensed run to point to, so this must stop the test before the
        // pointer is read.
        ASSERT_NE(condensed, nullptr) << test.name;
        expectNear(condensed->slotExtents, test.slots, test.name);
        EXPECT_NEAR(condensed->gap, test.gap, 1e-9) << test.name;
        expectNear(condensed->pairGaps, test.gaps, test.name);
    }
}

TEST(OverflowResolver, CondensedRunsNeverArrangePastTheAxis) {
    // Arranged with the condensed gaps as pair gaps, a run without empty slots ends at the axis;
    // one with empty slots ends short of it by the condensed gaps the arrangement leaves out
    // beside them, so nothing is cut off.
    const std::vector<double> pairGaps{3, 4, 5, 6};
    // leftOutGaps holds indices into the condensed pair gaps. For {20, 0, 20} the length is 40 + 3
    // + 4 = 47; on an axis of 10 the gap of 3 condenses to 30/47, about 0.64, and the last frame
    // ends near 9.36 instead of 10.
    const struct {
        std::vector<double> run;
        std::vector<std::size_t> leftOutGaps;
    } runs[] = {
        {{20, 30, 20}, {}},
        {{20, 0, 20}, {0}},
        {{0, 20, 20}, {0}},
        {{20, 20, 0}, {1}},
        {{0, 0, 30, 0, 15}, {0, 1, 2}},
        {{12, 0, 0, 12, 7}, {0, 1}},
    };
    for (const auto& test : runs) {
        // Each axis must stay below the shortest run, 20 + 20 + 3 + 4 = 47. A longer one could
        // fit, and the assertion on condensed would then end the test.
        for (const double axis : {10.0, 33.0, 41.5}) {
            const OverflowInput input{test.run, 9, pairGaps, axis};
            const auto resolved = OverflowResolver::resolve(input);
            const auto* condensed = resolved.asCondensed();
            ASSERT_NE(condensed, nullptr);
            std::vector<platform::Size> extents;
            // The cross size of 10 is arbitrary, since only the end along the row is measured.
            for (const double slot : condensed->slotExtents) {
                extents.push_back({slot, 10});
            }
            double leftOut = 0;
            for (const std::size_t k : test.leftOutGaps) {
                leftOut += condensed->pairGaps[k];
            }
            FlexBox bar;
            bar.gap = condensed->gap;
            // The condensed pair gaps are passed on, not the original ones; with the original gaps
            // the shrunken slots would run past the axis.
            const auto arranged = arrange(bar, axis, extents, condensed->pairGaps);
            EXPECT_NEAR(arranged.frames.back().maxX(), axis - leftOut, 1e-9)
                << test.run.size() << " " << axis;
        }
    }
}

// The inputs sit at or near the limit: 10 + 10 + 5 = 25 fits an axis of 25 but not one of 24.99,
// and an empty run fits -0.0 because 0 is not greater than it. Negative slots, gaps and axes are
// included because both functions must treat them alike.
TEST(OverflowResolver, OverflowsAgreesWithResolve) {
    const std::vector<OverflowInput> inputs{
        {{10, 10}, 5, std::nullopt, 25},         {{10, 10}, 5, std::nullopt, 24.99},
        {{10, 0}, 5, std::nullopt, 10},          {{}, 0, std::nullopt, -0.0},
        {{-5, 3}, 1, std::nullopt, -3},          {{4}, 0, std::vector<double>{}, 3},
        {{4, 4}, 2, std::vector<double>{-6}, 1},
    };
    for (const auto& input : inputs) {
        // No expected outcome is listed; the check is that both answers come from the same
        // comparison.
        EXPECT_EQ(input.overflows(), OverflowResolver::resolve(input).asCondensed() != nullptr)
            << input.axisExtent;
    }
}

} // namespace
} // namespace vorlane
