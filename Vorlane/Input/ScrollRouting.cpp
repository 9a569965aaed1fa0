// Scrolling over the bar: wheel and trackpad deltas along the main axis become steps; a step over
// an item cycles its windows (or does what the scroll binding says), a step over the empty bar
// moves from the desktop shown to the next or previous one along the bar and invokes the gesture
// binding's verb on the item standing for it.
#include "Vorlane/Input/ScrollRouting.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Surface/BindingResolver.h"
#include "Hosting/Interaction/GroupMembershipExtension.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Input/InputEvents.h"

#include <cmath>

namespace vorlane::input {

namespace {

constexpr std::string_view spacesBeforeSection = "spaces.before";

std::string directionName(GestureDirection direction) {
    return direction == GestureDirection::mainEnd ? "mainEnd" : "mainStart";
}

} // namespace

void ScrollRouting::handleScroll(const platform::Event& event) {
    platform::assertMainThread("ScrollRouting.handleScroll");
    // Only scrolls over the bar as it shows now count: a concealed bar (slid off, withdrawn or
    // transparent) takes none, so scrolling a document at the screen edge never steps anything.
    if (context_.services.isBarConcealed && context_.services.isBarConcealed()) {
        return;
    }
    const auto frame = context_.services.barFrame ? context_.services.barFrame() : std::nullopt;
    if (!frame || !frame->contains(context_.services.monitors->mouseLocation())) {
        return;
    }
    if (event.phase & platform::scrollphase::began) {
        accumulator_.reset();
    }
    std::int64_t sensitivity = 1;
    if (context_.storedSettings()) {
        sensitivity = GroupMembershipExtension::scrollSensitivity(context_.setting(
            RouterContext::groupMembershipOwner, GroupMembershipExtension::scrollSensitivityKey));
    }
    if (sensitivity != accumulator_.sensitivity()) {
        accumulator_ = ScrollStepAccumulator(sensitivity);
    }
    auto ticks = accumulator_.feed(scrollMainAxisDelta(event), event.hasPreciseScrollingDeltas,
                                   event.momentumPhase != platform::scrollphase::none);
    if (ticks.empty()) {
        return;
    }
    if (const auto stored = context_.storedSettings()) {
        const bool inverted = stored->invertsScrollDirection();
        for (auto& tick : ticks) {
            tick = InteractionDispatchDecision::direction(tick, inverted);
        }
    }
    const auto view = hits_.itemView(event);
    if (view) {
        const auto point = hits_.resolveInteractionPoint(view, InteractionVector::scroll);
        std::optional<InteractionAction> action;
        if (const auto stored = context_.storedSettings()) {
            action = stored->resolveInteractionAction(point.scope, InteractionVector::scroll,
                                                      point.groupIdentityToken);
        }
        platform::debugLog([&] {
            return "scroll resolved scope " + rawValue(point.scope) + ", action " +
                   (action ? rawValue(*action) : std::string("nil")) + ", " +
                   std::to_string(ticks.size()) + " tick(s)";
        });
        if (!action) {
            return;
        }
        for (const auto tick : ticks) {
            context_.services.towers->clearWarm();
            context_.services.towers->dismissTowerIfOpen();
            interactions_.start(*action, point, InteractionVector::scroll,
                                tick == GestureDirection::mainEnd);
        }
        return;
    }
    const ModifierSet modifiers = modifiersOf(event.modifierFlags);
    for (const auto tick : ticks) {
        backgroundScrollStep(tick, modifiers);
    }
}

double ScrollRouting::scrollMainAxisDelta(const platform::Event& event) const {
    const auto shape = context_.bar();
    if (!shape) {
        return 0.0;
    }
    const bool vertical = shape->isVertical();
    const double primary = vertical ? event.scrollingDeltaY : event.scrollingDeltaX;
    const double secondary = vertical ? event.scrollingDeltaX : event.scrollingDeltaY;
    // A plain vertical wheel drives a horizontal bar.
    const double delta = std::fabs(secondary) > std::fabs(primary) ? secondary : primary;
    return event.isDirectionInvertedFromDevice ? -delta : delta;
}

std::vector<FocusSlot> ScrollRouting::spaceFocusSlots() const {
    std::vector<FocusSlot> slots;
    const auto views = context_.barViews();
    if (!views) {
        return slots;
    }
    // The current desktop stands after the desktops before it and before the others, wherever
    // the bar's other items stand (kept launchers, an empty main section): only desktops are
    // stepped over.
    bool currentPlaced = false;
    for (const auto& view : views->itemViews()) {
        const auto facts = context_.viewFacts(view.get());
        if (!facts) {
            continue;
        }
        const auto owner = context_.services.resolution->sourceID(facts->identity);
        if (!owner || (*owner != RouterContext::spacesSourceID &&
                       *owner != RouterContext::spaceGroupsSourceID)) {
            continue;
        }
        if (!currentPlaced && facts->section != spacesBeforeSection) {
            slots.push_back(FocusSlot{currentSpaceSlot, false});
            currentPlaced = true;
        }
        slots.push_back(FocusSlot{facts->identity, facts->vends(CapabilityKeys::activate)});
    }
    if (!currentPlaced) {
        slots.push_back(FocusSlot{currentSpaceSlot, false});
    }
    return slots;
}

void ScrollRouting::backgroundScrollStep(GestureDirection direction, ModifierSet modifiers) {
    platform::assertMainThread("ScrollRouting.backgroundScrollStep");
    const auto views = context_.barViews();
    if (!views) {
        return;
    }
    const auto switches = context_.setting(RouterContext::spacesOwner, "switchSpacesOnScroll");
    if (switches && *switches == "false") {
        return;
    }
    const auto bindings = context_.services.gestureBindings->unionList();
    const auto match = BindingResolver::match(direction, modifiers, bindings);
    if (!match) {
        return;
    }
    const std::string verb = bindings[*match].invokes;
    // A step starts from the desktop shown: the frontmost window is on it, and it has no item of
    // its own to start from, so it is the slot standing where the bar's own items are.
    const auto slots = spaceFocusSlots();
    const std::optional<ItemIdentity> current = currentSpaceSlot;
    const auto next = context_.services.focusRouter->step(direction, slots, current);
    // No desktop that way: the step stays on the one shown.
    if (!next || *next == currentSpaceSlot) {
        return;
    }
    platform::debugLog([&] {
        std::string order;
        for (const auto& slot : slots) {
            order += (order.empty() ? "" : " ") + slot.identity.token;
        }
        return "background scroll step " + directionName(direction) + " resolved key " + verb +
               ", cycling focus to " + next->token + " (desktops in order: " + order + ")";
    });
    platform::spawn(*context_.services.executor, &ScrollRouting::runBackgroundVerb,
                    context_.hold(*this), verb, *next)
        .detach();
}

platform::Task<void> ScrollRouting::runBackgroundVerb(std::shared_ptr<ScrollRouting> scroll,
                                                      std::string verb, ItemIdentity identity) {
    if (!scroll) {
        co_return;
    }
    auto& verbs = scroll->context_.services.focusRouter->verbs();
    co_await verbs.invoke(std::move(verb), std::move(identity), std::nullopt);
}

} // namespace vorlane::input
