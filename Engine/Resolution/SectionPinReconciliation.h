// The pin positions of a rearranged bar: each top-level item is pinned where it is now drawn,
// counted within its own section, as the layout manager reads a pin.
#pragma once

#include "Engine/Model/ItemIdentity.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorlane {

// One top-level item of the order in which the bar is drawn, and the section it is drawn in.
struct RenderedItem {
    ItemIdentity identity;
    // The affinity of the item's section.
    std::string section;

    bool operator==(const RenderedItem&) const = default;
};

namespace SectionPinReconciliation {

// Maps each identity to its index among the entries of its own section (first drawn first).
// The layout manager places a pin within the item's section, so positions counted over the
// whole bar would push the items of every later section past its end and reverse them. An
// identity given twice keeps its first index; the second entry still takes a place.
std::unordered_map<ItemIdentity, std::int64_t>
reconciled(const std::vector<RenderedItem>& renderedOrder);

} // namespace SectionPinReconciliation

} // namespace vorlane
