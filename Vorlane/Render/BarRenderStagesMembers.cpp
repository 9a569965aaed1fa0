// Group member plans and member views of the bar's render stages.
#include "Vorlane/Render/BarRenderStages.h"

#include "Engine/Rendering/ResolvedBox.h"

namespace vorlane {

// Goes to a static planner function, so it uses nothing held in memberPlanner_; what it changes
// must be reached through the coordinator or the items.
void BarRenderStages::invalidateForMemberChanges(RenderCoordinator& coordinator,
                                                 const std::vector<SourceItem>& items) {
    GroupMemberPlanner::invalidateForMemberChanges(coordinator, items);
}

// Uses this object's planner, the same instance whose registry memberLayoutRegistry() hands out,
// so layout strategies replaced there belong to the planner called here.
void BarRenderStages::declareMemberPlan(RenderCoordinator& coordinator, BoxItemView& view,
                                        const SourceItem& item) {
    memberPlanner_.declareMemberPlan(coordinator, view, item);
}

// An absent extent and an absent result are both passed through as they are, so callers must
// handle an item that gets no plan.
std::optional<GroupMemberPlan> BarRenderStages::planMembers(RenderCoordinator& coordinator,
                                                            const SourceItem& item,
                                                            std::optional<double> availableExtent,
                                                            double gap, bool resolvesGap) {
    return memberPlanner_.planMembers(coordinator, item, availableExtent, gap, resolvesGap);
}

void BarRenderStages::clearMemberPlans(RenderCoordinator& coordinator, BoxItemView& view) {
    GroupMemberPlanner::clearMemberPlans(coordinator, view);
}

std::optional<ResolvedBox> BarRenderStages::memberContainerBox(RenderCoordinator& coordinator,
                                                               const SourceItem& item) {
    return GroupMemberPlanner::memberContainerBox(coordinator, item);
}

// Reached through the default foldHostPlanner, whose lambda calls this method. It shares
// memberPlanner_ with planMembers, so fold hosts and ordinary groups are planned by one instance.
std::optional<GroupMemberPlan>
BarRenderStages::planFoldHostMembers(RenderCoordinator& coordinator,
                                     const std::vector<SourceItem>& folded, double available) {
    return memberPlanner_.planFoldHostMembers(coordinator, folded, available);
}

void BarRenderStages::clearFoldHostPlan(RenderCoordinator& coordinator, BoxItemView& view) {
    GroupMemberPlanner::clearFoldHostPlan(coordinator, view);
}

// Calls containerBox, not memberContainerBox, and returns a box in every case, whereas
// memberContainerBox above may return none.
ResolvedBox BarRenderStages::foldHostContainerBox(RenderCoordinator& coordinator,
                                                  const SourceItem& item) {
    return GroupMemberPlanner::containerBox(coordinator, item);
}

// The release origins and the duration go on unchanged, and the returned identities let the caller
// tell which members have already glided from a release origin.
std::unordered_set<ItemIdentity>
BarRenderStages::glideMembers(RenderCoordinator& coordinator,
                              const FrameMotionPolicy::Frames& releaseOrigins, double duration) {
    return MemberViews::glideMembers(coordinator, releaseOrigins, duration);
}

void BarRenderStages::updateMemberViewVisibility(RenderCoordinator& coordinator) {
    MemberViews::updateMemberViewVisibility(coordinator);
}

// The last step of the callback that markActiveItem passes to ActiveItemMark; it relies on the
// member flags being set before it runs, so it should not be called ahead of that marking.
void BarRenderStages::placeMemberActiveMarks(
    RenderCoordinator& coordinator, BoxItemView& container,
    const std::vector<std::shared_ptr<BoxItemView>>& members) {
    MemberViews::placeMemberActiveMarks(coordinator, container, members);
}

} // namespace vorlane
