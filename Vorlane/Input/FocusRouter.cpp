// Stepping the background scroll position over the bar's items.
#include "Vorlane/Input/FocusRouter.h"

#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <stdexcept>

namespace vorlane::input {

// Turns a background scroll into the identity of an item. A route first seeds an unset cursor from
// the current item, then steps it over the slots' focusable flags and maps the index reached back
// to a slot. The cursor outlives the route, so the next step starts where the last one ended
// unless the index was cleared between.
std::optional<std::size_t> FocusCursor::step(GestureDirection direction,
                                             const std::vector<bool>& focusable) {
    if (direction == GestureDirection::mainEnd) {
        for (std::size_t at = index ? *index + 1 : 0; at < focusable.size(); ++at) {
            if (focusable[at]) {
                index = at;
                return index;
            }
        }
        return index;
    }
    if (!index) {
        return index;
    }
    // Keeping `at` one above the slot looked at stops the unsigned index from wrapping below zero.
    // The clamp covers a list that has shrunk: with index 5 and three slots, slots 2, 1 and 0 are
    // tried.
    for (std::size_t at = std::min(*index, focusable.size()); at > 0; --at) {
        if (focusable[at - 1]) {
            index = at - 1;
            return index;
        }
    }
    return index;
}

FocusRouter::FocusRouter(std::shared_ptr<VerbInvoking> verbs) : verbs_(std::move(verbs)) {
    if (!verbs_) {
        throw std::invalid_argument("FocusRouter: no verb router");
    }
}

void FocusRouter::syncCursor(const std::optional<ItemIdentity>& current,
                             const std::vector<FocusSlot>& slots) {
    if (cursor_.index || !current) {
        return;
    }
    for (std::size_t at = 0; at < slots.size(); ++at) {
        if (slots[at].identity == *current) {
            cursor_.index = at;
            return;
        }
    }
}

std::optional<ItemIdentity> FocusRouter::route(GestureDirection direction,
                                               const std::vector<FocusSlot>& slots,
                                               const std::optional<ItemIdentity>& current) {
    platform::assertMainThread("FocusRouter.route");
    syncCursor(current, slots);
    std::vector<bool> focusable;
    focusable.reserve(slots.size());
    for (const auto& slot : slots) {
        focusable.push_back(slot.isFocusable);
    }
    const auto reached = cursor_.step(direction, focusable);
    // A step that finds nothing answers the kept index, which may lie past a shorter list, so the
    // bound is checked before indexing.
    if (!reached || *reached >= slots.size()) {
        return std::nullopt;
    }
    return slots[*reached].identity;
}

} // namespace vorlane::input
