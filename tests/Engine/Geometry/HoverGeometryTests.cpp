// Items rising toward the middle of the screen under the pointer, the standard hover inset, and
// badges on the rounded corners of an icon.
#include "Engine/Geometry/HoverGeometry.h"

#include "tests/Engine/Layout/GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vorlane {
namespace {

using platform::Rect;

const DockEdge kBottomEdge{Orientation::horizontal, CrossSide::end};
const DockEdge kTop{Orientation::horizontal, CrossSide::start};
const DockEdge kLeft{Orientation::vertical, CrossSide::start};
const DockEdge kRight{Orientation::vertical, CrossSide::end};

// Items 20 wide centred at 100, 120, 140 and 160 along the bar.
const std::vector<Rect> kItems{
    {{90, 0}, {20, 50}}, {{110, 0}, {20, 50}}, {{130, 0}, {20, 50}}, {{150, 0}, {20, 50}}};

void expectLifts(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-12) << "item " << i;
    }
}

TEST(HoverGeometry, ItemsRiseTowardTheMiddleOfTheScreen) {
    const auto field = HoverField::lift({10, 40});
    expectLifts(BarGeometry::hoverLiftOffsets(kItems, platform::Point{100, 3}, field, kBottomEdge),
                {10, 5, 0, 0});
    expectLifts(BarGeometry::hoverLiftOffsets(kItems, platform::Point{100, 3}, field, kTop),
                {-10, -5, 0, 0});
    // t = 0.25: 1 − 0.0625 × 2.5.
    expectLifts(BarGeometry::hoverLiftOffsets(kItems, platform::Point{110, 0}, field, kBottomEdge),
                {8.4375, 8.4375, 1.5625, 0});

    // A vertical bar measures along y.
    const std::vector<Rect> column{{{0, 90}, {50, 20}}, {{0, 110}, {50, 20}}};
    expectLifts(BarGeometry::hoverLiftOffsets(column, platform::Point{500, 100}, field, kLeft),
                {10, 5});
    expectLifts(BarGeometry::hoverLiftOffsets(column, platform::Point{500, 100}, field, kRight),
                {-10, -5});

    const std::vector<double> zeros(4, 0.0);
    EXPECT_EQ(BarGeometry::hoverLiftOffsets(kItems, std::nullopt, field, kBottomEdge), zeros);
    EXPECT_EQ(BarGeometry::hoverLiftOffsets(kItems, platform::Point{100, 0},
                                            HoverField::lift({10, 0}), kBottomEdge),
              zeros);
    EXPECT_EQ(BarGeometry::hoverLiftOffsets(kItems, platform::Point{100, 0}, HoverField::identity(),
                                            kBottomEdge),
              zeros);
    EXPECT_TRUE(
        BarGeometry::hoverLiftOffsets({}, platform::Point{100, 0}, field, kBottomEdge).empty());

    EXPECT_EQ(BarGeometry::hoverLiftPeakOffset(field, kBottomEdge), 10);
    EXPECT_EQ(BarGeometry::hoverLiftPeakOffset(field, kRight), -10);
    EXPECT_EQ(BarGeometry::hoverLiftPeakOffset(HoverField::identity(), kBottomEdge), 0);
}

TEST(HoverGeometry, StandardHoverInset) {
    EXPECT_EQ(BarGeometry::hoverInsetFrame({{0, 0}, {100, 50}}, 0.1), (Rect{{10, 5}, {80, 40}}));
    EXPECT_EQ(
        BarGeometry::hoverInsetFrame({{0, 0}, {100, 50}}, BarGeometry::hoverContentInsetFraction),
        (Rect{{10, 5}, {80, 40}}));
}

TEST(HoverGeometry, BadgesSitOnThePulledInCorners) {
    EXPECT_NEAR(BarGeometry::diagonalPullFactor(), 0.2928932188134524, 1e-15);
    const Rect anchor{{0, 0}, {64, 64}};
    const double q = 0.42 * 64 * BarGeometry::diagonalPullFactor();
    EXPECT_NEAR(q, 7.873, 1e-3);
    EXPECT_NEAR(BarGeometry::diagonalCornerPull(64, 0.42), q, 1e-12);
    EXPECT_EQ(BarGeometry::diagonalCornerPull(-5, 0.42), 0);

    using End = BadgeCorner::AxisEnd;
    const struct {
        BadgeCorner corner;
        double x, y;
    } corners[] = {
        {{End::end, End::start}, 64 - q - 8, q - 8},
        {{End::start, End::start}, q - 8, q - 8},
        {{End::end, End::end}, 64 - q - 8, 64 - q - 8},
        {{End::start, End::end}, q - 8, 64 - q - 8},
    };
    for (const auto& c : corners) {
        const auto origin = BarGeometry::badgeOrigin(anchor, {16, 16}, c.corner, 0.5, 0.42);
        EXPECT_NEAR(origin.x, c.x, 1e-12) << c.corner.settingsToken();
        EXPECT_NEAR(origin.y, c.y, 1e-12) << c.corner.settingsToken();
    }
    const auto endStart = BarGeometry::badgeOrigin(anchor, {16, 16}, {End::end, End::start},
                                                   BarGeometry::badgeCornerOverhangFraction,
                                                   BarGeometry::badgeAnchorCornerRadiusFraction);
    EXPECT_NEAR(endStart.x, 48.127, 1e-3);
    EXPECT_NEAR(endStart.y, -0.127, 1e-3);
    // A larger overhang pushes the badge further out on both axes.
    const auto further =
        BarGeometry::badgeOrigin(anchor, {16, 16}, {End::end, End::start}, 0.75, 0.42);
    EXPECT_GT(further.x, endStart.x);
    EXPECT_LT(further.y, endStart.y);

    // The anchor is the icon when there is one, its extent the shorter side.
    const Rect content{{0, 0}, {80, 70}};
    EXPECT_EQ(BarGeometry::badgeAnchor(std::nullopt, content), content);
    EXPECT_EQ(BarGeometry::badgeAnchor(anchor, content), anchor);
    EXPECT_EQ(BarGeometry::badgeAnchorExtent(content), 70);
}

TEST(HoverGeometry, FacingBadgesNeedAGapFloor) {
    EXPECT_NEAR(BarGeometry::badgeFacingGapFloor(16, 16, 64, 64, 0.5, 0.42), 0.254, 1e-3);
    EXPECT_EQ(BarGeometry::badgeFacingGapFloor(std::nullopt, 16, 64, 64, 0.5, 0.42), 0);
    EXPECT_EQ(BarGeometry::badgeFacingGapFloor(16, std::nullopt, 64, 64, 0.5, 0.42), 0);
    // Small badges on large icons stay inside their items.
    EXPECT_EQ(BarGeometry::badgeFacingGapFloor(8, 8, 128, 128, 0.5, 0.42), 0);
    // One side overhanging only.
    const double pull = BarGeometry::diagonalCornerPull(20, 0.42);
    EXPECT_NEAR(BarGeometry::badgeFacingGapFloor(8, 30, 128, 20, 0.5, 0.42), 15 - pull, 1e-12);
}

} // namespace
} // namespace vorlane
