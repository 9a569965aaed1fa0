// Placement and motion of the bar's render stages.
#include "Vorlane/Render/BarRenderStages.h"

#include "Engine/Rendering/ResolvedBox.h"
#include "Vorlane/Render/ItemViewPlacement.h"
#include "Vorlane/Render/RenderCoordinator.h"

namespace vorlane {

double BarRenderStages::passMotionDuration(RenderCoordinator& coordinator,
                                           const std::optional<SettledLayout>& layout) {
    return ItemViewPlacement::passMotionDuration(coordinator, layout);
}

void BarRenderStages::placeItemViews(RenderCoordinator& coordinator,
                                     const std::optional<SettledLayout>& layout,
                                     platform::View& container, double duration) {
    ItemViewPlacement::placeItemViews(coordinator, layout, container, duration);
    // The members follow their containers over the same duration, released ones from where the
    // drag let them go.
    const auto summary = coordinator.dependencies().inputRouter->dragRenderSummary();
    glideMembers(coordinator, summary ? summary->settleOrigins : FrameMotionPolicy::Frames{},
                 duration);
    updateMemberViewVisibility(coordinator);
}

} // namespace vorlane
