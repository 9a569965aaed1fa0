// The hover lift content probe's counting of icon moves and its motion verdict.
#include "Probes/Hover/HoverLiftContentProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

using HoverLiftContentProbe::MotionReading;

MotionReading glide() {
    MotionReading reading;
    reading.rise = {3.3, 9.1, 15.6, 18.0, 18.0};
    reading.fall = {14.7, 6.5, 1.0, 0.0, 0.0};
    reading.together = true;
    reading.indicatorHeld = true;
    return reading;
}

TEST(HoverLiftContentSweep, MovesCountInHundredthsRoundedAwayFromZero) {
    EXPECT_EQ(HoverLiftContentProbe::distinctHundredths({0.004, 0.006}), 2u);
    EXPECT_EQ(HoverLiftContentProbe::distinctHundredths({0.001, 0.004}), 1u);
    EXPECT_EQ(HoverLiftContentProbe::distinctHundredths({-0.005, 0.005}), 2u);
}

TEST(HoverLiftContentMotion, AGlideThroughInteriorPlacesPasses) {
    const auto verdict = HoverLiftContentProbe::motionVerdict(glide());
    EXPECT_TRUE(verdict.passed);
    EXPECT_EQ(verdict.detail, "motionOK=true motionPeak=18.00 motionFloor=0.00 motionTogether=true "
                              "motionWidestSpread=0.00 motionIndicatorHeld=true roseGradually=true "
                              "fellGradually=true rise=[3.30,9.10,15.60,18.00,18.00] "
                              "fall=[14.70,6.50,1.00,0.00,0.00]");
}

TEST(HoverLiftContentMotion, AJumpOrAStrayMarkFails) {
    struct Case {
        const char* name;
        MotionReading reading;
        const char* expected;
    };
    auto jump = glide();
    jump.rise = {18.0, 18.0, 18.0};
    auto drop = glide();
    drop.fall = {0.0, 0.0, 0.0};
    auto apart = glide();
    apart.together = false;
    auto moved = glide();
    moved.indicatorHeld = false;
    const Case cases[] = {
        {"jump up", jump, "roseGradually=false"},
        {"jump down", drop, "fellGradually=false"},
        {"marks apart", apart, "motionTogether=false"},
        {"mark moved", moved, "motionIndicatorHeld=false"},
    };
    for (const auto& testCase : cases) {
        const auto verdict = HoverLiftContentProbe::motionVerdict(testCase.reading);
        EXPECT_FALSE(verdict.passed) << testCase.name;
        EXPECT_NE(verdict.detail.find(testCase.expected), std::string::npos) << verdict.detail;
        EXPECT_EQ(verdict.detail.rfind("motionOK=false ", 0), 0u) << verdict.detail;
    }
}

TEST(HoverLiftContentMotion, SamplesInOneQuarterPointMeasureNothing) {
    // 0.10 and 0.12 fall in one quarter point; 0.10 and 0.20 do not (0.4 and 0.8 round to 0, 1).
    MotionReading still;
    still.rise = {0.10, 0.12};
    still.fall = {0.12};
    still.together = true;
    still.indicatorHeld = true;
    EXPECT_EQ(HoverLiftContentProbe::motionVerdict(still).detail.rfind(
                  "motionOK=false unmeasured=[motion, every sample read one value] ", 0),
              0u);
    still.fall = {0.20};
    EXPECT_EQ(HoverLiftContentProbe::motionVerdict(still).detail.find("unmeasured"),
              std::string::npos);
}

} // namespace
} // namespace vorlane::probes
