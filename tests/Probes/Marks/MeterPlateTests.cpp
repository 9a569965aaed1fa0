// The meter plate check's judgements apart from its render: the icon's wash toward white, when
// two samples count as distinct, and the verdict line with its unmeasured pairs and its floor.
#include "Probes/Marks/MeterPlateProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes::marks {
namespace {

TEST(MeterPlateIcon, EachChannelOfTheTintGoesFortyPercentTowardWhite) {
    const CodableColor icon = meterIconColor({0.0, 0.478, 1.0, 1.0});
    EXPECT_DOUBLE_EQ(icon.red, 0.4);
    EXPECT_DOUBLE_EQ(icon.green, 0.6868);
    EXPECT_DOUBLE_EQ(icon.blue, 1.0);
    EXPECT_DOUBLE_EQ(icon.alpha, 1.0);
}

TEST(MeterPlateSamples, ColoursAreDistinctBeyondOneStepOfAChannelAlphaAside) {
    const CodableColor grey{0.5, 0.5, 0.5, 1.0};
    EXPECT_FALSE(distinctColors(grey, {0.5 + 0.9 / 255, 0.5, 0.5, 0.2}));
    EXPECT_TRUE(distinctColors(grey, {0.5, 0.5, 0.5 - 1.1 / 255, 1.0}));
}

TEST(MeterPlateVerdictLine, BothPairsMustBeMeasuredAndReachTheFloor) {
    const CodableColor white{1, 1, 1, 1};
    const CodableColor black{0, 0, 0, 1};

    const MeterPlateVerdict passing =
        meterPlateVerdict(white, black, white, std::string("/e/m.png"));
    EXPECT_TRUE(passing.passed);
    EXPECT_EQ(passing.line, "OK METER-PLATE-1 fillVsRun=21.00 runVsIcon=21.00 floor=3.00 "
                            "fillColor=(1.00,1.00,1.00,1.00) runColor=(0.00,0.00,0.00,1.00) "
                            "iconColor=(1.00,1.00,1.00,1.00) unmeasured=[] path=/e/m.png");

    const MeterPlateVerdict same = meterPlateVerdict(black, black, white, std::nullopt);
    EXPECT_FALSE(same.passed);
    EXPECT_EQ(same.unmeasured, (std::vector<std::string>{"fillVsRun"}));
    EXPECT_EQ(same.line.substr(0, 61),
              "FAIL METER-PLATE-1 fillVsRun=unmeasured runVsIcon=21.00 floor");
    EXPECT_NE(same.line.find("unmeasured=[\"fillVsRun\"] path=nil"), std::string::npos);

    // A grey just darker than luminance 0.3 reads just under 3.0 against white: it fails,
    // though it prints as 3.00.
    const double h = 1.055 * std::pow(0.30001, 1 / 2.4) - 0.055;
    const MeterPlateVerdict under = meterPlateVerdict({h, h, h, 1}, white, black, std::nullopt);
    EXPECT_FALSE(under.passed);
    EXPECT_NE(under.line.find("fillVsRun=3.00 "), std::string::npos);
}

} // namespace
} // namespace vorlane::probes::marks
