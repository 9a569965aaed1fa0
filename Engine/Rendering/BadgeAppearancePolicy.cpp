// The per-pass badge policies and the visibility filter.
#include "Engine/Rendering/BadgeAppearancePolicy.h"

namespace vorlane {

// Walks the registered kinds rather than the choices, which is what leaves out choices for
// unregistered kinds. A kind missing from both branches gets no entry.
BadgeLookPolicy
BadgeAppearancePolicy::lookPolicy(const BadgeKinds& registeredKinds, bool globalDotsOnly,
                                  const std::unordered_map<std::string, BadgeLook>& perKindChoice) {
    BadgeLookPolicy policy;
    for (const auto& kind : registeredKinds) {
        // Looked up before the global switch so that a kind's own choice wins: with dots only on,
        // a kind set to BadgeLook::value still maps to value.
        if (const auto choice = perKindChoice.find(kind); choice != perKindChoice.end()) {
            policy.lookByKind.emplace(kind, choice->second);
        } else if (globalDotsOnly) {
            policy.lookByKind.emplace(kind, BadgeLook::dot);
        }
    }
    return policy;
}

BadgeColorPolicy BadgeAppearancePolicy::colorPolicy(
    const BadgeKinds& registeredKinds,
    const std::unordered_map<std::string, CodableColor>& perKindColor) {
    BadgeColorPolicy policy;
    // Colours follow the same walk, so a stored colour for an unregistered kind never enters the
    // policy.
    for (const auto& kind : registeredKinds) {
        if (const auto color = perKindColor.find(kind); color != perKindColor.end()) {
            policy.colorByKind.emplace(kind, color->second);
        }
    }
    return policy;
}

std::vector<CodableBadge>
BadgeAppearancePolicy::visibleBadges(const std::vector<CodableBadge>& badges,
                                     const BadgeKinds& registeredKinds,
                                     const BadgeKinds& hiddenKinds) {
    // With either set empty no kind can be in both, so the filter would keep every badge anyway.
    if (registeredKinds.empty() || hiddenKinds.empty()) {
        return badges;
    }
    std::vector<CodableBadge> visible;
    visible.reserve(badges.size());
    for (const auto& badge : badges) {
        // Being absent from one set is enough to stay. With registered {a, b} and hidden {b, c},
        // only b is dropped: a is not hidden and c is not registered.
        if (registeredKinds.count(badge.kind()) == 0 || hiddenKinds.count(badge.kind()) == 0) {
            visible.push_back(badge);
        }
    }
    return visible;
}

} // namespace vorlane
