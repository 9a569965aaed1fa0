// Which item view lies under the pointer (a member of a group before the group) and what a click
// or scroll on it acts on. A reader only: every part of the router that needs the item under a
// point asks it, and it changes nothing.
#pragma once

#include "Hosting/Interaction/InteractionBindings.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/View.h"
#include "Vorlane/Input/RouterContext.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::input {

// What a click or scroll on an item view acts on.
struct ResolvedInteractionPoint {
    InteractionScope scope = InteractionScope::topLevel;
    ItemIdentity target;
    std::optional<ItemIdentity> container;
    std::optional<std::string> groupIdentityToken;
    bool operator==(const ResolvedInteractionPoint&) const = default;
};

// Main thread only.
class ItemHitTesting {
public:
    // The planted faults of the hit test: it stops at a group instead of the member under the
    // pointer; a point over any member of a group answers the group's first visible member; the
    // canvas beneath the items answers a press, so it lands on no item.
    static constexpr std::string_view hitTestTakesContainerFault =
        "input-router-hit-test-takes-container";
    static constexpr std::string_view memberHitTakesFirstFault =
        "input-router-member-hit-takes-first";
    static constexpr std::string_view hitTestAnswersCanvasFault =
        "input-router-hit-test-answers-canvas";

    explicit ItemHitTesting(const RouterContext& context) : context_(context) {}

    // The item view under an event of the bar's window (a member before its container).
    std::shared_ptr<platform::View> itemView(const platform::Event& event) const;
    // The front-most visible top-level item view whose frame holds the point (bar host
    // coordinates).
    std::shared_ptr<platform::View> topLevelItemView(platform::Point point) const;
    std::shared_ptr<platform::View> topLevelItemView(const ItemIdentity& identity) const;
    // A visible member of a group container under a point of the container's superview.
    std::shared_ptr<platform::View> memberView(const std::shared_ptr<platform::View>& container,
                                               platform::Point point) const;
    std::vector<std::shared_ptr<platform::View>>
    memberViews(const std::shared_ptr<platform::View>& view) const;
    ResolvedInteractionPoint resolveInteractionPoint(const std::shared_ptr<platform::View>& view,
                                                     InteractionVector vector) const;

private:
    const RouterContext& context_;
};

} // namespace vorlane::input
