// The slot run check's arithmetic and its divided-run judgement on slot readings made here: the
// bar length an icon gives a run, the capacity of an icon span, and what makes a divided run
// separated, toned and rounded at its two ends only.
#include "Probes/Marks/SlotRunProbe.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorlane::probes::marks {
namespace {

TEST(SlotRunArithmetic, TheBarLengthAndTheCapacityFollowTheIconsWidth) {
    EXPECT_EQ(expectedBarLength(44), 20.0);
    EXPECT_EQ(expectedBarLength(35.2), 16.0);
    // Never below 8 points.
    EXPECT_EQ(expectedBarLength(10), 8.0);
    EXPECT_EQ(slotCapacity(44), 6);
    EXPECT_EQ(slotCapacity(0), 0);
    EXPECT_EQ(slotCapacity(3.9), 0);
    EXPECT_EQ(slotCapacity(4), 1);
}

TEST(SlotRunDivided, OnlyTheRunsEndsAreRoundedAndTheThirdSegmentIsSolid) {
    const platform::SRGBColor primary{0, 0, 0, 0.85};
    const platform::SRGBColor recessive{0, 0, 0, 0.5};
    const auto segment = [](double x, std::uint8_t corners, platform::SRGBColor color) {
        return SlotReading{{{x, 40}, {3.25, 4}}, color, corners};
    };
    // Four segments of 3.25 points, 1 point apart: 16.0 long, as a 35.2-point icon asks.
    const std::vector<SlotReading> sound{segment(10, 5, recessive), segment(14.25, 0, recessive),
                                         segment(18.5, 0, primary), segment(22.75, 10, recessive)};
    const SlotRunDetail passing = dividedDetail("dot", sound, 35.2, true, primary);
    EXPECT_EQ(passing.text, "divided style=dot segments=4 length=16.0 expected=16.0 "
                            "separated=true solidAtIndex2=true runEndsOnly=true");
    EXPECT_TRUE(passing.passed);

    std::vector<SlotReading> rounded = sound;
    for (auto& slot : rounded) {
        slot.corners = 15;
    }
    const SlotRunDetail everyCorner = dividedDetail("dot", rounded, 35.2, true, primary);
    EXPECT_NE(everyCorner.text.find("runEndsOnly=false"), std::string::npos);
    EXPECT_FALSE(everyCorner.passed);
    // The single mark shown beside the run fails it, though every reading holds.
    EXPECT_FALSE(dividedDetail("bar", sound, 35.2, false, primary).passed);
    // Three segments cannot be read as four: the three readings print false.
    const std::vector<SlotReading> three(sound.begin(), sound.begin() + 3);
    EXPECT_EQ(dividedDetail("none", three, 35.2, true, primary).text,
              "divided style=none segments=3 length=11.75 expected=16.0 separated=false "
              "solidAtIndex2=false runEndsOnly=false");
}

TEST(SlotRunVerdict, TheLineJoinsTheDetails) {
    EXPECT_EQ(slotRunVerdict(false, {"a=1", "b=2"}), "FAIL SLOT-RUN-1 a=1; b=2");
}

} // namespace
} // namespace vorlane::probes::marks
