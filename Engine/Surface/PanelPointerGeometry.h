// A pointer position over the bar in the page coordinates of the media canvas, whose page has
// its origin at the top left.
#pragma once

#include "Platform/Geometry/Geometry.h"

namespace vorlane::PanelPointerGeometry {

struct Sample {
    double pageX = 0;
    double pageY = 0;
    // Whether the point lies on the bar's rectangle (0, 0, width, height).
    bool isOverBar = false;

    bool operator==(const Sample&) const = default;
};

// Every point gets page coordinates, one outside the bar too.
inline Sample sample(platform::Point containerPoint, platform::Size containerSize) {
    const platform::Rect bar{{0, 0}, containerSize};
    return Sample{containerPoint.x, containerSize.height - containerPoint.y,
                  bar.contains(containerPoint)};
}

} // namespace vorlane::PanelPointerGeometry
