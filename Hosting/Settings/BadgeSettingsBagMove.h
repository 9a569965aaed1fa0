// Moving the per-kind badge settings (look, colour, corner, visibility) out of the chrome
// strategy's settings bag into the bags of the extensions that produce those badges.
#pragma once

#include "Engine/Configuration/SettingsBag.h"
#include "Engine/Contributions/BadgeKindDescriptor.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

struct BadgeSettingsBagMoveOutcome {
    // The whole bag of every producer that received a value: its own values and the moved ones.
    std::map<std::string, SettingsBag> producerBags;
    // The chrome bag without the moved keys; nullopt when nothing left it.
    std::optional<SettingsBag> chromeBag;

    bool isEmpty() const { return producerBags.empty() && !chromeBag; }

    bool operator==(const BadgeSettingsBagMoveOutcome&) const = default;
};

namespace BadgeSettingsBagMove {

// For each kind in order and each of its four keys, a value the chrome bag holds leaves it; it
// goes into the producer's bag unless that bag already holds the key, in which case the
// producer's own value stays and the chrome value is dropped.
BadgeSettingsBagMoveOutcome move(const SettingsBag& chromeBag,
                                 const std::map<std::string, SettingsBag>& producerBags,
                                 const std::vector<BadgeKindDescriptor>& kinds);

} // namespace BadgeSettingsBagMove

} // namespace vorlane
