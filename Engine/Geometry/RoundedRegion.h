// A rectangle with its corners rounded by arcs of one radius: a pointer region of the bar.
#pragma once

#include "Platform/Geometry/Geometry.h"

namespace vorlane {

struct RoundedRegion {
    platform::Rect rect;
    double cornerRadius = 0;

    // The points within `cornerRadius` of `rect` inset by the radius on every side: with radius
    // 0 the closed rectangle, and nothing when the rectangle is narrower or lower than twice the
    // radius (the inset leaves no rectangle).
    bool contains(platform::Point point) const;

    bool operator==(const RoundedRegion&) const = default;
};

} // namespace vorlane
