// Bucketing items by a trait prefix.
#include "Sources/Grouping/TraitBuckets.h"

#include <map>

namespace vorlane {

// Makes one pass over the items, copying each into the bucket of its first matching trait.
std::vector<TraitBucket> bucketsByTrait(const std::vector<SourceItem>& items,
                                        std::string_view prefix) {
    std::vector<TraitBucket> buckets;
    // Maps a trait to its bucket's index, not its address, since the vector may reallocate as it
    // grows.
    std::map<std::string, std::size_t, std::less<>> position;
    for (const auto& item : items) {
        for (const auto& trait : item.traits) {
            if (!trait.starts_with(prefix)) {
                continue;
            }
            auto [found, inserted] = position.try_emplace(trait, buckets.size());
            if (inserted) {
                buckets.push_back(TraitBucket{trait, {}});
            }
            buckets[found->second].items.push_back(item);
            // Stopping at the first match keeps an item out of a second bucket.
            break;
        }
    }
    return buckets;
}

} // namespace vorlane
