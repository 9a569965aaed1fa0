// The pressure schedule's sampled scalars and its two levers.
#include "Engine/Layout/PressureSchedule.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace vorlane {
namespace {

TEST(PressureScheduleTest, SamplesBothEndsInRisingSteps) {
    EXPECT_EQ(PressureSchedule::sampledScalars(8),
              (std::vector<double>{0, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 1}));
    EXPECT_EQ(PressureSchedule::sampledScalars(0), (std::vector<double>{0, 1}));
    EXPECT_EQ(PressureSchedule::sampledScalars(-3), (std::vector<double>{0, 1}));
}

struct LeverCase {
    double scalar;
    double gap;   // resting 1, minimum −3.375, boundary 0.5
    double scale; // floor 0.5, boundary 0.5
};

class PressureLeverTest : public ::testing::TestWithParam<LeverCase> {};

TEST_P(PressureLeverTest, GapsTightenAboveTheBoundaryAndIconsShrinkBelowIt) {
    const LeverCase& c = GetParam();
    EXPECT_DOUBLE_EQ(GapLever::modifier(c.scalar, 1, -3.375, 0.5), c.gap);
    EXPECT_DOUBLE_EQ(IconScaleLever::scale(c.scalar, 0.5, 0.5), c.scale);
}

INSTANTIATE_TEST_SUITE_P(
    Scalars, PressureLeverTest,
    ::testing::Values(LeverCase{2, 1, 1}, LeverCase{1, 1, 1}, LeverCase{0.875, -0.09375, 1},
                      LeverCase{0.75, -1.1875, 1}, LeverCase{0.5, -3.375, 1},
                      LeverCase{0.375, -3.375, 0.875}, LeverCase{0.25, -3.375, 0.75},
                      LeverCase{0, -3.375, 0.5}, LeverCase{-1, -3.375, 0.5},
                      LeverCase{std::numeric_limits<double>::quiet_NaN(), -3.375, 0.5}));

TEST(PressureScheduleTest, LeversAtTheirEdges) {
    // A minimum above the resting gap leaves it at rest.
    EXPECT_EQ(GapLever::modifier(0.25, 1, 2, 0.5), 1);
    // A boundary at 1 or above tightens fully below 1.
    EXPECT_EQ(GapLever::modifier(0.99, 1, 0, 1), 0);
    // A boundary of 0 or less never shrinks icons.
    EXPECT_EQ(IconScaleLever::scale(0, 0.5, 0), 1);
    EXPECT_EQ(IconScaleLever::scale(0, 0.5, -1), 1);
    // The floor is taken within 0 … 1.
    EXPECT_EQ(IconScaleLever::scale(0, -2, 0.5), 0);
    EXPECT_EQ(IconScaleLever::scale(0, 3, 0.5), 1);
    EXPECT_EQ(PressureSchedule::progress(0.75, 1, 0.5), 0.5);
    EXPECT_EQ(PressureSchedule::progress(1, 1, 0.5), 0);
    EXPECT_EQ(PressureSchedule::progress(0.25, 1, 0.5), 1);
    EXPECT_EQ(PressureSchedule::progress(0.75, 0.5, 0.5), 0);
    EXPECT_EQ(PressureSchedule::progress(0.25, 0.5, 0.5), 1);
}

} // namespace
} // namespace vorlane
