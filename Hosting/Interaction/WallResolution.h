// The room the bar keeps at its walls (where two sections meet and around a group), so the
// "wall-minimum" chrome setting holds even when items overlap: the gap at a wall, a container's
// pad, and the separation the two sides of a wall already reserve. Values in points; a NaN is
// taken as 0 wherever a value is held at or above 0.
#pragma once

namespace vorlane::WallResolution {

// The resting gap, or what the minimum still needs beyond the reserved separation, whichever is
// larger; never below 0.
double wallGap(double resting, double minimum, double reservedSeparation);

// What the minimum needs beyond the reserved separation, held within the floor (at least 0) and
// the ceiling (raised to the floor when below it).
double containerPad(double minimum, double reservedSeparation, double pointFloor,
                    double pointCeiling);

// The per-side amount (at least 0) for each side of the wall that reserves it.
double reservedSeparation(bool leadingReserves, bool trailingReserves, double perSide);

} // namespace vorlane::WallResolution
