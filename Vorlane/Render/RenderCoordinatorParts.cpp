// The render coordinator's port of its parts (RenderPassParts): each step is the stage's own,
// taken on this coordinator.
#include "Vorlane/Render/GroupMemberPlanner.h"
#include "Vorlane/Render/ItemMotion.h"
#include "Vorlane/Render/ItemSizingStage.h"
#include "Vorlane/Render/ItemViewBuilder.h"
#include "Vorlane/Render/MemberViewReconciliation.h"
#include "Vorlane/Render/MemberViews.h"
#include "Vorlane/Render/RenderCoordinator.h"
#include "Vorlane/Render/RenderPass.h"
#include "Vorlane/Render/SurfaceLegibility.h"

namespace vorlane {

// The set is worked out again on each call and returned by value, so a copy kept by the caller
// does not follow later changes.
std::set<std::string> RenderCoordinator::compactionKeptSections() const {
    return ItemSizingStage::protectedSections(*this);
}

std::vector<std::vector<SourceItem>>
RenderCoordinator::expandedMemberLists(const std::optional<std::string>& groupIdentity) const {
    return ItemViewBuilder::expandedMemberLists(*this, groupIdentity);
}

std::vector<SourceItem> RenderCoordinator::drawnMembers(const SourceItem& item) const {
    return GroupMemberPlanner::drawnMembers(*this, item);
}

std::optional<double> RenderCoordinator::itemMainAxisAvailability() {
    // With no stages the answer is empty rather than zero, so a caller can tell an unknown length
    // from a bar with no room.
    if (!dependencies_.stages) {
        return std::nullopt;
    }
    return dependencies_.stages->mainAxisAvailability(*this);
}

void RenderCoordinator::renderItems(std::vector<SourceItem> items) {
    // The list is handed over, not shared: a pass that rebuilds moves the drawn items to its front
    // and keeps it as the views' source items. Of A, B and C with no box for B, C moves to index 1
    // and the list is cut to two.
    RenderPass::run(*this, std::move(items));
}

void RenderCoordinator::glideTopLevelItems(Frames targets, double seconds) {
    // The thickness is measured from the boxes the views show at this moment, so the views must
    // already hold their new boxes when the glide starts.
    ItemMotion::applyItemMotion(*this, std::move(targets), seconds, barThickness());
}

std::unordered_set<ItemIdentity> RenderCoordinator::glideMembersFrom(const Frames& releaseOrigins,
                                                                     double seconds) {
    return MemberViews::glideMembers(*this, releaseOrigins, seconds);
}

void RenderCoordinator::startSurfaceCompositeReading() {
    // The coordinator's own reader stays null until an item view has needed it, so it is obtained
    // through SurfaceLegibility instead of the field.
    SurfaceLegibility::surfaceComposite(*this).start();
}

std::shared_ptr<BoxItemView> RenderCoordinator::makeItemView(const SourceItem& item,
                                                             bool withIndicatorBand,
                                                             bool labelSuppressed,
                                                             std::optional<double> iconSide) {
    // The result can be null, and the render pass leaves out an item whose view is null.
    return ItemViewBuilder::makeItemView(*this, item, withIndicatorBand, labelSuppressed, iconSide);
}

std::shared_ptr<BoxItemView>
RenderCoordinator::makeStandaloneItemView(const std::string& identity,
                                          const std::optional<std::string>& groupIdentity) {
    return ItemViewBuilder::makeStandaloneItemView(*this, identity, groupIdentity);
}

std::vector<std::shared_ptr<BoxItemView>> RenderCoordinator::reconcileMemberViewsCounting(
    BoxItemView& host, const std::vector<SourceItem>& members,
    const std::vector<MemberArrangement>& arrangements, int& constructions, double dx, double dy) {
    // `constructions` goes on by reference to the caller's own counter; nothing here resets it, so
    // it needs a value before the call.
    return MemberViewReconciliation::reconcileMemberViewsCounting(host, members, arrangements,
                                                                  constructions, *this, dx, dy);
}

} // namespace vorlane
