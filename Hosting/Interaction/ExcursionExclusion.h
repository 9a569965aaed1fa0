// Leaves an item out of the run while it is away on an excursion (dragged off its place), so the
// pair gaps are measured between the items that stay.
#pragma once

#include "Hosting/Interaction/DropRepositionMapping.h"

#include <cstdint>
#include <vector>

namespace vorlane {

namespace ExcursionExclusion {

// The rendered items without the one with the identity, in order.
std::vector<DropRepositionMapping::RenderedItem>
excluding(const ItemIdentity& identity,
          const std::vector<DropRepositionMapping::RenderedItem>& items);

// For each kept index but the last, the pair gap of the full run at that index (gap i lies after
// item i), skipping indices outside the gap list; fewer than two kept indices give none.
template <class Gap>
std::vector<Gap> pairGaps(const std::vector<std::int64_t>& keeping, const std::vector<Gap>& from) {
    std::vector<Gap> gaps;
    if (keeping.size() < 2) {
        return gaps;
    }
    for (std::size_t i = 0; i + 1 < keeping.size(); ++i) {
        const std::int64_t index = keeping[i];
        if (index >= 0 && index < static_cast<std::int64_t>(from.size())) {
            gaps.push_back(from[static_cast<std::size_t>(index)]);
        }
    }
    return gaps;
}

} // namespace ExcursionExclusion

} // namespace vorlane
