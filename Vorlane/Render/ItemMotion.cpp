// The motion step of a render pass, the panel's growth reserve around it, and its trace.
#include "Vorlane/Render/ItemMotion.h"

#include "Engine/Geometry/BarGeometry.h"
#include "Engine/Layout/BarMainAxis.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Lifetime/SameObject.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Transaction.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/ItemViews/ItemBadgeViews.h"
#include "Vorlane/Render/ItemViewPlacement.h"
#include "Vorlane/Render/MotionObserver.h"
#include "Vorlane/Render/RenderCoordinator.h"
#include "Vorlane/Render/SettleCourier.h"
#include "Vorlane/Render/SettleTrace.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string_view>
#include <utility>

namespace vorlane {

namespace {

// The layer keys under which a view's frame and alpha glide.
constexpr const char* frameAnimationKey = "frame";
constexpr const char* alphaAnimationKey = "opacity";

// Walks the views in bar order and returns the first match, or null when no view carries the
// identity, so callers must check the result.
std::shared_ptr<BoxItemView> firstView(const RenderCoordinator& coordinator,
                                       const ItemIdentity& identity) {
    for (const auto& view : coordinator.itemViews()) {
        if (view->identity() == identity) {
            return view;
        }
    }
    return nullptr;
}

// Sets the frame at once, ending a glide still under way: its own values would otherwise go on
// showing, and a glide from here would start from them instead.
void placeAtOnce(BoxItemView& view, const platform::Rect& frame) {
    platform::Transaction::withoutActions([&view, &frame] {
        view.layer()->removeAnimation(frameAnimationKey);
        view.setFrame(frame);
        // The fill layers are laid out inside the same transaction as the frame, so they jump
        // along with it instead of animating after it.
        view.layoutFillLayers();
    });
}

SettleTrace::DragFacts dragFacts(const RenderCoordinator& coordinator) {
    const auto& drag = *coordinator.dependencies().inputRouter;
    return SettleTrace::DragFacts{drag.latestApplyTicket(), drag.isDragActive()};
}

std::int64_t millisecondsNow(const RenderCoordinator& coordinator) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               coordinator.executor().wallNow().time_since_epoch())
        .count();
}

// A missing offset and a zero offset both leave the frame untouched. The motion step and
// shiftedByDrag share this function, so a frame asked for outside the step agrees with the one the
// step uses.
platform::Rect shiftedBy(const DragRenderPlan& summary, bool vertical, const ItemIdentity& identity,
                         platform::Rect frame) {
    const auto found = summary.shiftOffsets.find(identity);
    if (found != summary.shiftOffsets.end() && found->second != 0) {
        return BarMainAxis(vertical).shifted(frame, found->second);
    }
    return frame;
}

// The drag's item kept out where it stands, the gap it opens shifting the frames after it, and
// the item in flight hidden behind the flier that stands in for it: the flying identity.
std::optional<ItemIdentity> withholdDraggedAndFlying(RenderCoordinator& coordinator,
                                                     FrameMotionPolicy::Frames& frames,
                                                     const std::optional<DragRenderPlan>& summary) {
    // `frames` is the drag's own copy of the targets: it is written only while one is in flight.
    if (summary) {
        if (summary->hiddenIdentity) {
            if (const auto withheld = firstView(coordinator, *summary->hiddenIdentity)) {
                withheld->setHidden(true);
            }
            // Without a target the dragged item gets no placement and no new shown frame. Its last
            // shown frame survives the pruning at the end of the step as long as its view is in
            // the bar, so a later pass can still start from it.
            frames.erase(*summary->hiddenIdentity);
        }
        for (auto& [identity, frame] : frames) {
            frame = shiftedBy(*summary, coordinator.isVertical(), identity, frame);
        }
    }
    // Unlike the dragged item, the flying one keeps its target. It still gets a decision, and
    // applyItemMotion can look up its frame to redirect the flight.
    auto flying = coordinator.settleCourier().flyingIdentity();
    if (flying) {
        if (const auto view = firstView(coordinator, *flying)) {
            view->setHidden(true);
        }
    }
    return flying;
}

void growReserveFor(RenderCoordinator& coordinator, const FrameMotionPolicy::Frames& frames,
                    double crossExtent) {
    auto& substrate = *coordinator.dependencies().substrate;
    std::vector<platform::Rect> targets;
    targets.reserve(frames.size());
    for (const auto& entry : frames) {
        targets.push_back(entry.second);
    }
    const double required = ItemMotion::requiredGrowthReserve(coordinator, targets, crossExtent);
    // Raises the reserve but does not lower it: with 6 held, a need of 4 leaves 6 and a need of 9
    // sets 9. Lowering is left to releaseGrowthReserve, which waits until the glides had their
    // time.
    if (substrate.growthReserve() < required) {
        substrate.setGrowthReserve(required);
    }
}

// The item views by identity, made again only when the bar shows other views than those the
// index was made among.
const ViewsByIdentity& indexedViews(const RenderCoordinator& coordinator,
                                    std::vector<std::weak_ptr<BoxItemView>>& indexed,
                                    ViewsByIdentity& byIdentity) {
    const auto& views = coordinator.itemViews();
    // The index holds bare pointers to views and to the identities inside them, so it may be used
    // only while the bar shows the very same objects. The weak list is what proves that, without
    // keeping old views alive.
    if (platform::sameObjects(indexed, views)) {
        return byIdentity;
    }
    indexed.assign(views.begin(), views.end());
    byIdentity.clear();
    byIdentity.reserve(views.size());
    for (const auto& view : views) {
        // The first view wins when two share an identity, as in firstView. Lookups pass the
        // address of an equal identity held elsewhere, so the map has to compare what its keys
        // point at, not the addresses.
        byIdentity.emplace(&view->identity(), view.get());
    }
    return byIdentity;
}

// What glides and what fades in, once every other view was put where it belongs at once.
struct PlannedMotion {
    std::vector<std::pair<BoxItemView*, platform::Rect>> glides;
    std::vector<BoxItemView*> appearing;
    // How many of the targets named a view.
    std::size_t matched = 0;

    bool animates() const { return !glides.empty() || !appearing.empty(); }
};

// Carries out the decisions up to the point where animation starts. A moving view is set at its
// origin, an appearing one at its target with no opacity, and the rest at their targets. Only the
// first two kinds are returned, for runGlides to finish.
PlannedMotion
placeByDecision(const ViewsByIdentity& byIdentity, const FrameMotionPolicy::Frames& frames,
                const std::unordered_map<ItemIdentity, FrameMotionPolicy::Motion>& decisions) {
    PlannedMotion planned;
    for (const auto& [identity, target] : frames) {
        const auto found = byIdentity.find(&identity);
        // A target without a view is skipped and not counted, which later makes applyItemMotion
        // prune the shown frames.
        if (found == byIdentity.end()) {
            continue;
        }
        BoxItemView& view = *found->second;
        ++planned.matched;
        const auto decision = decisions.find(identity);
        if (decision != decisions.end()) {
            if (const auto* move = decision->second.as<FrameMotionPolicy::Motion::Move>()) {
                if (!platform::plantedFault(glideFromCurrentFrameFault)) {
                    // The glide must start from the decided origin, which can differ from where
                    // the view stands now, so the view is put there first. Its target is set only
                    // in runGlides.
                    placeAtOnce(view, move->from);
                }
                planned.glides.emplace_back(&view, target);
                continue;
            }
            if (decision->second.as<FrameMotionPolicy::Motion::Appear>()) {
                placeAtOnce(view, target);
                platform::Transaction::withoutActions([&view] {
                    // A fade still under way would go on showing its own opacity over the zero set
                    // here.
                    view.layer()->removeAnimation(alphaAnimationKey);
                    view.setAlpha(0);
                });
                planned.appearing.push_back(&view);
                continue;
            }
        }
        // Snapped; a frame already where it should be is left alone, so a glide under way to it
        // runs on.
        if (view.frame() != target) {
            placeAtOnce(view, target);
        }
    }
    return planned;
}

// Sets all end values inside one animation, so glides and fades share a duration and an ease-out
// curve. It relies on placeByDecision having set the start values already.
void runGlides(const PlannedMotion& planned, double duration, MotionObserver* observer) {
    // Planted: every glide jumps to its end.
    platform::Transaction::animateViews(
        platform::seconds(platform::plantedFault("glide-duration-zero") ? 0.0 : duration),
        platform::TimingFunction::easeOut(), [&] {
            for (const auto& [view, target] : planned.glides) {
                view->setFrame(target);
            }
            for (BoxItemView* view : planned.appearing) {
                view->setAlpha(1.0);
            }
        });
    for (const auto& [view, target] : planned.glides) {
        // Runs after the frames have their end values, so the fill layers take their final layout
        // at once rather than gliding by themselves.
        platform::Transaction::withoutActions([view = view] { view->layoutFillLayers(); });
        if (observer) {
            // The observer gets the frame on screen as the glide begins, not the target the view
            // already holds; without a layer it gets none.
            observer->noteGlideStart(
                view->identity(),
                view->layer() ? std::optional(view->layer()->presentation().frame) : std::nullopt);
        }
    }
}

} // namespace

// Turns an unsigned distance into a cross-axis offset pointing outward. The sign flips between
// orientations: a horizontal bar on the end side gives 1, a vertical bar on the end side gives -1.
double ItemMotion::outwardSign(const RenderCoordinator& coordinator) {
    const DockEdge edge = coordinator.edge();
    if (edge.orientation == Orientation::horizontal) {
        return edge.crossSide == CrossSide::end ? 1.0 : -1.0;
    }
    return edge.crossSide == CrossSide::start ? 1.0 : -1.0;
}

double ItemMotion::maxContentCrossOverhang(const RenderCoordinator& coordinator) {
    const DockEdge edge = coordinator.edge();
    // Starting from zero keeps the result from going negative, and an empty bar or one with only
    // hidden views gives zero.
    double most = 0;
    for (const auto& view : coordinator.itemViews()) {
        if (!view->isHidden()) {
            most = std::max(most, ItemBadgeViews::contentCrossOverhang(*view, edge));
        }
    }
    return most;
}

double ItemMotion::signedHoverRiseLift(const RenderCoordinator& coordinator) {
    const HoverField field = ItemViewPlacement::hoverRisePeakLift(coordinator);
    const HoverLiftCurve* curve = field.curve();
    // A field without a curve has no lift. A peak of 12 gives -12 for a horizontal bar on the
    // start side.
    return curve ? curve->peakLift * outwardSign(coordinator) : 0.0;
}

double ItemMotion::requiredGrowthReserve(const RenderCoordinator& coordinator,
                                         const std::vector<platform::Rect>& frames,
                                         double crossExtent) {
    double peakLift = 0;
    // The hover lift counts only while the hover field has a cursor; the overhang of the badges
    // counts regardless.
    if (coordinator.placement().hoverFieldCursor()) {
        const HoverField field = ItemViewPlacement::hoverRisePeakLift(coordinator);
        if (const HoverLiftCurve* curve = field.curve()) {
            peakLift = curve->peakLift;
        }
    }
    // Lift and overhang add up because a raised item carries its badges with it. With a lift of
    // 10, an overhang of 3 and a sign of -1, the frames are tested at an offset of -13.
    const double offset =
        outwardSign(coordinator) * (peakLift + maxContentCrossOverhang(coordinator));
    const double overhang =
        BarGeometry::crossOverhang(frames, crossExtent, offset, coordinator.edge());
    // Rounded up so that a fraction is not cut off: 4.2 gives 5. Frames that stay within the cross
    // extent need no reserve.
    return overhang > 0 ? std::ceil(overhang) : 0.0;
}

// Measures the frames the views hold at the time of the call, hidden views left out, whereas
// growReserveFor measures the targets of a pass.
double ItemMotion::requiredVisibleGrowthReserve(const RenderCoordinator& coordinator,
                                                double crossExtent) {
    std::vector<platform::Rect> frames;
    for (const auto& view : coordinator.itemViews()) {
        if (!view->isHidden()) {
            frames.push_back(view->frame());
        }
    }
    return requiredGrowthReserve(coordinator, frames, crossExtent);
}

namespace {

// The planted faults of the reserve's release: the check runs unannounced to the motion
// observer, or half a second later than the pass asks.
constexpr std::string_view reserveReleaseUncountedFault = "reserve-release-uncounted";
constexpr std::string_view reserveReleaseDelayedFault = "reserve-release-delayed";

} // namespace

// Lowers the reserve to what the visible views need, at once or after a delay. The need is worked
// out when the check runs, not when it is asked for, so passes made in between are taken into
// account.
void ItemMotion::releaseGrowthReserve(RenderCoordinator& coordinator, double crossExtent,
                                      double delay) {
    // Written as a negated comparison so that a value that is not a number also counts as no
    // reserve. With nothing to release, no check is scheduled.
    if (!(coordinator.dependencies().substrate->growthReserve() > 0)) {
        return;
    }
    if (platform::plantedFault(reserveReleaseDelayedFault)) {
        delay += 0.5;
    }
    // The coordinator comes in as a parameter rather than a capture, so the same check serves the
    // direct call and the delayed one, which must first find out whether the coordinator still
    // exists.
    const auto evaluate = [crossExtent](RenderCoordinator& self) {
        if (const auto& observer = self.dependencies().motionObserver;
            observer && !platform::plantedFault(reserveReleaseUncountedFault)) {
            observer->noteReserveRelease();
        }
        auto& substrate = *self.dependencies().substrate;
        const double current = substrate.growthReserve();
        // Tested again because another release may have emptied the reserve during the delay. The
        // observer was told before this, so it also counts checks that find nothing to do.
        if (!(current > 0)) {
            return;
        }
        const double needed = requiredVisibleGrowthReserve(self, crossExtent);
        // Only shrinks: with 9 held, a need of 4 sets 4, while a need of 12 changes nothing.
        if (needed < current) {
            substrate.setGrowthReserve(needed);
        }
    };
    if (!(delay > 0)) {
        evaluate(coordinator);
        return;
    }
    // A pending check must not keep the coordinator alive; if it is gone by then, the check does
    // nothing.
    const std::weak_ptr<RenderCoordinator> weak = coordinator.weak_from_this();
    // Later passes never cancel it: each release only shrinks toward what its own moment needs.
    coordinator.executor().schedule(platform::seconds(delay), [weak, evaluate] {
        platform::assertMainThread("RenderCoordinator.releaseGrowthReserve");
        if (const auto self = weak.lock()) {
            evaluate(*self);
        }
    });
}

void ItemMotion::traceVisibility(RenderCoordinator& coordinator, const std::string& phase,
                                 std::int64_t pass) {
    std::vector<SettleTrace::ShownView> views;
    views.reserve(coordinator.itemViews().size());
    for (const auto& view : coordinator.itemViews()) {
        views.push_back({view->identity(), view->isHidden(), view->frame()});
    }
    auto& last = MotionTraceState::of(coordinator).visibility_;
    auto changes = SettleTrace::visibilityChanges(views, last);
    // Stored before the early return, so the next call compares with this moment even when nothing
    // is logged.
    last = std::move(changes.states);
    if (changes.lines.empty()) {
        return;
    }
    std::vector<ItemIdentity> settling;
    if (const auto summary = coordinator.dependencies().inputRouter->dragRenderSummary()) {
        for (const auto& entry : summary->settleOrigins) {
            settling.push_back(entry.first);
        }
        // Sorted by token so that the order in the log line does not depend on how the map
        // iterates.
        std::sort(settling.begin(), settling.end(),
                  [](const auto& a, const auto& b) { return a.token < b.token; });
    }
    platform::settleTraceLog([&] {
        return SettleTrace::visibilityLine(millisecondsNow(coordinator), phase, pass,
                                           dragFacts(coordinator), settling, changes.lines);
    });
}

// Runs one motion step, and its order matters. Targets are adjusted for the drag, the reserve is
// grown, and decisions are made from the frames shown last. Then views are placed and animated,
// and only after that are the shown frames replaced and the drop origins spent. The members
// callback may be empty; it moves further items and returns their identities.
void ItemMotion::applyItemMotion(RenderCoordinator& coordinator,
                                 const FrameMotionPolicy::Frames& placed, double duration,
                                 double crossExtent, const MemberMotion& members) {
    platform::assertMainThread("RenderCoordinator.applyItemMotion");
    MotionObserver* const observer = coordinator.dependencies().motionObserver.get();
    auto& trace = MotionTraceState::of(coordinator);
    const bool tracing = platform::settleTraceEnabled();
    // Fixed at the start so that the "reveal" and "placed" traces carry the same number, although
    // the counter may advance between them. If no settle line is logged, the next pass uses the
    // number again.
    const std::int64_t pass = trace.settleLines_ + 1;
    if (tracing) {
        // Taken before this step hides or moves a view, so it records what changed since the
        // previous trace.
        traceVisibility(coordinator, "reveal", pass);
    }

    auto& drag = *coordinator.dependencies().inputRouter;
    const auto summary = drag.dragRenderSummary();
    // Only a drag changes the targets, on a copy of its own.
    FrameMotionPolicy::Frames withheld;
    if (summary) {
        withheld = placed;
    }
    // Both arms name existing maps, so nothing is copied. The reference is bound before the drag
    // edits its copy and sees those edits.
    const FrameMotionPolicy::Frames& frames = summary ? withheld : placed;
    const auto flying = withholdDraggedAndFlying(coordinator, withheld, summary);

    // Grown before anything moves; only ever grown here.
    growReserveFor(coordinator, frames, crossExtent);
    if (observer) {
        observer->noteDuration(duration);
    }

    // A copy of the step's own, empty without a drag. It is still read by the members, the trace
    // and the final spending, after the views have moved.
    const FrameMotionPolicy::Frames dropOrigins =
        summary && !platform::plantedFault(settleOriginsIgnoredFault) ? summary->settleOrigins
                                                                      : FrameMotionPolicy::Frames{};
    const bool reduceMotion = platform::SystemAppearance::shared().reduceMotion();
    auto& placement = PlacementState::of(coordinator);
    auto& shown = placement.shownFrames_;
    // What the step keeps between passes is taken for the step's length: a pass run from inside
    // it (through the observer or the panel's growth) starts afresh instead of writing into it.
    auto decisions = std::move(placement.motionDecisions_);
    auto indexed = std::move(placement.indexedViews_);
    auto index = std::move(placement.viewsByIdentity_);
    // Must run before the shown frames are updated below; otherwise the old and new frames would
    // be equal and there would be nothing to glide.
    FrameMotionPolicy::decideInto(shown, frames, dropOrigins, drag.settleCommitted(), reduceMotion,
                                  decisions);
    if (observer) {
        observer->noteDecisions(decisions);
    }

    const ViewsByIdentity& byIdentity = indexedViews(coordinator, indexed, index);
    const PlannedMotion planned = placeByDecision(byIdentity, frames, decisions);
    const bool animates = planned.animates();
    if (animates) {
        runGlides(planned, duration, observer);
    }
    // Asked for after placement because the check measures the views' frames. With glides lasting
    // 0.25 seconds it runs 0.25 seconds later, so the panel does not shrink under moving items;
    // without animation it runs right away.
    releaseGrowthReserve(coordinator, crossExtent, animates ? duration : 0.0);

    for (const auto& [identity, target] : frames) {
        shown.insert_or_assign(identity, target);
    }
    // With every target a view's and no more shown frames than targets, none is a gone view's.
    if (planned.matched != frames.size() || shown.size() != frames.size()) {
        std::erase_if(
            shown, [&byIdentity](const auto& entry) { return !byIdentity.contains(&entry.first); });
    }

    std::unordered_set<ItemIdentity> moved =
        members ? members(dropOrigins, duration) : std::unordered_set<ItemIdentity>{};
    for (const auto& [identity, decision] : decisions) {
        // Only glides count as moved. An item that faded in or was snapped is not added here, so
        // its drop origin is not spent on that account.
        if (decision.as<FrameMotionPolicy::Motion::Move>()) {
            moved.insert(identity);
        }
    }
    if (tracing) {
        if (const auto line =
                SettleTrace::settleLine(trace.settleLines_ + 1, dragFacts(coordinator), dropOrigins,
                                        decisions, frames, moved)) {
            // Advances only when a line is really logged, so the numbers in the log have no gaps.
            ++trace.settleLines_;
            platform::settleTraceLog(*line);
        }
    }
    // An origin is spent once its item glided from it.
    if (!dropOrigins.empty()) {
        // Origins of items that did not move are not named here, so they remain for a later pass.
        drag.spendSettleOrigins(moved);
    }
    if (flying && moved.contains(*flying)) {
        // The hidden view and the flier standing in for it must end at the same place, so the
        // flight gets the new target and the same duration. A flying item without a target keeps
        // its old course.
        if (const auto target = frames.find(*flying); target != frames.end()) {
            coordinator.retargetSettleFlight(*flying, target->second, duration);
        }
    }
    if (tracing) {
        traceVisibility(coordinator, "placed", pass);
    }
    // Handed back for the next pass to reuse. The index and the list of views it was made among
    // must return together, since indexedViews takes the list as proof that the index still holds.
    placement.motionDecisions_ = std::move(decisions);
    placement.indexedViews_ = std::move(indexed);
    placement.viewsByIdentity_ = std::move(index);
}

platform::Rect ItemMotion::shiftedByDrag(const RenderCoordinator& coordinator,
                                         const ItemIdentity& identity, platform::Rect frame) {
    const auto summary = coordinator.dependencies().inputRouter->dragRenderSummary();
    // Reads the drag's current summary on each call, so the result follows the drag; without one
    // the frame comes back unchanged.
    return summary ? shiftedBy(*summary, coordinator.isVertical(), identity, frame) : frame;
}

} // namespace vorlane
