#include "Hosting/Settings/BadgeCornerSettingsRows.h"

#include "Engine/Rendering/BadgeArbiter.h"

#include <algorithm>

namespace vorlane {

BadgeCornerSettingsModel
BadgeCornerSettingsRows::model(const std::vector<BadgeKindDescriptor>& kinds,
                               const Placements& placements,
                               const std::function<bool(const BadgeKindDescriptor&)>& drawn) {
    std::unordered_map<BadgeCorner, const BadgeKindDescriptor*> occupants;
    for (const auto& kind : kinds) {
        const auto found = placements.find(kind.kind);
        if (found == placements.end()) {
            continue;
        }
        if (const auto* placed = found->second.as<BadgePlacement::Placed>()) {
            occupants[placed->corner] = &kind;
        }
    }
    BadgeCornerSettingsModel result;
    for (const auto& corner : BadgeArbiter::cornerRotation) {
        const auto found = occupants.find(corner);
        result.wells.push_back(BadgeWellRow{
            corner, found == occupants.end() ? std::nullopt
                                             : std::optional<BadgeKindDescriptor>(*found->second)});
    }
    for (const auto& kind : kinds) {
        const bool occupies =
            std::any_of(occupants.begin(), occupants.end(),
                        [&](const auto& entry) { return entry.second->kind == kind.kind; });
        if (!occupies) {
            result.shelf.push_back(kind);
        }
    }
    const auto& rotation = BadgeArbiter::cornerRotation;
    for (const auto& kind : result.shelf) {
        if (!kind.corner || (drawn && !drawn(kind))) {
            continue;
        }
        const auto own = std::find(rotation.begin(), rotation.end(), *kind.corner);
        const auto start =
            static_cast<std::size_t>(own == rotation.end() ? 0 : own - rotation.begin());
        for (std::size_t step = 0; step < rotation.size(); ++step) {
            auto& well = result.wells[(start + step) % rotation.size()];
            if (!well.occupant && !well.automatic) {
                well.automatic = kind;
                break;
            }
        }
    }
    return result;
}

BadgeCornerSettingsRows::Placements BadgeCornerSettingsRows::placing(const std::string& kind,
                                                                     const BadgeCorner& corner,
                                                                     Placements placements) {
    for (auto& [other, placement] : placements) {
        if (other == kind) {
            continue;
        }
        if (const auto* placed = placement.as<BadgePlacement::Placed>();
            placed && placed->corner == corner) {
            placement = BadgePlacement::automatic();
        }
    }
    placements.insert_or_assign(kind, BadgePlacement::placed(corner));
    return placements;
}

BadgeCornerSettingsRows::Placements BadgeCornerSettingsRows::clearing(const std::string& kind,
                                                                      Placements placements) {
    placements.insert_or_assign(kind, BadgePlacement::automatic());
    return placements;
}

CodableBadge BadgeCornerSettingsRows::sampleBadge(const BadgeKindDescriptor& descriptor,
                                                  const BadgeCorner& corner) {
    return CodableBadge(corner, true, descriptor.kind,
                        CodableBadge::Value::text("9", descriptor.defaultTint),
                        descriptor.permittedLooks);
}

} // namespace vorlane
