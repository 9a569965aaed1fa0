// Seeding, live application, commit and abandonment of a drag's draft, and the geometry captures
// its steps work over.
#include "Vorlane/Drag/DragDraftOperations.h"

#include "Engine/Layout/BarMainAxis.h"
#include "Engine/Resolution/SectionPinReconciliation.h"
#include "Hosting/Interaction/ExcursionExclusion.h"
#include "Platform/Faults/PlantedFault.h"
#include "Sources/Composition/DraftGroupCommit.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace vorlane::drag {

namespace {

// Looks in the draft's own hints and nowhere else. Callers choose their own fallback:
// applyDraftLive turns to the previous draft or the port, while restoreSeedPins leaves the
// placement alone when there is no hint.
std::optional<std::string> hint(const DragDraft& draft, const ItemIdentity& identity) {
    if (const auto found = draft.sourceHints.find(identity); found != draft.sourceHints.end()) {
        return found->second;
    }
    return std::nullopt;
}

} // namespace

// Together with mainExtent this is where the bar's orientation enters the geometry, so the rest of
// the class works with plain start and end numbers on either kind of bar.
double DragDraftOperations::mainStart(const platform::Rect& frame) const {
    return BarMainAxis(port_.isVertical()).start(frame);
}

double DragDraftOperations::mainExtent(const platform::Rect& frame) const {
    return BarMainAxis(port_.isVertical()).length(frame);
}

double DragDraftOperations::interItemGap() const {
    // The optional is tested, not its value, so a settled gap of 0 is used as it is and does not
    // fall through to the computed one.
    if (const auto settled = port_.settledGap()) {
        return *settled;
    }
    // With an item size of 36 and a gap modifier of 1 this gives 36 × 2/9 = 8.
    return port_.itemSize() * gapFactor * port_.gapModifier();
}

std::vector<DropRepositionMapping::RenderedItem> DragDraftOperations::renderedItemsOfViews() const {
    std::vector<DropRepositionMapping::RenderedItem> items;
    for (const auto& view : port_.topLevelItemViews()) {
        const double start = mainStart(view.frame);
        // The end is stored as a position, not a length: a view starting at 100 with an extent of
        // 40 becomes 100 to 140.
        items.push_back({view.identity, view.section, start, start + mainExtent(view.frame)});
    }
    return items;
}

std::size_t
DragDraftOperations::renderedCount(const std::vector<DropRepositionMapping::RenderedItem>& items,
                                   const std::string& section) {
    return static_cast<std::size_t>(std::count_if(
        items.begin(), items.end(), [&](const auto& item) { return item.section == section; }));
}

std::optional<DragItemViewFrame>
DragDraftOperations::topLevelView(const ItemIdentity& identity) const {
    const auto views = port_.topLevelItemViews();
    // A full pass over the top-level identities comes first, so a direct match wins over a
    // container that holds the identity as a member, even when that container stands earlier in
    // the bar. A member match returns the container's view, with the container's section and
    // frame.
    for (const auto& view : views) {
        if (view.identity == identity) {
            return view;
        }
    }
    for (const auto& view : views) {
        for (const auto& member : view.members) {
            if (member.identity == identity) {
                return view;
            }
        }
    }
    return std::nullopt;
}

std::optional<GroupGeometry> DragDraftOperations::groupGeometry(const std::string& token,
                                                                double fallbackGap) const {
    return groupGeometry(port_.topLevelItemViews(), token, fallbackGap);
}

std::optional<GroupGeometry>
DragDraftOperations::groupGeometry(const std::vector<DragItemViewFrame>& views,
                                   const std::string& token, double fallbackGap) const {
    const auto container = std::find_if(
        views.begin(), views.end(), [&](const auto& view) { return view.identity.token == token; });
    // A container drawn without members counts as not found, so a geometry that is returned has at
    // least one cell.
    if (container == views.end() || container->members.empty()) {
        return std::nullopt;
    }
    // Members stand in their container's coordinates: each is read where it stands on the bar.
    const platform::Point origin = container->frame.origin;
    // Cells and members are filled in step: cells[i] is the place of members[i], which
    // captureEngagedContainer relies on when it finds a cell by the member's index.
    GroupGeometry geometry;
    for (const auto& member : container->members) {
        const platform::Rect cell = member.frame.offsetBy(origin.x, origin.y);
        const double start = mainStart(cell);
        geometry.cells.push_back(ClosedInterval{start, start + mainExtent(cell)});
        geometry.members.push_back(member.identity);
    }
    // The first two cells stand for the whole container: cells 210 to 240 and 246 to 276 give a
    // gap of 6. A single cell has no neighbour to measure against, so the caller's gap is taken.
    geometry.cellGap = geometry.cells.size() >= 2
                           ? geometry.cells[1].lower - geometry.cells[0].upper
                           : fallbackGap;
    return geometry;
}

DragGeometrySnapshot
DragDraftOperations::geometrySnapshot(const std::vector<std::string>& groupTokens,
                                      const std::string& homeSection) const {
    DragGeometrySnapshot snapshot;
    // Set before the groups are measured, because it is the fallback gap for a group with one
    // member.
    snapshot.interItemGap = interItemGap();
    snapshot.renderedItems = renderedItemsOfViews();
    const auto views = port_.topLevelItemViews();
    for (const auto& token : groupTokens) {
        // A token with no drawn container gets no entry in any of the three maps, so they share
        // the same keys and a lookup must allow for a missing group.
        if (auto geometry = groupGeometry(views, token, snapshot.interItemGap)) {
            snapshot.groupCells[token] = std::move(geometry->cells);
            snapshot.groupMembers[token] = std::move(geometry->members);
            snapshot.groupCellGap[token] = geometry->cellGap;
        }
    }
    snapshot.homeSection = homeSection;
    return snapshot;
}

// Records what each identity's override is at the time of the call. An identity without a source
// is left out, since a placement can't be read or written without one.
std::vector<DragSeedPin>
DragDraftOperations::seedPins(const std::vector<ItemIdentity>& identities) const {
    std::vector<DragSeedPin> pins;
    for (const auto& identity : identities) {
        if (auto source = port_.sourceID(identity)) {
            // Read before the source is moved into the pin on the next line. An empty result is
            // kept too: it tells restoreSeedPins to remove the override instead of writing one.
            auto previous = port_.placement(*source, identity);
            pins.push_back(DragSeedPin{std::move(*source), identity, std::move(previous)});
        }
    }
    return pins;
}

void DragDraftOperations::seedDraft(const ItemIdentity& dragged) {
    const auto roster = port_.roster();
    const auto anchor = topLevelView(dragged);
    if (!anchor) {
        return;
    }
    // When the dragged item sits inside a group, this is the section of the group's container. The
    // draft's top-level order covers this section alone.
    const std::string home = anchor->section;
    const auto views = port_.topLevelItemViews();

    std::vector<ItemIdentity> topLevelOrder;
    for (const auto& view : views) {
        if (view.section == home) {
            topLevelOrder.push_back(view.identity);
        }
    }
    // The whole roster is measured, not just the groups of the home section, so the snapshot also
    // holds cells for groups drawn in other sections.
    std::vector<std::string> rosterTokens;
    for (const auto& record : roster) {
        rosterTokens.push_back(record.identityToken);
    }
    auto geometry = geometrySnapshot(rosterTokens, home);

    std::map<std::string, std::vector<ItemIdentity>> groupMembers;
    std::map<std::string, DragDraft::GroupMeta> groupMeta;
    for (const auto& identity : topLevelOrder) {
        const auto record = std::find_if(roster.begin(), roster.end(), [&](const auto& candidate) {
            return candidate.identityToken == identity.token;
        });
        if (record == roster.end()) {
            continue;
        }
        const auto shown = geometry.groupMembers.find(record->identityToken);
        // The drawn members win over the stored ones: a record listing A, B and C whose container
        // shows A and B seeds the draft with A and B. The stored list serves when the group could
        // not be measured.
        groupMembers[record->identityToken] =
            shown != geometry.groupMembers.end() && !shown->second.empty()
                ? shown->second
                : record->memberIdentities;
        groupMeta[record->identityToken] =
            DragDraft::GroupMeta{record->name, record->flavour, record->knobs};
    }

    std::unordered_map<ItemIdentity, std::string> hints;
    for (const auto& identity : topLevelOrder) {
        if (auto source = port_.sourceID(identity)) {
            hints.emplace(identity, std::move(*source));
        }
    }
    if (!hints.empty()) {
        for (const auto& [token, members] : groupMembers) {
            const auto groupHint = hints.find(ItemIdentity{token});
            if (groupHint == hints.end()) {
                continue;
            }
            // Copied, because the emplace calls below may rehash the map and invalidate the
            // iterator it came from.
            const std::string source = groupHint->second;
            for (const auto& member : members) {
                // Members take over their group's source, so one dragged out to the top level
                // already has a hint to be pinned under. An identity that has a hint keeps it, as
                // emplace does not overwrite.
                hints.emplace(member, source);
            }
        }
    }

    auto seeded = DragDraft::seed(topLevelOrder, groupMembers, std::move(hints), groupMeta);
    // Draft and seed start out equal, which is what lets revertDraftIfChanged tell by comparison
    // whether the drag has altered anything. The copy has to come before the move.
    session_.seedDraft = seeded;
    session_.draft = std::move(seeded);

    // The baseline covers the home section and each section that shows a user group. With home
    // "left" and a group in "right", the items of both are recorded, while a "center" without
    // groups is not.
    std::set<std::string> affected{home};
    for (const auto& view : views) {
        for (const auto& record : roster) {
            if (view.identity.token == record.identityToken) {
                affected.insert(view.section);
                break;
            }
        }
    }
    std::vector<ItemIdentity> baseline;
    for (const auto& view : views) {
        if (affected.contains(view.section)) {
            baseline.push_back(view.identity);
        }
    }
    session_.seedPinBaseline = seedPins(baseline);
    // Moved last, since the group members above were read from it.
    session_.seedGeometry = std::move(geometry);
}

void DragDraftOperations::applyDraftLive(const DragDraft& next) {
    const std::optional<DragDraft> old = session_.draft;
    std::unordered_set<ItemIdentity> oldTop;
    if (old) {
        for (auto& identity : old->topLevelIdentities()) {
            oldTop.insert(std::move(identity));
        }
    }
    const auto newTop = next.topLevelIdentities();
    const std::unordered_set<ItemIdentity> newTopSet(newTop.begin(), newTop.end());
    // Old top-level items in a fixed order, so the writes do not depend on hashing.
    if (old) {
        // Handles items that were top-level in the previous draft and no longer are, such as one
        // dropped into a group. The new draft's hint is tried first, then the old one's; with
        // neither, nothing is removed.
        for (const auto& identity : old->topLevelIdentities()) {
            if (newTopSet.contains(identity)) {
                continue;
            }
            auto source = hint(next, identity);
            if (!source) {
                source = hint(*old, identity);
            }
            if (source) {
                port_.removePlacement(*source, identity);
            }
        }
    }
    session_.draft = next;
    port_.setRecordsOverlay(next.projectedRecords());

    const std::string home = session_.seedGeometry ? session_.seedGeometry->homeSection : "";
    std::vector<RenderedItem> order;
    for (const auto& identity : newTop) {
        // Each item is given the same section, so the ordinals run through one shared sequence in
        // draft order.
        order.push_back(RenderedItem{identity, home});
    }
    const auto ordinals = SectionPinReconciliation::reconciled(order);
    for (const auto& identity : newTop) {
        const auto ordinal = ordinals.find(identity);
        if (ordinal == ordinals.end()) {
            continue;
        }
        auto source = hint(next, identity);
        if (!source) {
            // Reached by an item the draft has no hint for. If the port names no owner either, the
            // item stays unpinned.
            source = port_.sourceID(identity);
        }
        if (source) {
            port_.setPlacement(ItemPlacement::pinned(ordinal->second), *source, identity);
        }
    }
}

void DragDraftOperations::commitDraft() {
    if (!session_.draft) {
        return;
    }
    const DragDraft draft = *session_.draft;
    // The groups the drag began with, needed beside the draft to tell which were dissolved: a
    // token in the seed that the draft no longer has.
    const auto seedTokens =
        session_.seedDraft ? draftGroupTokens(*session_.seedDraft) : std::vector<std::string>{};
    // A dissolved group leaves no placement behind either.
    const UserGroupWrites writes{[this](std::optional<std::vector<UserGroupRecord>> records) {
                                     port_.setRecordsOverlay(std::move(records));
                                 },
                                 [this](const UserGroupRecord& record) { port_.saveGroup(record); },
                                 [this](const std::string& token) {
                                     port_.removeGroup(token);
                                     const ItemIdentity group{token};
                                     if (const auto source = port_.sourceID(group)) {
                                         port_.removePlacement(*source, group);
                                     }
                                 }};
    commitDraftGroups(writes, seedTokens, draft);
    port_.scheduleGestureSettle();
    // Asking for the write ahead of the pins is fine, because it waits for the refresh after the
    // drag and so does not happen before the next line has run.
    port_.persistAfterRefresh();
    port_.pinRenderedOrder(draft.topLevelIdentities(), draft.sourceHints);
    session_.resetDraftState();
}

void DragDraftOperations::restoreSeedPins(const DragDraft& live) {
    if (!platform::plantedFault(draftRevertKeepsOverlayFault)) {
        port_.setRecordsOverlay(std::nullopt);
    }
    std::unordered_set<ItemIdentity> baseline;
    for (const auto& pin : session_.seedPinBaseline) {
        baseline.insert(pin.identity);
    }
    // Top-level items outside the baseline came in with the draft, for example a member pulled out
    // of its group, so their pins are removed instead of restored.
    for (const auto& identity : live.topLevelIdentities()) {
        if (baseline.contains(identity)) {
            continue;
        }
        if (const auto source = hint(live, identity)) {
            port_.removePlacement(*source, identity);
        }
    }
    // An item that was pinned at 2 gets 2 back, and one that had no override loses the pin the
    // draft gave it. This also returns the pin of an item that went into a group.
    for (const auto& pin : session_.seedPinBaseline) {
        if (pin.previous) {
            port_.setPlacement(*pin.previous, pin.sourceID, pin.identity);
        } else {
            port_.removePlacement(pin.sourceID, pin.identity);
        }
    }
}

bool DragDraftOperations::revertDraftIfChanged() {
    session_.clearEngagedContainer();
    if (session_.draft && session_.seedDraft && *session_.draft != *session_.seedDraft) {
        const DragDraft live = *session_.draft;
        restoreSeedPins(live);
        // The seed and its pin baseline are kept, so the drag can go on and be reverted again. A
        // second call straight after this one finds the two drafts equal and returns false.
        session_.draft = session_.seedDraft;
        return true;
    }
    return false;
}

void DragDraftOperations::reseedGeometry() {
    if (session_.draft && session_.seedGeometry && port_.hasContentContainer() &&
        !platform::plantedFault(seedNeverReseededFault)) {
        // The frames must be laid out before they are read, or the snapshot would hold places from
        // before the last render.
        port_.layoutContentNow();
        // The draft's current groups are measured, but the home section is carried over from the
        // old snapshot. It is read while the new snapshot is built, before the assignment replaces
        // it.
        session_.seedGeometry =
            geometrySnapshot(draftGroupTokens(*session_.draft), session_.seedGeometry->homeSection);
    }
    session_.reseedPending = false;
}

void DragDraftOperations::captureEngagedContainer() {
    const auto& machine = session_.machine.session;
    if (session_.engagedContainerToken && machine && machine->draggedRef &&
        session_.engagedContainerInterval && port_.hasContentContainer()) {
        port_.layoutContentNow();
        const auto geometry = groupGeometry(*session_.engagedContainerToken, interItemGap());
        if (geometry) {
            const auto found = std::find(geometry->members.begin(), geometry->members.end(),
                                         machine->draggedRef->identity);
            // The dragged item must already be drawn inside the container. If it is not, no
            // capture is stored, yet the pending flag is still lowered.
            if (found != geometry->members.end()) {
                const auto index = static_cast<std::size_t>(found - geometry->members.begin());
                EngagedContainerCapture capture;
                capture.containerInterval = *session_.engagedContainerInterval;
                // Cells of 0 to 30, 36 to 66 and 72 to 102 with the dragged item in the middle
                // leave 0 to 30 and 72 to 102 as sitting cells, with a gap of 6 and a dragged
                // extent of 30.
                for (std::size_t i = 0; i < geometry->cells.size(); ++i) {
                    if (i != index) {
                        capture.sittingCells.push_back(geometry->cells[i]);
                    }
                }
                capture.gap = geometry->cellGap;
                capture.draggedExtent = geometry->cells[index].upper - geometry->cells[index].lower;
                session_.engagedContainer = std::move(capture);
            }
        }
    }
    session_.engagedContainerCapturePending = false;
}

void DragDraftOperations::captureExcursionBasis() {
    const auto& machine = session_.machine.session;
    if (!session_.excursion || !machine || !machine->draggedRef || !session_.seedGeometry ||
        !port_.hasContentContainer()) {
        return;
    }
    port_.layoutContentNow();
    const auto current = renderedItemsOfViews();
    const auto& dragged = machine->draggedRef->identity;
    // Searches top-level items alone, unlike topLevelView, so a dragged item still drawn inside a
    // group yields no basis.
    const auto found = std::find_if(current.begin(), current.end(),
                                    [&](const auto& item) { return item.identity == dragged; });
    if (found == current.end()) {
        return;
    }
    DragGeometrySnapshot basis;
    // The section where the dragged item is drawn now, which is not taken from the seed.
    basis.homeSection = found->section;
    basis.interItemGap = interItemGap();
    const auto views = port_.topLevelItemViews();
    for (const auto& [token, members] : session_.seedGeometry->groupMembers) {
        auto geometry = groupGeometry(views, token, basis.interItemGap);
        if (!geometry) {
            // One seed group that can't be measured drops the whole basis. As it is built in a
            // local and stored at the end, the session keeps whatever basis it had.
            return;
        }
        basis.groupCells[token] = std::move(geometry->cells);
        basis.groupMembers[token] = std::move(geometry->members);
        basis.groupCellGap[token] = geometry->cellGap;
    }
    basis.renderedItems = ExcursionExclusion::excluding(dragged, current);
    session_.excursionBasis = std::move(basis);
}

} // namespace vorlane::drag
