// Member exit and slot previews.
#include "Hosting/Interaction/MemberPreview.h"

#include <algorithm>

namespace vorlane {

namespace MemberExitPreview {

// Turns a pointer position into an insertion place: by where section items end for a member
// leaving its group, by cell bounds or midpoints for one moving within or into a container.
std::optional<Layout> layout(const ItemIdentity& groupIdentity, double x,
                             const std::vector<DropRepositionMapping::RenderedItem>& items) {
    const auto section = DropRepositionMapping::sectionItems(groupIdentity, items);
    if (section.empty()) {
        return std::nullopt;
    }
    // Relies on the section running in ascending order: with ends at 40, 80 and 120, x 80 gives
    // ordinal 1 and x 121 gives 3.
    for (std::size_t i = 0; i < section.size(); ++i) {
        if (section[i].mainEnd >= x) {
            return Layout{static_cast<std::int64_t>(i)};
        }
    }
    return Layout{static_cast<std::int64_t>(section.size())};
}

} // namespace MemberExitPreview

namespace MemberSlotPreview {

namespace {

std::int64_t byMidpoint(const std::vector<ClosedInterval>& cells, double x) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].midpoint() > x) {
            return static_cast<std::int64_t>(i);
        }
    }
    return static_cast<std::int64_t>(cells.size());
}

} // namespace

Layout layout(const std::vector<ClosedInterval>& cells, double gap, double x, double draggedExtent,
              std::optional<std::int64_t> movingFrom) {
    (void)gap;
    (void)draggedExtent;
    if (movingFrom) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (cells[i].lower < x && x <= cells[i].upper) {
                const auto index = static_cast<std::int64_t>(i);
                // The member's own cell m yields m + 1, which leaves it in place because the
                // offset counts the list still holding it.
                return Layout{index < *movingFrom ? index : index + 1};
            }
        }
    }
    return Layout{byMidpoint(cells, x)};
}

double closeExcludedPoint(double x, const ClosedInterval& excludedCell, double closeAmount) {
    // With lower 40 and closeAmount 20, x 70 maps to 50, x 50 to 40 and x 30 stays.
    if (x >= excludedCell.lower + closeAmount) {
        return x - closeAmount;
    }
    return std::min(excludedCell.lower, x);
}

} // namespace MemberSlotPreview

} // namespace vorlane
