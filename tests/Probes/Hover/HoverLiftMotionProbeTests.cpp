// The hover lift motion probe's verdict over its rest offset and samples.
#include "Probes/Hover/HoverLiftMotionProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

TEST(HoverLiftMotionVerdict, OnlyAGlideBothWaysPasses) {
    struct Case {
        const char* name;
        double rest;
        std::vector<double> rise;
        std::vector<double> fall;
        const char* prefix;
    };
    const Case cases[] = {
        {"glide", 0, {3, 9, 15, 18}, {12, 6, 1, 0}, "OK HOVER-LIFT-MOTION-1 restOffset=0.00 "},
        // One interior sample each way is too few.
        {"one step", 0, {9, 18}, {9, 0}, "FAIL HOVER-LIFT-MOTION-1 restOffset=0.00 "},
        // A rise of exactly half a point is none.
        {"half a point", 1, {1.2, 1.3, 1.5}, {1.25}, "FAIL HOVER-LIFT-MOTION-1 restOffset=1.00 "},
        // Samples in one quarter point (0.30 and 0.35) measured nothing.
        {"one value", 0.3, {0.3, 0.35}, {0.3}, "FAIL HOVER-LIFT-MOTION-1 unmeasured=true ("},
        {"no samples", 0, {}, {}, "FAIL HOVER-LIFT-MOTION-1 unmeasured=true ("},
    };
    for (const auto& testCase : cases) {
        const auto outcome =
            HoverLiftMotionProbe::verdict(testCase.rest, testCase.rise, testCase.fall);
        EXPECT_EQ(outcome.line.rfind(testCase.prefix, 0), 0u)
            << testCase.name << ": " << outcome.line;
        EXPECT_EQ(outcome.passed, std::string(testCase.name) == "glide") << testCase.name;
    }
}

TEST(HoverLiftMotionVerdict, TwoQuarterPointsApartIsMotion) {
    // 0.30 and 0.40 round to 1 and 2 quarters: something moved, though not enough to pass.
    const auto outcome = HoverLiftMotionProbe::verdict(0.3, {0.4}, {0.3});
    EXPECT_EQ(outcome.line.find("unmeasured"), std::string::npos) << outcome.line;
    EXPECT_FALSE(outcome.passed);
}

TEST(HoverLiftMotionVerdict, DetailListsEverySampleInOrder) {
    const auto outcome = HoverLiftMotionProbe::verdict(0, {3, 9, 15, 18}, {12, 6, 1, 0});
    EXPECT_EQ(outcome.line,
              "OK HOVER-LIFT-MOTION-1 restOffset=0.00 peak=18.00 fallFloor=0.00 rose=true "
              "fell=true roseGradually=true fellGradually=true "
              "riseSamples=[3.00,9.00,15.00,18.00] fallSamples=[12.00,6.00,1.00,0.00]");
}

} // namespace
} // namespace vorlane::probes
