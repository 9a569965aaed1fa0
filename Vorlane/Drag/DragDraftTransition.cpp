// The draft steps of a bar-item drag over the seed.
#include "Vorlane/Drag/DragDraftTransition.h"

#include "Hosting/Interaction/DragZoneRouting.h"
#include "Hosting/Interaction/MemberPreview.h"
#include "Platform/Faults/PlantedFault.h"

#include <algorithm>

namespace vorlane::drag {

namespace {

// A missing target counts as no user group, so callers may pass the optional on unchecked. The
// bare prefix with nothing behind it also matches.
bool isUserGroup(const std::optional<ItemIdentity>& target) {
    return target && target->token.starts_with(DragDraftTransition::userGroupPrefix);
}

// The pointer leads into the geometry's own vector, so it holds only while that snapshot lives and
// is unchanged. Null means the identity has no top-level view in the snapshot.
const DropRepositionMapping::RenderedItem* renderedEntry(const ItemIdentity& identity,
                                                         const DragGeometrySnapshot& geometry) {
    const auto& items = geometry.renderedItems;
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const auto& item) { return item.identity == identity; });
    return found == items.end() ? nullptr : &*found;
}

} // namespace

// The index handed to create: 1 for a backward drag, 0 for a forward one. With the fault planted
// it is 0 whatever the direction.
std::int64_t DragDraftTransition::createIndex() const {
    if (platform::plantedFault(sideBlindCreateFault)) {
        return 0;
    }
    return session_.travelDirection == TravelDirection::backward ? 1 : 0;
}

// Lays the item out as a newcomer: with the chrome's item size and no current index, since it has
// no cell in this group yet. A group without measured cells gives none, which goes to join as it
// is. A group without its own cell gap uses the gap between bar items.
std::optional<std::int64_t> DragDraftTransition::entrySlot(const std::string& group,
                                                           const DragGeometrySnapshot& geometry,
                                                           double point) const {
    const auto cells = geometry.groupCells.find(group);
    if (cells == geometry.groupCells.end()) {
        return std::nullopt;
    }
    const auto gap = geometry.groupCellGap.find(group);
    const double cellGap = gap != geometry.groupCellGap.end() ? gap->second : geometry.interItemGap;
    const auto slot =
        MemberSlotPreview::layout(cells->second, cellGap, point, itemSize_, std::nullopt)
            .insertionIndex;
    return platform::plantedFault(joinSlotOffByOneFault) ? slot + 1 : slot;
}

std::optional<DragDraft>
DragDraftTransition::transition(const std::optional<ItemIdentity>& groupTarget,
                                const ItemIdentity& dragged, const std::string& transientGroupToken,
                                const DragZone& zone, double point) {
    if (!session_.seedDraft) {
        return std::nullopt;
    }
    // Must come before the steps below: the stored geometry no longer matches the bar, so the
    // picture is held until it is captured again. endExcursion leads here too, so the draft that
    // ended an excursion stays up until then.
    if (session_.reseedPending) {
        return session_.draft ? session_.draft : session_.seedDraft;
    }
    // Asked before the check of the seed geometry, because an excursion works over its own basis
    // and does not read the seed geometry.
    if (session_.excursion) {
        return excursionTransition(groupTarget, dragged, transientGroupToken, zone, point);
    }
    if (!session_.seedGeometry) {
        return std::nullopt;
    }
    // Read in place: nothing below replaces the geometry or either draft.
    const DragGeometrySnapshot& geometry = *session_.seedGeometry;
    const DragDraft& seed = *session_.seedDraft;
    const DragDraft& drawn = session_.draft ? *session_.draft : seed;
    DragDraft base = seed;

    // The kind of source is read from the seed, not from the drawn draft. A plain item that the
    // drawn draft already shows inside a group still counts as plain, and its next step is again a
    // join, a create or a zone.
    const auto source = DragMachine::dragSource(seed.projectedRecords(), dragged);
    if (source.as<GroupDropTargeting::DragSource::PlainItem>()) {
        if (!groupTarget) {
            return zoneRouting(dragged, zone, seed, drawn, geometry, point);
        }
        // Over a group target no gap is held. A funnel left standing would answer gapOrdinal with
        // its old ordinal as soon as the pointer came back into its corridor.
        session_.gapFunnel.reset();
        if (isUserGroup(groupTarget)) {
            base.join(dragged, groupTarget->token, entrySlot(groupTarget->token, geometry, point));
        } else {
            base.create(*groupTarget, dragged, transientGroupToken, createIndex());
        }
        return base;
    }
    // A dragged group goes by the zone alone; a group target is ignored, so groups are not nested
    // here.
    if (source.as<GroupDropTargeting::DragSource::GroupItem>()) {
        return zoneRouting(dragged, zone, seed, drawn, geometry, point);
    }
    const auto& member = *source.as<GroupDropTargeting::DragSource::GroupMember>();
    session_.gapFunnel.reset();
    const std::string& group = member.ofGroup;
    const auto listed = geometry.groupMembers.find(group);
    // Asks the measured geometry, not the seed: once the member has left and the bar was captured
    // again, the seed still lists it in the group but the geometry does not.
    const bool stillMember = listed != geometry.groupMembers.end() &&
                             std::find(listed->second.begin(), listed->second.end(),
                                       member.identity) != listed->second.end();

    // A target that is no user group is treated like none, so a member does not form a new group
    // with a plain item. Only another user group leads to the join at the end.
    if (!groupTarget || !isUserGroup(groupTarget) || groupTarget->token == group) {
        // The drawn draft is passed as the seed as well. The real seed still holds the member in
        // its group, and an edit of it would lose the leaving.
        if (!stillMember) {
            return zoneRouting(member.identity, zone, drawn, drawn, geometry, point);
        }
        // Both ends belong to the container: with one from 100 to 180, a pointer at 180 still
        // reorders inside. When no slot can be found, control falls through to the exit below.
        if (const auto* container = renderedEntry(ItemIdentity{group}, geometry);
            container && container->mainStart <= point && point <= container->mainEnd) {
            if (const auto slot = memberSlot(member.identity, group, geometry, point)) {
                base.reorderMember(member.identity, group, *slot);
                return base;
            }
        }
        // Leaving needs the group's measured cells and an exit place. Without either the plain
        // seed is returned, which puts the member back where it was when the drag entered.
        if (geometry.groupCells.contains(group)) {
            if (const auto exit =
                    MemberExitPreview::layout(ItemIdentity{group}, point, geometry.renderedItems)) {
                base.leave(member.identity, exit->insertionOrdinal);
                return base;
            }
        }
        return seed;
    }
    base.join(member.identity, groupTarget->token, entrySlot(groupTarget->token, geometry, point));
    return base;
}

std::optional<DragDraft> DragDraftTransition::excursionTransition(
    const std::optional<ItemIdentity>& groupTarget, const ItemIdentity& dragged,
    const std::string& transientGroupToken, const DragZone& zone, double point) {
    if (!session_.excursionBasis) {
        return session_.draft;
    }
    // Copied, where transition only refers: endExcursion empties the optional that holds the
    // basis, and a reference into it would dangle.
    const DragGeometrySnapshot basis = *session_.excursionBasis;
    DragDraft base = *session_.seedDraft;
    const DragDraft drawn = session_.draft ? *session_.draft : *session_.seedDraft;
    if (!groupTarget) {
        if (const auto* exit = zone.as<DragZone::ExitSliver>()) {
            const auto yield = DragZoneTargeting::insertionYieldOrdinal(
                exit->identity, session_.travelDirection, basis.renderedItems);
            // Without a yield the excursion stays open and the picture stays as drawn, so a later
            // step can still bring the item back.
            if (!yield) {
                return drawn;
            }
            base.reorderTopLevel(dragged, *yield);
            session_.endExcursion();
            return base;
        }
        // The basis lacks the dragged item, so this asks for an insertion into the home section
        // and not for a reposition of a drawn item.
        if (zone.as<DragZone::Gap>()) {
            base.reorderTopLevel(dragged, DropRepositionMapping::insertion(basis.homeSection, point,
                                                                           basis.renderedItems));
            session_.endExcursion();
            return base;
        }
        return drawn;
    }
    if (isUserGroup(groupTarget)) {
        base.join(dragged, groupTarget->token, entrySlot(groupTarget->token, basis, point));
    } else {
        base.create(*groupTarget, dragged, transientGroupToken, createIndex());
    }
    // Ends only after the edit is computed, since it drops the basis and marks the geometry for a
    // new capture.
    session_.endExcursion();
    return base;
}

DragDraft DragDraftTransition::zoneRouting(const ItemIdentity& identity, const DragZone& zone,
                                           const DragDraft& seed, const DragDraft& drawn,
                                           const DragGeometrySnapshot& geometry, double point) {
    // Stays empty for every zone but a gap; an exit sliver leaves its mark in the funnel instead.
    // The funnel carries the yielded ordinal, so when the pointer next reads as a gap, gapOrdinal
    // starts from that ordinal and not from the item's old place.
    std::optional<std::int64_t> ordinal;
    if (const auto* exit = zone.as<DragZone::ExitSliver>()) {
        if (const auto yield = DragZoneTargeting::yieldOrdinal(
                exit->identity, identity, session_.travelDirection, geometry.renderedItems)) {
            session_.gapFunnel =
                GapFunnel::funnel(*yield, identity, draggedExtent(identity, geometry), point,
                                  geometry.renderedItems, geometry.interItemGap);
        }
    } else if (zone.as<DragZone::Gap>()) {
        ordinal = gapOrdinal(identity, geometry, point);
    }
    return DragZoneRouting::transition(zone, seed, drawn, ordinal, identity,
                                       session_.travelDirection, geometry.renderedItems);
}

std::optional<std::int64_t> DragDraftTransition::gapOrdinal(const ItemIdentity& dragged,
                                                            const DragGeometrySnapshot& geometry,
                                                            double point) {
    // Inside the corridor the held ordinal wins without a new look at the items, so small moves
    // around a gap's edge do not flip the draft.
    if (session_.gapFunnel && session_.gapFunnel->corridor.contains(point)) {
        return session_.gapFunnel->ordinal;
    }
    const auto reposition =
        DropRepositionMapping::reposition(dragged, point, geometry.renderedItems);
    if (!reposition) {
        return std::nullopt;
    }
    // What counts as the present place is the funnel's ordinal, or the item's own index in its
    // section when no funnel stands. An item at index 2 without a funnel that is repositioned to 2
    // gets no funnel; repositioned to 3 it gets one around the current point.
    const auto previous = session_.gapFunnel ? std::optional(session_.gapFunnel->ordinal)
                                             : sectionOrdinal(dragged, geometry);
    if (previous && *previous == reposition->ordinal) {
        return reposition->ordinal;
    }
    session_.gapFunnel =
        GapFunnel::funnel(reposition->ordinal, dragged, draggedExtent(dragged, geometry), point,
                          geometry.renderedItems, geometry.interItemGap);
    return reposition->ordinal;
}

// An identity without a top-level view has no drawn extent and takes the chrome's item size.
double DragDraftTransition::draggedExtent(const ItemIdentity& identity,
                                          const DragGeometrySnapshot& geometry) const {
    if (const auto* entry = renderedEntry(identity, geometry)) {
        return entry->mainEnd - entry->mainStart;
    }
    return itemSize_;
}

// Counts only items of the same section: in a bar with sections A, A, B, B the last item has index
// 1, not 3.
std::optional<std::int64_t>
DragDraftTransition::sectionOrdinal(const ItemIdentity& identity,
                                    const DragGeometrySnapshot& geometry) {
    const auto* entry = renderedEntry(identity, geometry);
    if (!entry) {
        return std::nullopt;
    }
    std::int64_t index = 0;
    for (const auto& item : geometry.renderedItems) {
        if (item.section != entry->section) {
            continue;
        }
        if (item.identity == identity) {
            return index;
        }
        ++index;
    }
    return std::nullopt;
}

std::optional<std::int64_t> DragDraftTransition::memberSlot(const ItemIdentity& member,
                                                            const std::string& group,
                                                            const DragGeometrySnapshot& geometry,
                                                            double point) {
    const auto cells = geometry.groupCells.find(group);
    const auto members = geometry.groupMembers.find(group);
    if (cells == geometry.groupCells.end() || members == geometry.groupMembers.end()) {
        return std::nullopt;
    }
    const auto found = std::find(members->second.begin(), members->second.end(), member);
    if (found == members->second.end()) {
        return std::nullopt;
    }
    const auto i = static_cast<std::size_t>(found - members->second.begin());
    // Cells and members are matched by position, so a member beyond the end of the cells has no
    // slot.
    if (i >= cells->second.size()) {
        return std::nullopt;
    }
    const auto gapEntry = geometry.groupCellGap.find(group);
    const double gap =
        gapEntry != geometry.groupCellGap.end() ? gapEntry->second : geometry.interItemGap;
    const ClosedInterval cell = cells->second[i];
    const double extent = cell.upper - cell.lower;
    // The later cells close up over the dragged one. With cells 0 to 20, 24 to 44 and 48 to 68, a
    // gap of 4 and the middle one dragged, the shift is 24 and the cells left are 0 to 20 and 24
    // to 44.
    const double shift = gap + extent;
    std::vector<ClosedInterval> remaining;
    for (std::size_t k = 0; k < cells->second.size(); ++k) {
        if (k == i) {
            continue;
        }
        ClosedInterval moved = cells->second[k];
        if (k > i) {
            moved.lower -= shift;
            moved.upper -= shift;
        }
        remaining.push_back(moved);
    }
    // Carries the point into the closed-up row. In the example above 50 becomes 26, anything from
    // 24 up to 48 becomes 24, the start of the member's own place, and 10 stays 10.
    const double adjusted =
        point >= cell.lower + shift ? point - shift : std::min(cell.lower, point);
    // Unlike entrySlot, this passes the member's own extent and its present index, since it
    // already sits in the group.
    return MemberSlotPreview::layout(remaining, gap, adjusted, extent, static_cast<std::int64_t>(i))
        .insertionIndex;
}

} // namespace vorlane::drag
