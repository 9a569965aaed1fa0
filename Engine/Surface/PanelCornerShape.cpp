// The logical-to-physical corner table and the hit test of a rounded surface.
#include "Engine/Surface/PanelCornerShape.h"

#include <algorithm>
#include <cmath>

namespace vorlane {
namespace {

// Where one logical corner lands on each edge: left, right, top, bottom.
struct CornerRow {
    PanelCornerSet logical;
    PhysicalCornerSet left;
    PhysicalCornerSet right;
    PhysicalCornerSet top;
    PhysicalCornerSet bottom;
};

constexpr PhysicalCornerSet kMinMin = PhysicalCornerSet::minXMinY;
constexpr PhysicalCornerSet kMaxMin = PhysicalCornerSet::maxXMinY;
constexpr PhysicalCornerSet kMinMax = PhysicalCornerSet::minXMaxY;
constexpr PhysicalCornerSet kMaxMax = PhysicalCornerSet::maxXMaxY;

// With y up, startOuter on the left edge is the top end (max y) on the side away from the edge
// (max x), hence kMaxMax. Each column holds four different corners, so the full logical set
// resolves to the full physical one.
constexpr CornerRow kCornerTable[] = {
    {PanelCornerSet::startOuter, kMaxMax, kMinMax, kMinMin, kMinMax},
    {PanelCornerSet::startInner, kMinMax, kMaxMax, kMinMax, kMinMin},
    {PanelCornerSet::endOuter, kMaxMin, kMinMin, kMaxMin, kMaxMax},
    {PanelCornerSet::endInner, kMinMin, kMaxMin, kMaxMax, kMaxMin},
};

PhysicalCornerSet onEdge(const CornerRow& row, PhysicalEdge edge) {
    switch (edge) {
    case PhysicalEdge::left:
        return row.left;
    case PhysicalEdge::right:
        return row.right;
    case PhysicalEdge::top:
        return row.top;
    case PhysicalEdge::bottom:
        // Leaves the switch so that the function returns on every path.
        break;
    }
    return row.bottom;
}

} // namespace

PhysicalCornerSet resolved(PanelCornerSet corners, PhysicalEdge edge) {
    PhysicalCornerSet result;
    // Bits outside the four logical corners match no row and drop out; an empty set resolves to an
    // empty one.
    for (const auto& row : kCornerTable) {
        if (corners.contains(row.logical)) {
            result = result | onEdge(row, edge);
        }
    }
    return result;
}

bool PanelCornerShape::contains(platform::Point point, const platform::Rect& rect) const {
    if (!rect.contains(point)) {
        return false;
    }
    const double width = rect.size.width;
    const double height = rect.size.height;
    // Half the shorter side caps the radius: 30 on a 100 by 40 rectangle becomes 20.
    const double r = std::min(radius, std::min(width, height) * 0.5);
    // The negated test also holds for a NaN radius, which then leaves the plain rectangle, as zero
    // or a negative one does.
    if (!(r > 0) || corners.isEmpty()) {
        return true;
    }
    const bool continuous = curve == PanelCornerCurve::continuous;
    const double reach = continuous ? r * 1.5 : r;
    // Stopping at half a side keeps the boxes of neighbouring corners from overlapping: a
    // continuous r of 20 on 100 by 40 reaches 30, giving a box 30 by 20.
    const double boxWidth = std::min(width * 0.5, reach);
    const double boxHeight = std::min(height * 0.5, reach);
    for (const auto corner : PhysicalCornerSet::members) {
        if (!corners.contains(corner)) {
            continue;
        }
        const bool atMinX =
            corner == PhysicalCornerSet::minXMinY || corner == PhysicalCornerSet::minXMaxY;
        const bool atMinY =
            corner == PhysicalCornerSet::minXMinY || corner == PhysicalCornerSet::maxXMinY;
        const double cornerX = atMinX ? rect.minX() : rect.maxX();
        const double cornerY = atMinY ? rect.minY() : rect.maxY();
        const double dx = std::abs(point.x - cornerX);
        const double dy = std::abs(point.y - cornerY);
        if (dx < boxWidth && dy < boxHeight) {
            if (continuous) {
                return false;
            }
            // The arc's centre lies r inward from both sides. With r 10, a point 2 by 2 from the
            // corner is about 11.3 from the centre and is cut away; one 3 by 3 is about 9.9 away
            // and stays.
            if (std::hypot(r - dx, r - dy) > r) {
                return false;
            }
        }
    }
    return true;
}

} // namespace vorlane
