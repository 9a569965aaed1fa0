// Pointer regions that reveal and hold an auto-hidden bar.
#include "Engine/Geometry/AutoHideRegions.h"

#include <algorithm>

namespace vorlane::BarGeometry {

namespace {

// Works out from a bar's revealed frame, its edge and the screen where the pointer brings an
// auto-hidden bar out and where it keeps it out. `barDepth` supplies the base length, and the
// caller's fractions scale it into strip thickness and reach. `revealRegions` and `holdRegions`
// turn those into lists of shapes, and a point counts when at least one shape contains it. Nothing
// is kept between calls. The y axis grows upwards, so the top edge is at `maxY`.
bool anyContains(const std::vector<RoundedRegion>& regions, platform::Point point) {
    return std::ranges::any_of(regions,
                               [&](const RoundedRegion& region) { return region.contains(point); });
}

// The revealed frame grown by `reach` on all sides with corners of that radius: the points within
// `reach` of it.
RoundedRegion reachRegion(const platform::Rect& revealed, double reach) {
    return {revealed.insetBy(-reach, -reach), reach};
}

} // namespace

// Stretches the visible frame to the full screen frame on the bar's edge only; the other three
// sides stay where they were.
ScreenMetrics reachingScreenEdge(const ScreenMetrics& screen, PhysicalEdge edge) {
    ScreenMetrics reaching = screen;
    platform::Rect& v = reaching.visibleFrame;
    const platform::Rect& f = screen.frame;
    switch (edge) {
    case PhysicalEdge::left:
        // The width must be set before the origin, because `maxX()` depends on both. With a screen
        // starting at 0 and a visible frame from 80 to 1000, the width becomes 1000 and then the
        // origin 0; the other order would lose 80 on the right. The bottom case has the same
        // constraint.
        v.size.width = v.maxX() - f.minX();
        v.origin.x = f.minX();
        break;
    case PhysicalEdge::right:
        v.size.width = f.maxX() - v.minX();
        break;
    case PhysicalEdge::top:
        v.size.height = f.maxY() - v.minY();
        break;
    case PhysicalEdge::bottom:
        v.size.height = v.maxY() - f.minY();
        v.origin.y = f.minY();
        break;
    }
    return reaching;
}

double distance(platform::Point point, const platform::Rect& rect) {
    return platform::distance(point, rect);
}

// Measures from the visible edge to the bar's far side, so the gap between edge and bar is
// included. A bottom bar at y 10 with height 60, above a visible frame starting at 0, has depth
// 70.
double barDepth(const platform::Rect& revealed, PhysicalEdge edge, const ScreenMetrics& screen) {
    const platform::Rect& v = screen.visibleFrame;
    switch (edge) {
    case PhysicalEdge::left:
        return revealed.maxX() - v.minX();
    case PhysicalEdge::right:
        return v.maxX() - revealed.minX();
    case PhysicalEdge::top:
        return v.maxY() - revealed.minY();
    case PhysicalEdge::bottom:
        return revealed.maxY() - v.minY();
    }
    return 0;
}

double revealTriggerDepth(const platform::Rect& revealed, PhysicalEdge edge,
                          const ScreenMetrics& screen, double fraction, double minimum) {
    // The same formula gives the thickness of the strip in `revealRegions`, so the two must change
    // together. With depth 70, fraction 0.1 and minimum 4 the result is 7; at depth 30 the minimum
    // wins.
    return std::max(minimum, fraction * barDepth(revealed, edge, screen));
}

// The strip lies inside the visible frame and spans the whole edge, not just the bar's length. The
// depth is used as given, without a limit.
platform::Rect edgeStripFrame(PhysicalEdge edge, const ScreenMetrics& screen, double depth) {
    const platform::Rect& v = screen.visibleFrame;
    switch (edge) {
    case PhysicalEdge::top:
        return {{v.minX(), v.maxY() - depth}, {v.width(), depth}};
    case PhysicalEdge::bottom:
        return {{v.minX(), v.minY()}, {v.width(), depth}};
    case PhysicalEdge::left:
        return {{v.minX(), v.minY()}, {depth, v.height()}};
    case PhysicalEdge::right:
        return {{v.maxX() - depth, v.minY()}, {depth, v.height()}};
    }
    return {};
}

// Slides the bar along one axis until it just touches the visible frame from outside, keeping its
// size and its place along the edge. A bottom bar of height 60 over a visible frame starting at 0
// ends up at y -60.
platform::Rect hiddenFrame(const platform::Rect& revealed, PhysicalEdge edge,
                           const ScreenMetrics& screen) {
    const platform::Rect& v = screen.visibleFrame;
    platform::Rect hidden = revealed.standardized();
    switch (edge) {
    case PhysicalEdge::left:
        hidden.origin.x = v.minX() - hidden.size.width;
        break;
    case PhysicalEdge::right:
        hidden.origin.x = v.maxX();
        break;
    case PhysicalEdge::top:
        hidden.origin.y = v.maxY();
        break;
    case PhysicalEdge::bottom:
        hidden.origin.y = v.minY() - hidden.size.height;
        break;
    }
    return hidden;
}

platform::Rect dockedFootprint(const platform::Rect& revealed, PhysicalEdge edge,
                               const ScreenMetrics& screen) {
    const platform::Rect& v = screen.visibleFrame;
    const platform::Rect& r = revealed;
    platform::Rect gap;
    switch (edge) {
    case PhysicalEdge::left:
        // The gap's size is clamped at zero, since a bar that touches or overlaps the edge would
        // otherwise produce a negative width. The other edges do likewise.
        gap = {{v.minX(), r.minY()}, {std::max(0.0, r.minX() - v.minX()), r.height()}};
        break;
    case PhysicalEdge::right:
        gap = {{r.maxX(), r.minY()}, {std::max(0.0, v.maxX() - r.maxX()), r.height()}};
        break;
    case PhysicalEdge::top:
        gap = {{r.minX(), r.maxY()}, {r.width(), std::max(0.0, v.maxY() - r.maxY())}};
        break;
    case PhysicalEdge::bottom:
        gap = {{r.minX(), v.minY()}, {r.width(), std::max(0.0, r.minY() - v.minY())}};
        break;
    }
    // Joining bar and gap closes the space between them: a bottom bar from 10 to 70 above an edge
    // at 0 gives a footprint from 0 to 70.
    return r.unionWith(gap);
}

std::vector<RoundedRegion> revealRegions(const platform::Rect& revealed, PhysicalEdge edge,
                                         const ScreenMetrics& screen, double reachFraction,
                                         double bandFraction, double bandMinimum) {
    const double depth = barDepth(revealed, edge, screen);
    std::vector<RoundedRegion> regions{
        {edgeStripFrame(edge, screen, std::max(bandMinimum, bandFraction * depth)), 0}};
    // A reach of zero must add no region, because growing the frame by nothing would still leave
    // the bar's own frame as a place that reveals it. With a zero fraction only the edge strip is
    // left.
    if (const double reach = reachFraction * depth; reach > 0) {
        regions.push_back(reachRegion(revealed, reach));
    }
    return regions;
}

std::vector<RoundedRegion> holdRegions(const platform::Rect& revealed, PhysicalEdge edge,
                                       const ScreenMetrics& screen, double reachFraction,
                                       double bandFraction) {
    const double depth = barDepth(revealed, edge, screen);
    // The footprint is present whatever the fractions are, so the pointer can cross the gap
    // between bar and edge without losing the bar.
    std::vector<RoundedRegion> regions{{dockedFootprint(revealed, edge, screen), 0}};
    if (const double reach = reachFraction * depth; reach > 0) {
        regions.push_back(reachRegion(revealed, reach));
    }
    // Unlike the reveal strip this band has no minimum, so a zero fraction removes it altogether.
    if (const double band = bandFraction * depth; band > 0) {
        regions.push_back({edgeStripFrame(edge, screen, band), 0});
    }
    return regions;
}

bool revealRegionContains(platform::Point point, const platform::Rect& revealed, PhysicalEdge edge,
                          const ScreenMetrics& screen, double reachFraction, double bandFraction,
                          double bandMinimum) {
    return anyContains(
        revealRegions(revealed, edge, screen, reachFraction, bandFraction, bandMinimum), point);
}

bool holdRegionContains(platform::Point point, const platform::Rect& revealed, PhysicalEdge edge,
                        const ScreenMetrics& screen, double reachFraction, double bandFraction) {
    return anyContains(holdRegions(revealed, edge, screen, reachFraction, bandFraction), point);
}

bool effectiveHoldRegionContains(platform::Point point, const platform::Rect& revealed,
                                 PhysicalEdge edge, const ScreenMetrics& screen,
                                 double holdReachFraction, double holdBandFraction,
                                 double revealReachFraction, double revealBandFraction,
                                 double revealBandMinimum) {
    // Every point that reveals the bar also holds it. Without the second test, a pointer resting
    // on the reveal strip beyond the bar's ends could bring the bar out and yet fall outside the
    // hold regions, for example when the hold band is zero.
    return holdRegionContains(point, revealed, edge, screen, holdReachFraction, holdBandFraction) ||
           revealRegionContains(point, revealed, edge, screen, revealReachFraction,
                                revealBandFraction, revealBandMinimum);
}

} // namespace vorlane::BarGeometry
