// The bar's answer to a moving pointer without a click: the media canvas's pointer feed, the
// pointer over the bar that the hover rise follows, the item raised above overlapping
// neighbours, the member held in front of overlapping siblings, and the hover looks of the item
// and member views.
#include "Vorlane/Input/OverlapHover.h"

#include "Engine/Surface/PanelPointerGeometry.h"
#include "Hosting/Extensions/HoverEffectFanout.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::input {

namespace {

// Touched on the main thread only.
std::int64_t evaluations = 0;

constexpr auto pointerFeedInterval = std::chrono::milliseconds(16);
// The planted fault that lets every pointer move through to the canvas, however close together.
constexpr std::string_view pointerFeedUngatedFault = "pointer-feed-ungated";
// The planted fault that leaves the items' hover marks as they were once the pointer is over no
// item.
constexpr std::string_view marksKeptOffItemsFault = "overlap-hover-marks-kept-off-bar";

std::string truncated(double value) {
    return std::to_string(static_cast<long long>(std::trunc(value)));
}

} // namespace

std::int64_t OverlapHover::overlapHoverEvaluations() {
    return evaluations;
}

void OverlapHover::updateOverlapHover(platform::Point screenLocation) {
    platform::assertMainThread("OverlapHover.updateOverlapHover");
    ++evaluations;
    const auto control = context_.bar();
    const auto hover = context_.hoverHost();
    if (!control || !hover) {
        pointerOverBar_ = false;
        return;
    }
    feedCanvasPointer(*hover, screenLocation);

    // Hit tests take the point in the item container, so the panel's growth reserve never counts.
    // A shown tower lies above the bar: where it overlaps the panel (its growth reserve), the
    // pointer is on the tower, and the item it came from settles.
    const auto views = context_.barViews();
    const auto container = views ? views->contentContainer() : nullptr;
    std::optional<platform::Point> local;
    if (const auto frame = hover->panelFrame();
        frame && container && !hover->panelSlidOffEdge() && frame->contains(screenLocation) &&
        !(context_.services.towers && context_.services.towers->towerCovers(screenLocation))) {
        local = container->convertFromWindow(platform::Point{screenLocation.x - frame->origin.x,
                                                             screenLocation.y - frame->origin.y});
    }
    hover->updateHoverFieldCursor(local);
    pointerOverBar_ = local.has_value();

    const auto topView = local ? hits_.topLevelItemView(*local) : nullptr;
    const auto topFacts = topView ? context_.viewFacts(topView.get()) : std::nullopt;
    const std::optional<ItemIdentity> top =
        topFacts ? std::optional(topFacts->identity) : std::nullopt;

    // While the bar overlaps, the raised item stays raised across gaps and off the bar; else only
    // a hover rise over the bar raises one.
    const auto current = hover->raisedOverlapIdentity();
    std::optional<ItemIdentity> raised;
    if (hover->barOverlapActive() || (local && hover->hasHoverRise())) {
        raised = top ? top : current;
    }
    if (raised != current) {
        hover->setRaisedOverlapIdentity(raised);
    }

    std::optional<ItemIdentity> member;
    if (topView && local && topFacts->isGroupContainer) {
        const auto memberView = hits_.memberView(topView, *local);
        const auto memberFacts = memberView ? context_.viewFacts(memberView.get()) : std::nullopt;
        if (memberFacts) {
            member = memberFacts->identity;
        }
        const auto previous = context_.services.views->raisedMemberIdentity(*topView);
        if (platform::debugLogEnabled()) {
            platform::debugLog("HOVER:point=" + truncated(local->x) + "," + truncated(local->y) +
                               ">top=" + top->token +
                               ">member=" + (member ? member->token : "none") +
                               ">held=" + (previous ? previous->token : "none"));
        }
        std::optional<ItemIdentity> held;
        if (hover->membersOverlap(*top)) {
            held = member ? member : previous;
        }
        if (held != previous) {
            context_.services.views->setRaisedMemberIdentity(*topView, held);
        }
    }
    applyHoverStates(top, member, hover->hoverLiftDistance(),
                     control->isVertical() ? Orientation::vertical : Orientation::horizontal);
}

namespace {

// How long the pointer stays off the bar before the following ends: longer than a drop's
// settle, in which the panel grows back under a pointer that does not move.
constexpr std::chrono::milliseconds pointerFollowSettle{500};
// How long a pointer resting on the bar is still followed: past the drop's settle, a bar left
// under a still pointer would otherwise wake sixty times a second for as long as it rests.
constexpr std::chrono::milliseconds pointerFollowRest{2000};

} // namespace

void OverlapHover::followPointerOffTheBar() {
    platform::assertMainThread("OverlapHover.followPointerOffTheBar");
    if (!context_.services.overlapHover) {
        return;
    }
    followedPointer_.reset();
    pointerFollow_.stop();
    pointerFollow_.start(
        *context_.services.executor, pointerFollowPeriod, context_.weakly(*this),
        [offTicks = std::make_shared<int>(0),
         stillTicks = std::make_shared<int>(0)](const std::shared_ptr<OverlapHover>& self) {
            const auto location = self->context_.services.monitors->mouseLocation();
            *stillTicks = location == self->followedPointer_ ? *stillTicks + 1 : 0;
            if (location != self->followedPointer_) {
                self->followedPointer_ = location;
                platform::debugLog([&] {
                    return "pointer followed after a drag to " + truncated(location.x) + "," +
                           truncated(location.y);
                });
            }
            // Read at every tick, moved or not: the bar settles under a resting
            // pointer after a drop (the dropped item comes back, the panel grows
            // again), and no event tells of it.
            self->context_.services.overlapHover(location);
            // Off the bar once the drop has settled (the panel it grows back to
            // may reach the pointer yet), the toolkit's own moves and leaves
            // tell again.
            *offTicks = self->pointerOverBar_ ? 0 : *offTicks + 1;
            if (*offTicks * pointerFollowPeriod >= pointerFollowSettle ||
                *stillTicks * pointerFollowPeriod >= pointerFollowRest) {
                self->pointerFollow_.stop();
            }
        });
}

void OverlapHover::feedCanvasPointer(OverlapHoverHost& hover, platform::Point screenLocation) {
    if (!hover.wantsPointerFeed()) {
        return;
    }
    // The monotonic clock: a wall clock set back would stop the feed until it caught up.
    const auto now = context_.services.executor->now();
    if (lastPointerFeedPush && now - *lastPointerFeedPush < pointerFeedInterval &&
        !platform::plantedFault(pointerFeedUngatedFault)) {
        return;
    }
    const auto views = context_.barViews();
    if (!views || !views->contentContainer()) {
        return;
    }
    const auto frame = hover.panelFrame();
    if (!frame) {
        return;
    }
    lastPointerFeedPush = now;
    // The canvas lies under the whole panel, its growth reserve included.
    const auto sample = PanelPointerGeometry::sample(
        platform::Point{screenLocation.x - frame->origin.x, screenLocation.y - frame->origin.y},
        frame->size);
    hover.feedCanvasPointer(sample.isOverBar, sample.pageX, sample.pageY);
}

void OverlapHover::applyHoverStates(const std::optional<ItemIdentity>& top,
                                    const std::optional<ItemIdentity>& member, double lift,
                                    Orientation orientation) {
    const auto views = context_.barViews();
    if (!views) {
        return;
    }
    ItemViewReader& reader = *context_.services.views;
    const auto identitiesOf = [this](const auto& viewList) {
        std::vector<ItemIdentity> identities;
        for (const auto& view : viewList) {
            if (const auto facts = context_.viewFacts(view.get())) {
                identities.push_back(facts->identity);
            }
        }
        return identities;
    };
    const auto itemViews = views->itemViews();
    const auto hoveredItems = HoverEffectFanout::hovered(identitiesOf(itemViews), top);
    const bool marksKept = !top && platform::plantedFault(marksKeptOffItemsFault);
    for (const auto& view : itemViews) {
        const auto facts = context_.viewFacts(view.get());
        if (!facts) {
            continue;
        }
        const bool hovered = hoveredItems.at(facts->identity);
        if (reader.isHovered(*view) != hovered && !marksKept) {
            reader.setHovered(*view, hovered);
        }
        if (!facts->isGroupContainer) {
            continue;
        }
        // Members of other containers than the one under the pointer are all unhovered.
        const std::optional<ItemIdentity> topMember = hovered ? member : std::nullopt;
        const auto members = hits_.memberViews(view);
        const auto hoveredMembers = HoverEffectFanout::hovered(identitiesOf(members), topMember);
        for (const auto& memberView : members) {
            const auto memberFacts = context_.viewFacts(memberView.get());
            const bool memberHovered = memberFacts && hoveredMembers.at(memberFacts->identity);
            if (reader.isHovered(*memberView) != memberHovered) {
                reader.setHovered(*memberView, memberHovered);
            }
            reader.setHoverLift(*memberView, memberHovered ? lift : 0.0, orientation);
        }
    }
}

} // namespace vorlane::input
