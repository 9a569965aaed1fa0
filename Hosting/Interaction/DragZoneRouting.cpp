// Zone claiming and draft transitions of a drag.
#include "Hosting/Interaction/DragZoneRouting.h"

namespace vorlane::DragZoneRouting {

DragZone claimed(const DragZone& zone, bool formable) {
    // Only the capture core turns into a gap. The slivers of an item that cannot be a target pass
    // through, so the dragged item can still be moved past it.
    if (zone.as<DragZone::Capture>() && !formable) {
        return DragZone::gap();
    }
    return zone;
}

namespace {

DragDraft movedSeed(const DragDraft& seed, const ItemIdentity& dragged, std::int64_t ordinal) {
    // Working on a copy leaves the seed intact for the next transition, and the same ordinal gives
    // the same draft however often it is applied.
    DragDraft moved = seed;
    moved.reorderTopLevel(dragged, ordinal);
    return moved;
}

} // namespace

DragDraft transition(const DragZone& zone, const DragDraft& seed, const DragDraft& drawn,
                     std::optional<std::int64_t> gapOrdinal, const ItemIdentity& dragged,
                     TravelDirection travelling,
                     const std::vector<DropRepositionMapping::RenderedItem>& items) {
    if (const auto* exit = zone.as<DragZone::ExitSliver>()) {
        const auto ordinal =
            DragZoneTargeting::yieldOrdinal(exit->identity, dragged, travelling, items);
        return ordinal ? movedSeed(seed, dragged, *ordinal) : drawn;
    }
    if (zone.as<DragZone::Gap>()) {
        return gapOrdinal ? movedSeed(seed, dragged, *gapOrdinal) : seed;
    }
    // Only EntrySliver and Capture get here.
    return drawn;
}

} // namespace vorlane::DragZoneRouting
