// Hover lift along the bar and badge placement on rounded icon corners.
#include "Engine/Geometry/HoverGeometry.h"

#include "Engine/Geometry/BarGeometry.h"

#include <algorithm>
#include <cmath>

namespace vorlane::BarGeometry {

double diagonalPullFactor() {
    // About 0.293, computed once on the first call.
    static const double factor = 1.0 - std::sqrt(0.5);
    return factor;
}

std::vector<double> hoverLiftOffsets(const std::vector<platform::Rect>& base,
                                     std::optional<platform::Point> cursor, const HoverField& field,
                                     const DockEdge& edge) {
    std::vector<double> lifts(base.size(), 0.0);
    const HoverLiftCurve* curve = field.curve();
    // A reach of 0, below 0 or NaN stops here, before it is used as a divisor.
    if (!curve || !cursor || !(curve->reach > 0)) {
        return lifts;
    }
    const double sign = innerCrossSign(edge);
    const bool horizontal = edge.orientation == Orientation::horizontal;
    for (std::size_t i = 0; i < base.size(); ++i) {
        // Only the position along the bar matters; moving the pointer across the bar changes no
        // lift.
        const double d = horizontal ? cursor->x - base[i].midX() : cursor->y - base[i].midY();
        const double distance = std::fabs(d);
        // Also false for NaN: no lift.
        if (distance < curve->reach) {
            const double t = distance / curve->reach;
            // The curve is flat at both ends, so items neither jump at the reach nor jerk under
            // the pointer. With peak 12 and reach 100, a distance of 25 lifts by 10.125 and 50 by
            // 6; the sign makes these negative on top and right bars.
            lifts[i] = sign * curve->peakLift * (1 - t * t * (3 - 2 * t));
        }
    }
    return lifts;
}

double hoverLiftPeakOffset(const HoverField& field, const DockEdge& edge) {
    const HoverLiftCurve* curve = field.curve();
    // Matches hoverLiftOffsets at distance 0 for a positive reach; the reach itself is not looked
    // at here.
    return curve ? curve->peakLift * innerCrossSign(edge) : 0.0;
}

platform::Rect hoverInsetFrame(const platform::Rect& rect, double fraction) {
    return rect.insetBy(fraction * rect.width(), fraction * rect.height());
}

platform::Rect badgeAnchor(const std::optional<platform::Rect>& icon,
                           const platform::Rect& content) {
    return icon ? *icon : content;
}

double badgeAnchorExtent(const platform::Rect& anchor) {
    return std::min(anchor.width(), anchor.height());
}

double diagonalCornerPull(double anchorExtent, double radiusFraction) {
    // An extent of 64 with fraction 0.42 gives a radius of 26.88 and a pull of about 7.87.
    return radiusFraction * std::max(anchorExtent, 0.0) * diagonalPullFactor();
}

platform::Point badgeOrigin(const platform::Rect& content, platform::Size size,
                            const BadgeCorner& corner, double overhangFraction,
                            double cornerRadiusFraction) {
    using End = BadgeCorner::AxisEnd;
    const double pull = diagonalCornerPull(badgeAnchorExtent(content), cornerRadiusFraction);
    const double x = corner.main == End::end ? content.maxX() - pull : content.minX() + pull;
    const double y = corner.cross == End::end ? content.maxY() - pull : content.minY() + pull;
    const double o = overhangFraction;
    // The overhang share lies outward of the pulled-in point on either side, so 0.5 centres the
    // badge on it. On an anchor from 0 to 64 with pull 7.87, a badge 20 wide at the end starts at
    // about 46.13 and reaches 2.13 past the anchor.
    return {corner.main == End::end ? x - size.width * (1 - o) : x - size.width * o,
            corner.cross == End::end ? y - size.height * (1 - o) : y - size.height * o};
}

double badgeFacingGapFloor(std::optional<double> leadingMainSize,
                           std::optional<double> trailingMainSize, double leadingAnchorExtent,
                           double trailingAnchorExtent, double overhangFraction,
                           double cornerRadiusFraction) {
    if (!leadingMainSize || !trailingMainSize) {
        return 0;
    }
    // The same distance by which badgeOrigin places a badge past its anchor, so both need the same
    // fractions. Each side is held at 0 separately; otherwise a badge lying well inside its item
    // would hide part of its neighbour's overhang.
    const auto overhang = [&](double size, double extent) {
        return std::max(0.0,
                        overhangFraction * size - diagonalCornerPull(extent, cornerRadiusFraction));
    };
    return overhang(*leadingMainSize, leadingAnchorExtent) +
           overhang(*trailingMainSize, trailingAnchorExtent);
}

} // namespace vorlane::BarGeometry
