// The pin positions of a rearranged bar: each top-level item is pinned where it is now drawn.
#pragma once

#include "Engine/Resolution/ItemIdentity.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vorlane::SectionPinReconciliation {

// Maps the identity at index i of the rendered order (first drawn first) to i. Positions count
// every entry, whatever section it is in. An identity given twice keeps its first index.
std::unordered_map<ItemIdentity, std::int64_t>
reconciled(const std::vector<ItemIdentity>& renderedOrder);

} // namespace vorlane::SectionPinReconciliation
