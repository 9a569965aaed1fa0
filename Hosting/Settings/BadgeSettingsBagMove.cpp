#include "Hosting/Settings/BadgeSettingsBagMove.h"

#include "Engine/Rendering/BadgeKindSettings.h"

namespace vorlane {

BadgeSettingsBagMoveOutcome
BadgeSettingsBagMove::move(const SettingsBag& chromeBag,
                           const std::map<std::string, SettingsBag>& producerBags,
                           const std::vector<BadgeKindDescriptor>& kinds) {
    SettingsBag working = chromeBag;
    std::map<std::string, SettingsBag> moved;
    bool removedAny = false;
    for (const auto& kind : kinds) {
        for (const auto& key : BadgeKindSettings::keys(kind.kind)) {
            const auto found = working.values.find(key);
            if (found == working.values.end()) {
                continue;
            }
            auto value = std::move(found->second);
            working.values.erase(found);
            removedAny = true;

            SettingsBag target;
            if (const auto made = moved.find(kind.extensionID); made != moved.end()) {
                target = made->second;
            } else if (const auto own = producerBags.find(kind.extensionID);
                       own != producerBags.end()) {
                target = own->second;
            }
            if (target.values.contains(key)) {
                continue;
            }
            target.values.emplace(key, std::move(value));
            moved.insert_or_assign(kind.extensionID, std::move(target));
        }
    }
    if (!removedAny) {
        return {};
    }
    return BadgeSettingsBagMoveOutcome{std::move(moved), std::move(working)};
}

} // namespace vorlane
