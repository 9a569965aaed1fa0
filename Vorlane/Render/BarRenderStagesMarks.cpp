// Window sets and the active item's mark of the bar's render stages.
#include "Vorlane/Render/BarRenderStages.h"

#include "Engine/Rendering/ResolvedBox.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/ActiveItemMark.h"
#include "Vorlane/Render/RenderCoordinator.h"

namespace vorlane {

platform::Task<std::map<std::string, std::vector<SourceItem>>>
BarRenderStages::expandWindowSets(RenderCoordinator& coordinator,
                                  const std::vector<SourceItem>& items) {
    // Only the items whose windows are fetched are copied into the fetch, which the shared owner
    // of the coordinator keeps alive.
    std::vector<SourceItem> sets;
    for (const auto& item : items) {
        if (ActiveItemMark::standsForWindowSet(item)) {
            sets.push_back(item);
        }
    }
    return ActiveItemMark::expandWindowSets(coordinator.shared_from_this(), std::move(sets));
}

void BarRenderStages::markActiveItem(RenderCoordinator& coordinator) {
    ActiveItemMark::markActiveItem(
        coordinator,
        [this, &coordinator](BoxItemView& container,
                             const std::vector<std::shared_ptr<BoxItemView>>& members) {
            placeMemberActiveMarks(coordinator, container, members);
        });
}

} // namespace vorlane
