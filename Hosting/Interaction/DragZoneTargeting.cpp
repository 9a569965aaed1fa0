// Zones of the pointer over the drawn items, and the ordinals a dragged item yields to.
#include "Hosting/Interaction/DragZoneTargeting.h"

namespace vorlane::DragZoneTargeting {

using DropRepositionMapping::RenderedItem;

DragZone zone(double x, TravelDirection travelling, const std::vector<SplitRun::Region>& regions) {
    // Regions include both ends, so an x shared by two neighbours goes to whichever comes first in
    // the list.
    for (const auto& region : regions) {
        if (!region.contains(x)) {
            continue;
        }
        const ItemIdentity* identity = region.element.cardIdentity();
        if (!identity) {
            return DragZone::gap();
        }
        // For a region from 100 to 150 the sliver is 10 wide. At 105 the pointer is in the entry
        // sliver going forward and in the exit sliver going backward; 110 and 140 are still
        // capture because both comparisons are strict. A region of zero width has no slivers, only
        // a capture.
        const double sliver = (region.end - region.start) * sliverFraction;
        const bool forward = travelling == TravelDirection::forward;
        if (x < region.start + sliver) {
            return forward ? DragZone::entrySliver(*identity) : DragZone::exitSliver(*identity);
        }
        if (x > region.end - sliver) {
            return forward ? DragZone::exitSliver(*identity) : DragZone::entrySliver(*identity);
        }
        return DragZone::capture(*identity);
    }
    return DragZone::gap();
}

namespace {

std::optional<std::int64_t> indexOf(const ItemIdentity& identity,
                                    const std::vector<RenderedItem>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].identity == identity) {
            return static_cast<std::int64_t>(i);
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::int64_t> insertionYieldOrdinal(const ItemIdentity& identity,
                                                  TravelDirection travelling,
                                                  const std::vector<RenderedItem>& items) {
    const auto index = indexOf(identity, items);
    if (!index) {
        return std::nullopt;
    }
    // No item is taken out of the count here, unlike in yieldOrdinal: index 2 gives 3 forward and
    // 2 backward.
    return *index + (travelling == TravelDirection::forward ? 1 : 0);
}

std::optional<std::int64_t> yieldOrdinal(const ItemIdentity& identity, const ItemIdentity& dragged,
                                         TravelDirection travelling,
                                         const std::vector<RenderedItem>& items) {
    const auto section = DropRepositionMapping::sectionItems(dragged, items);
    const auto own = indexOf(identity, section);
    const auto draggedIndex = indexOf(dragged, section);
    if (!own || !draggedIndex) {
        return std::nullopt;
    }
    // The last term turns an index that counts the dragged item into one that does not. In a
    // section A, B, C, D with B dragged, passing C forward gives 2 + 1 - 1 = 2, right after C in
    // A, C, D; passing A backward gives 0 + 0 - 0 = 0, right before A.
    return *own + (travelling == TravelDirection::forward ? 1 : 0) -
           (*own >= *draggedIndex ? 1 : 0);
}

} // namespace vorlane::DragZoneTargeting
