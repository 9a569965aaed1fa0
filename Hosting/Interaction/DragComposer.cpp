// The render plan of a drag.
#include "Hosting/Interaction/DragComposer.h"

namespace vorlane::DragComposer {

DragRenderPlan plan(const DragPhase& phase) {
    DragRenderPlan plan;
    // A pending removal is tested first because the plan holds a single hidden identity: while one
    // is set, the dragged item, if another, stays drawn in place.
    if (phase.pendingAcceptDropRemoval) {
        plan.hiddenIdentity = phase.pendingAcceptDropRemoval;
    } else if (phase.draggedRef && !phase.draggedRef->isSpacesTile) {
        plan.hiddenIdentity = phase.draggedRef->identity;
    }
    plan.shiftOffsets = phase.layout.offsets;
    plan.settleOrigins = phase.settleOrigins;
    return plan;
}

} // namespace vorlane::DragComposer
