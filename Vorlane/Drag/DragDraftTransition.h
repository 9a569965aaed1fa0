// The next draft of a bar-item drag for the zone under the pointer: where the dragged item goes
// among the top-level items, whether it forms a group with the item it dwelt on, joins a user
// group at which slot, moves inside its own group or leaves it. Every answer is the seed with one
// edit, never an edit of the draft on screen, so a wandering pointer cannot pile edits up; a
// member that already left its group is routed from the drawn draft instead. Also keeps the gap
// funnel and ends an excursion once the item is back over the bar. Main thread only.
#pragma once

#include "Vorlane/Drag/DragSession.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vorlane::drag {

class DragDraftTransition {
public:
    static constexpr std::string_view userGroupPrefix = "group:usergroup:";
    // The planted fault of a create that ignores which side the dragged item came from.
    static constexpr std::string_view sideBlindCreateFault = "drag-create-side-blind";
    // The planted fault of a join: the slot an entering item takes among the members is one
    // past the one the member-slot rule gives.
    static constexpr std::string_view joinSlotOffByOneFault = "join-slot-off-by-one";

    // `itemSize` is the active chrome's (the default chrome's without one).
    DragDraftTransition(DragSession& session, double itemSize)
        : session_(session), itemSize_(itemSize) {}

    // None when nothing is to change (no seed, no geometry); the current draft while the
    // geometry is stale.
    std::optional<DragDraft> transition(const std::optional<ItemIdentity>& groupTarget,
                                        const ItemIdentity& dragged,
                                        const std::string& transientGroupToken,
                                        const DragZone& zone, double point);

    // The gap ordinal of a dragged item at the point; may replace the gap funnel.
    std::optional<std::int64_t> gapOrdinal(const ItemIdentity& dragged,
                                           const DragGeometrySnapshot& geometry, double point);
    double draggedExtent(const ItemIdentity& identity, const DragGeometrySnapshot& geometry) const;
    static std::optional<std::int64_t> sectionOrdinal(const ItemIdentity& identity,
                                                      const DragGeometrySnapshot& geometry);
    // The slot a member of the group would take within it at the point.
    static std::optional<std::int64_t> memberSlot(const ItemIdentity& member,
                                                  const std::string& group,
                                                  const DragGeometrySnapshot& geometry,
                                                  double point);

private:
    std::optional<std::int64_t> entrySlot(const std::string& group,
                                          const DragGeometrySnapshot& geometry, double point) const;
    DragDraft zoneRouting(const ItemIdentity& identity, const DragZone& zone, const DragDraft& seed,
                          const DragDraft& drawn, const DragGeometrySnapshot& geometry,
                          double point);
    std::optional<DragDraft> excursionTransition(const std::optional<ItemIdentity>& groupTarget,
                                                 const ItemIdentity& dragged,
                                                 const std::string& transientGroupToken,
                                                 const DragZone& zone, double point);
    std::int64_t createIndex() const;

    DragSession& session_;
    double itemSize_;
};

} // namespace vorlane::drag
