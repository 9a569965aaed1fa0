// The parts the input router hands the pointer's events to, and the drag state it keeps, as one
// port: a reader that drives or reads those parts is handed this, never the router that owns the
// event monitors, so that it depends on the parts alone and not on how the router is assembled
// (its monitors, its context, the order its parts are made in).
#pragma once

#include "Hosting/Interaction/DragComposer.h"
#include "Platform/UI/Events.h"

#include <optional>

namespace vorlane {

namespace drag {
class DragSession;
} // namespace drag

namespace input {

class ClickRouting;
class DragEnd;
class DragGeometry;
class DropCommit;
class GroupMenus;
class InteractionRunner;
class ItemDrags;
class ItemHitTesting;
class ItemMenus;
class OverlapHover;
class RightClickRouting;
struct InputRouterServices;

// Main thread only, like the router.
class InputRouterParts {
public:
    virtual ~InputRouterParts() = default;

    // The click monitor's handler: presses, drags and releases of the left and other buttons go
    // to the click routing; returns the event unchanged.
    virtual platform::Event routeClickMonitorEvent(const platform::Event& event) = 0;

    // The drag state the render pass reads.
    virtual std::optional<DragPhase> dragRenderState() const = 0;
    virtual std::optional<DragRenderPlan> dragRenderSummary() const = 0;
    virtual drag::DragSession& dragSession() = 0;

    virtual const ItemHitTesting& hitTesting() const = 0;
    virtual InteractionRunner& interactions() = 0;
    virtual OverlapHover& overlapHover() = 0;
    virtual ItemMenus& itemMenus() = 0;
    virtual GroupMenus& groupMenus() = 0;
    virtual RightClickRouting& rightClicks() = 0;
    virtual DragGeometry& dragGeometry() = 0;
    virtual DragEnd& dragEnd() = 0;
    virtual DropCommit& dropCommit() = 0;
    virtual ItemDrags& itemDrags() = 0;
    virtual ClickRouting& clicks() = 0;

    virtual const InputRouterServices& services() const = 0;
};

} // namespace input

} // namespace vorlane
