// Which drag draft (the edited bar order) a zone shows. Every draft a transition gives is derived
// from the seed (the bar as the drag found it), never from the draft drawn before, so a wandering
// pointer cannot pile edits on edits.
#pragma once

#include "Hosting/Interaction/DragZoneTargeting.h"
#include "Sources/Composition/DragDraft.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vorlane {

namespace DragZoneRouting {

// A capture over an item that cannot become a group target is a gap, so dwelling there starts no
// group; every other zone passes unchanged.
DragZone claimed(const DragZone& zone, bool formable);

// Entering an item (its entry sliver or core) keeps the drawn draft; leaving one through its exit
// sliver moves the dragged entry of the seed to the yield ordinal (keeping the drawn draft when
// the item lies outside the dragged one's section); a gap shows the seed, with the dragged entry
// moved to the gap ordinal when there is one.
DragDraft transition(const DragZone& zone, const DragDraft& seed, const DragDraft& drawn,
                     std::optional<std::int64_t> gapOrdinal, const ItemIdentity& dragged,
                     TravelDirection travelling,
                     const std::vector<DropRepositionMapping::RenderedItem>& items);

} // namespace DragZoneRouting

} // namespace vorlane
