// The gap adjacent readings: the 2-point sweep (its step count rounds the half distance, halves
// away from zero, so it ends within a point of the target), the claim map's runs, the widths and
// overhangs read off an approach, and the verdicts of the mirror and of the drops.
#include "Probes/DragGeometry/GapAdjacentProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes::DragGapAdjacentProbe {
namespace {

const platform::Rect groupFrame{{100, 10}, {60, 40}};

std::vector<double> mains(const std::vector<SweepPoint>& points) {
    std::vector<double> values;
    for (const auto& point : points) {
        values.push_back(point.main);
    }
    return values;
}

TEST(GapAdjacentSweep, StepsTwoPointsAndEndsWithinAPointOfTheTarget) {
    struct Case {
        double from;
        double to;
        std::vector<double> expected;
    };
    const std::vector<Case> cases{
        {10, 10, {10, 12}},             // no distance still takes one step
        {10, 11, {10, 12}},             // half a step rounds up to one
        {10, 17, {10, 12, 14, 16, 18}}, // 3.5 steps round away from zero to four
        {10, 15, {10, 12, 14, 16}},     // 2.5 steps round to three
        {10, 14, {10, 12, 14}},
        {20, 13, {20, 18, 16, 14, 12}}, // backward
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mains(sweepPoints(false, c.from, c.to, groupFrame)), c.expected)
            << c.from << " -> " << c.to;
    }
}

TEST(GapAdjacentSweep, TheCrossCoordinateStaysOnTheGroupsCentreLine) {
    const auto horizontal = sweepPoints(false, 10, 14, groupFrame);
    for (const auto& point : horizontal) {
        EXPECT_EQ(point.point.x, point.main);
        EXPECT_EQ(point.point.y, 30);
    }
    // On a side edge the pointer moves along y and keeps x on the vertical centre line.
    const auto vertical = sweepPoints(true, 10, 14, groupFrame);
    ASSERT_EQ(vertical.size(), 3U);
    for (const auto& point : vertical) {
        EXPECT_EQ(point.point.y, point.main);
        EXPECT_EQ(point.point.x, 130);
    }
}

TEST(GapAdjacentClaims, TheMapWritesOneRunPerStretchOfEqualClaims) {
    const std::vector<ClaimSample> samples{{10, "-"}, {12, "-"}, {14, "l"},
                                           {16, "l"}, {18, "-"}, {20, "G"}};
    EXPECT_EQ(formatClaimMap(samples), "-[10..12] l[14..16] -[18..18] G[20..20]");
    EXPECT_EQ(formatClaimMap({}), "");
    // Whole numbers.
    EXPECT_EQ(formatClaimMap({{12.4, "G"}, {14.6, "G"}}), "G[12..15]");
}

TEST(GapAdjacentClaims, TargetsReadAsShortNamesAndTheGroupAsG) {
    const std::string group = "group:usergroup:1234";
    EXPECT_EQ(claimText(std::nullopt, group), "-");
    EXPECT_EQ(claimText(group, group), "G");
    EXPECT_EQ(claimText(std::string("probe.drag.l"), group), "l");
    EXPECT_EQ(orderToken("probe.drag.probe.drag.r", group), "r");
    EXPECT_EQ(orderToken("type:trash", group), "type:trash");
}

TEST(GapAdjacentApproach, NeutralWidthAndOverhangFromEitherSide) {
    // From the leading side the group starts at 100: the claim at 96 reaches 4 points before it.
    const std::vector<ClaimSample> leading{{90, "l"}, {92, "-"}, {94, "-"},
                                           {96, "G"}, {98, "G"}, {102, "G"}};
    const auto fromLeading = readApproach(leading, 100, false);
    EXPECT_EQ(fromLeading.neutral, 4);
    EXPECT_EQ(fromLeading.overhang, 4);
    EXPECT_EQ(fromLeading.groupClaims, 3);
    // From the trailing side the group ends at 160: the claim at 163 lies 3 points past it, and
    // claims inside the group count as no overhang.
    const std::vector<ClaimSample> trailing{{165, "-"}, {163, "G"}, {158, "G"}};
    const auto fromTrailing = readApproach(trailing, 160, true);
    EXPECT_EQ(fromTrailing.neutral, 2);
    EXPECT_EQ(fromTrailing.overhang, 3);
    EXPECT_EQ(readApproach({{150, "G"}}, 160, true).overhang, 0);
    EXPECT_EQ(readApproach({{150, "-"}}, 100, false).groupClaims, 0);
}

TEST(GapAdjacentApproach, TheSidesMirrorOnlyWithANeutralStretchAndAGroupClaimOnEach) {
    struct Case {
        const char* name;
        ApproachReading leading;
        ApproachReading trailing;
        bool passes;
    };
    const std::vector<Case> cases{
        {"mirrored", {34, 0, 18}, {36, 0, 18}, true},
        {"overhangs within two points", {34, 4, 2}, {34, 2, 2}, true},
        {"neutral widths apart", {34, 0, 18}, {38, 0, 18}, false},
        {"overhangs apart", {34, 0, 2}, {34, 3, 2}, false},
        {"no neutral stretch on one side", {0, 0, 18}, {0, 0, 18}, false},
        {"the group never claimed", {34, 0, 0}, {34, 0, 0}, false},
        {"claimed from one side only", {34, 0, 5}, {34, 0, 0}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sideMirrorPassed(c.leading, c.trailing), c.passes) << c.name;
    }
    EXPECT_EQ(sideMirrorDetail({34, 0, 1}, {36, 2.4, 1}, false),
              "neutral leading=34 trailing=36 overhang leading=0 trailing=2 cfg=MUTATED");
}

TEST(GapAdjacentDrop, ADropTakenIntoTheGroupFailsWhateverTheOrder) {
    const std::vector<std::string> expected{"l", "G", "a", "r"};
    EXPECT_TRUE(orderMatches(expected, false, expected));
    EXPECT_FALSE(orderMatches(expected, true, expected));
    EXPECT_FALSE(orderMatches({"l", "a", "G", "r"}, false, expected));
    EXPECT_FALSE(orderMatches({}, false, expected));
    EXPECT_EQ(gapAdjacentDetail(expected, {"l", "a", "G", "r"}, true, false, true),
              "trailingOrder=[\"l\", \"G\", \"a\", \"r\"] leadingOrder=[\"l\", \"a\", \"G\", "
              "\"r\"] trailingAbsorbed=true leadingAbsorbed=false cfg=held");
}

} // namespace
} // namespace vorlane::probes::DragGapAdjacentProbe
