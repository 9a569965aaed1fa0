// Proposing one group per application with several items.
#include "Sources/Grouping/ByAppGroupingStrategy.h"

#include "Platform/Faults/PlantedFault.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Grouping/TraitBuckets.h"

#include <utility>

namespace vorlane {

namespace {

// The planted fault of the stacking strategy: it proposes no group at all.
constexpr std::string_view stackingGroupsNothingFault = "app-stack-strategy-groups-nothing";

} // namespace

ByAppGroupingStrategy::ByAppGroupingStrategy(std::string id, std::string appTraitPrefix,
                                             std::string section, GroupFlavour flavour)
    : id_(std::move(id)), appTraitPrefix_(std::move(appTraitPrefix)), section_(std::move(section)),
      flavour_(flavour) {}

std::vector<GroupSpec> ByAppGroupingStrategy::propose(const GroupingInput& input) const {
    std::vector<GroupSpec> proposals;
    // The planted fault touches the overlap flavour only; a strategy of another flavour proposes
    // as usual.
    if (flavour_ == GroupFlavour::overlap && platform::plantedFault(stackingGroupsNothingFault)) {
        return proposals;
    }
    // The buckets are taken by non-const reference so that their items can be moved into the
    // member rule below.
    for (auto& bucket : bucketsByTrait(input.items, appTraitPrefix_)) {
        // An application with a single item gets no group, so that item stays on its own.
        if (bucket.items.size() < 2) {
            continue;
        }
        // With the prefix "app:" and a bucket key "app:x", the identity ends in "app:x", the trait
        // set holds "app:x", and the last field is "x". The key must be at least as long as the
        // prefix, or substr throws. Only the bucket's items are moved out, so the key stays
        // readable for the later fields.
        proposals.push_back(GroupSpec{std::string(GroupIdentity::prefix) + bucket.key,
                                      MemberRule::partitioned(std::move(bucket.items)), flavour_,
                                      Placement{section_, ItemPlacement::end()},
                                      ActivateIntent::expand(), TextSet{bucket.key},
                                      bucket.key.substr(appTraitPrefix_.size())});
    }
    return proposals;
}

} // namespace vorlane
