// The press-drag gesture the input router leans on: from the record of a mouse-down, whether a
// press is still pending, has become a drag or ends as a click, and whether a press held long
// enough drags the pressed item's enclosing group.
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

} // namespace vorlane
