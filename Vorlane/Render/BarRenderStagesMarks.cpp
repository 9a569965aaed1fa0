// Window sets and the active item's mark of the bar's render stages.
#include "Vorlane/Render/BarRenderStages.h"

#include "Engine/Rendering/ResolvedBox.h"

namespace vorlane {

platform::Task<std::map<std::string, std::vector<SourceItem>>>
BarRenderStages::expandWindowSets(RenderCoordinator& coordinator, std::vector<SourceItem> items) {
    co_return co_await resting_.expandWindowSets(coordinator, std::move(items));
}

void BarRenderStages::markActiveItem(RenderCoordinator& coordinator) {
    resting_.markActiveItem(coordinator);
}

} // namespace vorlane
