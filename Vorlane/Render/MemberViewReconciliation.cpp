// Member views reconciled with their members: reuse by identity, placement at the arrangement,
// removal of the views no member kept.
#include "Vorlane/Render/MemberViewReconciliation.h"

#include "Engine/Rendering/BadgeArbiter.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/ItemViewBuilder.h"
#include "Vorlane/Render/RenderCoordinator.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace vorlane {

namespace {

// The planted fault of the member step: no member view is ever kept, each pass builds them all.
constexpr std::string_view memberStepAlwaysRebuildsFault = "member-step-always-rebuilds";
// The planted fault of a kept member view: it keeps the look it was made with, its label too.
constexpr std::string_view memberLabelCachedFault = "member-label-cached-at-creation";
// The planted fault of member placement: member frames given in the bar's coordinates, as if the
// group view's own origin were the bar's.
constexpr std::string_view memberFramesInBarCoordinatesFault = "member-frames-in-bar-coordinates";

using ViewFor = std::function<std::shared_ptr<BoxItemView>(
    const SourceItem& member, const std::shared_ptr<BoxItemView>& found)>;

// The steps both forms share once each member's view has been chosen by `viewFor` (none: the
// member is left out, and its arrangement serves no other member).
std::vector<std::shared_ptr<BoxItemView>>
placeMemberViews(BoxItemView& container, const std::vector<SourceItem>& members,
                 const std::vector<MemberArrangement>& arrangements, double dx, double dy,
                 const ViewFor& viewFor) {
    const auto existing = MemberViewReconciliation::itemViewsByIdentity(container);
    std::vector<std::shared_ptr<BoxItemView>> kept;
    for (std::size_t i = 0; i < members.size(); ++i) {
        const SourceItem& member = members[i];
        std::shared_ptr<BoxItemView> found;
        if (const auto match = existing.find(member.identity);
            match != existing.end() && !platform::plantedFault(memberStepAlwaysRebuildsFault)) {
            found = match->second;
        }
        auto view = viewFor(member, found);
        if (!view) {
            continue;
        }
        // Adding moves a view to the front: members stack in member order, the last frontmost.
        container.addSubview(view);
        if (i < arrangements.size()) {
            const MemberArrangement& arrangement = arrangements[i];
            const platform::Rect frame =
                platform::plantedFault(memberFramesInBarCoordinatesFault)
                    ? arrangement.frame.offsetBy(dx + container.frame().minX(),
                                                 dy + container.frame().minY())
                    : arrangement.frame.offsetBy(dx, dy);
            const double scale = arrangement.scale > 0 ? arrangement.scale : 1.0;
            view->setFrame(frame);
            view->setBounds(platform::Rect{view->bounds().origin,
                                           {frame.width() / scale, frame.height() / scale}});
        }
        kept.push_back(std::move(view));
    }
    std::vector<std::shared_ptr<BoxItemView>> stale;
    for (const auto& subview : container.subviews()) {
        auto item = std::dynamic_pointer_cast<BoxItemView>(subview);
        if (item && std::find(kept.begin(), kept.end(), item) == kept.end()) {
            stale.push_back(std::move(item));
        }
    }
    for (const auto& view : stale) {
        view->removeFromSuperview();
    }
    return kept;
}

} // namespace

std::unordered_map<ItemIdentity, std::shared_ptr<BoxItemView>>
MemberViewReconciliation::itemViewsByIdentity(const platform::View& view) {
    std::unordered_map<ItemIdentity, std::shared_ptr<BoxItemView>> views;
    for (const auto& subview : view.subviews()) {
        if (auto item = std::dynamic_pointer_cast<BoxItemView>(subview)) {
            const ItemIdentity identity = item->identity();
            views.try_emplace(identity, std::move(item));
        }
    }
    return views;
}

std::vector<std::shared_ptr<BoxItemView>> MemberViewReconciliation::reconcileMemberViews(
    BoxItemView& container, const std::vector<SourceItem>& members,
    const std::vector<MemberArrangement>& arrangements,
    const std::weak_ptr<RenderCoordinator>& coordinator, const std::vector<SourceItem>& padMembers,
    double dx, double dy, MemberLowering lowering) {
    platform::assertMainThread("RenderCoordinator.reconcileMemberViews");
    const auto alive = coordinator.lock();
    const double memberSide =
        alive ? GroupMemberPlanner::lengths(*alive, padMembers).innerSide : 1.0;
    const auto lower = [&](const SourceItem& member) {
        return lowering == MemberLowering::ownLook
                   ? ItemViewBuilder::lowerOwnLook(*alive, member, false, memberSide,
                                                   BadgeCornerSurvival::all())
                   : ItemViewBuilder::lowerItem(*alive, member, false, memberSide,
                                                BadgeCornerSurvival::all());
    };
    const ViewFor viewFor = [&](const SourceItem& member,
                                const std::shared_ptr<BoxItemView>& found) {
        if (!alive) {
            return found;
        }
        if (found) {
            if (platform::plantedFault(memberLabelCachedFault)) {
                return found;
            }
            if (const auto box = lower(member)) {
                found->applyResolvedBox(*box);
            }
            return found;
        }
        auto made = ItemViewBuilder::makeItemView(*alive, member, false, false, memberSide);
        if (made && lowering == MemberLowering::ownLook) {
            // A group folded into the host draws its own look, not its empty container.
            const auto box = lower(member);
            if (!box) {
                return std::shared_ptr<BoxItemView>();
            }
            made->applyResolvedBox(*box);
        }
        return made;
    };
    return placeMemberViews(container, members, arrangements, dx, dy, viewFor);
}

std::vector<std::shared_ptr<BoxItemView>> MemberViewReconciliation::reconcileMemberViewsCounting(
    BoxItemView& container, const std::vector<SourceItem>& members,
    const std::vector<MemberArrangement>& arrangements, int& constructions,
    RenderCoordinator& coordinator, double dx, double dy) {
    platform::assertMainThread("RenderCoordinator.reconcileMemberViewsCounting");
    const ViewFor viewFor = [&](const SourceItem& member,
                                const std::shared_ptr<BoxItemView>& found) {
        if (found) {
            return found;
        }
        ++constructions;
        return ItemViewBuilder::makeItemView(coordinator, member, false, false, std::nullopt);
    };
    return placeMemberViews(container, members, arrangements, dx, dy, viewFor);
}

} // namespace vorlane
