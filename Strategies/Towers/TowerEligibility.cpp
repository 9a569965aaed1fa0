// The tower eligibility test.
#include "Strategies/Towers/TowerEligibility.h"

#include "Engine/Model/CapabilityKeys.h"

namespace vorlane {

bool TowerEligibility::isEligible(const TextSet& capabilityKeys, const TextSet& windowVerbKeys) {
    if (textSetContains(capabilityKeys, CapabilityKeys::expandable)) {
        return true;
    }
    for (const auto& key : capabilityKeys) {
        if (textSetContains(windowVerbKeys, key)) {
            return true;
        }
    }
    return false;
}

} // namespace vorlane
