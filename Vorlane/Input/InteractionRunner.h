// The interactions clicks and scrolls start on items: each one resolves the item, picks the
// window or member it reaches (the next one in focus order for a cycle) and invokes the verb,
// after the one started before it has finished.
#pragma once

#include "Engine/Resolution/SourceItem.h"
#include "Hosting/Interaction/InteractionBindings.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Vorlane/Input/ItemHitTesting.h"
#include "Vorlane/Input/RouterContext.h"

#include <memory>
#include <optional>
#include <vector>

namespace vorlane::input {

// Main thread only.
class InteractionRunner {
public:
    explicit InteractionRunner(const RouterContext& context) : context_(context) {}

    // Starts the action the gesture is bound to on the point once the interaction before it has
    // ended.
    void start(InteractionAction action, const ResolvedInteractionPoint& point,
               InteractionVector vector, bool forward);
    // The last interaction started; each new one waits for it.
    const std::optional<platform::TaskCompletion<void>>& lastStarted() const { return last_; }

    // The item targets an activation reaches: the item itself when it activates itself, else
    // its members (two levels deep), else the item.
    static platform::Task<std::vector<ItemIdentity>> activationTargets(SourceItem item);
    static platform::Task<std::vector<SourceItem>> expandedMembers(SourceItem item);
    // Whether a cycle over the item has anything to step through: members (a group's or an
    // application's windows), or the item is a window itself, or an application with a window
    // open now.
    static platform::Task<bool> hasMembersOrWindows(SourceItem item, const WindowService& windows);

private:
    static platform::Task<void> perform(std::optional<platform::TaskCompletion<void>> previous,
                                        std::weak_ptr<InteractionRunner> runner,
                                        InteractionAction action, InteractionVector vector,
                                        InteractionScope scope, ItemIdentity target,
                                        std::optional<ItemIdentity> container, bool forward);

    const RouterContext& context_;
    std::optional<platform::TaskCompletion<void>> last_;
};

} // namespace vorlane::input
