// The rows of a tower's list form.
#include "Strategies/Towers/TowerListLayout.h"

#include <algorithm>

namespace vorlane {

namespace {

// The larger of the two, NaN counting as the lower one.
double atLeast(double value, double lower) {
    return value > lower ? value : lower;
}

} // namespace

TowerListLayout TowerListLayout::lay(const std::vector<double>& rowWidths, double rowHeight,
                                     double maxWidth, std::int64_t maxVisibleRows,
                                     double verticalPadding) {
    if (rowWidths.empty() || !(rowHeight > 0)) {
        return TowerListLayout{};
    }
    double widest = 1;
    for (double width : rowWidths) {
        widest = atLeast(width, widest);
    }
    const double width = std::min(atLeast(maxWidth, 1), widest);
    const double pad = atLeast(verticalPadding, 0);
    const std::size_t count = rowWidths.size();

    TowerListLayout layout;
    for (std::size_t i = 0; i < count; ++i) {
        const double fromBottom = static_cast<double>(count - 1 - i);
        layout.rows.push_back(
            Row{platform::Rect{{0, pad + rowHeight * fromBottom}, {width, rowHeight}}});
    }
    const double contentHeight = 2 * pad + rowHeight * static_cast<double>(count);
    const std::int64_t visibleRows = std::max<std::int64_t>(maxVisibleRows, 1);
    layout.contentSize = platform::Size{width, contentHeight};
    layout.visibleSize = platform::Size{
        width, std::min(rowHeight * static_cast<double>(visibleRows) + 2 * pad, contentHeight)};
    layout.needsScroll = static_cast<std::uint64_t>(visibleRows) < count;
    return layout;
}

} // namespace vorlane
