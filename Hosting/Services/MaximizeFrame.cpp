// The maximize and divide arithmetic.
#include "Hosting/Services/MaximizeFrame.h"

#include "Engine/Geometry/BarGeometry.h"

#include <algorithm>
#include <cmath>

namespace vorlane::MaximizeFrame {

std::optional<XAlignment> parseXAlignment(std::string_view raw) {
    if (raw == "leading") {
        return XAlignment::leading;
    }
    if (raw == "center") {
        return XAlignment::center;
    }
    if (raw == "trailing") {
        return XAlignment::trailing;
    }
    return std::nullopt;
}

std::optional<YAlignment> parseYAlignment(std::string_view raw) {
    if (raw == "top") {
        return YAlignment::top;
    }
    if (raw == "center") {
        return YAlignment::center;
    }
    if (raw == "bottom") {
        return YAlignment::bottom;
    }
    return std::nullopt;
}

std::string_view toString(XAlignment alignment) {
    switch (alignment) {
    case XAlignment::leading:
        return "leading";
    case XAlignment::center:
        return "center";
    case XAlignment::trailing:
        return "trailing";
    }
    return "center";
}

std::string_view toString(YAlignment alignment) {
    switch (alignment) {
    case YAlignment::top:
        return "top";
    case YAlignment::center:
        return "center";
    case YAlignment::bottom:
        return "bottom";
    }
    return "center";
}

platform::Rect availableArea(double primaryHeight, const platform::Rect& visibleFrame,
                             bool reservesSpace, const std::optional<platform::Rect>& reservedZone,
                             const DockEdge& edge) {
    const platform::Rect flipped{
        {visibleFrame.minX(), primaryHeight - (visibleFrame.minY() + visibleFrame.height())},
        {visibleFrame.width(), visibleFrame.height()}};
    if (reservesSpace && reservedZone) {
        return BarGeometry::clearedFrame(flipped, edge, *reservedZone);
    }
    return flipped;
}

platform::Size size(const platform::Rect& availableArea, double widthFraction,
                    double heightFraction) {
    // std::round rounds halves away from zero.
    return {std::round(availableArea.width() * widthFraction),
            std::round(availableArea.height() * heightFraction)};
}

platform::Point origin(const platform::Rect& availableArea, const platform::Size& size,
                       XAlignment xAlignment, YAlignment yAlignment) {
    double x = availableArea.minX();
    switch (xAlignment) {
    case XAlignment::leading:
        break;
    case XAlignment::center:
        x = availableArea.minX() + (availableArea.width() - size.width) * 0.5;
        break;
    case XAlignment::trailing:
        x = availableArea.maxX() - size.width;
        break;
    }
    double y = availableArea.minY();
    switch (yAlignment) {
    case YAlignment::top:
        break;
    case YAlignment::center:
        y = availableArea.minY() + (availableArea.height() - size.height) * 0.5;
        break;
    case YAlignment::bottom:
        y = availableArea.maxY() - size.height;
        break;
    }
    return {x, y};
}

platform::Rect targetFrame(const platform::Rect& availableArea, double widthFraction,
                           double heightFraction, XAlignment xAlignment, YAlignment yAlignment) {
    const auto sized = size(availableArea, widthFraction, heightFraction);
    return {origin(availableArea, sized, xAlignment, yAlignment), sized};
}

std::vector<platform::Rect> slices(const platform::Rect& area, int count, SplitAxis axis) {
    if (count < 2) {
        return {area};
    }
    std::vector<platform::Rect> result;
    result.reserve(static_cast<std::size_t>(count));
    if (axis == SplitAxis::horizontal) {
        const double width = std::floor(area.width() / count);
        for (int index = 0; index < count; ++index) {
            const double x = area.minX() + width * index;
            const double w = index == count - 1 ? area.maxX() - x : width;
            result.push_back({{x, area.minY()}, {w, area.height()}});
        }
    } else {
        const double height = std::floor(area.height() / count);
        for (int index = 0; index < count; ++index) {
            const double y = area.minY() + height * index;
            const double h = index == count - 1 ? area.maxY() - y : height;
            result.push_back({{area.minX(), y}, {area.width(), h}});
        }
    }
    return result;
}

FillPercentage fillPercentage(const platform::Rect& frame, const platform::Rect& area) {
    FillPercentage result;
    result.width =
        area.width() > 0 ? static_cast<int>(std::trunc(frame.width() / area.width() * 100)) : -1;
    result.height =
        area.height() > 0 ? static_cast<int>(std::trunc(frame.height() / area.height() * 100)) : -1;
    return result;
}

} // namespace vorlane::MaximizeFrame
