// The rules the coordinator uses until its neighbours hand it theirs.
#include "Vorlane/Render/RenderRules.h"

#include <numeric>

namespace vorlane {

std::vector<std::size_t>
UnpluggedRenderRules::arrangeBySection(const std::vector<std::string>& sections,
                                       const std::vector<bool>&, FullscreenPlacementMode) const {
    std::vector<std::size_t> order(sections.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    return order;
}

} // namespace vorlane
