// The drop precedence rule.
#include "Engine/Resolution/DropDecision.h"

#include "Engine/Model/CapabilityKeys.h"

namespace vorlane {

// The outer test is on the optional, not the set: an engaged but empty set still counts as a
// target and fails only the capability lookup.
DropDecision dropDecision(const std::optional<std::set<std::string>>& targetCapabilityKeys,
                          std::int64_t proposedOrdinal, bool membershipPinEligible,
                          bool payloadDeliveryEligible) {
    if (targetCapabilityKeys) {
        if (targetCapabilityKeys->contains(std::string(CapabilityKeys::acceptDrop))) {
            return DropDecision::invokeAcceptDrop();
        }
        if (payloadDeliveryEligible) {
            return DropDecision::deliverPayloadToTarget();
        }
        // Every path of this branch returns, so a target that accepts nothing gets a pin here even
        // when membershipPinEligible is true.
        return DropDecision::writePlacementOverride(ItemPlacement::pinned(proposedOrdinal));
    }
    if (membershipPinEligible) {
        return DropDecision::resolveMembershipPin();
    }
    return DropDecision::writePlacementOverride(ItemPlacement::pinned(proposedOrdinal));
}

} // namespace vorlane
