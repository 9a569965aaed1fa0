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
    // The members follow their containers over the same duration, released ones from where the
    // drag let them go; the motion step counts those among the items that glided.
    const auto members = [this, &coordinator](const FrameMotionPolicy::Frames& releaseOrigins,
                                              double glide) {
        auto glided = glideMembers(coordinator, releaseOrigins, glide);
        updateMemberViewVisibility(coordinator);
        return glided;
    };
    if (!layout) {
        // Nothing is placed, so no motion step runs; the members still follow the drag.
        const auto summary = coordinator.dependencies().inputRouter->dragRenderSummary();
        members(summary ? summary->settleOrigins : FrameMotionPolicy::Frames{}, duration);
        return;
    }
    ItemViewPlacement::placeItemViews(coordinator, layout, container, duration, members);
}

} // namespace vorlane
