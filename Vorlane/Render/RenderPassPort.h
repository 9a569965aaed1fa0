// The render pass as the towers and the input router reach it: what its latest pass left (its
// parts) and the few steps they take on it: a pass, the drag's marks on it, the flight of a
// released item and the raised item of an overlapping bar. They are linked to this, never to the
// render coordinator, so that neither depends on how the coordinator is made.
#pragma once

#include "Engine/Geometry/HoverStyles.h"
#include "Engine/Model/ItemIdentity.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Task.h"
#include "Vorlane/Render/RenderPassParts.h"
#include "Vorlane/Render/RenderPorts.h"
#include "Vorlane/Render/RenderStageStates.h"

#include <optional>

namespace vorlane {

// Main thread only, like the render coordinator.
class RenderPassPort : public RenderPassParts {
public:
    // ---- Passes ----
    // Resolves the item tree and renders it; false when a newer refresh superseded this one.
    virtual platform::Task<bool> refresh() = 0;
    // A pass over what the sources last answered, asking only the sources that signalled a
    // change.
    virtual platform::Task<bool> refreshParkedWork() = 0;
    // Requests of a quiet period collapse into one refresh.
    virtual void refreshCoalesced() = 0;
    // The next pass rebuilds every view.
    virtual void invalidateRenderGate() = 0;

    // ---- The drag ----
    virtual DockEdge edge() const = 0;
    // Whether a drag still shapes the passes: its render state, or the origins it settles from.
    virtual bool dragShapesPasses() const = 0;
    // What the drag hides and shows of the bar; none without a drag.
    virtual std::optional<DragRenderPlan> dragRenderSummary() const = 0;
    // Member views of the withheld or flying item are hidden, every other member view shown.
    virtual void updateMemberViewVisibility() = 0;
    // The item released at `origin` (the item container's coordinates) flies to its place; nothing
    // when no view has the identity.
    virtual void launchSettleFlightFrom(const ItemIdentity& identity, platform::Rect origin) = 0;
    // A new drag began: the flight ends at once and the item shows where it stands.
    virtual void endSettleFlight() = 0;

    // ---- The overlap hover ----
    // The lift field of the rise hover effect; the identity field under any other effect.
    virtual HoverField hoverRisePeakLift() const = 0;
    // The item the views stack toward while neighbours overlap (none: the first).
    virtual void setRaisedOverlapIdentity(std::optional<ItemIdentity> identity) = 0;
};

} // namespace vorlane
