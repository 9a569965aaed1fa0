// Scrolling over the bar: wheel and trackpad deltas along the main axis become steps; a step over
// an item cycles its windows (or does what the scroll binding says), a step over the empty bar
// moves from the desktop shown to the next or previous one along the bar and invokes the gesture
// binding's verb on the item standing for it.
#include "Vorlane/Input/InputRouter.h"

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

void InputRouter::handleScroll(const platform::Event& event) {
    platform::assertMainThread("InputRouter.handleScroll");
    // Only scrolls over the bar as it shows now count: a concealed bar (slid off, withdrawn or
    // transparent) takes none, so scrolling a document at the screen edge never steps anything.
    if (services_.isBarConcealed && services_.isBarConcealed()) {
        return;
    }
    const auto frame = services_.barFrame ? services_.barFrame() : std::nullopt;
    if (!frame || !frame->contains(services_.monitors->mouseLocation())) {
        return;
    }
    if (event.phase & platform::scrollphase::began) {
        scrollAccumulator_.reset();
    }
    std::int64_t sensitivity = 1;
    if (storedSettings()) {
        sensitivity = GroupMembershipExtension::scrollSensitivity(
            setting(groupMembershipOwner, GroupMembershipExtension::scrollSensitivityKey));
    }
    if (sensitivity != scrollAccumulator_.sensitivity()) {
        scrollAccumulator_ = ScrollStepAccumulator(sensitivity);
    }
    auto ticks =
        scrollAccumulator_.feed(scrollMainAxisDelta(event), event.hasPreciseScrollingDeltas,
                                event.momentumPhase != platform::scrollphase::none);
    if (ticks.empty()) {
        return;
    }
    if (const auto stored = storedSettings()) {
        const bool inverted = stored->invertsScrollDirection();
        for (auto& tick : ticks) {
            tick = InteractionDispatchDecision::direction(tick, inverted);
        }
    }
    const auto view = itemView(event);
    if (view) {
        const auto point = resolveInteractionPoint(view, InteractionVector::scroll);
        std::optional<InteractionAction> action;
        if (const auto stored = storedSettings()) {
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
            services_.towers->clearWarm();
            services_.towers->dismissTowerIfOpen();
            startInteraction(*action, point, tick == GestureDirection::mainEnd);
        }
        return;
    }
    const ModifierSet modifiers = modifiersOf(event.modifierFlags);
    for (const auto tick : ticks) {
        backgroundScrollStep(tick, modifiers);
    }
}

double InputRouter::scrollMainAxisDelta(const platform::Event& event) const {
    const auto shape = bar();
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

std::vector<FocusSlot> InputRouter::spaceFocusSlots() const {
    std::vector<FocusSlot> slots;
    const auto views = barViews();
    if (!views) {
        return slots;
    }
    // The current desktop stands after the desktops before it and before the others, wherever
    // the bar's other items stand (kept launchers, an empty main section): only desktops are
    // stepped over.
    bool currentPlaced = false;
    for (const auto& view : views->itemViews()) {
        const auto facts = viewFacts(view.get());
        if (!facts) {
            continue;
        }
        const auto owner = services_.resolution->sourceID(facts->identity);
        if (!owner || (*owner != spacesSourceID && *owner != spaceGroupsSourceID)) {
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

void InputRouter::backgroundScrollStep(GestureDirection direction, ModifierSet modifiers) {
    platform::assertMainThread("InputRouter.backgroundScrollStep");
    const auto views = barViews();
    if (!views) {
        return;
    }
    const auto switches = setting(spacesOwner, "switchSpacesOnScroll");
    if (switches && *switches == "false") {
        return;
    }
    const auto bindings = services_.gestureBindings->unionList();
    const auto match = BindingResolver::match(direction, modifiers, bindings);
    if (!match) {
        return;
    }
    const std::string verb = bindings[*match].invokes;
    // A step starts from the desktop shown: the frontmost window is on it, and it has no item of
    // its own to start from, so it is the slot standing where the bar's own items are.
    const auto slots = spaceFocusSlots();
    const std::optional<ItemIdentity> current = currentSpaceSlot;
    const auto next = services_.focusRouter->step(direction, slots, current);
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
    platform::spawn(*services_.executor, &InputRouter::runBackgroundVerb, shared_from_this(), verb,
                    *next)
        .detach();
}

platform::Task<void> InputRouter::runBackgroundVerb(std::shared_ptr<InputRouter> router,
                                                    std::string verb, ItemIdentity identity) {
    auto& verbs = router->services_.focusRouter->verbs();
    co_await verbs.invoke(std::move(verb), std::move(identity), std::nullopt);
}

} // namespace vorlane::input
