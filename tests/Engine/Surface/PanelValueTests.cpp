// The panel's small values: concealment, shadow and opacity, the logical-to-physical corner
// table for every edge, the rounded surface's hit test on both curves, the pointer's canvas
// page position and the display gate.
#include "Engine/Surface/PanelConcealment.h"
#include "Engine/Surface/PanelCornerShape.h"
#include "Engine/Surface/PanelDisplayAccess.h"
#include "Engine/Surface/PanelPointerGeometry.h"

#include "tests/Engine/JsonTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane {
namespace {

using platform::Point;
using platform::Rect;

// Checks the values that decide how a panel is drawn and hit. Concealment feeds into the shadow's
// decision; a logical corner set is resolved against a screen edge into physical corners, which a
// shape combines with a radius and a curve to test points. Most of this is plain value logic
// without shared state. The display gate is the exception: its state belongs to the whole process
// and changes once.
TEST(PanelConcealment, AnyFlagConcealsAndSuppressesARequestedShadow) {
    const std::vector<PanelConcealment> concealing{
        {true, false, false}, {false, true, false}, {false, false, true}, {true, true, true}};
    for (const auto& concealment : concealing) {
        EXPECT_TRUE(concealment.concealsPanel());
        EXPECT_FALSE((PanelShadow{true, concealment}.draws()));
    }
    EXPECT_FALSE(PanelConcealment{}.concealsPanel());
    EXPECT_TRUE((PanelShadow{true, {}}.draws()));
    EXPECT_FALSE((PanelShadow{false, {}}.draws()));
}

TEST(PanelOpacity, IsOpaqueOnlyWithACoveringSurfaceAndSquareCorners) {
    EXPECT_TRUE((PanelOpacity{true, false}.isOpaque()));
    EXPECT_FALSE((PanelOpacity{true, true}.isOpaque())) << "rounded corners show through";
    EXPECT_FALSE((PanelOpacity{false, false}.isOpaque()));
}

TEST(PanelCornerSet, ResolvesEachLogicalCornerOnEveryEdge) {
    using P = PhysicalCornerSet;
    // Inner corners lie on the screen edge, outer ones away from it. Start is the minX side on the
    // top and bottom edges and the maxY side on the left and right ones. With y growing upwards,
    // startOuter on the bottom edge is therefore minX and maxY.
    const struct {
        PanelCornerSet logical;
        P left, right, top, bottom;
    } rows[] = {
        {PanelCornerSet::startOuter, P::maxXMaxY, P::minXMaxY, P::minXMinY, P::minXMaxY},
        {PanelCornerSet::startInner, P::minXMaxY, P::maxXMaxY, P::minXMaxY, P::minXMinY},
        {PanelCornerSet::endOuter, P::maxXMinY, P::minXMinY, P::maxXMinY, P::maxXMaxY},
        {PanelCornerSet::endInner, P::minXMinY, P::maxXMinY, P::maxXMaxY, P::maxXMinY},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(resolved(row.logical, PhysicalEdge::left), row.left) << row.logical.rawValue;
        EXPECT_EQ(resolved(row.logical, PhysicalEdge::right), row.right) << row.logical.rawValue;
        EXPECT_EQ(resolved(row.logical, PhysicalEdge::top), row.top) << row.logical.rawValue;
        EXPECT_EQ(resolved(row.logical, PhysicalEdge::bottom), row.bottom) << row.logical.rawValue;
    }
    // Each edge maps the four corners one to one, so the full set stays full and the empty set
    // stays empty.
    for (const auto edge :
         {PhysicalEdge::left, PhysicalEdge::right, PhysicalEdge::top, PhysicalEdge::bottom}) {
        EXPECT_EQ(resolved(PanelCornerSet::all, edge), P::all);
        EXPECT_EQ(resolved(PanelCornerSet{}, edge), P{});
    }
    // The two corners on the screen edge.
    const auto inner = PanelCornerSet::startInner | PanelCornerSet::endInner;
    EXPECT_EQ(resolved(inner, PhysicalEdge::bottom), P::minXMinY | P::maxXMinY);
    EXPECT_EQ(resolved(inner, PhysicalEdge::top), P::minXMaxY | P::maxXMaxY);
}

TEST(PanelCornerSet, AnEmptySetDecodedFromJsonRoundsNothing) {
    const auto none = test_support::decodeText<PanelCornerSet>("[]");
    const PanelCornerShape shape{12, resolved(none, PhysicalEdge::bottom),
                                 PanelCornerCurve::circular};
    EXPECT_FALSE(shape.roundsAnyCorner());
    // The radius of 12 has no effect without a corner to apply it to, so even the rectangle's very
    // corner stays inside below.
    EXPECT_EQ(shape.uniformRadius(), 0);
    EXPECT_TRUE(shape.contains({0, 0}, Rect{{0, 0}, {100, 40}}));
}

TEST(PanelCornerShape, SquareAndUniformRadius) {
    const auto square = PanelCornerShape::square();
    EXPECT_EQ(square.radius, 0);
    EXPECT_EQ(square.corners, PhysicalCornerSet::all);
    EXPECT_EQ(square.curve, PanelCornerCurve::circular);
    // Rounding takes both a corner and a radius above zero; here all corners are set but the
    // radius is 0.
    EXPECT_FALSE(square.roundsAnyCorner());
    EXPECT_EQ(
        (PanelCornerShape{8, PhysicalCornerSet::all, PanelCornerCurve::circular}.uniformRadius()),
        8);
    // One radius can stand for the whole shape only when all four corners are rounded, so a single
    // rounded corner reports 0 rather than 8.
    EXPECT_EQ((PanelCornerShape{8, PhysicalCornerSet::minXMinY, PanelCornerCurve::circular}
                   .uniformRadius()),
              0);
    // 0x1F is 31; masked with 15 it leaves the four corner bits.
    EXPECT_EQ((PhysicalCornerSet{0x1F}.layerCornerMask()), 15) << "bits above 8 are dropped";
}

TEST(PanelCornerShape, CutsAwayWhatLiesOutsideTheRoundedCorners) {
    const Rect rect{{0, 0}, {100, 40}};
    const PanelCornerShape circular{10, PhysicalCornerSet::all, PanelCornerCurve::circular};
    const PanelCornerShape continuous{10, PhysicalCornerSet::all, PanelCornerCurve::continuous};
    // The circular curve measures from a centre one radius in from both sides: {99, 39} is
    // hypot(9, 9), about 12.7, from {90, 30} and is cut. The continuous curve cuts its whole
    // corner box: {88, 30} lies past 85 and 25 and is out, while {50, 1} is near one side only and
    // stays in.
    const struct {
        const PanelCornerShape* shape;
        Point point;
        bool inside;
    } rows[] = {
        {&circular, {1, 1}, false},     {&circular, {10, 10}, true},
        {&circular, {50, 1}, true},     {&circular, {99, 39}, false},
        {&circular, {3, 3}, true},      // on the arc's inner side: hypot(7, 7) < 10
        {&circular, {2, 2}, false},     // hypot(8, 8) > 10
        {&circular, {100, 20}, false},  // the rectangle is half-open
        {&continuous, {12, 12}, false}, // inside the 15-point box
        {&continuous, {16, 16}, true},  {&continuous, {50, 1}, true},
        {&continuous, {88, 30}, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.shape->contains(row.point, rect), row.inside)
            << (row.shape == &circular ? "circular " : "continuous ") << row.point.x << ","
            << row.point.y;
    }
    // Only the rounded corner cuts: the square ones keep their pixels.
    const PanelCornerShape oneCorner{10, PhysicalCornerSet::maxXMaxY, PanelCornerCurve::circular};
    // This point falls in the minX, minY corner, which is not rounded here; the all-corners shape
    // above cuts it.
    EXPECT_TRUE(oneCorner.contains({1, 1}, rect));
    EXPECT_FALSE(oneCorner.contains({99, 39}, rect));
    // The radius is limited to half the shorter side: a radius of 100 in a 40-high bar is 20.
    const PanelCornerShape huge{100, PhysicalCornerSet::all, PanelCornerCurve::circular};
    EXPECT_TRUE(huge.contains({20, 20}, rect));
    // With the radius limited to 20 the centre is {20, 20}, and hypot(15, 15) is about 21.2, so
    // the point is cut.
    EXPECT_FALSE(huge.contains({5, 5}, rect));
}

TEST(PanelPointerGeometry, FlipsToTheCanvasPageEvenOutsideTheBar) {
    EXPECT_EQ(PanelPointerGeometry::sample({10, 5}, {100, 40}),
              (PanelPointerGeometry::Sample{10, 35, true}));
    // The flipped y is the height minus y, here 40 + 3 = 43. It is not clamped to the bar; the
    // last member says whether the point was inside.
    EXPECT_EQ(PanelPointerGeometry::sample({10, -3}, {100, 40}),
              (PanelPointerGeometry::Sample{10, 43, false}));
}

TEST(PanelDisplayAccess, StaysDeniedUntilAllowedAndThenForGood) {
    // Nothing else in this program allows display.
    EXPECT_FALSE(PanelDisplayAccess::isAllowed());
    // There is no way back after this call, so the denied check has to come first, and display
    // stays allowed for whatever runs later in the same process.
    PanelDisplayAccess::allow();
    EXPECT_TRUE(PanelDisplayAccess::isAllowed());
    PanelDisplayAccess::allow();
    EXPECT_TRUE(PanelDisplayAccess::isAllowed());
}

} // namespace
} // namespace vorlane
