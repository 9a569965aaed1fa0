// The active-item test, the active member of a window set and the choice of mark.
#include "Hosting/Interaction/ActiveItemMarking.h"

namespace vorlane {

// The three tests are alternatives tried in turn, so several items can be active at once;
// WindowSetOrdinal::resolve therefore settles on one.
bool ActiveItemMarking::isActive(const ItemIdentity& identity, const TextSet& traits,
                                 const std::optional<ItemIdentity>& frontmost,
                                 const std::string& activeTrait,
                                 const std::optional<std::string>& frontmostAppTrait) {
    // Only the tokens are compared, and the optional is checked before it is read.
    if (frontmost && frontmost->token == identity.token) {
        return true;
    }
    if (textSetContains(traits, activeTrait)) {
        return true;
    }
    // Without an application trait the && stops before the dereference and the answer is false.
    return frontmostAppTrait && textSetContains(traits, *frontmostAppTrait);
}

WindowSetOrdinal WindowSetOrdinal::resolve(const std::vector<Member>& members,
                                           const std::optional<ItemIdentity>& frontmost,
                                           const std::string& activeTrait,
                                           const std::optional<std::string>& frontmostAppTrait) {
    WindowSetOrdinal ordinal;
    // Set before the search, so the count holds even when no member is active.
    ordinal.slotCount = static_cast<std::int64_t>(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (ActiveItemMarking::isActive(members[i].identity, members[i].traits, frontmost,
                                        activeTrait, frontmostAppTrait)) {
            ordinal.activeIndex = static_cast<std::int64_t>(i);
            // The first hit wins: of three members with the last two active, the result is
            // slotCount 3 and activeIndex 1.
            break;
        }
    }
    return ordinal;
}

bool WindowSetMark::drawsSlotRun(MultiplicityStyle style, std::int64_t slotCount,
                                 std::int64_t minimumSlotCount, bool hostsMemberCells) {
    // The qualified name reaches the free function that judges the style; unqualified, the name
    // would find this four-parameter member instead. With a minimum of 2, two slots pass and one
    // does not.
    return vorlane::drawsSlotRun(style) && slotCount >= minimumSlotCount && !hostsMemberCells;
}

bool WindowSetMark::drawsSingleMark(ActiveIndicatorStyle style, bool slotRunDraws,
                                    bool hostsMemberCells) {
    // Passing the answer of drawsSlotRun as slotRunDraws keeps an item from drawing both a run and
    // a single mark.
    return isVisible(style) && !slotRunDraws && !hostsMemberCells;
}

} // namespace vorlane
