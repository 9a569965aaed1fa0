// The decision table of the hover dwell gate.
#include "Strategies/Towers/HoverDwellGate.h"

namespace vorlane {

// Picks the next hover step from the current sample alone, keeping no state between calls. The
// open tower's keep-open region matters only when the pointer is over no expandable item or over
// the open one.
HoverTimingDecision
HoverDwellGate::decide(const std::optional<ItemIdentity>& pointerOverExpandableGroup,
                       const std::optional<ItemIdentity>& openGroup, bool pointerInOpenUnion,
                       bool warm) {
    if (!pointerOverExpandableGroup) {
        if (!openGroup) {
            return HoverTimingDecision::idle();
        }
        return pointerInOpenUnion ? HoverTimingDecision::keepOpen()
                                  : HoverTimingDecision::beginDismissGrace();
    }
    const ItemIdentity& over = *pointerOverExpandableGroup;
    if (!openGroup) {
        return warm ? HoverTimingDecision::beginSwapDwell(over)
                    : HoverTimingDecision::beginOpenDwell(over);
    }
    if (*openGroup == over) {
        return pointerInOpenUnion ? HoverTimingDecision::keepOpen()
                                  : HoverTimingDecision::beginDismissGrace();
    }
    // Another item swaps even if the pointer is still inside the open region, and whether or not
    // the hover is warm.
    return HoverTimingDecision::beginSwapDwell(over);
}

} // namespace vorlane
