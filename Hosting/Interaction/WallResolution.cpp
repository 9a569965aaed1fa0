// The wall arithmetic, with every limit through the one clamp.
#include "Hosting/Interaction/WallResolution.h"

#include "Platform/Numbers/Clamp.h"

#include <limits>

namespace vorlane::WallResolution {

namespace {

constexpr double unbounded = std::numeric_limits<double>::infinity();

// The band has no upper end, so only the lower limit can change an ordinary value.
double atLeast(double value, double lower) {
    return platform::clampToBand(value, lower, unbounded);
}

} // namespace

double wallGap(double resting, double minimum, double reservedSeparation) {
    // With a minimum of 10 and 3 reserved, 7 is still wanted: a resting gap of 4 gives 7, a
    // resting gap of 9 stays 9.
    const double wanted = atLeast(minimum - reservedSeparation, 0.0);
    const double rest = atLeast(resting, 0.0);
    return rest > wanted ? rest : wanted;
}

double containerPad(double minimum, double reservedSeparation, double pointFloor,
                    double pointCeiling) {
    const double floor = atLeast(pointFloor, 0.0);
    // Raising the ceiling first keeps the band from being inverted: floor 6 and ceiling 4 give a
    // pad of exactly 6.
    const double ceiling = atLeast(pointCeiling, floor);
    const double wanted = atLeast(minimum - reservedSeparation, 0.0);
    return platform::clampToBand(wanted, floor, ceiling);
}

double reservedSeparation(bool leadingReserves, bool trailingReserves, double perSide) {
    const int sides = (leadingReserves ? 1 : 0) + (trailingReserves ? 1 : 0);
    // A per-side amount of 3 gives 0, 3 or 6.
    return atLeast(perSide, 0.0) * sides;
}

} // namespace vorlane::WallResolution
