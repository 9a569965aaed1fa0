// Ordered items grouped by the first of their traits under a prefix, groups in order of first
// appearance.
#pragma once

#include "Engine/Resolution/OrderedItem.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

struct OrderedTraitGroup {
    // The whole trait, prefix included.
    std::string trait;
    // In input order.
    std::vector<OrderedItem> items;

    bool operator==(const OrderedTraitGroup&) const = default;
};

struct OrderedTraitGrouping final {
    OrderedTraitGrouping() = delete;

    // Each item goes under the trait with the prefix that sorts first (plain string order); items
    // without such a trait are left out. Groups follow the first appearance of their trait.
    static std::vector<OrderedTraitGroup> groups(const std::vector<OrderedItem>& items,
                                                 std::string_view traitPrefix);
};

} // namespace vorlane
