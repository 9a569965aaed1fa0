// Member views of containers: sync, glide, visibility while dragging and the marks of active
// members.
#include "Vorlane/Render/MemberViews.h"

#include "Engine/Geometry/IndicatorGeometry.h"
#include "Hosting/Interaction/MemberMotionResolution.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/Transaction.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/ItemViews/IndicatorBandView.h"
#include "Vorlane/Render/MemberViewReconciliation.h"
#include "Vorlane/Render/RenderCoordinator.h"
#include "Vorlane/Render/SettleCourier.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>

namespace vorlane {

namespace {

// The layer key under which a view's frame glides.
constexpr const char* frameAnimationKey = "frame";

// The planted fault of the member step (the reconciliation's own as well): no member view is kept
// from one pass to the next.
constexpr std::string_view memberStepAlwaysRebuildsFault = "member-step-always-rebuilds";

// Any one of the three marks makes a view a container here. The glide and the visibility pass skip
// every view without one, so its subviews are neither reconciled, moved nor hidden by them.
bool isContainerView(const BoxItemView& view) {
    return view.grantedContainerBox || view.foldHostFootprint || view.declaredContainerFootprint;
}

// The direct subviews that are item views, in subview order.
std::vector<std::shared_ptr<BoxItemView>> memberSubviews(const BoxItemView& container) {
    // The list is a copy that shares ownership, so a caller may take members out of the container
    // while walking it, as the rebuild step of the glide does.
    std::vector<std::shared_ptr<BoxItemView>> members;
    for (const auto& subview : container.subviews()) {
        if (auto member = std::dynamic_pointer_cast<BoxItemView>(subview)) {
            members.push_back(std::move(member));
        }
    }
    return members;
}

// Keeps the divisions by scale defined: zero, a negative number and NaN all give 1. The
// reconciliation applies the same rule, so a member's starting bounds and its final bounds are
// divided by the same number.
double positiveScale(double scale) {
    return scale > 0 ? scale : 1.0;
}

void setBoundsSize(BoxItemView& view, platform::Size size) {
    view.setBounds(platform::Rect{view.bounds().origin, size});
}

// Where the view is seen now becomes the model at `frame`: a glide still running would otherwise
// go on showing its own values, and the next glide would start from there instead.
void commitStartingFrame(BoxItemView& view, const platform::Rect& frame) {
    view.layer()->removeAnimation(frameAnimationKey);
    view.setFrame(frame);
}

} // namespace

// Members and arrangements are paired by position, and the shorter list sets the limit: three
// members with two arrangements give two frames, and the third member has no target. The frames
// stay in the container's own coordinates. If an identity came twice, its later frame would stand.
FrameMotionPolicy::Frames MemberViews::memberTargetFrames(const GroupMemberPlan& plan) {
    FrameMotionPolicy::Frames frames;
    const std::size_t count = std::min(plan.members.size(), plan.arrangements.size());
    for (std::size_t i = 0; i < count; ++i) {
        frames.insert_or_assign(plan.members[i].identity, plan.arrangements[i].frame);
    }
    return frames;
}

// The scale is handed back as the plan has it, possibly zero or less, so the caller passes it
// through positiveScale before dividing. A member without an arrangement gets 1.
double MemberViews::memberScale(const GroupMemberPlan& plan, const ItemIdentity& identity) {
    const std::size_t count = std::min(plan.members.size(), plan.arrangements.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (plan.members[i].identity == identity) {
            return plan.arrangements[i].scale;
        }
    }
    return 1.0;
}

// For each visible container the member views are first brought to their final places, then the
// ones that move are set back to their starting frames and animated forward again. The result
// names the released members whose origin served as part of a move; one that fades in or stays put
// is not in it.
std::unordered_set<ItemIdentity>
MemberViews::glideMembers(RenderCoordinator& coordinator,
                          const FrameMotionPolicy::Frames& releaseOrigins, double duration) {
    platform::assertMainThread("RenderCoordinator.glideMembers");
    const bool reduce = platform::SystemAppearance::shared().reduceMotion();
    auto& plans = MemberPlans::of(coordinator);
    std::unordered_set<ItemIdentity> used;
    // The list is copied: building member views must not disturb the walk.
    const auto containers = coordinator.itemViews();
    for (const auto& container : containers) {
        // A skipped container keeps the frames recorded for it, so the next glide that does reach
        // it compares against the last ones it was given.
        if (!isContainerView(*container) || container->isHidden()) {
            continue;
        }
        const auto shown = GroupMemberPlanner::shownPlan(coordinator, container->identity());
        if (!shown) {
            continue;
        }
        const GroupMemberPlan& plan = shown->plan;
        // False unless a fault is planted. The first fault rebuilds every container on every
        // glide, the second only a container whose plan holds a released member.
        const bool rebuilt =
            platform::plantedFault(memberStepAlwaysRebuildsFault) ||
            (platform::plantedFault(memberReleaseRebuildsGroupFault) &&
             std::any_of(plan.members.begin(), plan.members.end(), [&](const SourceItem& member) {
                 return releaseOrigins.contains(member.identity);
             }));
        if (rebuilt) {
            for (const auto& member : memberSubviews(*container)) {
                member->removeFromSuperview();
            }
            // Without the recorded frames the new views have no earlier place to be compared with.
            plans.shownMemberFrames_.erase(container->identity());
        }
        // Every arranged view stands at its target after this call, so a member that gets neither
        // a move nor a fade below needs nothing more. The offset is 0, 0 because the arrangement
        // frames are already relative to the container.
        const auto views = MemberViewReconciliation::reconcileMemberViews(
            *container, plan.members, plan.arrangements, coordinator.weak_from_this(), plan.members,
            0, 0, shown->lowering);
        const FrameMotionPolicy::Frames targets = memberTargetFrames(plan);
        FrameMotionPolicy::Frames previous;
        if (const auto found = plans.shownMemberFrames_.find(container->identity());
            found != plans.shownMemberFrames_.end()) {
            previous = found->second;
        }
        const platform::Point origin = container->frame().origin;
        const auto decisions =
            MemberMotionResolution::decisions(previous, targets, releaseOrigins, origin, reduce);
        // The observer is optional and hears the decisions before any view is set back or
        // animated.
        if (const auto& observer = coordinator.dependencies().motionObserver) {
            observer->noteMemberDecisions(decisions);
        }
        std::vector<std::pair<std::shared_ptr<BoxItemView>, platform::Rect>> moves;
        std::vector<std::shared_ptr<BoxItemView>> appearing;
        for (const auto& member : views) {
            const auto target = targets.find(member->identity());
            const auto decision = decisions.find(member->identity());
            // A view lacking a target or a decision is left as the reconciliation placed it, for
            // instance a member beyond the last arrangement.
            if (target == targets.end() || decision == decisions.end()) {
                continue;
            }
            if (const auto* move = decision->second.as<FrameMotionPolicy::Motion::Move>()) {
                const double scale = positiveScale(memberScale(plan, member->identity()));
                commitStartingFrame(*member, move->from);
                // The bounds follow the starting frame, not the target: a start of 30 by 30 at
                // scale 0.5 gives bounds of 60 by 60.
                setBoundsSize(*member, {move->from.width() / scale, move->from.height() / scale});
                moves.emplace_back(member, target->second);
                if (releaseOrigins.contains(member->identity())) {
                    used.insert(member->identity());
                }
                // The settle flight is given its target outside the container's coordinates, so
                // the container's origin is added: a target at (4, 2) in a container at (100, 0)
                // becomes (104, 2). It shares the glide's duration.
                coordinator.retargetSettleFlight(
                    member->identity(), target->second.offsetBy(origin.x, origin.y), duration);
            } else if (decision->second.as<FrameMotionPolicy::Motion::Appear>()) {
                // Set before the animation block, so that the fade starts from nothing. The view
                // already has its target frame and does not travel.
                member->setAlpha(0);
                appearing.push_back(member);
            }
        }
        if (!moves.empty() || !appearing.empty()) {
            platform::Transaction::animateViews(platform::seconds(duration),
                                                platform::TimingFunction::easeOut(), [&] {
                                                    for (const auto& [member, target] : moves) {
                                                        member->setFrame(target);
                                                    }
                                                    for (const auto& member : appearing) {
                                                        member->setAlpha(1);
                                                    }
                                                });
        }
        // Recorded even when nothing moved, and only after the decisions have read the earlier
        // entry. The next glide compares against these targets, not against frames seen halfway
        // through an animation.
        plans.shownMemberFrames_[container->identity()] = targets;
    }
    return used;
}

// Empty both when no drag is under way and when the drag hides no item.
std::optional<ItemIdentity> MemberViews::withheldIdentity(const RenderCoordinator& coordinator) {
    const auto summary = coordinator.dependencies().inputRouter->dragRenderSummary();
    return summary ? summary->hiddenIdentity : std::nullopt;
}

void MemberViews::updateMemberViewVisibility(RenderCoordinator& coordinator) {
    const auto withheld = platform::plantedFault(draftedMemberShownFault)
                              ? std::nullopt
                              : withheldIdentity(coordinator);
    const auto flying = coordinator.settleCourier().flyingIdentity();
    for (const auto& container : coordinator.itemViews()) {
        if (!isContainerView(*container)) {
            continue;
        }
        for (const auto& member : memberSubviews(*container)) {
            // Set in both directions, so a member hidden by an earlier call shows again once it is
            // neither withheld nor flying. An empty withheld identity equals no member.
            member->setHidden(member->identity() == withheld || member->identity() == flying);
        }
    }
}

// This only hides, and only among the coordinator's own item views; members inside containers are
// handled by updateMemberViewVisibility.
void MemberViews::hideDraggedItemView(RenderCoordinator& coordinator) {
    const auto withheld = withheldIdentity(coordinator);
    if (!withheld) {
        return;
    }
    for (const auto& view : coordinator.itemViews()) {
        if (view->identity() == *withheld) {
            view->setHidden(true);
            return;
        }
    }
}

// The comparison is exact, with no tolerance: in a horizontal bar, members at y 0 and y 24 are on
// two lines, and so are two at the same y with different heights. No views count as one line, and
// a coordinator without a host is read as horizontal.
bool MemberViews::membersShareOneLine(const RenderCoordinator& coordinator,
                                      const std::vector<std::shared_ptr<BoxItemView>>& views) {
    if (views.empty()) {
        return true;
    }
    const bool vertical = coordinator.host() && coordinator.isVertical();
    const platform::Rect first = views.front()->frame();
    return std::all_of(views.begin(), views.end(), [&](const auto& view) {
        const platform::Rect frame = view->frame();
        return vertical ? frame.minX() == first.minX() && frame.width() == first.width()
                        : frame.minY() == first.minY() && frame.height() == first.height();
    });
}

// Marks belong to members by index, not by identity, so the layers are reused from call to call
// and each is placed anew. Member frames and hidden states are read here, so both must be settled
// before the call.
void MemberViews::placeMemberActiveMarks(RenderCoordinator& coordinator, BoxItemView& container,
                                         const std::vector<std::shared_ptr<BoxItemView>>& members) {
    platform::assertMainThread("RenderCoordinator.placeMemberActiveMarks");
    const auto& layer = container.layer();
    if (!layer) {
        return;
    }
    const std::size_t n = members.size();
    auto& marks = container.memberActiveIndicatorLayers;
    const auto band = coordinator.activeIndicatorBand();
    platform::Transaction::withoutActions([&] {
        while (marks.size() > n) {
            marks.back()->removeFromSuperlayer();
            marks.pop_back();
        }
        // A new mark starts hidden, since the steps below may return or skip it before it has a
        // frame. Its colour is set here only.
        while (marks.size() < n) {
            auto mark = platform::Layer::make();
            mark->setBackgroundColor(IndicatorBandView::markColor(container));
            mark->setHidden(true);
            layer->addSublayer(mark);
            marks.push_back(std::move(mark));
        }
        // The marks are hidden but kept, so a later call with a visible style on a single line can
        // show them again without making layers.
        if (band.style == ActiveIndicatorStyle::hidden ||
            !membersShareOneLine(coordinator, members)) {
            for (const auto& mark : marks) {
                mark->setHidden(true);
            }
            return;
        }
        const bool vertical = band.edge.orientation == Orientation::vertical;
        const platform::Rect bounds = container.bounds();
        const double crossExtent = vertical ? bounds.width() : bounds.height();
        const double direction =
            BarGeometry::activeIndicatorCrossSign(band.edge, band.towardCenter);
        const double markThickness = IndicatorBandView::markThickness(band);
        const double iconEdge = IndicatorBandView::iconEdgeCoordinate(
            container, crossExtent, direction, band.edge.orientation);
        // The band's far edge lies outside the container, on the side the sign points to: with an
        // extent of 40 and a thickness of 6 it is 46 for a positive sign and -6 otherwise.
        const double outerEdge = direction > 0 ? crossExtent + band.thickness : -band.thickness;
        // Centres the mark between the band's far edge and the icon's edge: for 46 and 36 the
        // middle is 41, and a mark 4 thick starts at 39. The planted fault shifts it by 3.
        const double crossStart = (outerEdge + iconEdge) / 2 - markThickness / 2 +
                                  (platform::plantedFault(memberMarkOffCrossFault) ? 3 : 0);
        for (std::size_t j = 0; j < marks.size(); ++j) {
            const auto& mark = marks[j];
            if (j >= n || !members[j]->isActive() || members[j]->isHidden()) {
                mark->setHidden(true);
                continue;
            }
            const platform::Rect frame = members[j]->frame();
            const double mainExtent = vertical ? frame.height() : frame.width();
            const double mainMid = vertical ? frame.midY() : frame.midX();
            const double wanted = band.style == ActiveIndicatorStyle::dot
                                      ? markThickness
                                      : BarGeometry::activeIndicatorBarLength(
                                            mainExtent, band.barWidthFraction, markThickness);
            // A mark is never longer than its member. A dot asks for its own thickness as length,
            // so with the corner radius of half the thickness it is round unless the member is
            // shorter than that.
            const double length = std::min(wanted, mainExtent);
            // Only the start is rounded, not the length: a middle of 50 and a length of 15 give
            // 42.5, which rounds to 43.
            const double mainStart = std::round(mainMid - length / 2);
            mark->setFrame(vertical
                               ? platform::Rect{{crossStart, mainStart}, {markThickness, length}}
                               : platform::Rect{{mainStart, crossStart}, {length, markThickness}});
            mark->setCornerRadius(markThickness / 2);
            mark->setHidden(false);
        }
    });
}

} // namespace vorlane
