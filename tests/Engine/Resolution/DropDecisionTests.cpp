// The drop precedence: every combination of target, flags and ordinal gives the one decision the
// rule calls for, with the ordinal passed through as a pin.
#include "Engine/Resolution/DropDecision.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>

namespace vorlane {
namespace {

using Keys = std::optional<std::set<std::string>>;

struct DropCase {
    const char* name;
    Keys targetKeys;
    std::int64_t ordinal;
    bool membershipPinEligible;
    bool payloadDeliveryEligible;
    DropDecision expected;
};

DropDecision pin(std::int64_t ordinal) {
    return DropDecision::writePlacementOverride(ItemPlacement::pinned(ordinal));
}

const std::set<std::string> kAcceptsDrops{"activate", "accept-drop"};
const std::set<std::string> kActivateOnly{"activate"};
const std::set<std::string> kNoKeys{};

TEST(DropDecisionTests, PrecedenceTable) {
    const DropCase cases[] = {
        // A target offering "accept-drop" wins whatever the flags say.
        {"accept-drop, both flags", kAcceptsDrops, 4, true, true, DropDecision::invokeAcceptDrop()},
        {"accept-drop, no flags", kAcceptsDrops, 4, false, false, DropDecision::invokeAcceptDrop()},
        {"accept-drop only key", std::set<std::string>{"accept-drop"}, 0, false, true,
         DropDecision::invokeAcceptDrop()},
        // A target without it takes delivery when the payload can be delivered.
        {"target, deliverable", kActivateOnly, 4, false, true,
         DropDecision::deliverPayloadToTarget()},
        {"target, deliverable, pin eligible", kActivateOnly, 4, true, true,
         DropDecision::deliverPayloadToTarget()},
        // Otherwise the dragged item is pinned, even when a membership pin would be possible.
        {"target, not deliverable", kActivateOnly, 4, false, false, pin(4)},
        {"target, not deliverable, pin eligible", kActivateOnly, 7, true, false, pin(7)},
        // An empty key set is a present target, not an absent one.
        {"empty keys, deliverable", kNoKeys, 2, true, true, DropDecision::deliverPayloadToTarget()},
        {"empty keys, pin eligible only", kNoKeys, 2, true, false, pin(2)},
        // A key that merely resembles the well-known one does not accept drops.
        {"near miss key", std::set<std::string>{"Accept-Drop", "accept-drops"}, 1, false, false,
         pin(1)},
        // No target: a membership-mutable source takes the payload.
        {"no target, pin eligible, deliverable", std::nullopt, 3, true, true,
         DropDecision::resolveMembershipPin()},
        {"no target, pin eligible", std::nullopt, 3, true, false,
         DropDecision::resolveMembershipPin()},
        // No target and nothing eligible: delivery is not looked at, the item is pinned.
        {"no target, deliverable only", std::nullopt, 3, false, true, pin(3)},
        {"no target, nothing eligible", std::nullopt, 3, false, false, pin(3)},
        {"no target, ordinal zero", std::nullopt, 0, false, false, pin(0)},
        // The ordinal is passed through unchanged, whatever its value.
        {"negative ordinal", std::nullopt, -5, false, false, pin(-5)},
        {"largest ordinal", kActivateOnly, std::numeric_limits<std::int64_t>::max(), true, false,
         pin(std::numeric_limits<std::int64_t>::max())},
        {"smallest ordinal", std::nullopt, std::numeric_limits<std::int64_t>::min(), false, true,
         pin(std::numeric_limits<std::int64_t>::min())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DropDecision decision = dropDecision(c.targetKeys, c.ordinal, c.membershipPinEligible,
                                                   c.payloadDeliveryEligible);
        EXPECT_EQ(decision, c.expected);
        // A pin is always `pinned`, never `index`.
        if (const auto* write = decision.as<DropDecision::WritePlacementOverride>()) {
            EXPECT_TRUE(write->placement.is<ItemPlacement::Pinned>());
        }
    }
}

TEST(DropDecisionTests, EqualityComparesCaseAndPlacement) {
    EXPECT_NE(DropDecision::writePlacementOverride(ItemPlacement::pinned(2)),
              DropDecision::writePlacementOverride(ItemPlacement::index(2)));
    EXPECT_NE(pin(2), pin(3));
    EXPECT_EQ(pin(2), pin(2));
    const DropDecision payloadless[] = {DropDecision::invokeAcceptDrop(),
                                        DropDecision::deliverPayloadToTarget(),
                                        DropDecision::resolveMembershipPin(), pin(0)};
    for (std::size_t i = 0; i < std::size(payloadless); ++i) {
        for (std::size_t j = 0; j < std::size(payloadless); ++j) {
            EXPECT_EQ(payloadless[i] == payloadless[j], i == j) << i << " vs " << j;
        }
    }
}

} // namespace
} // namespace vorlane
