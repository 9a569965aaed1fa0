// Positions along the bar counted from its start: items placed one after another in a container
// read back in that order and at those distances, a point inside an item reads inside it, and a
// shift towards the end moves an item past the next one's start, on both orientations.
#include "Engine/Layout/BarMainAxis.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorlane {
namespace {

using platform::Point;
using platform::Rect;
using platform::Size;

TEST(BarMainAxis, ItemsPlacedFromTheStartReadBackInOrderWhereverTheBarRuns) {
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        const BarMainAxis axis(vertical);
        // Two items in a container 200 long: 10 to 50 and 60 to 80 from the start, 30 across.
        const Rect first = axis.placed(200, 10, 40, 3, 30);
        const Rect second = axis.placed(200, 60, 20, 3, 30);
        EXPECT_EQ(axis.start(first), vertical ? -190 : 10);
        EXPECT_EQ(axis.end(first) - axis.start(first), 40);
        EXPECT_EQ(axis.length(second), 20);
        EXPECT_EQ(axis.start(second) - axis.end(first), 10) << "the gap between them";
        EXPECT_EQ(vertical ? first.minX() : first.minY(), 3);
        EXPECT_EQ(vertical ? first.width() : first.height(), 30);

        const Point inSecond{second.midX(), second.midY()};
        EXPECT_GT(axis.at(inSecond), axis.start(second));
        EXPECT_LT(axis.at(inSecond), axis.end(second));
        EXPECT_GT(axis.at(inSecond), axis.end(first));

        const Rect moved = axis.shifted(first, 25);
        EXPECT_EQ(axis.start(moved), axis.start(first) + 25);
        EXPECT_GT(axis.end(moved), axis.start(second)) << "moved towards the end, over the next";
    }
}

TEST(BarMainAxis, AVerticalBarStartsAtTheTopOfItsContainer) {
    const BarMainAxis axis(true);
    // y counts upwards: the first item's top is the container's top.
    EXPECT_EQ(axis.placed(200, 0, 40, 3, 30), (Rect{{3, 160}, {30, 40}}));
    EXPECT_EQ(BarMainAxis(false).placed(200, 0, 40, 3, 30), (Rect{{0, 3}, {40, 30}}));
}

TEST(BarMainAxis, TheInsetLeavesOutTheOverlapOnTheSideFacingEachNeighbour) {
    const Size size{40, 30};
    const struct {
        bool vertical;
        double leading;
        double trailing;
        Rect expected;
    } cases[] = {
        {false, 6, 0, {{6, 0}, {34, 30}}},
        {false, 0, 4, {{0, 0}, {36, 30}}},
        // On a vertical bar the leading neighbour stands above: the part left is below it.
        {true, 6, 0, {{0, 0}, {40, 24}}},
        {true, 0, 4, {{0, 4}, {40, 26}}},
        {true, 20, 20, {{0, 20}, {40, 0}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BarMainAxis(c.vertical).inset(size, c.leading, c.trailing), c.expected)
            << (c.vertical ? "vertical" : "horizontal") << " " << c.leading << " " << c.trailing;
    }
}

} // namespace
} // namespace vorlane
