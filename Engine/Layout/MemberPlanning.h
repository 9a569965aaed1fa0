// The lengths a group container lays its members out with: the wall between the container's edge
// and its members, the members' inner side, the cell gap of each kind of container, the
// whole-point lengths members are granted when the sizing gives the container its drawn length,
// and whether a plan's member frames overlap.
#pragma once

#include "Engine/Layout/GapResolution.h"
#include "Platform/Geometry/Geometry.h"

#include <cstdint>
#include <vector>

namespace vorlane {

// The chrome's lengths around a container's members.
struct ContainerWalls {
    // The pad of an item as a share of its icon side; the wall is the pad × the wall minimum.
    double padFraction = 2.0 / 9.0;
    double wallMinimum = 1;
    double padMinimum = 0;
    double padMaximum = 0;
    // Under the standard hover effect an end member drawn as a bare icon lifts towards the wall.
    bool standardHover = false;

    bool operator==(const ContainerWalls&) const = default;
};

// The lengths members are laid out with: the bar's gap, the icon side and the members' inner side
// inside the container's walls.
struct MemberLengths {
    double barGap = 0;
    double iconSide = 0;
    double innerSide = 1;

    bool operator==(const MemberLengths&) const = default;
};

namespace MemberPlanning {

// How far a bare icon lifts on hover, as a share of the icon side.
inline constexpr double hoverLiftFraction = 0.1;
inline constexpr double smallestMemberSide = 1.0;

// The wall at an icon side when `liftingEnds` of the container's end members (0, 1 or 2; a lone
// member counts twice) draw as bare icons: the chrome's wall less their hover lift, never below 0,
// kept within the container pads (a maximum below the minimum counts as the minimum).
double containerInset(const ContainerWalls& walls, double iconSide, int liftingEnds);

// The bar's gap and icon side, and the inner side within the inset on both sides, at least 1.
MemberLengths lengths(double barGap, double iconSide, double inset);

// The kind of gap the members of that kind of container are spaced with.
GapContext gapContext(MemberLayoutFlavour flavour);

// The whole-point main lengths of the members of a container drawn `drawnMain` long: the room
// left after the member gaps and both walls, rounded down to a whole point (a room a hair below a
// point is that point, and a room below 0 or not finite is none), shared out in proportion to the
// measured main lengths.
std::vector<std::int64_t> grantedMains(double drawnMain, const std::vector<double>& measuredMains,
                                       double memberGap, double inset);

// Whether any two of the frames intersect.
bool framesOverlap(const std::vector<platform::Rect>& frames);

} // namespace MemberPlanning

} // namespace vorlane
