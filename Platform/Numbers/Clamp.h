// The one clamp every band limit goes through: total, so that NaN, infinities and reversed bands
// all have a defined answer (std::clamp returns NaN for NaN and is undefined when lower > upper).
#pragma once

#include <cstdint>

namespace vorlane::platform {

// Brings value into [lower, upper]:
//   - a NaN value gives lower;
//   - infinities clamp to the ends like any other value;
//   - when lower > upper the band is empty and the result is lower, whatever the value;
//   - a NaN bound sets no limit on its side; a NaN value then gives the other bound, or 0.0 when
//     both bounds are NaN, so the result is never NaN.
double clampToBand(double value, double lower, double upper);

// The same for whole numbers: when lower > upper the result is lower.
// Callers holding an int convert it to int64_t; mixed int arguments are ambiguous on purpose.
std::int64_t clampToBand(std::int64_t value, std::int64_t lower, std::int64_t upper);

// A double rounded down to a whole number, total like the clamps: NaN gives 0, and values beyond
// the 64-bit range (infinities included) give its nearest end, where a plain conversion would be
// undefined.
std::int64_t floorToWhole(double value);

} // namespace vorlane::platform
