// Where a hidden bar stands and which pointer regions reveal it or keep it shown.
#include "Engine/Geometry/AutoHideRegions.h"

#include "tests/Engine/Layout/GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorlane {
namespace {

using platform::Point;
using platform::Rect;

const ScreenMetrics kScreen{{{0, 0}, {1440, 900}}, {{0, 0}, {1440, 875}}};
// Full axis with an edge inset of 8 on the bottom edge.
const Rect kBottom{{8, 8}, {1424, 64}};

TEST(AutoHideRegions, DepthHiddenFrameAndFootprintOnEachEdge) {
    EXPECT_EQ(BarGeometry::barDepth(kBottom, PhysicalEdge::bottom, kScreen), 72);
    EXPECT_EQ(BarGeometry::dockedFootprint(kBottom, PhysicalEdge::bottom, kScreen),
              (Rect{{8, 0}, {1424, 72}}));
    EXPECT_EQ(BarGeometry::hiddenFrame(kBottom, PhysicalEdge::bottom, kScreen),
              (Rect{{8, -64}, {1424, 64}}));

    const Rect top{{8, 803}, {1424, 64}};
    EXPECT_EQ(BarGeometry::barDepth(top, PhysicalEdge::top, kScreen), 72);
    EXPECT_EQ(BarGeometry::dockedFootprint(top, PhysicalEdge::top, kScreen),
              (Rect{{8, 803}, {1424, 72}}));
    EXPECT_EQ(BarGeometry::hiddenFrame(top, PhysicalEdge::top, kScreen),
              (Rect{{8, 875}, {1424, 64}}));

    const Rect left{{5, 100}, {50, 600}};
    EXPECT_EQ(BarGeometry::barDepth(left, PhysicalEdge::left, kScreen), 55);
    EXPECT_EQ(BarGeometry::dockedFootprint(left, PhysicalEdge::left, kScreen),
              (Rect{{0, 100}, {55, 600}}));
    EXPECT_EQ(BarGeometry::hiddenFrame(left, PhysicalEdge::left, kScreen),
              (Rect{{-50, 100}, {50, 600}}));

    const Rect right{{1380, 100}, {50, 600}};
    EXPECT_EQ(BarGeometry::barDepth(right, PhysicalEdge::right, kScreen), 60);
    EXPECT_EQ(BarGeometry::dockedFootprint(right, PhysicalEdge::right, kScreen),
              (Rect{{1380, 100}, {60, 600}}));
    EXPECT_EQ(BarGeometry::hiddenFrame(right, PhysicalEdge::right, kScreen),
              (Rect{{1440, 100}, {50, 600}}));

    EXPECT_EQ(BarGeometry::revealTriggerDepth(kBottom, PhysicalEdge::bottom, kScreen, 0.25, 4), 18);
    EXPECT_EQ(BarGeometry::revealTriggerDepth(kBottom, PhysicalEdge::bottom, kScreen, 0.01, 4), 4);
    EXPECT_EQ(BarGeometry::edgeStripFrame(PhysicalEdge::right, kScreen, 6),
              (Rect{{1434, 0}, {6, 875}}));
    EXPECT_EQ(BarGeometry::edgeStripFrame(PhysicalEdge::top, kScreen, 6),
              (Rect{{0, 869}, {1440, 6}}));
}

TEST(AutoHideRegions, RevealAndHoldRegions) {
    const auto reveal = BarGeometry::revealRegions(kBottom, PhysicalEdge::bottom, kScreen, 0, 0, 2);
    ASSERT_EQ(reveal.size(), 1u);
    EXPECT_EQ(reveal[0], (RoundedRegion{{{0, 0}, {1440, 2}}, 0}));

    const auto withReach =
        BarGeometry::revealRegions(kBottom, PhysicalEdge::bottom, kScreen, 0.5, 0.1, 2);
    ASSERT_EQ(withReach.size(), 2u);
    EXPECT_TRUE(test_support::rectNear(withReach[0].rect, {{0, 0}, {1440, 7.2}}));
    EXPECT_EQ(withReach[1], (RoundedRegion{{{-28, -28}, {1496, 136}}, 36}));

    const auto hold = BarGeometry::holdRegions(kBottom, PhysicalEdge::bottom, kScreen, 0, 0);
    ASSERT_EQ(hold.size(), 1u);
    EXPECT_EQ(hold[0], (RoundedRegion{{{8, 0}, {1424, 72}}, 0}));
    const auto fullHold =
        BarGeometry::holdRegions(kBottom, PhysicalEdge::bottom, kScreen, 0.25, 0.5);
    ASSERT_EQ(fullHold.size(), 3u);
    EXPECT_EQ(fullHold[1].cornerRadius, 18);
    EXPECT_EQ(fullHold[2], (RoundedRegion{{{0, 0}, {1440, 36}}, 0}));
}

TEST(AutoHideRegions, ThePointerDecidesRevealAndHold) {
    const double r = 36; // reach fraction 0.5 of a depth of 72
    // Straight above the bar's middle, r above its top (72).
    const Point atReach{720, 72 + r};
    const Point pastReach{720, 72 + r + 0.01};
    EXPECT_TRUE(BarGeometry::revealRegionContains(atReach, kBottom, PhysicalEdge::bottom, kScreen,
                                                  0.5, 0, 2));
    EXPECT_FALSE(BarGeometry::revealRegionContains(pastReach, kBottom, PhysicalEdge::bottom,
                                                   kScreen, 0.5, 0, 2));
    // Diagonally off the bar's top-right corner (1432, 72), at the reach and just past it.
    const double d = r / std::sqrt(2.0);
    EXPECT_TRUE(BarGeometry::revealRegionContains({1432 + d - 1e-9, 72 + d - 1e-9}, kBottom,
                                                  PhysicalEdge::bottom, kScreen, 0.5, 0, 2));
    EXPECT_FALSE(BarGeometry::revealRegionContains({1432 + d + 0.01, 72 + d + 0.01}, kBottom,
                                                   PhysicalEdge::bottom, kScreen, 0.5, 0, 2));
    // The edge band reveals along the whole edge, even where the bar is not.
    EXPECT_TRUE(BarGeometry::revealRegionContains({1439, 1}, kBottom, PhysicalEdge::bottom, kScreen,
                                                  0, 0, 2));
    EXPECT_FALSE(BarGeometry::revealRegionContains({720, 40}, kBottom, PhysicalEdge::bottom,
                                                   kScreen, 0, 0, 2));
    // The footprint holds, the gap under the bar included; the band alone does not reach 40.
    EXPECT_TRUE(
        BarGeometry::holdRegionContains({720, 4}, kBottom, PhysicalEdge::bottom, kScreen, 0, 0));
    EXPECT_FALSE(
        BarGeometry::holdRegionContains({4, 4}, kBottom, PhysicalEdge::bottom, kScreen, 0, 0));
    // A shown bar stays where it would be revealed, though no hold region covers the point.
    EXPECT_FALSE(
        BarGeometry::holdRegionContains({2, 1}, kBottom, PhysicalEdge::bottom, kScreen, 0, 0));
    EXPECT_TRUE(BarGeometry::effectiveHoldRegionContains({2, 1}, kBottom, PhysicalEdge::bottom,
                                                         kScreen, 0, 0, 0, 0, 2));
    EXPECT_FALSE(BarGeometry::effectiveHoldRegionContains({2, 300}, kBottom, PhysicalEdge::bottom,
                                                          kScreen, 0.1, 0.1, 0.1, 0.1, 2));
}

TEST(AutoHideRegions, DistanceToARectangle) {
    const Rect r{{10, 10}, {20, 20}};
    EXPECT_EQ(BarGeometry::distance({15, 15}, r), 0);
    EXPECT_EQ(BarGeometry::distance({30, 20}, r), 0);
    EXPECT_EQ(BarGeometry::distance({33, 34}, r), 5);
    EXPECT_EQ(BarGeometry::distance({0, 20}, r), 10);
}

} // namespace
} // namespace vorlane
