// The durations of the bar's render-pass motion: longer when a container's extent or a span
// changed, so growth reads as one movement.
#pragma once

#include "Platform/Geometry/Geometry.h"

#include <optional>

namespace vorlane {

namespace PassMotionTiming {

inline constexpr double motionDuration = 0.18;
inline constexpr double expansionDuration = 0.28;
// Changes up to this many points do not count.
inline constexpr double extentTolerance = 0.5;

double passDuration(bool containerExtentChanged, bool spanChanged);
// The larger of the width and height changes exceeds the tolerance.
bool extentChanged(platform::Size from, platform::Size to);
// Only against a previous span: a first render does not count as a change.
bool spanChanged(std::optional<double> from, double to);

} // namespace PassMotionTiming

} // namespace vorlane
