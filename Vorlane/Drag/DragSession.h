// The state of drags over the bar that outlives a single drag event: the drag machine, the draft
// of the bar order a bar-item drag edits with the seed it started from and the overrides it found,
// the drawn geometry the draft's steps work over, the hysteresis of gap and container targeting,
// the file-drop marks and the rectangles released items settle from. Made once with the input
// router and reused by every drag; the drag routing and the draft operations fill it as a drag
// goes. Main thread only.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Engine/Resolution/ItemPlacement.h"
#include "Hosting/Interaction/ClosedInterval.h"
#include "Hosting/Interaction/DragMachine.h"
#include "Hosting/Interaction/DragZoneTargeting.h"
#include "Hosting/Interaction/DropRepositionMapping.h"
#include "Hosting/Interaction/GapFunnel.h"
#include "Hosting/Verbs/ApplicationFileDrop.h"
#include "Platform/Geometry/Geometry.h"
#include "Sources/Composition/DragDraft.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorlane::drag {

// The member cells of the group container a drag engaged, measured after the pass that drew it.
struct EngagedContainerCapture {
    ClosedInterval containerInterval;
    // The other members' cells, the dragged member's removed, in member order.
    std::vector<ClosedInterval> sittingCells;
    double gap = 0.0;
    double draggedExtent = 0.0;

    bool operator==(const EngagedContainerCapture&) const = default;
};

// The drawn bar a draft's steps are computed over (main-axis points of the bar host view).
struct DragGeometrySnapshot {
    // Every top-level item view in bar order, every section.
    std::vector<DropRepositionMapping::RenderedItem> renderedItems;
    double interItemGap = 0.0;
    // Per shown group container (by token): its member cells in bar coordinates, its members
    // and the gap between its cells.
    std::map<std::string, std::vector<ClosedInterval>> groupCells;
    std::map<std::string, std::vector<ItemIdentity>> groupMembers;
    std::map<std::string, double> groupCellGap;
    std::string homeSection;

    bool operator==(const DragGeometrySnapshot&) const = default;
};

// The placement override an item had when the draft was seeded; put back when the draft is
// abandoned.
struct DragSeedPin {
    std::string sourceID;
    ItemIdentity identity;
    std::optional<ItemPlacement> previous;

    bool operator==(const DragSeedPin&) const = default;
};

struct DragSession {
    DragMachine machine;
    // The draft the live bar shows, and the draft as seeded when the drag entered: every step
    // starts from the seed. Set and cleared together.
    std::optional<DragDraft> draft;
    std::optional<DragDraft> seedDraft;
    std::vector<DragSeedPin> seedPinBaseline;
    std::optional<DragGeometrySnapshot> seedGeometry;
    // Released items flying to their places, from where they were let go (bar coordinates).
    // Outlives the drag until the pass after it has run.
    std::unordered_map<ItemIdentity, platform::Rect> settleOrigins;
    // The gap the dragged item is held in while the pointer stays in its corridor.
    std::optional<GapFunnel> gapFunnel;
    // The dragged item left the bar and the drag goes on outside it; the geometry without it,
    // once captured. The basis exists only during an excursion.
    bool excursion = false;
    std::optional<DragGeometrySnapshot> excursionBasis;
    // The geometry must be captured again before the next step.
    bool reseedPending = false;
    TravelDirection travelDirection = TravelDirection::forward;
    std::optional<double> lastTravelPoint;
    // The identity an item drag is anchored on (a member's container for a member drag).
    std::optional<ItemIdentity> itemDragAnchorIdentity;
    // The one item carrying a takes-drop or refuses-drop border.
    std::optional<ItemIdentity> dropMarkedIdentity;
    // The file-drop verdict per identity token for the current drag; emptied when it ends.
    std::map<std::string, ApplicationFileDrop::Mark> dropMarkVerdicts;
    // An item an accept-drop took away, hidden until the hand-over ends.
    std::optional<ItemIdentity> pendingAcceptDropRemoval;
    // The drop of the current drag was taken.
    bool committed = false;
    // The group container the drag engaged, set one by one as it is entered and followed, and
    // always cleared together.
    std::optional<ClosedInterval> engagedContainerInterval;
    std::optional<EngagedContainerCapture> engagedContainer;
    bool engagedContainerCapturePending = false;
    std::optional<std::string> engagedContainerToken;
    std::optional<std::int64_t> engagedContainerIndex;
    std::optional<double> engagedContainerLastPoint;

    void clearEngagedContainer() {
        engagedContainerInterval.reset();
        engagedContainer.reset();
        engagedContainerCapturePending = false;
        engagedContainerToken.reset();
        engagedContainerIndex.reset();
        engagedContainerLastPoint.reset();
    }

    // Forgets the draft and everything computed over it; the machine, the settle origins, the
    // anchor, the drop marks, the pending removal and `committed` stay, and nothing stored is
    // touched.
    void resetDraftState() {
        draft.reset();
        seedDraft.reset();
        seedPinBaseline.clear();
        seedGeometry.reset();
        gapFunnel.reset();
        excursion = false;
        excursionBasis.reset();
        reseedPending = false;
        travelDirection = TravelDirection::forward;
        lastTravelPoint.reset();
        clearEngagedContainer();
    }

    // The item came back over the bar: the geometry must be measured again.
    void endExcursion() {
        excursion = false;
        excursionBasis.reset();
        reseedPending = true;
    }
};

} // namespace vorlane::drag
