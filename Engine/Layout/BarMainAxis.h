// Positions along the bar's length, counted from the bar's start: from the left end of a
// horizontal bar and from the top of a vertical one, so that the first item stands at the start on
// every edge. Views count y upwards, so on a vertical bar a position is the negated y: larger
// positions lie further down, and lengths and distances are the same as in the view.
#pragma once

#include "Platform/Geometry/Geometry.h"

namespace vorlane {

class BarMainAxis {
public:
    explicit BarMainAxis(bool vertical) : vertical_(vertical) {}

    bool vertical() const { return vertical_; }

    // Where the rectangle begins and ends along the bar (start <= end).
    double start(const platform::Rect& rect) const;
    double end(const platform::Rect& rect) const;
    double length(const platform::Rect& rect) const;
    // Where the point stands along the bar.
    double at(platform::Point point) const;

    // The rectangle moved `by` along the bar, towards its end for a positive amount.
    platform::Rect shifted(const platform::Rect& rect, double by) const;

    // A frame in a container `containerLength` long along the bar, from an arrangement that
    // counts from the container's start: `mainStart` from the start, `mainLength` long, and
    // `crossOffset` and `cross` across the bar.
    platform::Rect placed(double containerLength, double mainStart, double mainLength,
                          double crossOffset, double cross) const;

    // Inside a view of that size: the part `leading` in from the side that faces the bar's start
    // and `trailing` in from the other, across the whole view.
    platform::Rect inset(platform::Size size, double leading, double trailing) const;

private:
    bool vertical_;
};

} // namespace vorlane
