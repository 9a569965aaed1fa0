// The gap funnel readings: which view a drag crosses to, which space between the shown views is
// the hole the bar opened, how far the hole's clearances may stray from one gap, and the texts.
#include "Probes/DragGeometry/GapFunnelProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes::DragGapFunnelProbe {
namespace {

TEST(GapFunnelCrossTarget, NeverTheFirstOrLastViewAndAtLeastTwoPlacesAway) {
    EXPECT_EQ(crossTargetIndex(4, 0), std::optional<std::size_t>(2));
    EXPECT_EQ(crossTargetIndex(5, 0), std::optional<std::size_t>(2));
    EXPECT_EQ(crossTargetIndex(5, 2), std::nullopt);
    EXPECT_EQ(crossTargetIndex(6, 3), std::optional<std::size_t>(1));
    EXPECT_EQ(crossTargetIndex(5, 4), std::optional<std::size_t>(1));
    // Three views leave only the middle one, one place from either end.
    EXPECT_EQ(crossTargetIndex(3, 0), std::nullopt);
    EXPECT_EQ(crossTargetIndex(0, 0), std::nullopt);
}

TEST(GapFunnelHole, TheWidestSpaceBetweenNeighboursWiderThanTwoGaps) {
    using Span = std::pair<double, double>;
    // Given out of order: sorted by start first.
    EXPECT_EQ(widestHole({{120, 160}, {0, 40}, {50, 90}}, 10), (Span{90, 120}));
    // Of two equal widths, the earlier one.
    EXPECT_EQ(widestHole({{0, 40}, {70, 110}, {140, 180}}, 10), (Span{40, 70}));
    // No wider than twice the gap: no hole.
    EXPECT_EQ(widestHole({{0, 40}, {60, 100}}, 10), std::nullopt);
    EXPECT_EQ(widestHole({{0, 40}, {60.5, 100}}, 10), (Span{40, 60.5}));
    EXPECT_EQ(widestHole({{0, 40}}, 0), std::nullopt);
}

TEST(GapFunnelGeometry, EachClearanceWithinAPointOfOneGap) {
    struct Case {
        const char* name;
        std::pair<double, double> derived;
        bool passes;
    };
    // The hole [40..110] with a gap of 10: the derived slot [50..100] leaves 10 on each side.
    const std::vector<Case> cases{
        {"centred", {50, 100}, true},
        {"a point off on each side", {51, 99}, true},
        {"leading too wide", {51.5, 100}, false},
        {"trailing too narrow", {50, 101.5}, false},
        {"the slot is the whole hole", {40, 110}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(geometryPassed({1, c.derived, {40, 110}, 10}), c.passes) << c.name;
    }
    EXPECT_EQ(geometryText("abcd", {2, {50, 100.5}, {40, 110}, 10}),
              "abcd[ordinal=2 derived=[50.00..100.50] hole=[40.00..110.00] gap=10.00 "
              "clearance=10.00/9.50 delta=0.00/0.50]");
}

TEST(GapFunnelTexts, RangesCorridorsAndSortedLists) {
    EXPECT_EQ(formatRange(12, 48.5), "[12.00..48.50]");
    EXPECT_EQ(corridorText(3, 12, 48.5), "ordinal=3/[12.00..48.50]");
    EXPECT_EQ(listText({2, -1, 0}), "[-1, 0, 2]");
    EXPECT_EQ(listText({}), "[]");
}

} // namespace
} // namespace vorlane::probes::DragGapFunnelProbe
