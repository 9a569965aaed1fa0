// Building the badge look and colour policies of a render pass from the registered kinds and
// the per-kind settings, and dropping the badges of hidden kinds from an item's list.
#pragma once

#include "Engine/Look/BadgeLook.h"
#include "Engine/Look/CodableBadge.h"
#include "Engine/Look/CodableColor.h"
#include "Engine/Rendering/BadgeLookPolicy.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace vorlane {

class BadgeAppearancePolicy final {
public:
    BadgeAppearancePolicy() = delete;

    // Each registered kind maps to its own choice when it has one, else to dot when the bar
    // shows dots only, else to nothing. Choices for kinds that are not registered are ignored.
    static BadgeLookPolicy
    lookPolicy(const BadgeKinds& registeredKinds, bool globalDotsOnly,
               const std::unordered_map<std::string, BadgeLook>& perKindChoice);

    // Each registered kind with a colour maps to it; nothing else is added.
    static BadgeColorPolicy
    colorPolicy(const BadgeKinds& registeredKinds,
                const std::unordered_map<std::string, CodableColor>& perKindColor);

    // The badges in order, without those whose kind is both registered and hidden; a kind no
    // extension registered is always kept.
    static std::vector<CodableBadge> visibleBadges(const std::vector<CodableBadge>& badges,
                                                   const BadgeKinds& registeredKinds,
                                                   const BadgeKinds& hiddenKinds);
};

} // namespace vorlane
