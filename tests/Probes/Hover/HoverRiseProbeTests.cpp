// The hover rise probe's knob, its pointer positions and how it counts and matches offsets.
#include "Probes/Hover/HoverRiseProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

TEST(HoverRiseItemSize, OnlyAWholeFiniteNumberUpTo1024IsTaken) {
    struct Case {
        std::optional<std::string> text;
        double size;
    };
    const Case cases[] = {
        {std::nullopt, 36}, {"24", 24},    {"24.5", 24.5}, {"1024", 1024},
        {"1024.5", 36},     {"1e300", 36}, {"inf", 36},    {"-inf", 36},
        {"nan", 36},        {" 24", 36},   {"24 ", 36},    {"24px", 36},
        {"", 36},           {"0x18", 36},  {"0", 0},       {"-3", -3},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(HoverRiseProbe::itemSize(testCase.text), testCase.size)
            << (testCase.text ? *testCase.text : "(unset)");
    }
}

TEST(HoverRiseSweep, PointerPositionsAreTheCentresAndMidpointsOfTheRow) {
    // Items 36 wide, 8 apart: centres at 18, 62, 106, 150 and 194.
    const std::vector<std::optional<double>> expected{std::nullopt, 18.0,  84.0,
                                                      106.0,        128.0, 194.0};
    EXPECT_EQ(HoverRiseProbe::sweepCursors(36), expected);
    const auto row = HoverRiseProbe::baseRow(36);
    ASSERT_EQ(row.size(), 5u);
    EXPECT_EQ(row[4].minX(), 176);
    EXPECT_EQ(row[4].maxX(), 212);
}

TEST(HoverRiseOffsets, DistinctCountsThousandthsRoundedAwayFromZero) {
    // 0.0004 rounds to 0 and 0.0005 to 1; -0.0005 to -1.
    EXPECT_EQ(HoverRiseProbe::distinctOffsets({0.0, 0.0004, -0.0004}), 1u);
    EXPECT_EQ(HoverRiseProbe::distinctOffsets({0.0, 0.0005}), 2u);
    EXPECT_EQ(HoverRiseProbe::distinctOffsets({-0.0005, 0.0, 0.0005}), 3u);
    EXPECT_EQ(HoverRiseProbe::distinctOffsets({}), 0u);
}

TEST(HoverRiseOffsets, MatchWithinAThousandthOverTheShorterList) {
    EXPECT_TRUE(HoverRiseProbe::offsetsMatch({0.0, 16.2}, {0.0009, 16.2, 99}));
    EXPECT_FALSE(HoverRiseProbe::offsetsMatch({0.0, 16.2}, {0.001, 16.2}));
    // A reading that is no number never matches.
    EXPECT_FALSE(HoverRiseProbe::offsetsMatch({std::nan("")}, {0.0}));
}

} // namespace
} // namespace vorlane::probes
