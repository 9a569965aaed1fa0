// A line of badges in front of a close button: its width and its frames.
#include "Engine/Rendering/BadgeLineLayout.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace vorlane {
namespace {

using platform::Rect;

TEST(BadgeLineLayout, NothingForNoBadgesOrNoSide) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const int count : {0, -1}) {
        EXPECT_EQ(BadgeLineLayout::reserve(count, 16), 0.0);
        EXPECT_TRUE(BadgeLineLayout::frames(count, 16, 100, 10).empty());
    }
    for (const double side : {0.0, -4.0, nan}) {
        EXPECT_EQ(BadgeLineLayout::reserve(3, side), 0.0);
        EXPECT_TRUE(BadgeLineLayout::frames(3, side, 100, 10).empty());
    }
}

TEST(BadgeLineLayout, FramesRunFromTheTrailingEdgeTowardsSmallerX) {
    struct Case {
        int count;
        double side;
        double trailingX;
        double centerY;
        std::vector<Rect> frames;
        double reserve;
    };
    const Case cases[] = {
        {1, 16, 100, 10, {Rect{{84, 2}, {16, 16}}}, 16},
        {3,
         16,
         100,
         10,
         {Rect{{84, 2}, {16, 16}}, Rect{{64, 2}, {16, 16}}, Rect{{44, 2}, {16, 16}}},
         56},
        {2, 10, 50, 0, {Rect{{40, -5}, {10, 10}}, Rect{{26, -5}, {10, 10}}}, 24},
        // Nothing is clipped: the line runs past the leading edge.
        {3,
         16,
         20,
         8,
         {Rect{{4, 0}, {16, 16}}, Rect{{-16, 0}, {16, 16}}, Rect{{-36, 0}, {16, 16}}},
         56},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const auto frames = BadgeLineLayout::frames(c.count, c.side, c.trailingX, c.centerY);
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(BadgeLineLayout::reserve(c.count, c.side), c.reserve);
        // The line covers exactly the reserved span ending at the trailing x.
        EXPECT_EQ(frames.back().minX(), c.trailingX - c.reserve);
    }
}

} // namespace
} // namespace vorlane
