// Grouping ordered items by a trait prefix.
#include "Sources/Grouping/OrderedTraitGrouping.h"

#include <map>

namespace vorlane {

std::vector<OrderedTraitGroup> OrderedTraitGrouping::groups(const std::vector<OrderedItem>& items,
                                                            std::string_view traitPrefix) {
    std::vector<OrderedTraitGroup> result;
    std::map<std::string, std::size_t, std::less<>> position;
    for (const auto& item : items) {
        // The trait set iterates in plain string order, so the first match sorts first.
        const std::string* key = nullptr;
        for (const auto& trait : item.traits) {
            if (trait.starts_with(traitPrefix)) {
                key = &trait;
                break;
            }
        }
        if (!key) {
            continue;
        }
        auto [found, inserted] = position.try_emplace(*key, result.size());
        if (inserted) {
            result.push_back(OrderedTraitGroup{*key, {}});
        }
        result[found->second].items.push_back(item);
    }
    return result;
}

} // namespace vorlane
