// Which item view lies under the pointer (a member of a group before the group), what a click or
// scroll on it acts on, and the drop marks a drag shows on items.
#include "Vorlane/Input/InputRouter.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Hosting/Interaction/GroupClickCycle.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/ExpandableMembers.h"
#include "Sources/Common/SourceItemList.h"

#include <nlohmann/json.hpp>

namespace vorlane::input {

// The checks run from the outside in: bar present, event on the bar's window, then a top-level
// item, then a member inside it. A point on a group but on none of its members gives the group
// itself; a point on no item gives null.
std::shared_ptr<platform::View> InputRouter::itemView(const platform::Event& event) const {
    const auto views = barViews();
    if (!views) {
        return nullptr;
    }
    const auto container = views->contentContainer();
    if (!container || !isOnBarWindow(event, container)) {
        return nullptr;
    }
    if (platform::plantedFault(hitTestAnswersCanvasFault)) {
        return nullptr;
    }
    // Points are taken in the item container, so the panel's growth reserve never counts.
    const platform::Point point = container->convertFromWindow(event.locationInWindow);
    const auto top = topLevelItemView(point);
    if (!top) {
        return nullptr;
    }
    // With this planted fault on, the group is returned even where a member would be found.
    if (platform::plantedFault(hitTestTakesContainerFault)) {
        return top;
    }
    if (auto member = memberView(top, point)) {
        return member;
    }
    return top;
}

std::shared_ptr<platform::View> InputRouter::topLevelItemView(platform::Point point) const {
    const auto views = barViews();
    const auto container = views ? views->contentContainer() : nullptr;
    if (!container) {
        return nullptr;
    }
    const auto& subviews = container->subviews();
    // Walked from the last subview to the first, so the later one wins where frames overlap: with
    // frames spanning 0 to 40 and 30 to 70, a point at 35 hits the second. Hidden views and
    // subviews without item facts are passed over.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        const auto& view = *it;
        if (viewFacts(view.get()) && !view->isHidden() && view->frame().contains(point)) {
            return view;
        }
    }
    return nullptr;
}

// Unlike the search by point, this one does not skip hidden views, so an item can be found by
// identity while it is not shown. The first match in subview order is returned.
std::shared_ptr<platform::View> InputRouter::topLevelItemView(const ItemIdentity& identity) const {
    const auto views = barViews();
    const auto container = views ? views->contentContainer() : nullptr;
    if (!container) {
        return nullptr;
    }
    for (const auto& view : container->subviews()) {
        const auto facts = viewFacts(view.get());
        if (facts && facts->identity == identity) {
            return view;
        }
    }
    return nullptr;
}

// The point must be in the coordinates of the container's superview, as topLevelItemView takes it.
// Member frames are compared in the container's own space, so the point is first converted by way
// of the window. Null means the view is not a group or no visible member is there.
std::shared_ptr<platform::View>
InputRouter::memberView(const std::shared_ptr<platform::View>& container,
                        platform::Point point) const {
    if (!container || !isGroupContainer(container.get())) {
        return nullptr;
    }
    // From the container's superview into the container's own bounds.
    const platform::Point inWindow =
        container->superview() ? container->superview()->convertToWindow(point) : point;
    const platform::Point local = container->convertFromWindow(inWindow);
    const auto& subviews = container->subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        const auto& view = *it;
        if (viewFacts(view.get()) && !view->isHidden() && view->frame().contains(local)) {
            if (platform::plantedFault(memberHitTakesFirstFault)) {
                for (const auto& first : subviews) {
                    if (viewFacts(first.get()) && !first->isHidden()) {
                        return first;
                    }
                }
            }
            return view;
        }
    }
    return nullptr;
}

// Members in subview order, hidden ones included. A view that is not a group gives an empty list,
// the same as a group without members.
std::vector<std::shared_ptr<platform::View>>
InputRouter::memberViews(const std::shared_ptr<platform::View>& view) const {
    std::vector<std::shared_ptr<platform::View>> members;
    if (!view || !isGroupContainer(view.get())) {
        return members;
    }
    for (const auto& subview : view->subviews()) {
        if (viewFacts(subview.get())) {
            members.push_back(subview);
        }
    }
    return members;
}

// Turns the view that was hit into what the interaction acts on. The classifier picks the scope
// from the surrounding group, the capabilities of the view and the vector; the switch then fills
// in the target. A view without facts gives a default identity as its own.
InputRouter::ResolvedInteractionPoint
InputRouter::resolveInteractionPoint(const std::shared_ptr<platform::View>& view,
                                     InteractionVector vector) const {
    const auto facts = viewFacts(view.get());
    const auto parent = superItemView(view);
    std::optional<ItemViewFacts> container;
    if (parent && isGroupContainer(parent.get())) {
        container = viewFacts(parent.get());
    }
    const bool vendsExpandable = facts && facts->vends(CapabilityKeys::expandable);
    const bool vendsActivate = facts && facts->vends(CapabilityKeys::activate);
    const auto scope = InteractionScopeClassifier::scope(container.has_value(), vendsExpandable,
                                                         vendsActivate, vector);
    const ItemIdentity own = facts ? facts->identity : ItemIdentity{};
    ResolvedInteractionPoint point;
    point.scope = scope;
    switch (scope) {
    case InteractionScope::topLevel:
    case InteractionScope::background:
        point.target = own;
        break;
    case InteractionScope::container:
        // The interaction acts on the group around the view, or on the view itself when it sits in
        // no group. The token names the same identity as the target.
        point.target = container ? container->identity : own;
        point.groupIdentityToken = point.target.token;
        break;
    case InteractionScope::child:
        point.target = own;
        // The member stays the target, but its group goes along as container: performInteraction
        // uses it to look the member up.
        if (container) {
            point.container = container->identity;
            point.groupIdentityToken = container->identity.token;
        }
        break;
    }
    return point;
}

bool InputRouter::isSpacesTile(const ItemIdentity& identity) const {
    const auto owner = services_.resolution->sourceID(identity);
    return owner && *owner == spacesSourceID;
}

// Moves the drop mark to the given item, or takes it away when the mark is unmarked or there is no
// view. dropMarkedIdentity remembers the item by identity, so the mark can be removed later by
// looking its view up again.
void InputRouter::markDropTarget(const std::shared_ptr<platform::View>& view,
                                 ApplicationFileDrop::Mark mark) {
    platform::assertMainThread("InputRouter.markDropTarget");
    ApplicationFileDrop::Mark effective = mark;
    if (storedSettings()) {
        const auto stored = setting(hostSettingsOwner, "showDropTargetMark");
        // Only the stored text "false" turns marks off; a missing or different value leaves them
        // on. The mark becomes unmarked instead of the method returning, so one already shown is
        // still cleared below.
        if (stored && *stored == "false") {
            effective = ApplicationFileDrop::Mark::unmarked;
        }
    }
    // Touches only the view. The stored identity is left for the code that follows, which
    // overwrites or resets it.
    const auto clearMarked = [this] {
        if (!dragSession_.dropMarkedIdentity) {
            return;
        }
        if (const auto marked = topLevelItemView(*dragSession_.dropMarkedIdentity)) {
            services_.views->setDragMark(*marked, DragMark::none);
        }
    };
    if (effective != ApplicationFileDrop::Mark::unmarked && view) {
        const auto facts = viewFacts(view.get());
        if (!facts) {
            return;
        }
        if (dragSession_.dropMarkedIdentity == facts->identity) {
            return;
        }
        if (!platform::plantedFault(dropMarkKeepsPreviousFault)) {
            clearMarked();
        }
        const DragMark shown = effective == ApplicationFileDrop::Mark::accepts
                                   ? DragMark::takesDrop
                                   : DragMark::refusesDrop;
        if (services_.views->dragMark(*view) != shown) {
            services_.views->setDragMark(*view, shown);
        }
        dragSession_.dropMarkedIdentity = facts->identity;
        return;
    }
    clearMarked();
    dragSession_.dropMarkedIdentity.reset();
}

// Moves the grouping mark from one item to another; either side may be empty, which covers
// entering and leaving. The old view is cleared before the new one is marked, and a view already
// in the wanted state is not written again.
void InputRouter::markGroupingTarget(const std::optional<ItemIdentity>& previous,
                                     const std::optional<ItemIdentity>& next) {
    platform::assertMainThread("InputRouter.markGroupingTarget");
    if (previous && next && *previous == *next) {
        return;
    }
    if (previous) {
        if (const auto view = topLevelItemView(*previous);
            view && services_.views->dragMark(*view) != DragMark::none) {
            services_.views->setDragMark(*view, DragMark::none);
        }
    }
    if (next) {
        if (const auto view = topLevelItemView(*next);
            view && services_.views->dragMark(*view) != DragMark::grouping) {
            services_.views->setDragMark(*view, DragMark::grouping);
        }
    }
}

// ---- Interaction actions ----

void InputRouter::startInteraction(InteractionAction action, const ResolvedInteractionPoint& point,
                                   bool forward) {
    // Interactions run one after another: each task receives the completion of the one before and
    // waits for it. interactionTask_ must be read here before it is replaced below, or the new
    // task would not have its predecessor to wait for.
    auto handle = platform::spawn(*services_.executor, &InputRouter::performInteraction,
                                  interactionTask_, weak_from_this(), action, point.scope,
                                  point.target, point.container, forward);
    interactionTask_ = handle.completion();
    handle.detach();
}

// Opens up at most two levels. For a group with A and B, where B holds B1 and B2, the result is A,
// B1, B2, without B. An item with no members comes back alone, so the list is not empty.
platform::Task<std::vector<SourceItem>> InputRouter::expandedMembers(SourceItem item) {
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

// An item that handles activate itself is its only target and is not expanded.
platform::Task<std::vector<ItemIdentity>> InputRouter::activationTargets(SourceItem item) {
    if (item.capabilities.hasHandler(CapabilityKeys::activate)) {
        co_return std::vector<ItemIdentity>{item.identity};
    }
    // Saved first, because the item is moved into expandedMembers.
    const ItemIdentity own = item.identity;
    const auto members = co_await expandedMembers(std::move(item));
    std::vector<ItemIdentity> identities;
    for (const auto& member : members) {
        identities.push_back(member.identity);
    }
    co_return InteractionDispatchDecision::activationTargets(own, false, identities);
}

platform::Task<void>
InputRouter::performInteraction(std::optional<platform::TaskCompletion<void>> previous,
                                std::weak_ptr<InputRouter> router, InteractionAction action,
                                InteractionScope scope, ItemIdentity target,
                                std::optional<ItemIdentity> container, bool forward) {
    if (previous) {
        try {
            co_await *previous;
        } catch (const std::exception&) {
            // The one before failed or was cancelled: this one still acts, unless it was
            // cancelled itself while it waited.
        }
        // Outside the try, so that cancellation of this task ends it rather than being swallowed
        // like the outcome of the one before.
        co_await platform::checkCancellation();
    }
    std::optional<SourceItem> item;
    {
        const auto self = router.lock();
        if (!self) {
            co_return;
        }
        const auto items = self->items();
        if (scope != InteractionScope::background && items) {
            // Named first: g++ 12 destroys a temporary built in an awaited call's arguments
            // twice, and a member's container identity is such a temporary.
            std::optional<ItemIdentity> within =
                scope == InteractionScope::child ? container : std::nullopt;
            item = co_await items->sourceItem(target, std::move(within));
        }
    }
    // The fallback for the cases below: if the item is not found or gives no targets to choose
    // from, the verb still goes to the original target.
    ItemIdentity chosen = target;
    if (item) {
        SourceItem found = *item;
        const auto targets = co_await activationTargets(std::move(found));
        // Activating takes the first target. Any other action steps forward or back through the
        // targets, counted from the frontmost window.
        if (action == InteractionAction::activate) {
            if (!targets.empty()) {
                chosen = targets.front();
            }
        } else {
            const auto self = router.lock();
            if (!self) {
                co_return;
            }
            const auto order = self->services_.windows->focusOrder();
            const std::optional<ItemIdentity> frontmost =
                order.empty() ? std::nullopt : std::optional(order.front());
            const auto next = forward ? GroupClickCycle::next(targets, frontmost)
                                      : GroupClickCycle::previous(targets, frontmost);
            if (next) {
                chosen = *next;
            }
        }
    }
    // A fresh lock, since the router may have gone away during the waits above.
    const auto self = router.lock();
    if (!self) {
        co_return;
    }
    const auto verbs = self->services_.verbs;
    std::string verb = "activate";
    std::optional<SourceItem> live;
    co_await verbs->invoke(std::move(verb), std::move(chosen), std::move(live));
}

} // namespace vorlane::input
