// How far the bar compresses at one sizing scalar, from 1 (everything at rest) down to 0 (the most
// compact the bar may become): the scalars the sizing samples, and the two levers the scalar
// moves. With the shipped boundary the upper half of the range tightens the gaps and the lower
// half shrinks the icons.
#pragma once

#include <vector>

namespace vorlane {

namespace PressureSchedule {

// The scalar at which gap tightening ends and icon shrinking begins.
inline constexpr double segmentBoundary = 0.5;
// The number of steps the sizing samples the scalar in.
inline constexpr int quantizationSteps = 8;

// i / n for i = 0 … n, rising, with n raised to at least 1.
std::vector<double> sampledScalars(int steps);
// How far the scalar has fallen from `from` towards `to` (below it): 0 at or above `from`, 1 at
// or below `to` and when the range is empty; the scalar is taken within 0 … 1 first.
double progress(double scalar, double from, double to);

} // namespace PressureSchedule

namespace GapLever {

// The resting gap at scalar 1, falling linearly to the minimum at the boundary and staying there
// below it; a minimum above the resting gap leaves the gap at rest.
double modifier(double scalar, double resting, double minimum, double boundary);

} // namespace GapLever

namespace IconScaleLever {

// Full size from the boundary up, falling linearly to the floor (taken within 0 … 1) at scalar
// 0; a boundary of 0 or less never shrinks.
double scale(double scalar, double floor, double boundary);

} // namespace IconScaleLever

} // namespace vorlane
