// Two small models the input router and the render pass lean on. The press-drag gesture tells,
// from the record of a mouse-down, whether a press is still pending, has become a drag or ends
// as a click, and whether a press held long enough drags the pressed item's enclosing group. The
// pressure schedule turns one sizing scalar, from 1 (everything at rest) down to 0 (the most
// compact the bar may be), into a gap and an icon scale: the upper half tightens the gaps, the
// lower half shrinks the icons.
#pragma once

#include "Platform/Geometry/Geometry.h"

#include <optional>
#include <vector>

namespace vorlane {

enum class PressResolution { pending, drag, click };
enum class DragEscalation { item, enclosing };

struct PressDragGesture {
    // Where the press went down.
    platform::Point origin;
    // How far (points) the pointer must move, strictly beyond, to start a drag.
    double movementThreshold = 0.0;
    // When the press went down (seconds of the monotonic clock).
    double pressedAt = 0.0;
    // After this long (seconds) a drag takes the enclosing group; without it, never.
    std::optional<double> holdThreshold;

    // drag once the pointer has moved beyond the threshold, else pending.
    PressResolution phase(platform::Point at) const;
    // drag once the pointer has moved beyond the threshold, else click.
    PressResolution release(platform::Point at) const;
    // enclosing from pressedAt + holdThreshold on (inclusive), else item.
    DragEscalation escalation(double at) const;

    bool operator==(const PressDragGesture&) const = default;

private:
    bool moved(platform::Point at) const;
};

namespace PressureSchedule {

// The scalar at which tightening the gaps ends and shrinking the icons begins.
inline constexpr double segmentBoundary = 0.5;
inline constexpr int quantizationSteps = 8;

// i / n for i = 0 ... n, with n raised to at least 1: both ends always included.
std::vector<double> sampledScalars(int steps);
// How far the scalar (clamped to 0...1) has fallen from `from` to `to` (to below from): 0 at or
// above from, 1 at or below to, and 1 when from - to is not positive.
double progress(double at, double from, double to);

} // namespace PressureSchedule

namespace GapLever {

// The resting gap at scalar 1, falling linearly to min(resting, minimum) at the boundary and
// staying there below it.
double modifier(double at, double resting, double minimum, double boundary);

} // namespace GapLever

namespace IconScaleLever {

// Full size from the boundary up, falling linearly to the floor (clamped to 0...1) at scalar 0;
// a boundary of 0 or less never shrinks.
double scale(double at, double floor, double boundary);

} // namespace IconScaleLever

} // namespace vorlane
