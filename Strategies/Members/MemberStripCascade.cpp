// The strip layout's fit test and application groups.
#include "Strategies/Members/MemberStripCascade.h"

#include <map>

namespace vorlane {

// Decides whether a row of equal cells fits the room available, and groups members by application
// for when it does not. The row's length comes from rowExtent, and an exact fit counts as fitting.
MemberStripStage MemberStripCascade::stage(std::int64_t memberCount,
                                           const std::vector<std::string>& appTraits,
                                           double naturalCellExtent, double availableExtent,
                                           double gap) {
    (void)appTraits;
    if (memberCount < 1) {
        return availableExtent < 0 ? MemberStripStage::fusedSameApp : MemberStripStage::sideBySide;
    }
    return rowExtent(memberCount, naturalCellExtent, gap) <= availableExtent
               ? MemberStripStage::sideBySide
               : MemberStripStage::fusedSameApp;
}

// Three cells of 20 with a gap of 4 take 20 * 3 + 4 * 2 = 68.
double MemberStripCascade::rowExtent(std::int64_t cellCount, double cellExtent, double gap) {
    if (cellCount < 1) {
        return 0;
    }
    const double count = static_cast<double>(cellCount);
    return cellExtent * count + gap * (count - 1);
}

std::vector<std::vector<std::size_t>>
MemberStripCascade::fusedGroups(const std::vector<std::string>& appTraits) {
    std::vector<std::vector<std::size_t>> groups;
    std::map<std::string, std::size_t> groupOfTrait;
    for (std::size_t member = 0; member < appTraits.size(); ++member) {
        // groups.size() is the index a new group will get; a known trait keeps its old one. Traits
        // a, b, a give {0, 2} and {1}.
        const auto [entry, isNew] = groupOfTrait.try_emplace(appTraits[member], groups.size());
        if (isNew) {
            groups.emplace_back();
        }
        groups[entry->second].push_back(member);
    }
    return groups;
}

} // namespace vorlane
