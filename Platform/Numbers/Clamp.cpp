// Total clamping of doubles and whole numbers into a band.
#include "Platform/Numbers/Clamp.h"

#include <cmath>

namespace vorlane::platform {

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
    if (lower > upper || value < lower) {
        return lower;
    }
    if (value > upper) {
        return upper;
    }
    return value;
}

} // namespace vorlane::platform
