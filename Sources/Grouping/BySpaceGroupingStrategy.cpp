// Proposing one group per Space.
#include "Sources/Grouping/BySpaceGroupingStrategy.h"

#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Grouping/TraitBuckets.h"

#include <utility>

namespace vorlane {

namespace {

platform::Task<void> switchSpace(BySpaceGroupingStrategy::SwitchToSpace switchToSpace,
                                 std::string spaceID) {
    platform::assertMainThread("BySpaceGroupingStrategy.activate");
    co_await switchToSpace(std::move(spaceID));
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
            activate = ActivateIntent::vended(
                [action = switchToSpace_, spaceID = bucket.key.substr(spaceTraitPrefix_.size())] {
                    return switchSpace(action, spaceID);
                });
        }
        proposals.push_back(GroupSpec{std::string(GroupIdentity::prefix) + bucket.key,
                                      MemberRule::partitioned(std::move(bucket.items)),
                                      GroupFlavour::overlap, std::move(placement),
                                      std::move(activate), TextSet{bucket.key}, std::nullopt});
    }
    return proposals;
}

} // namespace vorlane
