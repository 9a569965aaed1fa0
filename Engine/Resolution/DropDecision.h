// What a drop on the bar is to do, and the fixed precedence that chooses it from what lies under
// the pointer and what the payload can become.
#pragma once

#include "Engine/Resolution/ItemPlacement.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>

namespace vorlane {

class DropDecision {
public:
    // Store a placement override with this placement for the dragged item.
    struct WritePlacementOverride {
        ItemPlacement placement;
        bool operator==(const WritePlacementOverride&) const = default;
    };
    // Run the target item's "accept-drop" capability with the drop.
    struct InvokeAcceptDrop {
        bool operator==(const InvokeAcceptDrop&) const = default;
    };
    // Hand the dropped files to the target item.
    struct DeliverPayloadToTarget {
        bool operator==(const DeliverPayloadToTarget&) const = default;
    };
    // Let a membership-mutable source make or find an item for the payload and pin it.
    struct ResolveMembershipPin {
        bool operator==(const ResolveMembershipPin&) const = default;
    };

    // The cases in declaration order.
    using Case = std::variant<WritePlacementOverride, InvokeAcceptDrop, DeliverPayloadToTarget,
                              ResolveMembershipPin>;

    static DropDecision writePlacementOverride(ItemPlacement placement) {
        return DropDecision(WritePlacementOverride{std::move(placement)});
    }
    static DropDecision invokeAcceptDrop() { return DropDecision(InvokeAcceptDrop{}); }
    static DropDecision deliverPayloadToTarget() { return DropDecision(DeliverPayloadToTarget{}); }
    static DropDecision resolveMembershipPin() { return DropDecision(ResolveMembershipPin{}); }

    const Case& value() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    // The payload of case C, or nullptr for another case.
    template <class C> const C* as() const { return std::get_if<C>(&case_); }
    template <class Visitor> decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), case_);
    }

    // Same case and, for a placement override, equal placements.
    bool operator==(const DropDecision&) const = default;

private:
    explicit DropDecision(Case value) : case_(std::move(value)) {}

    Case case_;
};

// The precedence of a drop. A target under the pointer (`targetCapabilityKeys` present, even
// when empty) takes the drop through "accept-drop" if it offers it, else by delivery when the
// payload can be delivered; with no target a membership-mutable source that can hold the
// payload takes it. Every other drop pins the dragged item at `proposedOrdinal`, passed through
// unchanged. `membershipPinEligible` is ignored when there is a target and
// `payloadDeliveryEligible` when there is none. Pure; callable from any thread.
DropDecision dropDecision(const std::optional<std::set<std::string>>& targetCapabilityKeys,
                          std::int64_t proposedOrdinal, bool membershipPinEligible,
                          bool payloadDeliveryEligible);

} // namespace vorlane
