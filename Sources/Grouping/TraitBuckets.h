// Items bucketed by their first trait under a prefix, buckets in order of first appearance: the
// walk both automatic grouping strategies make.
#pragma once

#include "Engine/Resolution/SourceItem.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

struct TraitBucket {
    // The whole trait, prefix included.
    std::string key;
    // In input order.
    std::vector<SourceItem> items;
};

// Each item goes to the first trait, in its trait set's order, that begins with the prefix;
// items without one are skipped.
std::vector<TraitBucket> bucketsByTrait(const std::vector<SourceItem>& items,
                                        std::string_view prefix);

} // namespace vorlane
