// The drawn part of an image from its alpha values, its source rectangles, and sizes scaled to a
// longest side.
#include "Engine/Layout/OpaqueBounds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vorlane {
namespace {

using platform::Rect;
using platform::Size;

TEST(OpaqueBounds, FractionalBoundsOfTheOpaquePixels) {
    std::vector<std::uint8_t> one(16, 0);
    one[1 * 4 + 2] = 255;
    EXPECT_EQ(OpaqueBounds::fractionalBounds(one, 4, 4, 128), (Rect{{0.5, 0.25}, {0.25, 0.25}}));

    // Opaque pixels at (row 0, column 3), (row 2, column 1) and a faint one that does not count.
    std::vector<std::uint8_t> spread(4 * 3, 0);
    spread[0 * 4 + 3] = 200;
    spread[2 * 4 + 1] = 128;
    spread[1 * 4 + 0] = 127;
    EXPECT_EQ(OpaqueBounds::fractionalBounds(spread, 4, 3, 128), (Rect{{0.25, 0}, {0.75, 1}}));

    const std::vector<std::uint8_t> opaque(16, 255);
    EXPECT_EQ(OpaqueBounds::fractionalBounds(opaque, 4, 4, 128), (Rect{{0, 0}, {1, 1}}));
    const std::vector<std::uint8_t> clear(16, 0);
    EXPECT_EQ(OpaqueBounds::fractionalBounds(clear, 4, 4, 128), std::nullopt);
    EXPECT_EQ(OpaqueBounds::fractionalBounds(clear, 4, 4, 0), (Rect{{0, 0}, {1, 1}}));

    const std::vector<std::uint8_t> short15(15, 255);
    EXPECT_EQ(OpaqueBounds::fractionalBounds(short15, 4, 4, 128), std::nullopt);
    EXPECT_EQ(OpaqueBounds::fractionalBounds(opaque, 0, 4, 128), std::nullopt);
    EXPECT_EQ(OpaqueBounds::fractionalBounds(opaque, 4, -4, 128), std::nullopt);
    // Dimensions whose product wraps around to the list's length are refused, not scanned.
    EXPECT_EQ(OpaqueBounds::fractionalBounds(opaque, std::int64_t{1} << 62, 4, 128), std::nullopt);
}

TEST(OpaqueBounds, SourceRectangles) {
    const Rect fraction{{0.5, 0.25}, {0.25, 0.25}};
    EXPECT_EQ(OpaqueBounds::sourceRect(fraction, {64, 64}), (Rect{{32, 16}, {16, 16}}));
    EXPECT_EQ(OpaqueBounds::topLeftSourceRect(fraction, {64, 64}), (Rect{{32, 32}, {16, 16}}));
    // Given from its other corner, the fraction is normalised first.
    EXPECT_EQ(OpaqueBounds::sourceRect({{0.75, 0.5}, {-0.25, -0.25}}, {64, 32}),
              (Rect{{32, 8}, {16, 8}}));
}

TEST(OpaqueBounds, ScalesDownToALongestSide) {
    EXPECT_EQ(OpaqueBounds::clampedToLongestSide({200, 100}, 50), (Size{50, 25}));
    EXPECT_EQ(OpaqueBounds::clampedToLongestSide({100, 200}, 50), (Size{25, 50}));
    EXPECT_EQ(OpaqueBounds::clampedToLongestSide({200, 100}, 300), (Size{200, 100}));
    EXPECT_EQ(OpaqueBounds::clampedToLongestSide({200, 100}, 0), (Size{200, 100}));
    EXPECT_EQ(OpaqueBounds::clampedToLongestSide({200, 100}, -10), (Size{200, 100}));
}

} // namespace
} // namespace vorlane
