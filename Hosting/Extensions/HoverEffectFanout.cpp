// The hover fan-out over overlapping items.
#include "Hosting/Extensions/HoverEffectFanout.h"

namespace vorlane {

std::unordered_map<ItemIdentity, bool>
HoverEffectFanout::hovered(const std::vector<ItemIdentity>& members,
                           const std::optional<ItemIdentity>& topmost) {
    std::unordered_map<ItemIdentity, bool> result;
    for (const auto& member : members) {
        // A repeated member collapses into one entry: {a, b, a} with b topmost gives a false and b
        // true.
        result[member] = topmost && member == *topmost;
    }
    return result;
}

} // namespace vorlane
