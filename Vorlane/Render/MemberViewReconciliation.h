// Keeping a group container's member item views in step with its members: one view per member
// identity, reused rather than rebuilt, placed at its arrangement, drawn at its scale, and the
// views of members that left taken away. The render coordinator's member step runs it on every
// pass; the counting form lets a check prove that an unchanged group builds nothing.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Engine/Resolution/SourceItem.h"
#include "Strategies/Members/MemberLayout.h"
#include "Vorlane/Render/GroupMemberPlanner.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace vorlane::platform {
class View;
}

namespace vorlane {

class BoxItemView;
class RenderCoordinator;

class MemberViewReconciliation final {
public:
    MemberViewReconciliation() = delete;

    // The item views directly inside a view by identity; other subviews are skipped, and of two
    // views with one identity the first in subview order is the one indexed.
    static std::unordered_map<ItemIdentity, std::shared_ptr<BoxItemView>>
    itemViewsByIdentity(const platform::View& view);

    // The render path. Every member gets the view its identity already has (its box resolved again
    // at the member side and applied) or a new one built at that side; the member side is the icon
    // side less the container's pad for `padMembers` on both sides, at least 1. Each view is added
    // to the container in member order, framed at its arrangement (matched by position) moved by
    // (dx, dy), with bounds of the frame's size divided by the arrangement's scale (a scale of 0 or
    // less counts as 1). Item views of the container that no member kept are removed; other
    // subviews stay. With the coordinator gone nothing is resolved or built: found views are placed
    // as they are and members without one are left out. Answers the member views in member order.
    static std::vector<std::shared_ptr<BoxItemView>>
    reconcileMemberViews(BoxItemView& container, const std::vector<SourceItem>& members,
                         const std::vector<MemberArrangement>& arrangements,
                         const std::weak_ptr<RenderCoordinator>& coordinator,
                         const std::vector<SourceItem>& padMembers, double dx, double dy,
                         MemberLowering lowering = MemberLowering::asItem);

    // As reconcileMemberViews, except that a found view is reused unchanged and a missing one is
    // built with no icon side given, each build (also one that gives no view) adding 1 to
    // `constructions`.
    static std::vector<std::shared_ptr<BoxItemView>>
    reconcileMemberViewsCounting(BoxItemView& container, const std::vector<SourceItem>& members,
                                 const std::vector<MemberArrangement>& arrangements,
                                 int& constructions, RenderCoordinator& coordinator, double dx,
                                 double dy);
};

} // namespace vorlane
