// Total clamping of doubles and whole numbers into a band.
#include "Platform/Numbers/Clamp.h"

#include <cmath>
#include <limits>

namespace vorlane::platform {

// NaN compares false with everything, so it is settled before the ordered tests, which would let
// it through. The functions share no state and return at the first match, so the order of checks
// decides the answer.
double clampToBand(double value, double lower, double upper) {
    const bool hasLower = !std::isnan(lower);
    const bool hasUpper = !std::isnan(upper);
    if (std::isnan(value)) {
        if (hasLower) {
            return lower;
        }
        return hasUpper ? upper : 0.0;
    }
    if (hasLower && hasUpper && lower > upper) {
        return lower;
    }
    if (hasLower && value < lower) {
        return lower;
    }
    if (hasUpper && value > upper) {
        return upper;
    }
    return value;
}

std::int64_t clampToBand(std::int64_t value, std::int64_t lower, std::int64_t upper) {
    // The empty band goes first: 9 in [5, 3] gives 5, not 3.
    if (lower > upper || value < lower) {
        return lower;
    }
    if (value > upper) {
        return upper;
    }
    return value;
}

std::int64_t floorToWhole(double value) {
    constexpr double limit = 9223372036854775808.0; // 2^63
    const double floored = std::floor(value);
    if (std::isnan(floored)) {
        return 0;
    }
    // The largest int64_t, 2^63 - 1, has no exact double, so 2^63 itself must stop here before the
    // cast.
    if (floored >= limit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    // Strict, because -2^63 itself fits.
    if (floored < -limit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(floored);
}

} // namespace vorlane::platform
