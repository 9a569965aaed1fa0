// Renumbers a section's pins densely (0, 1, 2, ...) when gaps or shared ordinals crept in, in a
// stable, deterministic order.
#pragma once

#include "Engine/Model/ItemIdentity.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vorlane {

namespace SectionPinGapReconcile {

struct PinnedItem {
    ItemIdentity identity;
    std::int64_t ordinal = 0;

    bool operator==(const PinnedItem&) const = default;
};

// The pins sorted by ordinal, then identity text; empty when they are dense already (nothing to
// rewrite), otherwise each identity's position in that order.
std::unordered_map<ItemIdentity, std::int64_t>
densified(const std::vector<PinnedItem>& presentPins);

} // namespace SectionPinGapReconcile

} // namespace vorlane
