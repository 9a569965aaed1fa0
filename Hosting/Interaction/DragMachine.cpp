// The drag machine's phases and the decisions taken on every drag event.
#include "Hosting/Interaction/DragMachine.h"

#include "Platform/Faults/PlantedFault.h"

#include <algorithm>
#include <string_view>

namespace vorlane {

namespace {

// The planted fault of the target decision: a candidate that is the desktops tile is taken all
// the same.
constexpr std::string_view spacesTileTargetedFault = "drag-target-takes-spaces-tile";

} // namespace

using GroupDropTargeting::DragSource;

DragMachine::Phase DragMachine::phase() const {
    // The phase is worked out from the session on each call and stored nowhere, so setting or
    // clearing session or its groupTarget is all it takes to change it.
    if (!session) {
        return Phase::idle;
    }
    return session->groupTarget ? Phase::engaged : Phase::dragging;
}

DropGapPreview::Drag DragMachine::classify(const std::optional<DroppedItemRef>& firstItem,
                                           bool hasFiles, const std::string& spacesSourceID,
                                           std::optional<double> itemExtent,
                                           const std::string& externalSection,
                                           double externalExtent) {
    // Files count only when there is no first item. An item refused further down stays refused
    // even if the drag also has files; it does not fall back to an external append.
    if (!firstItem) {
        return hasFiles ? DropGapPreview::Drag::externalAppend(externalSection, externalExtent)
                        : DropGapPreview::Drag::refused();
    }
    if (firstItem->sourceID == spacesSourceID || !itemExtent) {
        return DropGapPreview::Drag::refused();
    }
    return DropGapPreview::Drag::item(firstItem->identity, *itemExtent);
}

DragSource DragMachine::dragSource(const std::vector<UserGroupRecord>& records,
                                   const ItemIdentity& identity) {
    // Each record's own token is compared before any member list is read, so a group that an
    // earlier record also lists as a member is still dragged as a whole group.
    for (const auto& record : records) {
        if (ItemIdentity{record.identityToken} == identity) {
            return DragSource::groupItem(record.identityToken);
        }
    }
    for (const auto& record : records) {
        if (std::find(record.memberIdentities.begin(), record.memberIdentities.end(), identity) !=
            record.memberIdentities.end()) {
            return DragSource::groupMember(identity, record.identityToken);
        }
    }
    return DragSource::plainItem(identity);
}

std::optional<std::string>
DragMachine::sourceSection(const DragSource& source,
                           const std::vector<DropRepositionMapping::RenderedItem>& items) {
    ItemIdentity looked;
    // The rendered items are top-level ones, so a member is looked up through the token of its
    // group.
    if (const auto* member = source.as<DragSource::GroupMember>()) {
        looked = ItemIdentity{member->ofGroup};
    } else if (const auto* group = source.as<DragSource::GroupItem>()) {
        looked = ItemIdentity{group->group};
    } else {
        // The pointer is dereferenced untested, which relies on PlainItem being the only case left
        // here; a further case of DragSource needs its own branch above.
        looked = source.as<DragSource::PlainItem>()->identity;
    }
    for (const auto& item : items) {
        if (item.identity == looked) {
            return item.section;
        }
    }
    return std::nullopt;
}

std::optional<ItemIdentity>
DragMachine::formableTarget(const std::optional<DroppedItemRef>& draggedRef,
                            bool draggedIsSpacesTile, const DragSource& source,
                            const std::optional<ItemIdentity>& candidate,
                            const std::function<bool(const ItemIdentity&)>& isSpacesTileTarget) {
    if (!draggedRef || draggedIsSpacesTile) {
        return std::nullopt;
    }
    // The order of these tests matters. The candidate is read only once it is known to be present,
    // and the predicate is called only when one was given, since calling an empty std::function
    // throws. Without a predicate no candidate is turned down as a Space tile.
    if (!candidate || *candidate == draggedRef->identity ||
        (isSpacesTileTarget && isSpacesTileTarget(*candidate) &&
         !platform::plantedFault(spacesTileTargetedFault))) {
        return std::nullopt;
    }
    // A group is never dropped into another group nor paired with an item.
    if (source.as<DragSource::GroupItem>()) {
        return std::nullopt;
    }
    // A member dwelling on its own group forms nothing.
    if (const auto* member = source.as<DragSource::GroupMember>()) {
        // Only the member's own group is turned down. Held over another group or over a plain
        // item, the member falls through and the candidate is returned.
        if (GroupDropTargeting::isExistingGroup(*candidate) &&
            ItemIdentity{member->ofGroup} == *candidate) {
            return std::nullopt;
        }
    }
    return candidate;
}

DwellGate::State<ItemIdentity>
DragMachine::advanceDwell(const DwellGate::State<ItemIdentity>& state,
                          const std::optional<ItemIdentity>& candidate, double now,
                          double configuredDwell) {
    // Nothing is written to the session here: the advanced state takes effect only if the caller
    // stores it, as in Session::dwellState, and passes it in again next time.
    return DwellGate::advance(state, candidate, now, configuredDwell);
}

double DragMachine::dwellDuration(const std::optional<ItemIdentity>& target, double createDwell,
                                  double joinDwell) {
    // The whole && expression is the condition of the ?:, so an absent target is not dereferenced
    // and gets createDwell.
    return target && GroupDropTargeting::isExistingGroup(*target) ? joinDwell : createDwell;
}

std::optional<ItemIdentity> DragMachine::draggedIdentity(const DropGapPreview::Drag& drag) {
    if (const auto* item = drag.as<DropGapPreview::Drag::Item>()) {
        return item->identity;
    }
    return std::nullopt;
}

} // namespace vorlane
