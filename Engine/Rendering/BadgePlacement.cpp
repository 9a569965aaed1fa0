// Badge placement tokens and the pinning of badges to the corners their kinds are placed at.
#include "Engine/Rendering/BadgePlacement.h"

#include "Platform/Numbers/Hash.h"

namespace vorlane {

// Converts placements to and from their settings text, hashes them, and applies them to an item's
// badges. Unknown text reads as automatic, so it is written back as "automatic", not as it was.
// The apply step works on copies and leaves its inputs unchanged.
BadgePlacement BadgePlacement::fromSettingsToken(const std::optional<std::string>& token) {
    if (!token || *token == automaticToken) {
        return automatic();
    }
    if (const auto corner = BadgeCorner::fromSettingsToken(*token)) {
        return placed(*corner);
    }
    return automatic();
}

std::string BadgePlacement::settingsToken() const {
    if (const auto* pinned = as<Placed>()) {
        return pinned->corner.settingsToken();
    }
    return std::string(automaticToken);
}

std::size_t BadgePlacement::hash() const {
    std::size_t seed = 0;
    // The case index is hashed first, so an automatic placement, which has no corner, still adds
    // to the seed.
    platform::hashCombine(seed, case_.index());
    if (const auto* pinned = as<Placed>()) {
        platform::hashCombine(seed, pinned->corner);
    }
    return seed;
}

BadgePlacementPolicy::Resolved
BadgePlacementPolicy::apply(const std::vector<CodableBadge>& badges,
                            const BadgeKinds& registeredKinds,
                            const std::unordered_map<std::string, BadgePlacement>& placements) {
    Resolved resolved;
    resolved.badges.reserve(badges.size());
    for (const auto& badge : badges) {
        const BadgePlacement::Placed* pinned = nullptr;
        // A pin for a kind that is not registered has no effect.
        if (registeredKinds.count(badge.kind()) != 0) {
            if (const auto found = placements.find(badge.kind()); found != placements.end()) {
                // Null for an automatic entry, which therefore acts like no entry at all.
                pinned = found->second.as<BadgePlacement::Placed>();
            }
        }
        if (pinned) {
            // Built anew with the pinned corner, the rest copied from the badge; a property added
            // to badges must be passed here too.
            resolved.badges.emplace_back(pinned->corner, badge.allowFallback(), badge.kind(),
                                         badge.value(), badge.looks());
            resolved.literalKinds.insert(badge.kind());
        } else {
            resolved.badges.push_back(badge);
        }
    }
    return resolved;
}

} // namespace vorlane
