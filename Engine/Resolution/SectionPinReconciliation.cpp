#include "Engine/Resolution/SectionPinReconciliation.h"

namespace vorlane::SectionPinReconciliation {

std::unordered_map<ItemIdentity, std::int64_t>
reconciled(const std::vector<ItemIdentity>& renderedOrder) {
    std::unordered_map<ItemIdentity, std::int64_t> positions;
    for (std::size_t i = 0; i < renderedOrder.size(); ++i) {
        positions.try_emplace(renderedOrder[i], static_cast<std::int64_t>(i));
    }
    return positions;
}

} // namespace vorlane::SectionPinReconciliation
