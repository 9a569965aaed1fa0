// User group identities, the drop table and the entry bands of drop targeting.
#include "Hosting/Interaction/GroupDropTargeting.h"

#include <algorithm>

namespace vorlane::GroupDropTargeting {

// Decides where on an item a drop counts and what it does. regionKind tells an item's inner band
// from a gap, dropTarget sorts an identity into group or plain item by the prefix of its token,
// and classify picks the outcome from the source and the target.
bool isExistingGroup(const ItemIdentity& identity) {
    return identity.token.starts_with(userGroupPrefix);
}

DropTarget dropTarget(const ItemIdentity& identity) {
    if (isExistingGroup(identity)) {
        return DropTarget::insideGroup(identity.token);
    }
    return DropTarget::plainItem(identity);
}

Outcome classify(const DragSource& source, const DropTarget& target) {
    // The target is tested before the source, so these three cases hold whatever is dragged.
    if (target.as<DropTarget::Gap>()) {
        return Outcome::reorder();
    }
    if (target.as<DropTarget::FoldGrid>()) {
        return Outcome::reorderOnly();
    }
    if (target.as<DropTarget::SelfTarget>()) {
        return Outcome::noOp();
    }
    // A whole group dropped on an item or another group only reorders, so this table never puts
    // one group inside another.
    if (source.as<DragSource::GroupItem>()) {
        return Outcome::reorder();
    }
    ItemIdentity dragged;
    std::optional<std::string> leaving;
    if (const auto* plain = source.as<DragSource::PlainItem>()) {
        dragged = plain->identity;
    } else if (const auto* member = source.as<DragSource::GroupMember>()) {
        dragged = member->identity;
        leaving = member->ofGroup;
    }
    if (const auto* item = target.as<DropTarget::PlainItem>()) {
        return Outcome::create(dragged, item->identity, leaving);
    }
    // The other target kinds have returned by now. A new kind needs its own branch above, because
    // this pointer is used without a check.
    const auto* group = target.as<DropTarget::InsideGroup>();
    return Outcome::join(group->group, dragged, leaving);
}

std::pair<double, double> innerBand(const DropRepositionMapping::RenderedItem& item) {
    const double width = item.mainEnd - item.mainStart;
    // An item no wider than entryMinimum gets an entry equal to its width, so its margin is 0 and
    // its whole length accepts the drop. On wide items the margin cap makes the band larger than
    // the entry.
    const double entry = std::min(width, std::max(width * entryFraction, entryMinimum));
    const double margin = std::min((width - entry) / 2.0, entryMaximumMargin);
    return {item.mainStart + margin, item.mainEnd - margin};
}

RegionKind regionKind(double at, const std::vector<DropRepositionMapping::RenderedItem>& over,
                      const std::optional<std::string>& sourceSection) {
    for (const auto& item : over) {
        if (sourceSection && item.section != *sourceSection) {
            continue;
        }
        // The first item containing the point decides, edges included; a later item that overlaps
        // it is not tried.
        if (item.mainStart <= at && at <= item.mainEnd) {
            const auto [start, end] = innerBand(item);
            if (start <= at && at <= end) {
                return RegionKind::onItem(item.identity);
            }
            return RegionKind::inGap();
        }
    }
    return RegionKind::inGap();
}

} // namespace vorlane::GroupDropTargeting
