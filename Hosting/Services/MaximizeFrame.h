// The geometry behind maximizing the focused window and dividing the screen among windows: the
// area windows may fill (the primary screen's visible area less the zone the bar reserves), a
// window filling a fraction of it with an alignment, the strips of an area divided among
// several windows, and how much of the area a frame fills. Rectangles handed out use a top-left
// origin with y growing downward, as window positions do.
#pragma once

#include "Engine/Layout/DockEdge.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Geometry/WorkArea.h"

#include <optional>
#include <string_view>
#include <vector>

namespace vorlane::MaximizeFrame {

enum class XAlignment { leading, center, trailing };
enum class YAlignment { top, center, bottom };
enum class SplitAxis { horizontal, vertical };

// "leading", "center", "trailing"; any other text gives nothing.
std::optional<XAlignment> parseXAlignment(std::string_view raw);
// "top", "center", "bottom"; any other text gives nothing.
std::optional<YAlignment> parseYAlignment(std::string_view raw);
std::string_view toString(XAlignment alignment);
std::string_view toString(YAlignment alignment);

struct FillPercentage {
    int width = 0;
    int height = 0;

    bool operator==(const FillPercentage&) const = default;
};

// `visibleFrame` has a bottom-left origin; `reservedZone` is in the result's top-left
// coordinates and counts only when `reservesSpace`.
platform::Rect availableArea(double primaryHeight, const platform::Rect& visibleFrame,
                             bool reservesSpace, const std::optional<platform::Rect>& reservedZone,
                             const DockEdge& edge);
// Each side rounded to the nearest whole number, halves away from zero.
platform::Size size(const platform::Rect& availableArea, double widthFraction,
                    double heightFraction);
// Centred positions are not rounded.
platform::Point origin(const platform::Rect& availableArea, const platform::Size& size,
                       XAlignment xAlignment, YAlignment yAlignment);
platform::Rect targetFrame(const platform::Rect& availableArea, double widthFraction,
                           double heightFraction, XAlignment xAlignment, YAlignment yAlignment);
// The frame moved, and where it is larger than the area shrunk, so that it lies inside the area
// (the desktops keep a window's frame to the screen's visible area the same way, but this area
// also leaves out the zone the bar reserves). A frame already inside is returned as it is.
using platform::clampedInside;
// `count` strips in order (left to right, or top to bottom); the last takes the remainder. A
// count under 2 gives the area itself.
std::vector<platform::Rect> slices(const platform::Rect& area, int count, SplitAxis axis);
// Percentages truncated toward zero; -1 on an axis where the area has no extent.
FillPercentage fillPercentage(const platform::Rect& frame, const platform::Rect& area);

} // namespace vorlane::MaximizeFrame
