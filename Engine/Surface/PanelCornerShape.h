// How the bar panel's surface is rounded: which physical corners of its rectangle (in the
// panel's own coordinates, y up), by what radius and along which curve, how the logical corners
// of the configuration land on them for each screen edge, and which points the rounding leaves
// on the surface.
#pragma once

#include "Engine/Layout/PhysicalEdge.h"
#include "Engine/Surface/PanelCornerCurve.h"
#include "Engine/Surface/PanelCornerSet.h"
#include "Platform/Geometry/Geometry.h"

#include <array>
#include <cstdint>

namespace vorlane {

struct PhysicalCornerSet {
    std::int64_t rawValue = 0;

    static const PhysicalCornerSet minXMinY; // 1
    static const PhysicalCornerSet maxXMinY; // 2
    static const PhysicalCornerSet minXMaxY; // 4
    static const PhysicalCornerSet maxXMaxY; // 8
    static const PhysicalCornerSet all;      // 15

    // The order in which corners are examined.
    static const std::array<PhysicalCornerSet, 4> members;

    constexpr bool isEmpty() const { return rawValue == 0; }
    constexpr bool contains(PhysicalCornerSet other) const {
        return (rawValue & other.rawValue) == other.rawValue;
    }
    constexpr PhysicalCornerSet operator|(PhysicalCornerSet other) const {
        return {rawValue | other.rawValue};
    }

    // The layer's masked-corner bits, which are the same four; higher bits are dropped.
    constexpr std::uint8_t layerCornerMask() const { return std::uint8_t(rawValue & 15); }

    bool operator==(const PhysicalCornerSet&) const = default;
};

inline constexpr PhysicalCornerSet PhysicalCornerSet::minXMinY{1};
inline constexpr PhysicalCornerSet PhysicalCornerSet::maxXMinY{2};
inline constexpr PhysicalCornerSet PhysicalCornerSet::minXMaxY{4};
inline constexpr PhysicalCornerSet PhysicalCornerSet::maxXMaxY{8};
inline constexpr PhysicalCornerSet PhysicalCornerSet::all{15};
inline constexpr std::array<PhysicalCornerSet, 4> PhysicalCornerSet::members{
    PhysicalCornerSet::minXMinY, PhysicalCornerSet::maxXMinY, PhysicalCornerSet::minXMaxY,
    PhysicalCornerSet::maxXMaxY};

// The physical corners the logical ones take on a screen edge: start is the left end of a
// horizontal bar and the top end of a vertical one, inner the long side against the edge.
PhysicalCornerSet resolved(PanelCornerSet corners, PhysicalEdge edge);

struct PanelCornerShape {
    double radius = 0;
    PhysicalCornerSet corners = PhysicalCornerSet::all;
    PanelCornerCurve curve = PanelCornerCurve::circular;

    // Radius 0 on all corners, circular: what a new panel starts with.
    static PanelCornerShape square() { return {}; }

    bool roundsAnyCorner() const { return radius > 0 && !corners.isEmpty(); }
    // The radius when every corner is rounded, else 0.
    double uniformRadius() const { return corners == PhysicalCornerSet::all ? radius : 0; }

    // Whether the point lies on the rounded surface drawn in `rect`. A rounded corner cuts away
    // what lies outside its arc; the continuous curve, which starts earlier along the sides,
    // cuts away its whole corner box of 1.5 × the radius.
    bool contains(platform::Point point, const platform::Rect& rect) const;

    bool operator==(const PanelCornerShape&) const = default;
};

} // namespace vorlane
