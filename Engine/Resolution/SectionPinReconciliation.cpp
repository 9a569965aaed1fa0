// Per-section pin positions of a rendered order.
#include "Engine/Resolution/SectionPinReconciliation.h"

namespace vorlane::SectionPinReconciliation {

std::unordered_map<ItemIdentity, std::int64_t>
reconciled(const std::vector<RenderedItem>& renderedOrder) {
    std::unordered_map<std::string, std::int64_t> nextInSection;
    std::unordered_map<ItemIdentity, std::int64_t> positions;
    for (const auto& item : renderedOrder) {
        positions.try_emplace(item.identity, nextInSection[item.section]++);
    }
    return positions;
}

} // namespace vorlane::SectionPinReconciliation
