/*
 * Converts between view rectangles and positions along the bar. A vertical bar negates y, which
 * swaps the two ends: the start is read from the rectangle's top side and the end from its bottom
 * side.
 */
#include "Engine/Layout/BarMainAxis.h"

#include <algorithm>

namespace vorlane {

double BarMainAxis::start(const platform::Rect& rect) const {
    return vertical_ ? -rect.maxY() : rect.minX();
}

double BarMainAxis::end(const platform::Rect& rect) const {
    return vertical_ ? -rect.minY() : rect.maxX();
}

double BarMainAxis::length(const platform::Rect& rect) const {
    return vertical_ ? rect.height() : rect.width();
}

double BarMainAxis::at(platform::Point point) const {
    return vertical_ ? -point.y : point.x;
}

platform::Rect BarMainAxis::shifted(const platform::Rect& rect, double by) const {
    return vertical_ ? rect.offsetBy(0, -by) : rect.offsetBy(by, 0);
}

platform::Rect BarMainAxis::placed(double containerLength, double mainStart, double mainLength,
                                   double crossOffset, double cross) const {
    if (vertical_) {
        // In a container 100 long, a start of 10 and a length of 20 give y = 70, so the top side
        // is at 90, 10 below the container's top.
        return {{crossOffset, containerLength - mainStart - mainLength}, {cross, mainLength}};
    }
    return {{mainStart, crossOffset}, {mainLength, cross}};
}

platform::Rect BarMainAxis::inset(platform::Size size, double leading, double trailing) const {
    const double main = vertical_ ? size.height : size.width;
    const double rest = std::max(main - leading - trailing, 0.0);
    // The trailing side of a vertical bar is the bottom, where y is 0, so the origin moves up by
    // `trailing`.
    return vertical_ ? platform::Rect{{0, trailing}, {size.width, rest}}
                     : platform::Rect{{leading, 0}, {rest, size.height}};
}

} // namespace vorlane
