// Dense pin ordinals.
#include "Hosting/Interaction/SectionPinGapReconcile.h"

#include <algorithm>

namespace vorlane::SectionPinGapReconcile {

std::unordered_map<ItemIdentity, std::int64_t>
densified(const std::vector<PinnedItem>& presentPins) {
    std::vector<PinnedItem> sorted = presentPins;
    std::stable_sort(sorted.begin(), sorted.end(), [](const PinnedItem& a, const PinnedItem& b) {
        if (a.ordinal != b.ordinal) {
            return a.ordinal < b.ordinal;
        }
        return a.identity.token < b.identity.token;
    });
    bool dense = true;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (sorted[i].ordinal != static_cast<std::int64_t>(i)) {
            dense = false;
            break;
        }
    }
    std::unordered_map<ItemIdentity, std::int64_t> renumbered;
    if (dense) {
        return renumbered;
    }
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        renumbered[sorted[i].identity] = static_cast<std::int64_t>(i);
    }
    return renumbered;
}

} // namespace vorlane::SectionPinGapReconcile
