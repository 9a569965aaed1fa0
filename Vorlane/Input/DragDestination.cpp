// Drags over the bar as its drop target sees them: the handlers, the drag entered and moved, the
// zone under the pointer and the regions of an engaged group container.
#include "Vorlane/Input/DragDestination.h"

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

// The planted fault of a second preview under a drafted reorder: every step also shifts the
// neighbours by offsets and holds a reposition of its own.
constexpr std::string_view reorderPreviewShiftsNeighboursFault =
    "reorder-preview-shifts-neighbours";

// The planted fault of a drag held still: a move that computes the preview already drawn takes
// it down instead of keeping it (the next move draws it again), so a still pointer keeps the bar
// flickering between the two.
constexpr std::string_view stillPreviewTakenDownFault = "drop-gap-preview-taken-down-when-still";

// The user group whose drawn region lies nearest the point on either side, when the point lies
// in no item's region; none when the nearest one is no user group.
std::optional<ItemIdentity> userGroupBeside(double point,
                                            const std::vector<SplitRun::Region>& regions) {
    const SplitRun::Region* before = nullptr;
    const SplitRun::Region* after = nullptr;
    for (const auto& region : regions) {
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
    const SplitRun::Region* nearest =
        before && (!after || point - before->end <= after->start - point) ? before : after;
    if (!nearest ||
        !nearest->element.cardIdentity()->token.starts_with(DragDestination::userGroupPrefix)) {
        return std::nullopt;
    }
    return *nearest->element.cardIdentity();
}

double secondsOf(platform::MonotonicInstant instant) {
    return std::chrono::duration<double>(instant.time_since_epoch()).count();
}

std::vector<DropRepositionMapping::RenderedItem>
inSection(const std::vector<DropRepositionMapping::RenderedItem>& items,
          const std::optional<std::string>& section) {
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

void DragDestination::installDragDestinationHandlers(BarDragDestinationView& view) {
    const std::weak_ptr<DragDestination> weak = context_.weakly(*this);
    view.onDrop = [weak](std::vector<std::string> files, std::vector<DroppedItemRef> items,
                         std::vector<std::string> urls, platform::Point point) {
        const auto self = weak.lock();
        return self && self->dropCommit_.handleDrop(
                           DragUpdate{std::move(files), std::move(items), std::move(urls), point});
    };
    view.onDragEnter = [weak](std::vector<std::string> files, std::vector<DroppedItemRef> items,
                              std::vector<std::string> urls, platform::Point point) {
        const auto self = weak.lock();
        return self ? self->handleDragEntered(
                          DragUpdate{std::move(files), std::move(items), std::move(urls), point})
                    : platform::dragop::none;
    };
    view.onDragMove = [weak](std::vector<std::string> files, std::vector<DroppedItemRef> items,
                             std::vector<std::string> urls, platform::Point point) {
        const auto self = weak.lock();
        return self ? self->handleDragUpdated(
                          DragUpdate{std::move(files), std::move(items), std::move(urls), point})
                    : platform::dragop::none;
    };
    view.onDragExit = [weak] {
        if (const auto self = weak.lock()) {
            self->handleDragExited();
        }
    };
    view.onDragEnd = [weak](platform::Point point) {
        if (const auto self = weak.lock()) {
            self->dragEnd_.handleDragEnded(point);
        }
    };
}

unsigned DragDestination::handleDragEntered(const DragUpdate& update) {
    platform::assertMainThread("DragDestination.handleDragEntered");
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
            host->endSettleFlight();
        }
        std::optional<DroppedItemRef> first;
        if (!update.items.empty()) {
            first = update.items.front();
        }
        session.machine.session =
            DragMachine::Session{geometry_.classifyDrag(update),
                                 DropGapPreview::Layout::empty(),
                                 std::move(first),
                                 std::nullopt,
                                 DwellGate::State<ItemIdentity>::idle(),
                                 std::string(userGroupPrefix) + platform::makeUuidString()};
        if (host) {
            host->resyncDraggedVisibility();
        }
        if (!update.items.empty() &&
            update.items.front().sourceID != RouterContext::spacesSourceID) {
            if (auto ops = geometry_.draftOperations()) {
                ops->seedDraft(update.items.front().identity);
            }
        }
    }
    return handleDragUpdated(update);
}

DragZone DragDestination::dragZone(double point) {
    auto& session = context_.dragSession;
    const auto& machine = session.machine.session;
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
        const auto items =
            session.seedGeometry ? session.seedGeometry->renderedItems : geometry_.dragSlotFrames();
        const auto source = DragMachine::dragSource(geometry_.groupRecords(), dragged);
        const auto kept = inSection(items, DragMachine::sourceSection(source, items));
        if (source.as<GroupDropTargeting::DragSource::GroupMember>()) {
            regions = SplitRun::regions(kept);
        } else {
            const double gap = session.seedGeometry ? session.seedGeometry->interItemGap
                                                    : geometry_.interItemGap();
            regions = SplitRun::territories(
                SplitRun::placements(geometry_.dragOpenOrdinal(dragged, kept), dragged,
                                     geometry_.draggedExtent(dragged, kept), kept, gap));
        }
    }
    const bool overCard = std::any_of(regions.begin(), regions.end(), [&](const auto& region) {
        return region.element.cardIdentity() && region.contains(point);
    });
    if (!overCard && session.lastTravelPoint &&
        std::abs(point - *session.lastTravelPoint) >= travelThreshold) {
        session.travelDirection = point - *session.lastTravelPoint <= 0 ? TravelDirection::backward
                                                                        : TravelDirection::forward;
    }
    session.lastTravelPoint = point;
    auto zone = DragZoneTargeting::zone(point, session.travelDirection, regions);
    if (zone.as<DragZone::Gap>() && platform::plantedFault(groupAbsorbsAdjacentGapFault)) {
        if (auto group = userGroupBeside(point, regions)) {
            zone = DragZone::capture(std::move(*group));
        }
    }
    if (platform::debugLogEnabled()) {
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

unsigned DragDestination::handleDragUpdated(const DragUpdate& update) {
    platform::assertMainThread("DragDestination.handleDragUpdated");
    if (!context_.bar() || !context_.dragSession.machine.session) {
        return platform::dragop::none;
    }
    // A drag holds the pointer, so no move reaches the hover monitors: the hover follows it here.
    if (context_.services.overlapHover) {
        context_.services.overlapHover(context_.services.monitors->mouseLocation());
    }
    const double p = geometry_.mainAxis(update.point);
    const auto fileMark = markFileDropTarget(update);

    DragMachine::Session session = *context_.dragSession.machine.session;
    if (advanceEngagedContainer(session, p, update)) {
        return platform::dragop::copy;
    }
    if (!context_.dragSession.machine.session) {
        return platform::dragop::none;
    }
    session = *context_.dragSession.machine.session;

    DragZone zone = dragZone(p);
    const auto candidate = groupingCandidate(session, zone);
    const bool targetChanged = advanceGroupingDwell(session, candidate);
    if (session.draggedRef && session.transientGroupToken && context_.draftPort()) {
        if (const auto operation = stepDraft(session, zone, p, targetChanged, fileMark)) {
            return *operation;
        }
    }
    return previewGap(session, p, update, fileMark);
}

ApplicationFileDrop::Mark DragDestination::markFileDropTarget(const DragUpdate& update) {
    const auto fileTarget = geometry_.fileDropTarget(update);
    if (fileTarget) {
        marks_.markDropTarget(fileTarget->first, fileTarget->second);
        return fileTarget->second;
    }
    marks_.markDropTarget(nullptr, ApplicationFileDrop::Mark::unmarked);
    return ApplicationFileDrop::Mark::unmarked;
}

std::optional<ItemIdentity> DragDestination::groupingCandidate(const DragMachine::Session& session,
                                                               DragZone& zone) const {
    std::optional<ItemIdentity> candidate;
    if (!session.draggedRef) {
        if (zone.as<DragZone::Capture>()) {
            zone = DragZone::gap();
        }
    } else if (const auto* capture = zone.as<DragZone::Capture>()) {
        const auto source =
            DragMachine::dragSource(geometry_.groupRecords(), session.draggedRef->identity);
        candidate = DragMachine::formableTarget(
            session.draggedRef, session.draggedRef->sourceID == RouterContext::spacesSourceID,
            source, capture->identity,
            [this](const ItemIdentity& target) { return context_.isSpacesTile(target); });
        if (!candidate) {
            zone = DragZone::gap();
        }
    }
    return candidate;
}

bool DragDestination::advanceGroupingDwell(DragMachine::Session& session,
                                           const std::optional<ItemIdentity>& candidate) {
    const double createDwell = GroupMembershipExtension::createDwellSeconds(context_.setting(
        RouterContext::groupMembershipOwner, GroupMembershipExtension::createDwellConfigKey));
    const double joinDwell = GroupMembershipExtension::joinDwellSeconds(context_.setting(
        RouterContext::groupMembershipOwner, GroupMembershipExtension::joinDwellConfigKey));
    const double dwell =
        candidate && candidate->token.starts_with(userGroupPrefix) ? joinDwell : createDwell;
    const auto nextDwell = DragMachine::advanceDwell(
        session.dwellState, candidate, secondsOf(context_.services.executor->now()), dwell);
    const auto previousTarget = session.groupTarget;
    marks_.markGroupingTarget(previousTarget, nextDwell.engaged);
    const bool targetChanged =
        nextDwell.engaged && (!previousTarget || !(*previousTarget == *nextDwell.engaged));
    session.dwellState = nextDwell;
    session.groupTarget = nextDwell.engaged;
    return targetChanged;
}

std::optional<unsigned> DragDestination::stepDraft(const DragMachine::Session& session,
                                                   const DragZone& zone, double p,
                                                   bool targetChanged,
                                                   ApplicationFileDrop::Mark fileMark) {
    const bool excursionBefore = context_.dragSession.excursion;
    const auto next = drag::DragDraftTransition(context_.dragSession, geometry_.chromeItemSize())
                          .transition(session.groupTarget, session.draggedRef->identity,
                                      *session.transientGroupToken, zone, p);
    if (!next) {
        return std::nullopt;
    }
    if (context_.dragSession.gapFunnel && platform::plantedFault(gapFunnelFromLiveGeometryFault)) {
        refunnelOverDrawnBar(session, p);
    }
    const bool applied = applyDraftTransition(*next, session);
    if (platform::plantedFault(reorderPreviewShiftsNeighboursFault)) {
        const auto items = context_.dragSession.seedGeometry
                               ? context_.dragSession.seedGeometry->renderedItems
                               : geometry_.dragSlotFrames();
        context_.dragSession.machine.session->layout =
            DropGapPreview::layout(session.drag, p, items, geometry_.interItemGap());
    }
    if (targetChanged && session.groupTarget) {
        engageTargetContainer(*next, session, p);
    }
    const bool excursionEnded = excursionBefore && !context_.dragSession.excursion;
    bool homeCountChanged = false;
    if (applied && !excursionBefore && !context_.dragSession.excursion &&
        context_.dragSession.seedGeometry && context_.dragSession.draft) {
        const auto& geometry = *context_.dragSession.seedGeometry;
        homeCountChanged = drag::DragDraftOperations::renderedCount(geometry.renderedItems,
                                                                    geometry.homeSection) !=
                           context_.dragSession.draft->order.size();
        if (homeCountChanged) {
            context_.dragSession.reseedPending = true;
        }
    }
    if (applied || excursionEnded) {
        startFollowUp(excursionEnded || homeCountChanged);
    }
    if (session.groupTarget) {
        return fileMark == ApplicationFileDrop::Mark::refuses ? platform::dragop::move
                                                              : platform::dragop::copy;
    }
    return platform::dragop::move;
}

void DragDestination::refunnelOverDrawnBar(const DragMachine::Session& session, double p) {
    const auto operations = geometry_.draftOperations();
    if (!operations) {
        return;
    }
    const auto& dragged = session.draggedRef->identity;
    const auto live = operations->renderedItemsOfViews();
    const auto entry = std::find_if(live.begin(), live.end(),
                                    [&](const auto& item) { return item.identity == dragged; });
    const double extent =
        entry == live.end() ? geometry_.chromeItemSize() : entry->mainEnd - entry->mainStart;
    // Measured at the pointer over the bar as drawn now, the corridor follows the bar and is
    // lost wherever the drawn bar opens no gap under the pointer.
    context_.dragSession.gapFunnel =
        GapFunnel::funnel(context_.dragSession.gapFunnel->ordinal, dragged, extent, p, live,
                          operations->interItemGap());
}

void DragDestination::engageTargetContainer(const DragDraft& next,
                                            const DragMachine::Session& session, double p) {
    const std::string token = session.groupTarget->token.starts_with(userGroupPrefix)
                                  ? session.groupTarget->token
                                  : *session.transientGroupToken;
    const auto members = next.groupMembers(token);
    if (!members) {
        return;
    }
    const auto index = std::find(members->begin(), members->end(), session.draggedRef->identity);
    if (index == members->end()) {
        return;
    }
    context_.dragSession.engagedContainer.reset();
    context_.dragSession.engagedContainerToken = token;
    context_.dragSession.engagedContainerIndex = index - members->begin();
    context_.dragSession.engagedContainerLastPoint = p;
    const auto regions =
        engagedContainerRegions(*session.groupTarget, session.draggedRef->identity);
    context_.dragSession.engagedContainerInterval =
        regions ? SplitRun::engagedContainerInterval(*session.groupTarget, *regions) : std::nullopt;
    context_.dragSession.engagedContainerCapturePending = true;
}

unsigned DragDestination::previewGap(DragMachine::Session& session, double p,
                                     const DragUpdate& update, ApplicationFileDrop::Mark fileMark) {
    const auto items = context_.dragSession.seedGeometry
                           ? context_.dragSession.seedGeometry->renderedItems
                           : geometry_.dragSlotFrames();
    auto layout = geometry_.gapPreview(session.drag, p, items);
    if (layout == session.layout && platform::plantedFault(stillPreviewTakenDownFault)) {
        layout = DropGapPreview::Layout::empty();
    }
    const bool layoutChanged = !(layout == session.layout);
    session.layout = layout;
    context_.dragSession.machine.session = session;
    if (layoutChanged) {
        if (const auto host = context_.dragHost()) {
            host->placeItemViewsForDrag();
        }
    }
    if (fileMark == ApplicationFileDrop::Mark::refuses || !update.items.empty()) {
        return platform::dragop::move;
    }
    if (!update.files.empty() || !update.urls.empty()) {
        return platform::dragop::copy;
    }
    return platform::dragop::move;
}

std::optional<std::vector<SplitRun::Region>>
DragDestination::engagedContainerRegions(const ItemIdentity& target,
                                         const ItemIdentity& dragged) const {
    if (!context_.bar()) {
        return std::nullopt;
    }
    const auto items = context_.dragSession.seedGeometry
                           ? context_.dragSession.seedGeometry->renderedItems
                           : geometry_.dragSlotFrames();
    const auto source = DragMachine::dragSource(geometry_.groupRecords(), dragged);
    const auto section = DragMachine::sourceSection(source, items);
    if (!section) {
        return std::nullopt;
    }
    auto kept = inSection(items, section);
    const double gap = context_.dragSession.seedGeometry
                           ? context_.dragSession.seedGeometry->interItemGap
                           : geometry_.interItemGap();
    if (!source.as<GroupDropTargeting::DragSource::GroupMember>()) {
        return SplitRun::territories(
            SplitRun::placements(geometry_.dragOpenOrdinal(dragged, kept), dragged,
                                 geometry_.draggedExtent(dragged, kept), kept, gap));
    }
    const auto found = std::find_if(kept.begin(), kept.end(),
                                    [&](const auto& item) { return item.identity == target; });
    if (found == kept.end()) {
        return std::nullopt;
    }
    const auto ordinal =
        static_cast<std::int64_t>(found - kept.begin()) +
        (context_.dragSession.travelDirection == TravelDirection::backward ? 1 : 0);
    kept.push_back({dragged, *section, 0.0, 0.0});
    return SplitRun::territories(
        SplitRun::placements(ordinal, dragged, geometry_.chromeItemSize(), kept, gap));
}

} // namespace vorlane::input
