// Which item view lies under the pointer (a member of a group before the group) and what a click
// or scroll on it acts on.
#include "Vorlane/Input/ItemHitTesting.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Platform/Faults/PlantedFault.h"
#include "Vorlane/Input/GroupOfView.h"

#include <algorithm>

namespace vorlane::input {

namespace {

// The planted fault of a click on a member: it acts on the member's whole group instead.
constexpr std::string_view memberClickActsOnGroupFault = "member-click-acts-on-group";
// The planted fault that walks the item container from its first subview to its last, so an
// item drawn under a neighbour answers a point the neighbour covers.
constexpr std::string_view hitTestWalksFirstToLastFault =
    "input-router-hit-test-walks-first-to-last";

} // namespace

// Works in two steps over one point: first the top-level view that holds it, then, if that view is
// a group container, the member under the same point. Null means no bar views, no content
// container, an event that is not on the bar's window, or a point on no item.
std::shared_ptr<platform::View> ItemHitTesting::itemView(const platform::Event& event) const {
    const auto views = context_.barViews();
    if (!views) {
        return nullptr;
    }
    const auto container = views->contentContainer();
    if (!container || !context_.isOnBarWindow(event, container)) {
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
    if (platform::plantedFault(hitTestTakesContainerFault)) {
        return top;
    }
    // A point inside a group's frame but on no visible member, such as the gap between two
    // members, falls through to the group itself, so a group answers over its whole frame.
    if (auto member = memberView(top, point)) {
        return member;
    }
    return top;
}

// The point must already be in the content container's coordinates, since it is compared with the
// subviews' frames as they stand. itemView converts it from the window before calling.
std::shared_ptr<platform::View> ItemHitTesting::topLevelItemView(platform::Point point) const {
    const auto views = context_.barViews();
    const auto container = views ? views->contentContainer() : nullptr;
    if (!container) {
        return nullptr;
    }
    const auto& subviews = container->subviews();
    // View facts are what make a subview an item here: one without them is passed over even when
    // its frame holds the point, and so is a hidden one.
    const auto holds = [&](const std::shared_ptr<platform::View>& view) {
        return context_.viewFacts(view.get()) && !view->isHidden() && view->frame().contains(point);
    };
    if (platform::plantedFault(hitTestWalksFirstToLastFault)) {
        const auto found = std::find_if(subviews.begin(), subviews.end(), holds);
        return found != subviews.end() ? *found : nullptr;
    }
    // Later subviews are drawn over earlier ones, so the walk goes backwards and its first hit is
    // the front-most. If A and then B were added and both hold the point, B answers.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (holds(*it)) {
            return *it;
        }
    }
    return nullptr;
}

// Looks up by identity alone: neither the frame nor the hidden state is checked, so a hidden view
// can be returned. Members inside a group are not searched.
std::shared_ptr<platform::View>
ItemHitTesting::topLevelItemView(const ItemIdentity& identity) const {
    const auto views = context_.barViews();
    const auto container = views ? views->contentContainer() : nullptr;
    if (!container) {
        return nullptr;
    }
    for (const auto& view : container->subviews()) {
        const auto facts = context_.viewFacts(view.get());
        if (facts && facts->identity == identity) {
            return view;
        }
    }
    return nullptr;
}

std::shared_ptr<platform::View>
ItemHitTesting::memberView(const std::shared_ptr<platform::View>& container,
                           platform::Point point) const {
    // Null and plain item views are turned away here, so a caller can pass whatever top-level view
    // it found.
    if (!container || !context_.isGroupContainer(container.get())) {
        return nullptr;
    }
    // From the container's superview into the container's own bounds.
    const platform::Point inWindow =
        container->superview() ? container->superview()->convertToWindow(point) : point;
    // The members' frames are in the container's own coordinates, so the point goes there by way
    // of the window. With a container at (100, 0) in its superview and no flipping or scaling,
    // (130, 10) becomes (30, 10).
    const platform::Point local = container->convertFromWindow(inWindow);
    const auto& subviews = container->subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        const auto& view = *it;
        if (context_.viewFacts(view.get()) && !view->isHidden() && view->frame().contains(local)) {
            // Read only after a real hit, so a point in a gap between members still gives null
            // with the fault planted.
            if (platform::plantedFault(memberHitTakesFirstFault)) {
                for (const auto& first : subviews) {
                    if (context_.viewFacts(first.get()) && !first->isHidden()) {
                        return first;
                    }
                }
            }
            return view;
        }
    }
    return nullptr;
}

// Members come in subview order and, unlike in memberView, hidden ones are included. The list is
// empty for null or for a view that is not a group container.
std::vector<std::shared_ptr<platform::View>>
ItemHitTesting::memberViews(const std::shared_ptr<platform::View>& view) const {
    std::vector<std::shared_ptr<platform::View>> members;
    if (!view || !context_.isGroupContainer(view.get())) {
        return members;
    }
    for (const auto& subview : view->subviews()) {
        if (context_.viewFacts(subview.get())) {
            members.push_back(subview);
        }
    }
    return members;
}

ResolvedInteractionPoint
ItemHitTesting::resolveInteractionPoint(const std::shared_ptr<platform::View>& view,
                                        InteractionVector vector) const {
    const auto facts = context_.viewFacts(view.get());
    const auto parent = view ? groupContainerOf(*context_.services.views, *view) : nullptr;
    std::optional<ItemViewFacts> container;
    // A parent group counts only if its view has facts of its own. Without them the view is
    // classified like one outside a group.
    if (parent) {
        container = context_.viewFacts(parent.get());
    }
    const bool vendsExpandable = facts && facts->vends(CapabilityKeys::expandable);
    const bool vendsActivate = facts && facts->vends(CapabilityKeys::activate);
    auto scope = InteractionScopeClassifier::scope(container.has_value(), vendsExpandable,
                                                   vendsActivate, vector);
    if (container && vector == InteractionVector::click &&
        platform::plantedFault(memberClickActsOnGroupFault)) {
        scope = InteractionScope::container;
    }
    // With no facts the target is a default identity, so a caller still gets a point back instead
    // of a failure.
    const ItemIdentity own = facts ? facts->identity : ItemIdentity{};
    ResolvedInteractionPoint point;
    point.scope = scope;
    switch (scope) {
    case InteractionScope::topLevel:
    case InteractionScope::background:
        point.target = own;
        break;
    // For member m of group g this gives target g and g's token, with the container field left
    // unset. Outside a group the view's own identity stands in for both.
    case InteractionScope::container:
        point.target = container ? container->identity : own;
        point.groupIdentityToken = point.target.token;
        break;
    // For member m of group g this gives target m, with g as the container and g's token, so the
    // caller knows both the item acted on and the group around it.
    case InteractionScope::child:
        point.target = own;
        if (container) {
            point.container = container->identity;
            point.groupIdentityToken = container->identity.token;
        }
        break;
    }
    return point;
}

} // namespace vorlane::input
