// Items left out of the run while away on an excursion.
#include "Hosting/Interaction/ExcursionExclusion.h"

namespace vorlane::ExcursionExclusion {

std::vector<DropRepositionMapping::RenderedItem>
excluding(const ItemIdentity& identity,
          const std::vector<DropRepositionMapping::RenderedItem>& items) {
    std::vector<DropRepositionMapping::RenderedItem> kept;
    kept.reserve(items.size());
    for (const auto& item : items) {
        if (!(item.identity == identity)) {
            kept.push_back(item);
        }
    }
    return kept;
}

} // namespace vorlane::ExcursionExclusion
