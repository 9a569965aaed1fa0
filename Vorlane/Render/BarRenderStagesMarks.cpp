// Window sets and the active item's mark of the bar's render stages.
#include "Vorlane/Render/BarRenderStages.h"

#include "Engine/Rendering/ResolvedBox.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/ActiveItemMark.h"
#include "Vorlane/Render/RenderCoordinator.h"

namespace vorlane {

platform::Task<std::map<std::string, std::vector<SourceItem>>>
BarRenderStages::expandWindowSets(RenderCoordinator& coordinator, std::vector<SourceItem> items) {
    // The fetch outlives this call's frame only inside the awaiting refresh, which holds the
    // coordinator; the shared owner keeps it for the fetch itself.
    co_return co_await ActiveItemMark::expandWindowSets(coordinator.shared_from_this(),
                                                        std::move(items));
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
