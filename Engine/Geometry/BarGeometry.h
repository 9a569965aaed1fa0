// Pure geometry of the bar on its screen: which physical edge it sits on, where its frame stands
// for a chrome configuration, when a new frame is worth setting, how the panel grows to hold a
// reserve, the screen zone the bar reserves against other windows and how an intruding window
// is cleared out of it, and how far an item's drawn content reaches past its bounds.
//
// Everything is in screen coordinates with the origin at the bottom left of the primary screen
// and y up, except the reserved zone and the window frames cleared out of it, which are in the
// space of other applications' window frames: origin at the top left of the primary screen, y
// down. A negative (or NaN) edge inset or outer margin counts as 0 everywhere.
#pragma once

#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Configuration/ResolvedChromeGeometry.h"
#include "Engine/Geometry/ScreenMetrics.h"
#include "Engine/Layout/CrossSide.h"
#include "Engine/Layout/DockEdge.h"
#include "Engine/Layout/Orientation.h"
#include "Engine/Layout/PhysicalEdge.h"
#include "Platform/Geometry/Geometry.h"

#include <span>

namespace vorlane::BarGeometry {

// horizontal start: top, horizontal end: bottom, vertical start: left, vertical end: right.
PhysicalEdge physicalEdge(Orientation orientation, CrossSide crossSide);
PhysicalEdge physicalEdge(const DockEdge& edge);

// The sign along the cross axis of the direction from the bar's edge toward the middle of the
// screen: +1 on the bottom and left edges, −1 on the top and right edges.
double innerCrossSign(const DockEdge& edge);

// The side the bar's content aligns to: the one away from the screen edge.
CrossSide contentCrossSide(CrossSide crossSide);

// A strip `thickness` deep along the whole length of the visible frame, on the edge.
platform::Rect barFrame(const DockEdge& edge, const ScreenMetrics& screen, double thickness);

// The visible frame's length along the edge less the inset at both ends, never below 0.
double mainAxisAvailability(PhysicalEdge edge, const ScreenMetrics& screen, double edgeInset);

// The bar's frame on `screen` (within its visible frame) for the configuration's orientation,
// cross side, sizing and edge inset, with the given thickness. A full-axis bar spans its edge; an
// inset moves it off the edge by the inset and shortens it by twice the inset (never below 0,
// never starting past the middle). A content-hugging bar is `contentExtent` long, at most the
// edge's length less twice the inset, centred along the edge and set off it by the inset. The
// cross alignment is the side opposite the configuration's cross side.
ResolvedChromeGeometry resolveChrome(const ChromeConfig& config, const ScreenMetrics& screen,
                                     double thickness, double contentExtent);

// Whether moving the bar from one screen to another moves its frame enough to set it again.
bool screenChangeMovesBar(const ChromeConfig& config, const ScreenMetrics& from,
                          const ScreenMetrics& to, double thickness, double contentExtent);

// True when the origin or size differ by half a point or more in any component (or the
// difference is not a number).
bool shouldSetFrame(const platform::Rect& current, const platform::Rect& target);

// The frame grown by a positive reserve toward the middle of the screen; otherwise unchanged.
platform::Rect growPanelFrame(const platform::Rect& frame, PhysicalEdge edge, double reserve);

// Where content of `logicalSize` sits in the grown panel's own coordinates: against the screen
// edge, the reserve lying toward the middle of the screen (origin x = reserve on the right edge,
// y = reserve on the top edge, else 0). The reserve is used as given.
platform::Rect contentSubRect(platform::Size logicalSize, PhysicalEdge edge, double reserve);

// The panel frame grown by the outer margin on all sides, flipped into the window-frame space
// about the top of the primary screen, whichever screen the bar is on.
platform::Rect reservedZone(const platform::Rect& panelFrame, double outerMargin,
                            const ScreenMetrics& primaryScreen);

// An intruding window's frame (window-frame space) with the side facing the bar moved to the
// zone's near edge, never to a negative size; a window that does not intersect the zone is
// returned unchanged.
platform::Rect clearedFrame(const platform::Rect& intruder, const DockEdge& edge,
                            const platform::Rect& zone);

// How far any of the frames (an item's content frames in its own coordinates, y up), moved by
// `crossOffset` across the bar, reaches past the cross range [0, crossExtent] toward the middle
// of the screen; 0 when none does.
double crossOverhang(std::span<const platform::Rect> frames, double crossExtent, double crossOffset,
                     const DockEdge& edge);

// The union of `base` with every frame moved by the displacement.
platform::Rect drawnExtent(std::span<const platform::Rect> frames, platform::Size displacement,
                           const platform::Rect& base);

} // namespace vorlane::BarGeometry
