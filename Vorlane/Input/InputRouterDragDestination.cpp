// Drags over the bar: the drop target's handlers, the geometry they work on (the settled slot
// frames, the gap, the open ordinal and the dragged extent), the zone under the pointer with its
// direction of travel, the claim of an item's core, the grouping dwell, the next draft of a
// bar-item drag or the gap preview of any other, and the operation answered; then the engaged
// group container followed with its deadband, the live application of a draft, and the tasks that
// measure the bar again once the pass that drew the draft has run.
#include "Vorlane/Input/InputRouter.h"

#include "Engine/Model/ItemIdentityForms.h"
#include "Hosting/Interaction/DragZoneRouting.h"
#include "Hosting/Interaction/EngagedContainerPolicy.h"
#include "Hosting/Interaction/GroupDropTargeting.h"
#include "Hosting/Interaction/GroupMembershipExtension.h"
#include "Platform/Crypto/Uuid.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Vorlane/Drag/DragDraftTransition.h"
#include "Vorlane/Input/BarDragDestinationView.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace vorlane::input {

namespace {

// The planted fault of drag slots read from the item views' frames as drawn (moved aside by the
// gap a drag opens), not from the frames placement gave them.
constexpr std::string_view dragSlotsFromLiveFramesFault = "drag-slots-from-live-frames";

// The planted fault of a second preview under a drafted reorder: every step also shifts the
// neighbours by offsets and holds a reposition of its own.
constexpr std::string_view reorderPreviewShiftsNeighboursFault =
    "reorder-preview-shifts-neighbours";

// The planted faults of a drag held still: a move that computes the preview already drawn takes
// it down instead of keeping it (the next move draws it again), and a step that computes the
// draft already shown puts the seed back (the next step applies it again), so a still pointer
// keeps the bar flickering between the two.
constexpr std::string_view stillPreviewTakenDownFault = "drop-gap-preview-taken-down-when-still";
constexpr std::string_view stillDraftPutBackFault = "drag-draft-put-back-when-still";

// The user group whose drawn region lies nearest the point on either side, when the point lies
// in no item's region; none when the nearest one is no user group.
std::optional<ItemIdentity> userGroupBeside(double point,
                                            const std::vector<SplitRun::Region>& regions) {
    // The regions are expected in ascending order along the bar: before ends up as the last one
    // that ends ahead of the point, after as the first one that starts past it.
    const SplitRun::Region* before = nullptr;
    const SplitRun::Region* after = nullptr;
    for (const auto& region : regions) {
        // Regions that cannot be addressed or carry no card, such as an open slot, are passed
        // over. The search then finds the nearest card across them.
        if (!region.isAddressable() || !region.element.cardIdentity()) {
            continue;
        }
        if (region.contains(point)) {
            return std::nullopt;
        }
        if (region.end < point) {
            before = &region;
        } else if (!after && region.start > point) {
            after = &region;
        }
    }
    // A tie goes to the region before the point. With one ending at 100 and the next starting at
    // 110, the point 105 picks the first (5 against 5) and 106 picks the second (6 against 4).
    // Without any card on either side this is null.
    const SplitRun::Region* nearest =
        before && (!after || point - before->end <= after->start - point) ? before : after;
    if (!nearest ||
        !nearest->element.cardIdentity()->token.starts_with(InputRouter::userGroupPrefix)) {
        return std::nullopt;
    }
    return *nearest->element.cardIdentity();
}

// The value counts from the clock's own epoch, so only the difference between two of them means
// anything. The dwell uses it that way.
double secondsOf(platform::MonotonicInstant instant) {
    return std::chrono::duration<double>(instant.time_since_epoch()).count();
}

std::vector<DropRepositionMapping::RenderedItem>
inSection(const std::vector<DropRepositionMapping::RenderedItem>& items,
          const std::optional<std::string>& section) {
    // No section means no filter. With a section the items keep their relative order, but an index
    // into the result is a position within that section and not on the whole bar.
    if (!section) {
        return items;
    }
    std::vector<DropRepositionMapping::RenderedItem> kept;
    for (const auto& item : items) {
        if (item.section == *section) {
            kept.push_back(item);
        }
    }
    return kept;
}

// The text is meant for the debug log. A zone that is none of the three kinds tested is written as
// a gap.
std::string zoneText(const DragZone& zone) {
    if (const auto* entry = zone.as<DragZone::EntrySliver>()) {
        return "entrySliver(" + entry->identity.token + ")";
    }
    if (const auto* capture = zone.as<DragZone::Capture>()) {
        return "capture(" + capture->identity.token + ")";
    }
    if (const auto* exit = zone.as<DragZone::ExitSliver>()) {
        return "exitSliver(" + exit->identity.token + ")";
    }
    return "gap";
}

} // namespace

// ---- Handlers ----

void InputRouter::installDragDestinationHandlers(BarDragDestinationView& view) {
    // The view's handlers hold the router weakly, so the view does not keep it alive. Once the
    // router has gone a drop is refused, enter and move answer that no operation is possible, and
    // exit and end do nothing.
    const std::weak_ptr<InputRouter> weak = weak_from_this();
    view.onDrop = [weak](std::vector<std::string> files, std::vector<DroppedItemRef> items,
                         std::vector<std::string> urls, platform::Point point) {
        const auto router = weak.lock();
        return router && router->handleDrop(DragUpdate{std::move(files), std::move(items),
                                                       std::move(urls), point});
    };
    view.onDragEnter = [weak](std::vector<std::string> files, std::vector<DroppedItemRef> items,
                              std::vector<std::string> urls, platform::Point point) {
        const auto router = weak.lock();
        return router ? router->handleDragEntered(
                            DragUpdate{std::move(files), std::move(items), std::move(urls), point})
                      : platform::dragop::none;
    };
    view.onDragMove = [weak](std::vector<std::string> files, std::vector<DroppedItemRef> items,
                             std::vector<std::string> urls, platform::Point point) {
        const auto router = weak.lock();
        return router ? router->handleDragUpdated(
                            DragUpdate{std::move(files), std::move(items), std::move(urls), point})
                      : platform::dragop::none;
    };
    view.onDragExit = [weak] {
        if (const auto router = weak.lock()) {
            router->handleDragExited();
        }
    };
    view.onDragEnd = [weak](platform::Point point) {
        if (const auto router = weak.lock()) {
            router->handleDragEnded(point);
        }
    };
}

// ---- Geometry ----

double InputRouter::mainAxis(platform::Point point) const {
    // Positions, extents and thresholds in this part are all measured along this one axis. Without
    // a bar the horizontal coordinate is used.
    const auto control = context_.bar();
    return control && control->isVertical() ? point.y : point.x;
}

std::vector<UserGroupRecord> InputRouter::groupRecords() const {
    const auto port = context_.draftPort();
    return port ? port->roster() : std::vector<UserGroupRecord>{};
}

// Zero stands for a missing draft port, not for a real size. The same goes for interItemGap below.
double InputRouter::chromeItemSize() const {
    const auto port = context_.draftPort();
    return port ? port->itemSize() : 0.0;
}

double InputRouter::interItemGap() const {
    const auto port = context_.draftPort();
    if (!port) {
        return 0.0;
    }
    // The gap the bar has settled on takes precedence. The product below is computed only when
    // there is none yet.
    if (const auto settled = port->settledGap()) {
        return *settled;
    }
    return port->itemSize() * drag::DragDraftOperations::gapFactor * port->gapModifier();
}

// The object is made anew for each use and works directly on the shared drag session, so its
// changes are visible to this router at once. It is empty without a draft port, which callers have
// to test.
std::optional<drag::DragDraftOperations> InputRouter::draftOperations() {
    const auto port = context_.draftPort();
    if (!port) {
        return std::nullopt;
    }
    // The port lives as long as the host that holds it, which outlives this synchronous call.
    return drag::DragDraftOperations(context_.dragSession, *port);
}

// The result lists the items in the order of their views, each as an interval along the main axis.
// On a horizontal bar an item placed at x 100 with width 40 becomes 100 to 140. Without views,
// host or bar the list is empty.
std::vector<DropRepositionMapping::RenderedItem> InputRouter::dragSlotFrames() const {
    std::vector<DropRepositionMapping::RenderedItem> items;
    const auto views = context_.barViews();
    const auto host = context_.dragHost();
    const auto control = context_.bar();
    if (!views || !host || !control) {
        return items;
    }
    const bool vertical = control->isVertical();
    for (const auto& view : views->itemViews()) {
        const auto facts = context_.viewFacts(view.get());
        // Views without facts or without a placed frame are left out. An index into the result can
        // therefore differ from the view's index.
        if (!facts) {
            continue;
        }
        auto frame = host->basePlacedFrame(facts->identity);
        if (!frame) {
            continue;
        }
        if (platform::plantedFault(dragSlotsFromLiveFramesFault)) {
            frame = view->frame();
        }
        const double start = vertical ? frame->origin.y : frame->origin.x;
        const double extent = vertical ? frame->size.height : frame->size.width;
        items.push_back({facts->identity, facts->section, start, start + extent});
    }
    return items;
}

std::int64_t
InputRouter::dragOpenOrdinal(const ItemIdentity& dragged,
                             const std::vector<DropRepositionMapping::RenderedItem>& items) const {
    // Once a funnel exists its ordinal says where the slot is open. Before that the slot is the
    // dragged item's own place: c in a, b, c gives 2. An item not in the list, such as one from
    // outside the section, gives 0.
    if (context_.dragSession.gapFunnel) {
        return context_.dragSession.gapFunnel->ordinal;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].identity == dragged) {
            return static_cast<std::int64_t>(i);
        }
    }
    return 0;
}

double
InputRouter::draggedExtent(const ItemIdentity& dragged,
                           const std::vector<DropRepositionMapping::RenderedItem>& items) const {
    if (!context_.bar()) {
        return 0.0;
    }
    // An item in the list keeps the extent of its own slot. One that is not in it has no measured
    // slot, so the usual item size stands in.
    for (const auto& item : items) {
        if (item.identity == dragged) {
            return item.mainEnd - item.mainStart;
        }
    }
    return chromeItemSize();
}

DropGapPreview::Layout
InputRouter::gapPreview(const DropGapPreview::Drag& drag, double p,
                        const std::vector<DropRepositionMapping::RenderedItem>& items) const {
    // Only files dragged in from outside get the special treatment below. Any other drag takes its
    // layout from the general preview.
    const auto* files = drag.as<DropGapPreview::Drag::ExternalAppend>();
    if (!files) {
        return DropGapPreview::layout(drag, p, items, interItemGap());
    }
    // Between two items the files land where the pointer is, so the gap opens there. Over an
    // item the bar keeps the section's append gap at its end, as for any outside drag.
    if (GroupDropTargeting::regionKind(p, dragSlotFrames(), std::nullopt)
            .as<GroupDropTargeting::RegionKind::OnItem>()) {
        return DropGapPreview::layout(drag, p, items, interItemGap());
    }
    return DropGapPreview::insertion(*files, p, items, interItemGap());
}

DropGapPreview::Drag InputRouter::classifyDrag(const DragUpdate& update) const {
    // With no bar there is nothing to drop on, and the refusal comes before any of the drag's
    // content is read.
    if (!context_.bar()) {
        return DropGapPreview::Drag::refused();
    }
    // Files and web addresses count alike in the classification. Which of the two it was matters
    // only later, in other steps.
    const bool hasFiles = !update.files.empty() || !update.urls.empty();
    std::optional<DroppedItemRef> first;
    std::optional<double> extent;
    // Only the first dragged item is looked at. Its extent is known when it has a top-level view
    // on the bar. Otherwise it stays unset, and the usual item size passed below is there for that
    // case.
    if (!update.items.empty()) {
        first = update.items.front();
        if (const auto view = hits_.topLevelItemView(first->identity)) {
            extent =
                context_.bar()->isVertical() ? view->frame().size.height : view->frame().size.width;
        }
    }
    return DragMachine::classify(first, hasFiles, std::string(spacesSourceID), extent,
                                 std::string(outsideDropSection), chromeItemSize());
}

// The answer is the item under the pointer with a mark that says whether its application takes the
// files. It is empty for a drag without a deliverable payload, between items, and over an item
// that gets no mark.
std::optional<std::pair<std::shared_ptr<platform::View>, ApplicationFileDrop::Mark>>
InputRouter::fileDropTarget(const DragUpdate& update) {
    const auto payload = ApplicationFileDrop::deliverablePayload(
        update.files, static_cast<std::int64_t>(update.items.size()));
    if (payload.empty()) {
        return std::nullopt;
    }
    // The hit test runs on the slot frames placement gave the items, not on the views as drawn, so
    // an item that has moved aside for a gap is still hit at its own place.
    const auto region =
        GroupDropTargeting::regionKind(mainAxis(update.point), dragSlotFrames(), std::nullopt);
    const auto* onItem = region.as<GroupDropTargeting::RegionKind::OnItem>();
    if (!onItem) {
        return std::nullopt;
    }
    const auto view = hits_.topLevelItemView(onItem->identity);
    const auto facts = view ? context_.viewFacts(view.get()) : std::nullopt;
    if (!facts) {
        return std::nullopt;
    }
    auto mark = ApplicationFileDrop::Mark::unmarked;
    // The verdict is kept per item for the length of the drag, so the host is asked once per item
    // and not on every move. This relies on the payload staying the same during a drag.
    // handleDragEntered empties the cache when a new session starts.
    if (const auto known = context_.dragSession.dropMarkVerdicts.find(facts->identity.token);
        known != context_.dragSession.dropMarkVerdicts.end()) {
        mark = known->second;
    } else {
        const auto bundleID = AppTrait::bundleID(facts->traits);
        const auto host = context_.dragHost();
        if (bundleID && host) {
            mark = ApplicationFileDrop::mark(true, static_cast<std::int64_t>(payload.size()),
                                             host->openableCount(payload, *bundleID));
        }
        // An unmarked verdict is stored too, so an item without an application is not examined
        // again on the next move.
        context_.dragSession.dropMarkVerdicts[facts->identity.token] = mark;
    }
    if (mark == ApplicationFileDrop::Mark::unmarked) {
        return std::nullopt;
    }
    return std::pair{view, mark};
}

// ---- Enter and move ----

unsigned InputRouter::handleDragEntered(const DragUpdate& update) {
    platform::assertMainThread("InputRouter.handleDragEntered");
    // A session that already exists survives a new entry, for instance when the pointer leaves the
    // bar and comes back. Only a fresh drag resets the state and builds a session, so state that
    // must not carry over from one drag to the next belongs in this block.
    if (!context_.dragSession.machine.session) {
        auto& session = context_.dragSession;
        session.settleOrigins.clear();
        session.committed = false;
        session.travelDirection = TravelDirection::forward;
        session.lastTravelPoint.reset();
        session.excursion = false;
        session.excursionBasis.reset();
        session.reseedPending = false;
        session.dropMarkVerdicts.clear();
        session.dropMarkedIdentity.reset();
        const auto host = context_.dragHost();
        if (host) {
            // A settle animation left from an earlier drop is ended before the new session is set
            // up.
            host->endSettleFlight();
        }
        std::optional<DroppedItemRef> first;
        if (!update.items.empty()) {
            first = update.items.front();
        }
        // The last field is the token of a group this drag may create. It is made once per drag,
        // so the steps that preview the new group all refer to the same one.
        session.machine.session =
            DragMachine::Session{classifyDrag(update),
                                 DropGapPreview::Layout::empty(),
                                 std::move(first),
                                 std::nullopt,
                                 DwellGate::State<ItemIdentity>::idle(),
                                 std::string(userGroupPrefix) + platform::makeUuidString()};
        if (host) {
            host->resyncDraggedVisibility();
        }
        // Files, addresses and items of the spaces source start without a seeded draft. Seeding
        // follows the creation of the session, since the draft operations work on that same drag
        // state.
        if (!update.items.empty() && update.items.front().sourceID != spacesSourceID) {
            if (auto ops = draftOperations()) {
                ops->seedDraft(update.items.front().identity);
            }
        }
    }
    // An entry counts as the first move, so the caller gets its answer for the current point, and
    // a repeated entry updates the existing session.
    return handleDragUpdated(update);
}

// The zone is read from regions that hold still while the bar's drawing changes: the basis of an
// excursion, else the seed geometry, else the settled slots. The call also records the travel
// direction and the last point, so it should run once per move.
DragZone InputRouter::dragZone(double point) {
    auto& session = context_.dragSession;
    const auto& machine = session.machine.session;
    // While a reseed is pending the stored geometry no longer matches the drafted bar. The zone is
    // a gap until the pass has run and the geometry is measured again.
    if (!machine || !machine->draggedRef || session.reseedPending) {
        return DragZone::gap();
    }
    const ItemIdentity& dragged = machine->draggedRef->identity;
    std::vector<SplitRun::Region> regions;
    if (session.excursion) {
        if (!session.excursionBasis) {
            return DragZone::gap();
        }
        regions = SplitRun::regions(
            inSection(session.excursionBasis->renderedItems, session.excursionBasis->homeSection));
    } else {
        // The seed geometry is preferred because it was measured once and does not follow the
        // draft. Regions that moved with each draft would change the zone under a pointer that is
        // held still.
        const auto items =
            session.seedGeometry ? session.seedGeometry->renderedItems : dragSlotFrames();
        const auto source = DragMachine::dragSource(groupRecords(), dragged);
        const auto kept = inSection(items, DragMachine::sourceSection(source, items));
        // A member dragged out of a group has no slot of its own among the section's items, so
        // their plain regions are used. Any other item gets its slot laid out at the open ordinal
        // before the territories are cut.
        if (source.as<GroupDropTargeting::DragSource::GroupMember>()) {
            regions = SplitRun::regions(kept);
        } else {
            const double gap =
                session.seedGeometry ? session.seedGeometry->interItemGap : interItemGap();
            regions = SplitRun::territories(SplitRun::placements(
                dragOpenOrdinal(dragged, kept), dragged, draggedExtent(dragged, kept), kept, gap));
        }
    }
    const bool overCard = std::any_of(regions.begin(), regions.end(), [&](const auto& region) {
        return region.element.cardIdentity() && region.contains(point);
    });
    // The direction is left alone over a card, so it stays what it was on arrival while the
    // pointer crosses it. Elsewhere a step has to reach the threshold, measured from the previous
    // move and not from the last turn.
    if (!overCard && session.lastTravelPoint &&
        std::abs(point - *session.lastTravelPoint) >= travelThreshold) {
        session.travelDirection = point - *session.lastTravelPoint <= 0 ? TravelDirection::backward
                                                                        : TravelDirection::forward;
    }
    // The point is recorded on every move that gets this far, also over a card and below the
    // threshold.
    session.lastTravelPoint = point;
    auto zone = DragZoneTargeting::zone(point, session.travelDirection, regions);
    if (zone.as<DragZone::Gap>() && platform::plantedFault(groupAbsorbsAdjacentGapFault)) {
        if (auto group = userGroupBeside(point, regions)) {
            zone = DragZone::capture(std::move(*group));
        }
    }
    if (platform::debugLogEnabled()) {
        // The slot's position among the regions is searched only when the debug log is on, since
        // nothing else uses it.
        std::string slot = "none";
        for (std::size_t i = 0; i < regions.size(); ++i) {
            if (regions[i].element.isSlot()) {
                slot = std::to_string(i);
                break;
            }
        }
        platform::debugLog([&] {
            return "DRAGZONE:point=" + platform::formatFixed(point, 0) +
                   ">dragged=" + dragged.token + ">slot=" + slot + ">zone=" + zoneText(zone);
        });
    }
    return zone;
}

// A move runs through fixed steps: the file mark, the engaged container, the zone with its
// grouping candidate, the dwell, and then either a draft transition or the gap preview. The first
// step that settles the move returns the operation, so the later ones do not run.
unsigned InputRouter::handleDragUpdated(const DragUpdate& update) {
    platform::assertMainThread("InputRouter.handleDragUpdated");
    if (!context_.bar() || !context_.dragSession.machine.session) {
        return platform::dragop::none;
    }
    // A drag holds the pointer, so no move reaches the hover monitors: the hover follows it here.
    if (context_.services.overlapHover) {
        context_.services.overlapHover(context_.services.monitors->mouseLocation());
    }
    const double p = mainAxis(update.point);
    const auto fileTarget = fileDropTarget(update);
    // The mark is set or cleared on each move, so an item the pointer has left does not keep it.
    if (fileTarget) {
        markDropTarget(fileTarget->first, fileTarget->second);
    } else {
        markDropTarget(nullptr, ApplicationFileDrop::Mark::unmarked);
    }
    const auto fileMark = fileTarget ? fileTarget->second : ApplicationFileDrop::Mark::unmarked;

    // The steps work on a copy of the session, and changes count only once the copy is written
    // back. A new return path has to make sure that has happened.
    DragMachine::Session session = *context_.dragSession.machine.session;
    // True means that the engaged container has taken the move and stored the session. The zone
    // and the dwell are then left alone.
    if (advanceEngagedContainer(session, p, update)) {
        return platform::dragop::copy;
    }
    if (!context_.dragSession.machine.session) {
        return platform::dragop::none;
    }
    // The session is read again because the container step may have reset the grouping target and
    // the dwell and stored the result.
    session = *context_.dragSession.machine.session;

    DragZone zone = dragZone(p);
    std::optional<ItemIdentity> candidate;
    if (!session.draggedRef) {
        if (zone.as<DragZone::Capture>()) {
            zone = DragZone::gap();
        }
    } else if (const auto* capture = zone.as<DragZone::Capture>()) {
        const auto source = DragMachine::dragSource(groupRecords(), session.draggedRef->identity);
        // Being over an item's core does not suffice: the pair must also be able to form or join a
        // group. If it cannot, the zone becomes a gap, so the transition below is not told of a
        // capture that leads nowhere.
        candidate = DragMachine::formableTarget(
            session.draggedRef, session.draggedRef->sourceID == spacesSourceID, source,
            capture->identity,
            [this](const ItemIdentity& target) { return context_.isSpacesTile(target); });
        if (!candidate) {
            zone = DragZone::gap();
        }
    }

    const double createDwell = GroupMembershipExtension::createDwellSeconds(
        context_.setting(groupMembershipOwner, GroupMembershipExtension::createDwellConfigKey));
    const double joinDwell = GroupMembershipExtension::joinDwellSeconds(
        context_.setting(groupMembershipOwner, GroupMembershipExtension::joinDwellConfigKey));
    // Joining an existing user group and creating a new one have separate dwell times, and the
    // candidate's token tells them apart. Without a candidate the create time is passed.
    const double dwell =
        candidate && candidate->token.starts_with(userGroupPrefix) ? joinDwell : createDwell;
    const auto nextDwell = DragMachine::advanceDwell(
        session.dwellState, candidate, secondsOf(context_.services.executor->now()), dwell);
    // The former target is kept because the session's own is overwritten below, while the marks
    // and the comparison still need both.
    const auto previousTarget = session.groupTarget;
    markGroupingTarget(previousTarget, nextDwell.engaged);
    // This is true only on the move in which a target engages or is replaced by another. Staying
    // on the same one gives false, so the container below is set up once and not on each move.
    const bool targetChanged =
        nextDwell.engaged && (!previousTarget || !(*previousTarget == *nextDwell.engaged));
    session.dwellState = nextDwell;
    session.groupTarget = nextDwell.engaged;

    // Only a drag of a bar item with a draft port at hand can change the draft. Files, and moves
    // for which the transition gives no result, go on to the gap preview at the end.
    if (session.draggedRef && session.transientGroupToken && context_.draftPort()) {
        // The transition can start or end an excursion, so the earlier state has to be noted
        // first.
        const bool excursionBefore = context_.dragSession.excursion;
        const auto next = drag::DragDraftTransition(context_.dragSession, chromeItemSize())
                              .transition(session.groupTarget, session.draggedRef->identity,
                                          *session.transientGroupToken, zone, p);
        if (next && context_.dragSession.gapFunnel &&
            platform::plantedFault(gapFunnelFromLiveGeometryFault)) {
            if (const auto operations = draftOperations()) {
                const auto& dragged = session.draggedRef->identity;
                const auto live = operations->renderedItemsOfViews();
                const auto entry = std::find_if(live.begin(), live.end(), [&](const auto& item) {
                    return item.identity == dragged;
                });
                const double extent =
                    entry == live.end() ? chromeItemSize() : entry->mainEnd - entry->mainStart;
                // Measured at the pointer over the bar as drawn now, the corridor follows the
                // bar and is lost wherever the drawn bar opens no gap under the pointer.
                context_.dragSession.gapFunnel =
                    GapFunnel::funnel(context_.dragSession.gapFunnel->ordinal, dragged, extent, p,
                                      live, operations->interItemGap());
            }
        }
        if (next) {
            // False here means the bar already shows this draft. The session has been stored
            // either way.
            const bool applied = applyDraftTransition(*next, session);
            if (platform::plantedFault(reorderPreviewShiftsNeighboursFault)) {
                const auto items = context_.dragSession.seedGeometry
                                       ? context_.dragSession.seedGeometry->renderedItems
                                       : dragSlotFrames();
                context_.dragSession.machine.session->layout =
                    DropGapPreview::layout(session.drag, p, items, interItemGap());
            }
            if (targetChanged && session.groupTarget) {
                // Joining a group uses that group's own token. A group formed with a single item
                // does not exist yet, so it goes by the token made when the drag began.
                const std::string token = session.groupTarget->token.starts_with(userGroupPrefix)
                                              ? session.groupTarget->token
                                              : *session.transientGroupToken;
                // The dragged item's place is read from the draft just computed. If the group or
                // the item is not in it, no container is engaged.
                const auto members = next->groupMembers(token);
                const auto index = members ? std::find(members->begin(), members->end(),
                                                       session.draggedRef->identity)
                                           : std::vector<ItemIdentity>::const_iterator{};
                if (members && index != members->end()) {
                    // The container is engaged in two stages. Token, index, pointer and interval
                    // are set now, while the container itself can be measured only after the bar
                    // has drawn the draft. Until then the pending flag makes
                    // advanceEngagedContainer hold each move.
                    context_.dragSession.engagedContainer.reset();
                    context_.dragSession.engagedContainerToken = token;
                    context_.dragSession.engagedContainerIndex = index - members->begin();
                    context_.dragSession.engagedContainerLastPoint = p;
                    const auto regions =
                        engagedContainerRegions(*session.groupTarget, session.draggedRef->identity);
                    context_.dragSession.engagedContainerInterval =
                        regions ? SplitRun::engagedContainerInterval(*session.groupTarget, *regions)
                                : std::nullopt;
                    context_.dragSession.engagedContainerCapturePending = true;
                }
            }
            const bool excursionEnded = excursionBefore && !context_.dragSession.excursion;
            // When a draft changes how many items stand in the home section, the seed geometry no
            // longer fits it. With five items measured and four left in the draft's order, the
            // geometry has to be taken again. Moves into or out of an excursion are excluded here.
            bool homeCountChanged = false;
            if (applied && !excursionBefore && !context_.dragSession.excursion &&
                context_.dragSession.seedGeometry && context_.dragSession.draft) {
                const auto& geometry = *context_.dragSession.seedGeometry;
                homeCountChanged = drag::DragDraftOperations::renderedCount(geometry.renderedItems,
                                                                            geometry.homeSection) !=
                                   context_.dragSession.draft->order.size();
                if (homeCountChanged) {
                    // The flag is set before the task starts, so moves that arrive before the new
                    // measurement do not work on the old geometry.
                    context_.dragSession.reseedPending = true;
                }
            }
            // The follow-up waits for the drawing pass and then measures. The end of an excursion
            // asks for new geometry even when the draft did not change.
            if (applied || excursionEnded) {
                startFollowUp(excursionEnded || homeCountChanged);
            }
            // Over a grouping target the answer is a copy, unless the item under the pointer
            // refuses the files. A plain reorder answers with a move.
            if (session.groupTarget) {
                return fileMark == ApplicationFileDrop::Mark::refuses ? platform::dragop::move
                                                                      : platform::dragop::copy;
            }
            return platform::dragop::move;
        }
    }

    // From here on the drag is shown by a gap only. The seed geometry is preferred again, so the
    // gap does not react to its own effect on the neighbours.
    const auto items = context_.dragSession.seedGeometry
                           ? context_.dragSession.seedGeometry->renderedItems
                           : dragSlotFrames();
    auto layout = gapPreview(session.drag, p, items);
    if (layout == session.layout && platform::plantedFault(stillPreviewTakenDownFault)) {
        layout = DropGapPreview::Layout::empty();
    }
    // The item views are placed again only when the layout differs from the stored one. The
    // session is written back before that, so the new layout is in place when the host positions
    // the views.
    const bool layoutChanged = !(layout == session.layout);
    session.layout = layout;
    context_.dragSession.machine.session = session;
    if (layoutChanged) {
        if (const auto host = context_.dragHost()) {
            host->placeItemViewsForDrag();
        }
    }
    // A refusing item and a drag of bar items answer with a move, and this is tested first because
    // such a drag may carry files as well. Otherwise files and addresses are copied.
    if (fileMark == ApplicationFileDrop::Mark::refuses || !update.items.empty()) {
        return platform::dragop::move;
    }
    if (!update.files.empty() || !update.urls.empty()) {
        return platform::dragop::copy;
    }
    return platform::dragop::move;
}

// ---- Engaged container and live draft ----

bool InputRouter::applyDraftTransition(const DragDraft& next, DragMachine::Session session) {
    // The layout carries only the hidden dragged item and no offsets, because the draft itself
    // puts the neighbours in their new places.
    DropGapPreview::Layout layout;
    if (const auto* item = session.drag.as<DropGapPreview::Drag::Item>()) {
        layout.hiddenIdentity = item->identity;
    }
    session.layout = std::move(layout);
    // The session is stored even when the draft turns out to be unchanged, so callers need not
    // write it back after this call.
    context_.dragSession.machine.session = std::move(session);
    if (const auto host = context_.dragHost()) {
        host->resyncDraggedVisibility();
    }
    // An equal draft is not applied again and gives false, which keeps callers from starting
    // another refresh while the pointer rests.
    if (context_.dragSession.draft && *context_.dragSession.draft == next) {
        if (context_.dragSession.seedDraft && platform::plantedFault(stillDraftPutBackFault)) {
            if (auto ops = draftOperations()) {
                ops->applyDraftLive(*context_.dragSession.seedDraft);
                return true;
            }
        }
        return false;
    }
    if (auto ops = draftOperations()) {
        ops->applyDraftLive(next);
        return true;
    }
    // Without a draft port nothing was drawn, so this counts as not applied.
    return false;
}

std::optional<std::vector<SplitRun::Region>>
InputRouter::engagedContainerRegions(const ItemIdentity& target,
                                     const ItemIdentity& dragged) const {
    if (!context_.bar()) {
        return std::nullopt;
    }
    const auto items = context_.dragSession.seedGeometry
                           ? context_.dragSession.seedGeometry->renderedItems
                           : dragSlotFrames();
    const auto source = DragMachine::dragSource(groupRecords(), dragged);
    const auto section = DragMachine::sourceSection(source, items);
    // Without a home section there is no row to cut into territories, so the caller gets no
    // regions and stores no interval.
    if (!section) {
        return std::nullopt;
    }
    auto kept = inSection(items, section);
    const double gap = context_.dragSession.seedGeometry
                           ? context_.dragSession.seedGeometry->interItemGap
                           : interItemGap();
    // An item that is not a group member has its own slot in the section, so the usual placement
    // at the open ordinal applies.
    if (!source.as<GroupDropTargeting::DragSource::GroupMember>()) {
        return SplitRun::territories(SplitRun::placements(dragOpenOrdinal(dragged, kept), dragged,
                                                          draggedExtent(dragged, kept), kept, gap));
    }
    const auto found = std::find_if(kept.begin(), kept.end(),
                                    [&](const auto& item) { return item.identity == target; });
    if (found == kept.end()) {
        return std::nullopt;
    }
    // A group member has no slot there, so one is assumed beside the target, on the side the
    // pointer came from. With the target at index 2, forward travel gives 2, ahead of it, and
    // backward travel gives 3, behind it.
    const auto ordinal =
        static_cast<std::int64_t>(found - kept.begin()) +
        (context_.dragSession.travelDirection == TravelDirection::backward ? 1 : 0);
    // The dragged item joins the list with a zero interval, and its extent is passed separately
    // below. The ordinal has to be computed before this line, because push_back can invalidate the
    // iterator found.
    kept.push_back({dragged, *section, 0.0, 0.0});
    return SplitRun::territories(
        SplitRun::placements(ordinal, dragged, chromeItemSize(), kept, gap));
}

// True means the move is dealt with: the pointer stays inside the engaged container or its
// measurement is still awaited. False lets handleDragUpdated go on with the zone. The session is
// passed by reference, since leaving the container changes its target and dwell.
bool InputRouter::advanceEngagedContainer(DragMachine::Session& session, double point,
                                          const DragUpdate& update) {
    auto& drag = context_.dragSession;
    if (!drag.engagedContainerToken || !session.draggedRef) {
        return false;
    }
    // No measurement to judge the point by exists yet, so the container is neither left nor
    // reordered. The session is stored and the move held until the pass has run.
    if (drag.engagedContainerCapturePending || drag.reseedPending ||
        (drag.excursion && !drag.excursionBasis)) {
        drag.machine.session = session;
        return true;
    }
    // With nothing pending and no container measured there is nothing to follow, so the engagement
    // is given up and the move is treated as an ordinary one.
    if (!drag.engagedContainer) {
        drag.clearEngagedContainer();
        return false;
    }
    std::int64_t index = drag.engagedContainerIndex.value_or(0);
    // This is the deadband: a step shorter than the threshold keeps the index, so a trembling
    // pointer does not swap members back and forth. The last point moves along all the same, so
    // the distance is taken from one move to the next.
    if (drag.engagedContainerLastPoint &&
        std::abs(point - *drag.engagedContainerLastPoint) < containerStepThreshold) {
        drag.engagedContainerLastPoint = point;
    } else {
        const auto& capture = *drag.engagedContainer;
        const auto engagement =
            EngagedContainerPolicy::resolve(capture.containerInterval, capture.sittingCells, index,
                                            point, capture.draggedExtent, capture.gap);
        drag.engagedContainerLastPoint = point;
        // No index means that the pointer has left the container. The marks go, target and dwell
        // start over, and the draft is put back where it had changed.
        if (!engagement.insideIndex) {
            markGroupingTarget(ItemIdentity{*drag.engagedContainerToken}, std::nullopt);
            // The target is cleared apart from the container, because for a newly formed group it
            // is the item the group was formed with, while the container goes by the group's
            // token.
            if (session.groupTarget) {
                markGroupingTarget(session.groupTarget, std::nullopt);
            }
            session.groupTarget.reset();
            session.dwellState = DwellGate::State<ItemIdentity>::idle();
            drag.clearEngagedContainer();
            bool reverted = false;
            if (auto ops = draftOperations()) {
                reverted = ops->revertDraftIfChanged();
            }
            // The session is stored before the refresh is started, so the move that continues
            // after this return reads the cleared target.
            drag.machine.session = session;
            if (reverted) {
                refreshAfterDraftRevert(update);
            }
            return false;
        }
        index = *engagement.insideIndex;
        drag.engagedContainerIndex = index;
    }
    if (drag.draft) {
        DragDraft next = *drag.draft;
        // The draft is copied and only the member's position changed. If the index is the same as
        // before, the draft compares equal, applyDraftTransition gives false and no refresh
        // starts.
        next.reorderMember(session.draggedRef->identity, *drag.engagedContainerToken, index);
        if (applyDraftTransition(next, session)) {
            platform::spawn(*context_.services.executor, &InputRouter::refreshAfterApply,
                            weak_from_this(), false)
                .detach();
        }
    } else {
        // This is needed only without a draft, since applyDraftTransition stores the session
        // itself.
        drag.machine.session = session;
    }
    return true;
}

void InputRouter::refreshAfterDraftRevert(std::optional<DragUpdate> update) {
    // Going back to the former draft calls for new geometry only if the number of items in the
    // home section differs from what was measured. Otherwise the task just draws the bar again.
    bool reseed = false;
    if (context_.bar() && context_.dragSession.seedGeometry && context_.dragSession.draft) {
        const auto& geometry = *context_.dragSession.seedGeometry;
        if (drag::DragDraftOperations::renderedCount(geometry.renderedItems,
                                                     geometry.homeSection) !=
            context_.dragSession.draft->order.size()) {
            context_.dragSession.reseedPending = true;
            reseed = true;
        }
    }
    // The update is moved into the task, because it is replayed there after the call that
    // delivered it has returned.
    platform::spawn(*context_.services.executor, &InputRouter::reseedAfterRevert, weak_from_this(),
                    reseed, std::move(update))
        .detach();
}

// The measuring cannot happen at once, since the bar has not drawn the applied draft yet. The task
// waits for that pass first.
void InputRouter::startFollowUp(bool reseed) {
    platform::spawn(*context_.services.executor, &InputRouter::followUpAfterPass, weak_from_this(),
                    reseed)
        .detach();
}

// ---- Tasks that wait for the pass ----

platform::Task<void> InputRouter::refreshAfterApply(std::weak_ptr<InputRouter> weak,
                                                    bool onlyWhenIdle) {
    std::shared_ptr<DragHosting> control;
    {
        // The router is held only inside this block and released before the await, so the refresh
        // depends on the host alone.
        const auto router = weak.lock();
        control = router ? router->context_.dragHost() : nullptr;
        // With onlyWhenIdle set, a drag that is active when the task starts makes it skip the
        // refresh.
        if (!control || (onlyWhenIdle && router->context_.dragSession.machine.isActive())) {
            co_return;
        }
    }
    (void)co_await control->renderRefresh();
}

platform::Task<std::shared_ptr<InputRouter>>
InputRouter::routerAfterPass(std::weak_ptr<InputRouter> weak) {
    // The host is taken from the router and the router let go, so neither waits on the other
    // during the pass. The caller gets the router locked again, or null if it or the host is gone.
    std::shared_ptr<DragHosting> control;
    {
        const auto router = weak.lock();
        control = router ? router->context_.dragHost() : nullptr;
    }
    if (!control) {
        co_return nullptr;
    }
    (void)co_await control->renderRefresh();
    // The host is released before the router is handed back, so the caller holds on to the router
    // only.
    control.reset();
    co_return weak.lock();
}

platform::Task<void> InputRouter::followUpAfterPass(std::weak_ptr<InputRouter> weak, bool reseed) {
    const auto router = co_await routerAfterPass(std::move(weak));
    if (!router) {
        co_return;
    }
    auto ops = router->draftOperations();
    if (!ops) {
        co_return;
    }
    // The geometry is renewed before the container is captured, so the capture does not meet the
    // seed geometry of the earlier layout.
    if (reseed) {
        ops->reseedGeometry();
    }
    // The flag is read after the pass and not when the task was started, so an engagement that
    // ended in the meantime is not captured.
    if (router->context_.dragSession.engagedContainerCapturePending) {
        ops->captureEngagedContainer();
    }
}

platform::Task<void> InputRouter::reseedAfterRevert(std::weak_ptr<InputRouter> weak, bool reseed,
                                                    std::optional<DragUpdate> update) {
    const auto router = co_await routerAfterPass(std::move(weak));
    // Without a reseed the work is done, because routerAfterPass has already drawn the bar with
    // the reverted draft.
    if (!router || !reseed) {
        co_return;
    }
    if (auto ops = router->draftOperations()) {
        ops->reseedGeometry();
    }
    // The move that left the container was judged while the geometry was out of date. It is run
    // once more against the new one, so the result does not have to wait for the pointer to move
    // again.
    if (update) {
        (void)router->handleDragUpdated(*update);
    }
}

} // namespace vorlane::input
