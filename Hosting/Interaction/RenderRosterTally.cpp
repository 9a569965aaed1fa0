// The render pass's roster tally.
#include "Hosting/Interaction/RenderRosterTally.h"

#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Composition/CompositionProducer.h"
#include "Sources/Grouping/GroupsProducer.h"

namespace vorlane {

// Gathers all counts in one walk over the items, which summary then turns into a log line. The
// tallies overlap: one item can be signified, a Space strip and a user group at once. Only the
// member-strip and lone counts exclude each other.
RenderRosterTally
RenderRosterTally::of(const std::vector<SourceItem>& items,
                      const std::unordered_map<std::string, std::int64_t>& manualGroupMembers) {
    const std::string memberTrait(CompositionProducer::membershipMarkerTrait);
    const std::string stripTrait = *GroupsProducer::flavourTrait(GroupFlavour::memberStrip);
    RenderRosterTally tally;
    tally.itemCount = static_cast<std::int64_t>(items.size());
    for (const auto& item : items) {
        if (!SignifyTraits::stateKeys(item.traits).empty()) {
            ++tally.signifiedCount;
        }
        if (item.id.starts_with("item.space-strip.")) {
            ++tally.spaceStripCount;
        }
        if (item.traits.contains(memberTrait)) {
            // The strip trait is looked at only on items with the membership marker; without the
            // marker it adds to neither user group tally.
            if (item.traits.contains(stripTrait)) {
                const auto recorded = manualGroupMembers.find(item.id);
                // An unrecorded group still adds an entry, since summary takes the number of
                // groups from the length of this list.
                tally.manualGroupSizes.push_back(
                    recorded == manualGroupMembers.end() ? 0 : recorded->second);
            } else {
                ++tally.loneMemberCount;
            }
        }
    }
    return tally;
}

std::string RenderRosterTally::summary() const {
    std::string sizes = "[";
    // The separator goes before every size but the first, so sizes 3 and 2 give "[3, 2]" and no
    // groups give "[]".
    for (std::size_t i = 0; i < manualGroupSizes.size(); ++i) {
        if (i > 0) {
            sizes += ", ";
        }
        sizes += std::to_string(manualGroupSizes[i]);
    }
    sizes += "]";
    return std::to_string(signifiedCount) + " signified, " + std::to_string(spaceStripCount) +
           " space-strip, " + std::to_string(manualGroupSizes.size()) + " manual-group " + sizes +
           ", " + std::to_string(loneMemberCount) + " manual-lone";
}

} // namespace vorlane
