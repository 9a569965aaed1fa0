// Moving one identity within a section's order.
#pragma once

#include "Engine/Model/ItemIdentity.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vorlane {

namespace SectionReorder {

// Every occurrence of the moving identity removed and one put back at the index clamped to
// 0 ... the remaining count; absent when the list lacks it.
std::optional<std::vector<ItemIdentity>> reordered(const std::vector<ItemIdentity>& identities,
                                                   const ItemIdentity& moving, std::int64_t to);

} // namespace SectionReorder

} // namespace vorlane
