// Whether a drag of a bar item is in flight and what it is doing, and the small decisions the
// drag destination takes on every drag event: what enters the bar, what the drag carries, where
// it started, whether the item under the pointer may become a group target and how long to dwell
// on it, which asynchronous apply is the newest, and how a drop ends. A plain value the input
// router's drag session owns and changes on the main thread.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Engine/Resolution/DroppedItemRef.h"
#include "Engine/Surface/DwellGate.h"
#include "Hosting/Interaction/DropGapPreview.h"
#include "Hosting/Interaction/DropRepositionMapping.h"
#include "Hosting/Interaction/GroupDropTargeting.h"
#include "Platform/Geometry/Geometry.h"
#include "Sources/Composition/UserGroupRecord.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorlane {

struct DragMachine {
    struct Session {
        DropGapPreview::Drag drag;
        // The gap preview currently drawn.
        DropGapPreview::Layout layout;
        // Absent for external drags.
        std::optional<DroppedItemRef> draggedRef;
        // The item the dragged one is held over to form or join a group.
        std::optional<ItemIdentity> groupTarget;
        DwellGate::State<ItemIdentity> dwellState;
        // The transient user group this drag has formed, if any.
        std::optional<std::string> transientGroupToken;

        bool operator==(const Session&) const = default;
    };

    enum class Phase { idle, dragging, engaged, settling };
    enum class DropTeardown { discard, abort };

    // Absent when no drag is in flight.
    std::optional<Session> session;
    // The number of the newest apply handed out; never reset while the machine lives.
    std::int64_t latestApplyTicket = 0;

    bool isActive() const { return session.has_value(); }
    // Idle without a session, engaged while it has a group target, dragging otherwise; never
    // settling (settlePhase() says that).
    Phase phase() const;

    // Numbers the next asynchronous apply of the live draft.
    std::int64_t nextApplyTicket() { return ++latestApplyTicket; }
    // Only the newest apply lands: an older one finishing late is ignored.
    bool admitsApplyTicket(std::int64_t ticket) const { return ticket == latestApplyTicket; }
    std::int64_t latestDispatchedApplyTicket() const { return latestApplyTicket; }

    // Without a first item: files append externally, anything else is refused; an item of the
    // Spaces source, or one without a known extent, is refused; any other item drags itself.
    static DropGapPreview::Drag classify(const std::optional<DroppedItemRef>& firstItem,
                                         bool hasFiles, const std::string& spacesSourceID,
                                         std::optional<double> itemExtent,
                                         const std::string& externalSection, double externalExtent);

    // A whole group when some record's identity is the item (sought over all records first),
    // else a member of the first record that lists it, else a plain item.
    static GroupDropTargeting::DragSource dragSource(const std::vector<UserGroupRecord>& records,
                                                     const ItemIdentity& identity);

    // The section of the first rendered item that is the dragged item (for a member: its group).
    static std::optional<std::string>
    sourceSection(const GroupDropTargeting::DragSource& source,
                  const std::vector<DropRepositionMapping::RenderedItem>& items);

    // The candidate when it may become the drag's group target: an item is dragged and is no
    // Space tile, the candidate is another item and no Space tile, the drag carries no whole
    // group, and a member never targets its own group.
    static std::optional<ItemIdentity>
    formableTarget(const std::optional<DroppedItemRef>& draggedRef, bool draggedIsSpacesTile,
                   const GroupDropTargeting::DragSource& source,
                   const std::optional<ItemIdentity>& candidate,
                   const std::function<bool(const ItemIdentity&)>& isSpacesTileTarget);

    static DwellGate::State<ItemIdentity> advanceDwell(const DwellGate::State<ItemIdentity>& state,
                                                       const std::optional<ItemIdentity>& candidate,
                                                       double now, double configuredDwell);

    // The join dwell over a user group, the create dwell over anything else or nothing.
    static double dwellDuration(const std::optional<ItemIdentity>& target, double createDwell,
                                double joinDwell);

    // The identity of an item drag; external and refused drags have none.
    static std::optional<ItemIdentity> draggedIdentity(const DropGapPreview::Drag& drag);

    static DropTeardown dropTeardown(bool committed) {
        return committed ? DropTeardown::discard : DropTeardown::abort;
    }

    // Settling while any settle origin is pending, else idle.
    static Phase
    settlePhase(const std::unordered_map<ItemIdentity, platform::Rect>& pendingOrigins) {
        return pendingOrigins.empty() ? Phase::idle : Phase::settling;
    }

    bool operator==(const DragMachine&) const = default;
};

} // namespace vorlane
