// Turns the phase of a drag into the plan the render pass draws: which view is not drawn in
// place, which views shift along the bar, and where settling views fly back from.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Hosting/Interaction/DropGapPreview.h"
#include "Platform/Geometry/Geometry.h"

#include <optional>
#include <unordered_map>

namespace vorlane {

// What the render pass needs of a drag.
struct DragPhase {
    struct DraggedRef {
        ItemIdentity identity;
        // A desktop Space tile stays drawn in place while dragged.
        bool isSpacesTile = false;
        bool operator==(const DraggedRef&) const = default;
    };

    std::optional<DraggedRef> draggedRef;
    // An item whose removal waits because its drop went to a target's accept-drop verb.
    std::optional<ItemIdentity> pendingAcceptDropRemoval;
    DropGapPreview::Layout layout;
    // Where each settling item's view starts its flight back into place.
    std::unordered_map<ItemIdentity, platform::Rect> settleOrigins;

    bool operator==(const DragPhase&) const = default;
};

struct DragRenderPlan {
    std::optional<ItemIdentity> hiddenIdentity;
    std::unordered_map<ItemIdentity, double> shiftOffsets;
    std::unordered_map<ItemIdentity, platform::Rect> settleOrigins;

    bool operator==(const DragRenderPlan&) const = default;
};

namespace DragComposer {

// Hides the item whose accept-drop removal is pending, else the dragged item unless it is a
// Space tile; shifts by the layout's offsets (the layout's own hidden identity is not consulted)
// and passes the settle origins through.
DragRenderPlan plan(const DragPhase& phase);

} // namespace DragComposer

} // namespace vorlane
