// The room kept at the bar's walls: the gap, a container's pad and the reserved separation,
// with their limits and what a NaN or a negative input comes to.
#include "Hosting/Interaction/WallResolution.h"
#include "tests/Support/Numbers.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace vorlane {
namespace {

using test_support::nan;

struct GapCase {
    double resting, minimum, separation, gap;
};

TEST(WallResolution, WallGapIsTheLargerOfRestAndWhatTheMinimumStillNeeds) {
    const std::vector<GapCase> cases = {
        {4, 10, 8, 4},  {-3, 2, 5, 0},  {1, 10, 2, 8},  {0, 0, 0, 0},
        {nan, 6, 1, 5}, {2, nan, 1, 2}, {2, 9, nan, 2}, {7, 7, 0, 7},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(WallResolution::wallGap(c.resting, c.minimum, c.separation), c.gap)
            << c.resting << " " << c.minimum << " " << c.separation;
    }
}

struct PadCase {
    double minimum, separation, floor, ceiling, pad;
};

TEST(WallResolution, ContainerPadStaysBetweenFloorAndCeiling) {
    const std::vector<PadCase> cases = {
        {12, 2, 4, 8, 8},  {12, 2, 6, 3, 6},   {5, 2, 1, 8, 3},
        {1, 2, 4, 8, 4},   {5, 2, -4, 8, 3},   {1, 9, -4, -8, 0},
        {nan, 2, 4, 8, 4}, {12, 2, 4, nan, 4}, {12, 2, nan, 8, 8},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(WallResolution::containerPad(c.minimum, c.separation, c.floor, c.ceiling),
                         c.pad)
            << c.minimum << " " << c.separation << " " << c.floor << " " << c.ceiling;
    }
}

TEST(WallResolution, ReservedSeparationCountsTheSidesThatReserve) {
    EXPECT_DOUBLE_EQ(WallResolution::reservedSeparation(true, true, 6), 12);
    EXPECT_DOUBLE_EQ(WallResolution::reservedSeparation(false, true, 6), 6);
    EXPECT_DOUBLE_EQ(WallResolution::reservedSeparation(true, false, 6), 6);
    EXPECT_DOUBLE_EQ(WallResolution::reservedSeparation(false, false, 6), 0);
    EXPECT_DOUBLE_EQ(WallResolution::reservedSeparation(true, true, -6), 0);
    EXPECT_DOUBLE_EQ(WallResolution::reservedSeparation(true, true, nan), 0);
}

} // namespace
} // namespace vorlane
