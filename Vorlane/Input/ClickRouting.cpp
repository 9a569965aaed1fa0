// Presses, releases and clicks on the bar: a release within 4 points of its press is a click
// and invokes the verb the item's bindings give for the button and modifiers; a press that moves
// further becomes a drag of the item, or of its whole group when it was held long enough first.
#include "Vorlane/Input/ClickRouting.h"

#include "Engine/Surface/BindingResolver.h"
#include "Hosting/Interaction/GroupMembershipExtension.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Input/GroupOfView.h"
#include "Vorlane/Input/InputEvents.h"

#include <chrono>

namespace vorlane::input {

namespace {

// The planted fault that lets a release act on the top-level item before the one pressed.
constexpr std::string_view releaseTakesPreviousItemFault = "click-release-takes-previous-item";

double secondsOf(platform::MonotonicInstant instant) {
    return std::chrono::duration<double>(instant.time_since_epoch()).count();
}

} // namespace

PointerButton pointerButtonOf(const platform::Event& event) {
    using platform::EventType;
    switch (event.type) {
    case EventType::otherMouseDown:
    case EventType::otherMouseUp:
    case EventType::otherMouseDragged:
        return PointerButton::middle;
    case EventType::rightMouseDown:
    case EventType::rightMouseUp:
    case EventType::rightMouseDragged:
        return PointerButton::secondary;
    default:
        return PointerButton::primary;
    }
}

ModifierSet modifiersOf(std::uint64_t flags) {
    ModifierSet held;
    if (flags & platform::modifier::shift) {
        held = held | ModifierSet::shift;
    }
    if (flags & platform::modifier::control) {
        held = held | ModifierSet::control;
    }
    if (flags & platform::modifier::option) {
        held = held | ModifierSet::option;
    }
    if (flags & platform::modifier::command) {
        held = held | ModifierSet::command;
    }
    return held;
}

void ClickRouting::handlePress(const platform::Event& event) {
    platform::assertMainThread("ClickRouting.handlePress");
    const auto view = hits_.itemView(event);
    if (!view) {
        pressTracking_.reset();
        return;
    }
    const double uptime = secondsOf(context_.services.executor->now());
    std::optional<double> hold;
    if (context_.storedSettings()) {
        hold = GroupMembershipExtension::groupDragHoldSeconds(context_.setting(
            RouterContext::groupMembershipOwner, GroupMembershipExtension::groupDragHoldConfigKey));
    }
    pressTracking_ = PressTracking{
        view, PressDragGesture{event.locationInWindow, movementThreshold, uptime, hold},
        pointerButtonOf(event), modifiersOf(event.modifierFlags)};
}

std::shared_ptr<platform::View>
ClickRouting::dragTargetView(const std::shared_ptr<platform::View>& pressed, bool escalate) const {
    if (escalate) {
        const auto container =
            pressed ? groupContainerOf(*context_.services.views, *pressed) : nullptr;
        if (container) {
            if (const auto facts = context_.viewFacts(container.get())) {
                platform::debugLog([&] {
                    return "press held past the hold: dragging the whole group " +
                           facts->identity.token;
                });
            }
            return container;
        }
    }
    return pressed;
}

void ClickRouting::handlePressDrag(const platform::Event& event) {
    platform::assertMainThread("ClickRouting.handlePressDrag");
    if (!pressTracking_) {
        return;
    }
    const auto view = pressTracking_->view.lock();
    if (!view) {
        return;
    }
    if (pressTracking_->gesture.phase(event.locationInWindow) == PressResolution::pending) {
        return;
    }
    const PressTracking press = *pressTracking_;
    pressTracking_.reset();
    // Movement is measured once, as the pointer leaves the click circle: a press that waited out
    // the hold and then moved drags the group, one that moved at once drags the member.
    const bool escalate = press.gesture.escalation(secondsOf(context_.services.executor->now())) ==
                          DragEscalation::enclosing;
    const auto target = dragTargetView(view, escalate);
    if (context_.services.beginReorderDrag) {
        context_.services.beginReorderDrag(target, event, press.gesture.origin);
    } else if (target && context_.dragHost()) {
        // Only a bar that takes drags starts one.
        itemDrags_.beginReorderDrag(target, press.gesture.origin);
    }
}

void ClickRouting::handleRelease(const platform::Event& event) {
    platform::assertMainThread("ClickRouting.handleRelease");
    if (!pressTracking_) {
        return;
    }
    const PressTracking press = *pressTracking_;
    pressTracking_.reset();
    auto view = press.view.lock();
    if (!view) {
        return;
    }
    if (const auto views = context_.barViews();
        views && platform::plantedFault(releaseTakesPreviousItemFault)) {
        const auto items = views->itemViews();
        for (std::size_t index = 1; index < items.size(); ++index) {
            if (items[index] == view) {
                view = items[index - 1];
                break;
            }
        }
    }
    if (press.gesture.release(event.locationInWindow) == PressResolution::drag) {
        return;
    }
    const auto facts = context_.itemFacts(view);
    if (!facts) {
        return;
    }
    const auto verb = BindingResolver::resolve(press.button, press.modifiers, *facts,
                                               context_.services.bindings->unionList());
    if (!verb) {
        platform::debugLog("click on item hit no input binding");
        return;
    }
    performClick(*verb, view);
}

void ClickRouting::performClick(const std::string& verb,
                                const std::shared_ptr<platform::View>& view) {
    platform::assertMainThread("ClickRouting.performClick");
    const auto facts = context_.viewFacts(view.get());
    if (!facts) {
        return;
    }
    if (verb != "activate") {
        platform::debugLog([&] { return "click received on bar item, invoking verb " + verb; });
        platform::spawn(*context_.services.executor, &ClickRouting::invokeVerb,
                        context_.weakly(*this), verb, facts->identity)
            .detach();
        return;
    }
    const auto point = hits_.resolveInteractionPoint(view, InteractionVector::click);
    std::optional<InteractionAction> action;
    if (const auto stored = context_.storedSettings()) {
        action = stored->resolveInteractionAction(point.scope, InteractionVector::click,
                                                  point.groupIdentityToken);
    }
    platform::debugLog([&] {
        return "click resolved scope " + rawValue(point.scope) + ", action " +
               (action ? rawValue(*action) : std::string("nil"));
    });
    if (!action) {
        return;
    }
    context_.services.towers->clearWarm();
    context_.services.towers->dismissTowerIfOpen();
    interactions_.start(*action, point, InteractionVector::click, true);
}

platform::Task<void> ClickRouting::invokeVerb(std::weak_ptr<ClickRouting> clicks, std::string verb,
                                              ItemIdentity identity) {
    const auto self = clicks.lock();
    if (!self) {
        co_return;
    }
    const auto verbs = self->context_.services.verbs;
    co_await verbs->invoke(std::move(verb), std::move(identity), std::nullopt);
}

} // namespace vorlane::input
