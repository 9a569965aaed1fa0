// Where a group member would land: dragged out of its group onto the bar (an ordinal in the
// group's section), or within or into a container (an index among its cells).
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Hosting/Interaction/ClosedInterval.h"
#include "Hosting/Interaction/DropRepositionMapping.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vorlane {

namespace MemberExitPreview {

struct Layout {
    std::int64_t insertionOrdinal = 0;
    bool operator==(const Layout&) const = default;
};

// In the group's section (the group counting as one item): the first item ending at or after
// the pointer, or the item count; absent when the group is not rendered.
std::optional<Layout> layout(const ItemIdentity& groupIdentity, double x,
                             const std::vector<DropRepositionMapping::RenderedItem>& items);

} // namespace MemberExitPreview

namespace MemberSlotPreview {

struct Layout {
    std::int64_t insertionIndex = 0;
    bool operator==(const Layout&) const = default;
};

// A member entering from outside takes the index of the first cell whose midpoint lies past the
// pointer (the cell count past the last). A member already at index m that points into cell i
// (lower bound excluded, upper included) moves to i when i < m and after it (i + 1) otherwise, in
// the sense of a move to an offset in the list that still holds it; pointing into no cell falls
// back to the midpoint rule. The gap and the dragged extent do not change the answer.
Layout layout(const std::vector<ClosedInterval>& cells, double gap, double x, double draggedExtent,
              std::optional<std::int64_t> movingFrom);

// The pointer mapped into the run with the excluded cell's space closed: at or beyond
// excluded.lower + closeAmount it moves back by closeAmount; below that it is held at most at
// excluded.lower.
double closeExcludedPoint(double x, const ClosedInterval& excludedCell, double closeAmount);

} // namespace MemberSlotPreview

} // namespace vorlane
