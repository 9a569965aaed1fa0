// Group member plans of the bar's render stages.
#include "Vorlane/Render/BarRenderStages.h"

#include "Engine/Rendering/ResolvedBox.h"

namespace vorlane {

void BarRenderStages::invalidateForMemberChanges(RenderCoordinator& coordinator,
                                                 const std::vector<SourceItem>& items) {
    resting_.invalidateForMemberChanges(coordinator, items);
}

void BarRenderStages::declareMemberPlan(RenderCoordinator& coordinator, BoxItemView& view,
                                        const SourceItem& item) {
    resting_.declareMemberPlan(coordinator, view, item);
}

std::optional<GroupMemberPlan> BarRenderStages::planMembers(RenderCoordinator& coordinator,
                                                            const SourceItem& item,
                                                            std::optional<double> availableExtent,
                                                            double gap, bool resolvesGap) {
    return resting_.planMembers(coordinator, item, availableExtent, gap, resolvesGap);
}

void BarRenderStages::clearMemberPlans(RenderCoordinator& coordinator, BoxItemView& view) {
    resting_.clearMemberPlans(coordinator, view);
}

std::optional<ResolvedBox> BarRenderStages::memberContainerBox(RenderCoordinator& coordinator,
                                                               const SourceItem& item) {
    return resting_.memberContainerBox(coordinator, item);
}

} // namespace vorlane
