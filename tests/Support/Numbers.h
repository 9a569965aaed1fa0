#pragma once

#include <limits>

namespace vorlane::test_support {

// The values a number reader or a geometry must refuse or clamp.
inline constexpr double inf = std::numeric_limits<double>::infinity();
inline constexpr double nan = std::numeric_limits<double>::quiet_NaN();

} // namespace vorlane::test_support
