// Reordering within a section.
#include "Hosting/Interaction/SectionReorder.h"

#include <algorithm>

namespace vorlane::SectionReorder {

std::optional<std::vector<ItemIdentity>> reordered(const std::vector<ItemIdentity>& identities,
                                                   const ItemIdentity& moving, std::int64_t to) {
    if (std::find(identities.begin(), identities.end(), moving) == identities.end()) {
        return std::nullopt;
    }
    std::vector<ItemIdentity> rest;
    rest.reserve(identities.size());
    for (const auto& identity : identities) {
        if (!(identity == moving)) {
            rest.push_back(identity);
        }
    }
    const auto index = std::clamp<std::int64_t>(to, 0, static_cast<std::int64_t>(rest.size()));
    rest.insert(rest.begin() + index, moving);
    return rest;
}

} // namespace vorlane::SectionReorder
