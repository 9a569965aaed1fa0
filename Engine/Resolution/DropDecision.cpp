// The drop precedence rule.
#include "Engine/Resolution/DropDecision.h"

namespace vorlane {

namespace {

// The well-known capability key of an item that takes drops itself.
constexpr const char* kAcceptDropKey = "accept-drop";

} // namespace

DropDecision dropDecision(const std::optional<std::set<std::string>>& targetCapabilityKeys,
                          std::int64_t proposedOrdinal, bool membershipPinEligible,
                          bool payloadDeliveryEligible) {
    if (targetCapabilityKeys) {
        if (targetCapabilityKeys->contains(kAcceptDropKey)) {
            return DropDecision::invokeAcceptDrop();
        }
        if (payloadDeliveryEligible) {
            return DropDecision::deliverPayloadToTarget();
        }
        return DropDecision::writePlacementOverride(ItemPlacement::pinned(proposedOrdinal));
    }
    if (membershipPinEligible) {
        return DropDecision::resolveMembershipPin();
    }
    return DropDecision::writePlacementOverride(ItemPlacement::pinned(proposedOrdinal));
}

} // namespace vorlane
