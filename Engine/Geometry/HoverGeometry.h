// How far items rise toward the middle of the screen as the pointer moves along the bar, how
// much a hovered item's content is inset, and where badges sit on the rounded corners of an
// item's icon, with the gap two neighbours need so that badges on their facing corners clear
// each other.
#pragma once

#include "Engine/Geometry/HoverStyles.h"
#include "Engine/Layout/DockEdge.h"
#include "Engine/Look/BadgeCorner.h"
#include "Platform/Geometry/Geometry.h"

#include <optional>
#include <vector>

namespace vorlane::BarGeometry {

// Content inset on each side under the standard hover effect, as a share of the item's size.
inline constexpr double hoverContentInsetFraction = 0.1;
// Share of a badge's size that lies beyond the pulled-in corner point.
inline constexpr double badgeCornerOverhangFraction = 0.5;
// Corner radius of the icon's rounded corners as a share of the anchor's shorter side.
inline constexpr double badgeAnchorCornerRadiusFraction = 0.42;

// 1 − √½: per axis, as a share of a corner radius, the distance from a square corner to the
// middle of the arc that rounds it.
double diagonalPullFactor();

// One lift per frame: nothing for the identity field, no pointer or a reach that is not
// positive; else the curve's peak eased out (one minus smoothstep) over the main-axis distance
// from the pointer to the frame's middle, nothing at the reach or beyond, signed toward the
// middle of the screen.
std::vector<double> hoverLiftOffsets(const std::vector<platform::Rect>& base,
                                     std::optional<platform::Point> cursor, const HoverField& field,
                                     const DockEdge& edge);

// The lift of an item straight under the pointer.
double hoverLiftPeakOffset(const HoverField& field, const DockEdge& edge);

// Inset by fraction × width on the left and right and fraction × height at the top and bottom.
platform::Rect hoverInsetFrame(const platform::Rect& rect, double fraction);

// The icon's rectangle when there is one, else the content's.
platform::Rect badgeAnchor(const std::optional<platform::Rect>& icon,
                           const platform::Rect& content);
// The anchor's shorter side.
double badgeAnchorExtent(const platform::Rect& anchor);
// radiusFraction × the extent (0 or more) × the diagonal pull factor.
double diagonalCornerPull(double anchorExtent, double radiusFraction);

// The origin (minimum corner) of a badge of `size` on `corner` of the anchor: its corner point
// pulled in along the diagonal of the icon's rounded corner, the badge overhanging it by
// `overhangFraction` of its size on both axes.
platform::Point badgeOrigin(const platform::Rect& content, platform::Size size,
                            const BadgeCorner& corner, double overhangFraction,
                            double cornerRadiusFraction);

// The two badges' overhangs past their items' facing edges, summed; 0 when either item shows no
// badge on its facing corner.
double badgeFacingGapFloor(std::optional<double> leadingMainSize,
                           std::optional<double> trailingMainSize, double leadingAnchorExtent,
                           double trailingAnchorExtent, double overhangFraction,
                           double cornerRadiusFraction);

} // namespace vorlane::BarGeometry
