// Placement and motion of the bar's render stages.
#include "Vorlane/Render/BarRenderStages.h"

#include "Engine/Rendering/ResolvedBox.h"
#include "Vorlane/Render/ItemViewPlacement.h"

namespace vorlane {

double BarRenderStages::passMotionDuration(RenderCoordinator& coordinator,
                                           const std::optional<SettledLayout>& layout) {
    return ItemViewPlacement::passMotionDuration(coordinator, layout);
}

void BarRenderStages::placeItemViews(RenderCoordinator& coordinator,
                                     const std::optional<SettledLayout>& layout,
                                     platform::View& container, double duration) {
    ItemViewPlacement::placeItemViews(coordinator, layout, container, duration);
}

} // namespace vorlane
