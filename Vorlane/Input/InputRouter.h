// The one object of the program that turns the pointer's events on the bar into actions. It owns
// the event monitors and its parts, and hands each event to one of them: presses, releases and
// clicks to the click routing, scroll steps to the scroll routing, pointer moves to the overlap
// hover, right clicks to the right-click routing, and the drop target's events to the drag
// destination. One per bar controller, which holds it; it reads the bar through the ports its host
// parts are made of.
#pragma once

#include "Hosting/Interaction/DragComposer.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/UI/Events.h"
#include "Vorlane/Drag/DragSession.h"
#include "Vorlane/Input/ClickRouting.h"
#include "Vorlane/Input/DragDestination.h"
#include "Vorlane/Input/DragEnd.h"
#include "Vorlane/Input/DragGeometry.h"
#include "Vorlane/Input/DropCommit.h"
#include "Vorlane/Input/DropMarks.h"
#include "Vorlane/Input/GroupMenus.h"
#include "Vorlane/Input/InputPorts.h"
#include "Vorlane/Input/InputRouterParts.h"
#include "Vorlane/Input/InteractionRunner.h"
#include "Vorlane/Input/ItemDrags.h"
#include "Vorlane/Input/ItemHitTesting.h"
#include "Vorlane/Input/ItemMenus.h"
#include "Vorlane/Input/OverlapHover.h"
#include "Vorlane/Input/RightClickRouting.h"
#include "Vorlane/Input/RouterContext.h"
#include "Vorlane/Input/ScrollRouting.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace vorlane::input {

// Main thread only. Made through create(): every monitor handler, menu row and task holds it
// (or one of its parts) weakly and does nothing once it is gone.
class InputRouter final : public InputRouterParts,
                          public std::enable_shared_from_this<InputRouter> {
public:
    static constexpr std::uint64_t scrollMonitorMask = 0x400000;
    static constexpr std::uint64_t moveMonitorMask = 0x20;
    static constexpr std::string_view spacesSourceID = RouterContext::spacesSourceID;
    static constexpr std::string_view spaceGroupsSourceID = RouterContext::spaceGroupsSourceID;
    static constexpr std::string_view hitTestTakesContainerFault =
        ItemHitTesting::hitTestTakesContainerFault;
    static constexpr std::string_view memberHitTakesFirstFault =
        ItemHitTesting::memberHitTakesFirstFault;
    static constexpr std::string_view hitTestAnswersCanvasFault =
        ItemHitTesting::hitTestAnswersCanvasFault;
    static constexpr std::string_view groupMembershipOwner = RouterContext::groupMembershipOwner;
    static constexpr std::string_view hostSettingsOwner = RouterContext::hostSettingsOwner;
    static constexpr std::string_view spacesOwner = RouterContext::spacesOwner;

    using ResolvedInteractionPoint = input::ResolvedInteractionPoint;

    static std::shared_ptr<InputRouter> create(InputRouterServices services, RouterHostPorts host);
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // ---- Monitors ----
    // Keeps the click monitor the bar controller installed over this router (null when the
    // system gave none), disposing the one held before.
    void setClickMonitor(std::shared_ptr<platform::Disposable> token);
    // A local and a global monitor each, unless the field holds one already.
    void installScrollMonitors();
    void installOverlapMoveMonitors();
    // Removes all five monitors; a press in progress, the interaction chain and the drag state
    // stay.
    void tearDown();
    bool hasClickMonitor() const { return clickMonitor_ != nullptr; }
    bool hasScrollMonitors() const { return scrollMonitor_ && globalScrollMonitor_; }
    bool hasMoveMonitors() const { return overlapMoveMonitor_ && overlapGlobalMoveMonitor_; }
    // The click monitor's handler: presses, drags and releases of the left and other buttons go
    // to the click routing; returns the event unchanged.
    platform::Event routeClickMonitorEvent(const platform::Event& event) override;
    // The right click monitor's and the panel's handler.
    void handleRightClick(const platform::Event& event) { rightClicks_.handleRightClick(event); }

    // ---- Drag state for the render pass ----
    std::optional<DragPhase> dragRenderState() const override;
    std::optional<DragRenderPlan> dragRenderSummary() const override;
    drag::DragSession& dragSession() override { return context_.dragSession; }

    // ---- The router's parts ----
    const ItemHitTesting& hitTesting() const override { return hits_; }
    InteractionRunner& interactions() override { return interactions_; }
    ScrollRouting& scroll() { return scroll_; }
    OverlapHover& overlapHover() override { return hover_; }
    ItemMenus& itemMenus() override { return itemMenus_; }
    GroupMenus& groupMenus() override { return groupMenus_; }
    RightClickRouting& rightClicks() override { return rightClicks_; }
    DragGeometry& dragGeometry() override { return geometry_; }
    DropMarks& dropMarks() { return marks_; }
    DragEnd& dragEnd() override { return dragEnd_; }
    DropCommit& dropCommit() override { return dropCommit_; }
    DragDestination& dragDestination() { return destination_; }
    ItemDrags& itemDrags() override { return itemDrags_; }
    ClickRouting& clicks() override { return clicks_; }

    const InputRouterServices& services() const override { return context_.services; }

private:
    InputRouter(InputRouterServices services, RouterHostPorts host);

    // First: the parts below hold it. Each part is made after the parts it holds.
    RouterContext context_;
    ItemHitTesting hits_;
    InteractionRunner interactions_;
    ScrollRouting scroll_;
    OverlapHover hover_;
    ItemMenus itemMenus_;
    GroupMenus groupMenus_;
    RightClickRouting rightClicks_;
    DragGeometry geometry_;
    DropMarks marks_;
    DragEnd dragEnd_;
    DropCommit dropCommit_;
    DragDestination destination_;
    ItemDrags itemDrags_;
    ClickRouting clicks_;
    std::shared_ptr<platform::Disposable> clickMonitor_;
    std::shared_ptr<platform::Disposable> scrollMonitor_;
    std::shared_ptr<platform::Disposable> globalScrollMonitor_;
    std::shared_ptr<platform::Disposable> overlapMoveMonitor_;
    std::shared_ptr<platform::Disposable> overlapGlobalMoveMonitor_;
};

} // namespace vorlane::input
