// Badges laid side by side in one line in front of a view's close button, instead of at the
// item's corners: the frames of the line and the width it needs.
#pragma once

#include "Platform/Geometry/Geometry.h"

#include <vector>

namespace vorlane {

// Where a view puts its badges: at the item's corners (the default, and the bar's own views) or
// in one line (the hover tower's cells and member rows).
enum class BadgeArrangement { corner, line };

class BadgeLineLayout final {
public:
    BadgeLineLayout() = delete;

    // Between two neighbouring badges of a line.
    static constexpr double gap = 4;

    // count squares of `side` with a gap between neighbours: count * side + (count - 1) * gap,
    // or 0 for a count below 1 or a side that is not above 0 (NaN included).
    static double reserve(int count, double side);

    // The squares of such a line, centred on `centerY`, the first ending at `trailingX` and each
    // next one a side and a gap further towards smaller x; nothing is clipped, so frames may
    // run past the view's leading edge. Empty when reserve() would be 0.
    static std::vector<platform::Rect> frames(int count, double side, double trailingX,
                                              double centerY);
};

} // namespace vorlane
