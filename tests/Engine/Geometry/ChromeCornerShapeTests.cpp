// The panel corner shape of a chrome configuration: radius from thickness and roundness, corners
// resolved on the edge.
#include "Engine/Geometry/ChromeCornerShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorlane {
namespace {

TEST(ChromeCornerShape, RadiusIsHalfTheThicknessTimesTheClampedRoundness) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double roundness;
        double thickness;
        double radius;
    } rows[] = {
        {0.5, 60, 15}, {2, 60, 30}, {-1, 60, 0}, {nan, 60, 0},
        {1, -10, 0},   {1, nan, 0}, {1, 60, 30},
    };
    for (const auto& row : rows) {
        ChromeConfig config;
        config.cornerRoundness = row.roundness;
        EXPECT_EQ(panelCornerShape(config, row.thickness, PhysicalEdge::bottom).radius, row.radius)
            << row.roundness << " " << row.thickness;
    }
}

TEST(ChromeCornerShape, TakesTheConfiguredCornersOnTheEdgeAndTheCurve) {
    ChromeConfig config;
    config.panelRoundedCorners = PanelCornerSet::startOuter | PanelCornerSet::endOuter;
    config.panelCornerCurve = PanelCornerCurve::continuous;
    const auto bottom = panelCornerShape(config, 60, PhysicalEdge::bottom);
    EXPECT_EQ(bottom.corners, PhysicalCornerSet::minXMaxY | PhysicalCornerSet::maxXMaxY)
        << "the long side facing the middle of the screen is the top one";
    EXPECT_EQ(bottom.curve, PanelCornerCurve::continuous);
    const auto left = panelCornerShape(config, 60, PhysicalEdge::left);
    EXPECT_EQ(left.corners, PhysicalCornerSet::maxXMaxY | PhysicalCornerSet::maxXMinY);
}

} // namespace
} // namespace vorlane
