// The list form of a hover tower: rows of one height stacked from the top, as wide as the widest
// row allows, and whether the list must scroll to show them all.
#pragma once

#include "Platform/Geometry/Geometry.h"

#include <cstdint>
#include <vector>

namespace vorlane {

struct TowerListLayout {
    struct Row {
        platform::Rect frame;
        bool operator==(const Row&) const = default;
    };

    std::vector<Row> rows; // row 0 at the top (y grows upward)
    platform::Size contentSize{1, 1};
    platform::Size visibleSize{1, 1};
    bool needsScroll = false;

    // Width: the widest row, at least 1 and at most max(maxWidth, 1). The padding (never below
    // 0) goes above the first row and below the last. The visible height shows at most
    // max(maxVisibleRows, 1) rows; more rows than that need scrolling. No rows, or a row height
    // that is not above 0: no rows in a 1 by 1 list.
    static TowerListLayout lay(const std::vector<double>& rowWidths, double rowHeight,
                               double maxWidth, std::int64_t maxVisibleRows,
                               double verticalPadding);

    bool operator==(const TowerListLayout&) const = default;
};

} // namespace vorlane
