// Presses, releases and clicks on the bar: a release within 4 points of its press is a click
// and invokes the verb the item's bindings give for the button and modifiers; a press that moves
// further becomes a drag of the item, or of its whole group when it was held long enough first.
#pragma once

#include "Engine/Surface/ModifierSet.h"
#include "Engine/Surface/PointerButton.h"
#include "Hosting/Interaction/PressDragGesture.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/UI/Events.h"
#include "Vorlane/Input/InteractionRunner.h"
#include "Vorlane/Input/ItemDrags.h"
#include "Vorlane/Input/ItemHitTesting.h"
#include "Vorlane/Input/RouterContext.h"

#include <memory>
#include <optional>
#include <string>

namespace vorlane::input {

// Main thread only.
class ClickRouting {
public:
    static constexpr double movementThreshold = 4.0;

    // The press in progress.
    struct PressTracking {
        std::weak_ptr<platform::View> view;
        PressDragGesture gesture;
        PointerButton button = PointerButton::primary;
        ModifierSet modifiers;
    };

    ClickRouting(const RouterContext& context, const ItemHitTesting& hits,
                 InteractionRunner& interactions, ItemDrags& drags)
        : context_(context), hits_(hits), interactions_(interactions), itemDrags_(drags) {}

    void handlePress(const platform::Event& event);
    void handlePressDrag(const platform::Event& event);
    void handleRelease(const platform::Event& event);
    // Invokes the verb on the item; "activate" goes through the interaction bindings.
    void performClick(const std::string& verb, const std::shared_ptr<platform::View>& view);
    // The view a drag takes: the enclosing group container when the press escalates.
    std::shared_ptr<platform::View> dragTargetView(const std::shared_ptr<platform::View>& pressed,
                                                   bool escalate) const;
    const std::optional<PressTracking>& pressTracking() const { return pressTracking_; }

private:
    static platform::Task<void> invokeVerb(std::weak_ptr<ClickRouting> clicks, std::string verb,
                                           ItemIdentity identity);

    const RouterContext& context_;
    const ItemHitTesting& hits_;
    InteractionRunner& interactions_;
    ItemDrags& itemDrags_;
    std::optional<PressTracking> pressTracking_;
};

} // namespace vorlane::input
