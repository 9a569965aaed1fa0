// The interactions clicks and scrolls start on items, one after another.
#include "Vorlane/Input/InteractionRunner.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Hosting/Interaction/GroupClickCycle.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Sources/Common/ExpandableMembers.h"

#include <algorithm>

namespace vorlane::input {

void InteractionRunner::start(InteractionAction action, const ResolvedInteractionPoint& point,
                              InteractionVector vector, bool forward) {
    auto handle = platform::spawn(*context_.services.executor, &InteractionRunner::perform, last_,
                                  context_.weakly(*this), action, vector, point.scope, point.target,
                                  point.container, forward);
    last_ = handle.completion();
    handle.detach();
}

platform::Task<std::vector<SourceItem>> InteractionRunner::expandedMembers(SourceItem item) {
    std::vector<SourceItem> members = co_await expandableMembers(item);
    if (members.empty()) {
        co_return std::vector<SourceItem>{std::move(item)};
    }
    std::vector<SourceItem> result;
    for (auto& child : members) {
        std::vector<SourceItem> grandchildren = co_await expandableMembers(child);
        if (grandchildren.empty()) {
            result.push_back(std::move(child));
        } else {
            for (auto& grandchild : grandchildren) {
                result.push_back(std::move(grandchild));
            }
        }
    }
    co_return result;
}

platform::Task<std::vector<ItemIdentity>> InteractionRunner::activationTargets(SourceItem item) {
    if (item.capabilities.hasHandler(CapabilityKeys::activate)) {
        co_return std::vector<ItemIdentity>{item.identity};
    }
    const ItemIdentity own = item.identity;
    const auto members = co_await expandedMembers(std::move(item));
    std::vector<ItemIdentity> identities;
    for (const auto& member : members) {
        identities.push_back(member.identity);
    }
    co_return InteractionDispatchDecision::activationTargets(own, false, identities);
}

platform::Task<bool> InteractionRunner::hasMembersOrWindows(SourceItem item,
                                                            const WindowService& windows) {
    if (!(co_await expandableMembers(item)).empty()) {
        co_return true;
    }
    if (WindowIdentity::parse(item.identity.token)) {
        co_return true;
    }
    const auto application = namedApplication(item.identity);
    if (!application) {
        co_return false;
    }
    const auto open = windows.currentWindows();
    co_return std::any_of(open.begin(), open.end(), [&](const WindowInfo& window) {
        return window.ownerBundleID == *application;
    });
}

platform::Task<void>
InteractionRunner::perform(std::optional<platform::TaskCompletion<void>> previous,
                           std::weak_ptr<InteractionRunner> runner, InteractionAction action,
                           InteractionVector vector, InteractionScope scope, ItemIdentity target,
                           std::optional<ItemIdentity> container, bool forward) {
    if (previous) {
        try {
            co_await *previous;
        } catch (const std::exception&) {
            // The one before failed or was cancelled: this one still acts, unless it was
            // cancelled itself while it waited.
        }
        co_await platform::checkCancellation();
    }
    std::optional<SourceItem> item;
    {
        const auto self = runner.lock();
        if (!self) {
            co_return;
        }
        const auto items = self->context_.items();
        if (scope != InteractionScope::background && items) {
            // Named first: g++ 12 destroys a temporary built in an awaited call's arguments
            // twice, and a member's container identity is such a temporary.
            std::optional<ItemIdentity> within =
                scope == InteractionScope::child ? container : std::nullopt;
            item = co_await items->sourceItem(target, std::move(within));
        }
    }
    ItemIdentity chosen = target;
    if (item && action == InteractionAction::cycle && vector == InteractionVector::scroll) {
        // A wheel steps through windows: over an item with none (the trash, a launcher whose
        // application is not running) each tick would open something anew, one per tick.
        std::shared_ptr<WindowService> windows;
        if (const auto self = runner.lock()) {
            windows = self->context_.services.windows;
        }
        SourceItem scrolled = *item;
        if (!windows || !co_await hasMembersOrWindows(std::move(scrolled), *windows)) {
            co_return;
        }
    }
    if (item) {
        SourceItem found = *item;
        const auto targets = co_await activationTargets(std::move(found));
        if (action == InteractionAction::activate) {
            if (!targets.empty()) {
                chosen = targets.front();
            }
        } else {
            const auto self = runner.lock();
            if (!self) {
                co_return;
            }
            const auto order = self->context_.services.windows->focusOrder();
            const std::optional<ItemIdentity> frontmost =
                order.empty() ? std::nullopt : std::optional(order.front());
            const auto next = forward ? GroupClickCycle::next(targets, frontmost)
                                      : GroupClickCycle::previous(targets, frontmost);
            if (next) {
                chosen = *next;
            }
        }
    }
    const auto self = runner.lock();
    if (!self) {
        co_return;
    }
    const auto verbs = self->context_.services.verbs;
    std::string verb = "activate";
    std::optional<SourceItem> live;
    co_await verbs->invoke(std::move(verb), std::move(chosen), std::move(live));
}

} // namespace vorlane::input
