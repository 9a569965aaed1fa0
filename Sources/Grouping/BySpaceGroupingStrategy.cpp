// Proposing one group per Space.
#include "Sources/Grouping/BySpaceGroupingStrategy.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Resolution/NoResult.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Grouping/TraitBuckets.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace vorlane {

namespace {

// The planted fault of a Space group's activation: after the switch it also activates the
// group's first member, raising that window.
constexpr std::string_view activateRaisesFirstMemberFault =
    "space-group-activate-raises-first-member";

platform::Task<void> switchSpace(BySpaceGroupingStrategy::SwitchToSpace switchToSpace,
                                 std::string spaceID, std::optional<CapabilitySet> firstMember) {
    platform::assertMainThread("BySpaceGroupingStrategy.activate");
    co_await switchToSpace(std::move(spaceID));
    if (firstMember) {
        (void)co_await firstMember->invoke<NoResult>(CapabilityKeys::activate);
    }
}

} // namespace

BySpaceGroupingStrategy::BySpaceGroupingStrategy(std::string id, std::string spaceTraitPrefix,
                                                 std::string section, SwitchToSpace switchToSpace)
    : id_(std::move(id)), spaceTraitPrefix_(std::move(spaceTraitPrefix)),
      section_(std::move(section)), switchToSpace_(std::move(switchToSpace)) {}

std::vector<GroupSpec> BySpaceGroupingStrategy::propose(const GroupingInput& input) const {
    std::vector<GroupSpec> proposals;
    for (auto& bucket : bucketsByTrait(input.items, spaceTraitPrefix_)) {
        Placement placement = bucket.items.empty() ? Placement{section_, ItemPlacement::end()}
                                                   : bucket.items.front().placement;
        ActivateIntent activate = ActivateIntent::expand();
        if (switchToSpace_) {
            std::optional<CapabilitySet> firstMember;
            if (!bucket.items.empty() && platform::plantedFault(activateRaisesFirstMemberFault)) {
                firstMember = bucket.items.front().capabilities;
            }
            activate = ActivateIntent::vended(
                [action = switchToSpace_, spaceID = bucket.key.substr(spaceTraitPrefix_.size()),
                 firstMember] { return switchSpace(action, spaceID, firstMember); });
        }
        proposals.push_back(GroupSpec{std::string(GroupIdentity::prefix) + bucket.key,
                                      MemberRule::partitioned(std::move(bucket.items)),
                                      GroupFlavour::overlap, std::move(placement),
                                      std::move(activate), TextSet{bucket.key}, std::nullopt});
    }
    return proposals;
}

} // namespace vorlane
