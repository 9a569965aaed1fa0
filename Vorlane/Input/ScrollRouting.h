// Scrolling over the bar: wheel and trackpad deltas along the main axis become steps; a step over
// an item cycles its windows (or does what the scroll binding says), a step over the empty bar
// moves from the desktop shown to the next or previous one along the bar and invokes the gesture
// binding's verb on the item standing for it.
#pragma once

#include "Engine/Surface/GestureDirection.h"
#include "Engine/Surface/ModifierSet.h"
#include "Hosting/Interaction/ScrollStepAccumulator.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/UI/Events.h"
#include "Vorlane/Input/InteractionRunner.h"
#include "Vorlane/Input/ItemHitTesting.h"
#include "Vorlane/Input/RouterContext.h"

#include <memory>
#include <string>
#include <vector>

namespace vorlane::input {

// Main thread only.
class ScrollRouting {
public:
    ScrollRouting(const RouterContext& context, const ItemHitTesting& hits,
                  InteractionRunner& interactions)
        : context_(context), hits_(hits), interactions_(interactions), accumulator_(1) {}

    // The scroll monitors' handler.
    void handleScroll(const platform::Event& event);
    double scrollMainAxisDelta(const platform::Event& event) const;
    void backgroundScrollStep(GestureDirection direction, ModifierSet modifiers);
    // The desktops in the bar's order, each as the item standing for it: a Space tile (an empty
    // desktop, a full-screen strip) or the group of a desktop's windows; the current desktop,
    // which has no item, as `currentSpaceSlot` (never stepped onto) where the bar's own items
    // stand, after the desktops before it.
    std::vector<FocusSlot> spaceFocusSlots() const;
    static inline const ItemIdentity currentSpaceSlot{"current-space"};
    const ScrollStepAccumulator& scrollAccumulator() const { return accumulator_; }

private:
    static platform::Task<void> runBackgroundVerb(std::shared_ptr<ScrollRouting> scroll,
                                                  std::string verb, ItemIdentity identity);

    const RouterContext& context_;
    const ItemHitTesting& hits_;
    InteractionRunner& interactions_;
    ScrollStepAccumulator accumulator_;
};

} // namespace vorlane::input
