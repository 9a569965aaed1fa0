// The geometry of revealing and holding an auto-hidden bar from the pointer position alone:
// where the hidden bar stands, how deep the bar reaches from its edge, the band along the edge
// that reveals it and the rounded regions that reveal it or keep it shown. Screen coordinates
// (origin bottom left, y up); of the screen only its visible frame is read. The timing and the
// fractions are the caller's.
#pragma once

#include "Engine/Geometry/RoundedRegion.h"
#include "Engine/Geometry/ScreenMetrics.h"
#include "Engine/Layout/PhysicalEdge.h"
#include "Platform/Geometry/Geometry.h"

#include <vector>

namespace vorlane::BarGeometry {

// The screen with its visible frame reaching the screen's own edge on `edge`'s side, as the bar
// on that edge hides and is revealed: another program's panel between the docked bar and the
// screen's edge is a gap the bar keeps, as an edge inset is, so the hidden bar leaves nothing of
// itself on the screen and the band that reveals it lies where the pointer stops.
ScreenMetrics reachingScreenEdge(const ScreenMetrics& screen, PhysicalEdge edge);

// 0 inside or on the border of the rectangle, else the distance to its nearest point.
double distance(platform::Point point, const platform::Rect& rect);

// How far the revealed frame reaches from the visible frame's edge into the screen, any edge
// inset included.
double barDepth(const platform::Rect& revealed, PhysicalEdge edge, const ScreenMetrics& screen);

// The larger of `minimum` and `fraction` × the bar's depth.
double revealTriggerDepth(const platform::Rect& revealed, PhysicalEdge edge,
                          const ScreenMetrics& screen, double fraction, double minimum);

// The strip `depth` deep along that edge of the visible frame.
platform::Rect edgeStripFrame(PhysicalEdge edge, const ScreenMetrics& screen, double depth);

// The revealed frame moved across the edge until it lies just outside the visible frame.
platform::Rect hiddenFrame(const platform::Rect& revealed, PhysicalEdge edge,
                           const ScreenMetrics& screen);

// The revealed frame together with the gap between it and the edge.
platform::Rect dockedFootprint(const platform::Rect& revealed, PhysicalEdge edge,
                               const ScreenMetrics& screen);

// The edge strip, max(bandMinimum, bandFraction × depth) deep; then, when reach = reachFraction
// × depth is above 0, the points within reach of the revealed frame.
std::vector<RoundedRegion> revealRegions(const platform::Rect& revealed, PhysicalEdge edge,
                                         const ScreenMetrics& screen, double reachFraction,
                                         double bandFraction, double bandMinimum);

// The docked footprint; the points within reachFraction × depth of the revealed frame when that
// is above 0; the edge strip bandFraction × depth deep when that is above 0 (no minimum).
std::vector<RoundedRegion> holdRegions(const platform::Rect& revealed, PhysicalEdge edge,
                                       const ScreenMetrics& screen, double reachFraction,
                                       double bandFraction);

bool revealRegionContains(platform::Point point, const platform::Rect& revealed, PhysicalEdge edge,
                          const ScreenMetrics& screen, double reachFraction, double bandFraction,
                          double bandMinimum);
bool holdRegionContains(platform::Point point, const platform::Rect& revealed, PhysicalEdge edge,
                        const ScreenMetrics& screen, double reachFraction, double bandFraction);

// A shown bar stays while the pointer is in any region that holds it or would reveal it.
bool effectiveHoldRegionContains(platform::Point point, const platform::Rect& revealed,
                                 PhysicalEdge edge, const ScreenMetrics& screen,
                                 double holdReachFraction, double holdBandFraction,
                                 double revealReachFraction, double revealBandFraction,
                                 double revealBandMinimum);

} // namespace vorlane::BarGeometry
