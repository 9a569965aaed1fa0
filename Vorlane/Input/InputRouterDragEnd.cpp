// The last events of a drag over the bar: the pointer leaving it (the draft goes back to the seed,
// and a bar item goes on an excursion), the release over it (a changed draft is committed in place,
// anything else goes to the drop commit) and the end of the drag wherever it ended (the bar back at
// rest, the released item handed to its settle flight).
#include "Vorlane/Input/InputRouter.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"

#include <algorithm>

namespace vorlane::input {

namespace {

// The planted fault of a release over the bar that drops the reorder it drafted: the draft is put
// back instead of committed.
constexpr std::string_view dropIgnoresReorderFault = "drop-ignores-reorder";

} // namespace

void InputRouter::handleDragExited() {
    platform::assertMainThread("InputRouter.handleDragExited");
    if (!context_.dragSession.machine.session) {
        return;
    }
    // Works on a copy: the marks are taken off with the old group target, then the copy is edited
    // and stored back whole further down. Anything the calls in between write to the stored
    // session is overwritten by that.
    DragMachine::Session session = *context_.dragSession.machine.session;
    markGroupingTarget(session.groupTarget, std::nullopt);
    markDropTarget(nullptr, ApplicationFileDrop::Mark::unmarked);
    bool reverted = false;
    if (auto ops = draftOperations()) {
        reverted = ops->revertDraftIfChanged();
    }
    // On an excursion the old basis is dropped at once and a new one is captured by the spawned
    // task, so the basis is empty in between. The flag is set before the spawn, so the task finds
    // the excursion already begun. The refresh after a revert runs only when no excursion starts.
    if (beginsExcursion(session)) {
        context_.dragSession.excursion = true;
        context_.dragSession.excursionBasis.reset();
        context_.dragSession.reseedPending = false;
        platform::spawn(*context_.services.executor, &InputRouter::captureExcursionAfterPass,
                        weak_from_this())
            .detach();
    } else if (reverted) {
        refreshAfterDraftRevert(std::nullopt);
    }
    // Cleared only now because the unmarking above needs the old target. The dwell goes back to
    // idle with it, so time spent over a group before the exit does not count after it.
    session.groupTarget.reset();
    session.dwellState = DwellGate::State<ItemIdentity>::idle();
    context_.dragSession.machine.session = std::move(session);
    context_.dragSession.gapFunnel.reset();
}

// Needs a dragged reference from outside the spaces source, a draft port and a live draft. An item
// dragged out of a group is refused too, so its exit gets at most the plain revert.
bool InputRouter::beginsExcursion(const DragMachine::Session& session) const {
    if (!session.draggedRef || session.draggedRef->sourceID == spacesSourceID ||
        !context_.draftPort() || !context_.dragSession.draft) {
        return false;
    }
    const auto source = DragMachine::dragSource(groupRecords(), session.draggedRef->identity);
    return !source.as<GroupDropTargeting::DragSource::GroupMember>();
}

bool InputRouter::handleDrop(const DragUpdate& update) {
    platform::assertMainThread("InputRouter.handleDrop");
    // Tested before the reorder, so an item under the pointer that accepts drops wins even when
    // the draft has changed. The draft is then put back to its seed pins and cleared before the
    // drop commit runs.
    if (dropTargetTakesFiles(update.point)) {
        if (context_.dragSession.draft) {
            if (auto ops = draftOperations()) {
                const DragDraft live = *context_.dragSession.draft;
                ops->restoreSeedPins(live);
                ops->resetDraftState();
            }
        }
    } else if (!update.items.empty() && update.items.front().sourceID != spacesSourceID) {
        const auto& machine = context_.dragSession.machine.session;
        const auto& reference = update.items.front();
        // Committing in place requires that the dropped item is the one this session drags and
        // that the draft differs from its seed. A release with the order unchanged, or of another
        // item, falls through to the drop commit, as does one where no draft operations are
        // available.
        if (machine && machine->draggedRef && machine->draggedRef->identity == reference.identity &&
            context_.dragSession.draft && context_.dragSession.seedDraft &&
            *context_.dragSession.draft != *context_.dragSession.seedDraft) {
            if (platform::plantedFault(dropIgnoresReorderFault)) {
                return finishDropCommit(false);
            }
            if (auto ops = draftOperations()) {
                ops->commitDraft();
                // Tells handleDragEnded not to record a second settle origin from its own end
                // point. It stays set until settleAfterDragEnd clears it.
                context_.dragSession.committed = true;
                recordSettleOrigin(reference.identity, update.point);
                return true;
            }
        }
    }
    return finishDropCommit(commitDrop(update));
}

bool InputRouter::dropTargetTakesFiles(platform::Point point) const {
    const auto region =
        GroupDropTargeting::regionKind(mainAxis(point), dragSlotFrames(), std::nullopt);
    const auto* onItem = region.as<GroupDropTargeting::RegionKind::OnItem>();
    if (!onItem) {
        return false;
    }
    // Looks up top-level items only. No view or no facts counts as not taking files.
    const auto view = hits_.topLevelItemView(onItem->identity);
    const auto facts = view ? context_.viewFacts(view.get()) : std::nullopt;
    return facts && facts->vends(CapabilityKeys::acceptDrop);
}

void InputRouter::handleDragEnded(std::optional<platform::Point> point) {
    platform::assertMainThread("InputRouter.handleDragEnded");
    if (!context_.dragSession.machine.session) {
        return;
    }
    const DragMachine::Session session = *context_.dragSession.machine.session;
    // Without an end point no origin is recorded here, though one recorded by the release still
    // stands.
    if (!context_.dragSession.committed && session.draggedRef && point) {
        recordSettleOrigin(session.draggedRef->identity, *point);
    }
    if (context_.dragSession.draft && platform::plantedFault(dragEndSkipsRevertFault)) {
        if (auto ops = draftOperations()) {
            ops->resetDraftState();
        }
    }
    if (context_.dragSession.draft) {
        if (auto ops = draftOperations()) {
            if (platform::plantedFault(dragEndCommitsDraftFault)) {
                ops->commitDraft();
            } else {
                const DragDraft live = *context_.dragSession.draft;
                ops->restoreSeedPins(live);
                ops->resetDraftState();
            }
        }
    }
    context_.dragSession.excursion = false;
    context_.dragSession.excursionBasis.reset();
    context_.dragSession.reseedPending = false;
    markGroupingTarget(session.groupTarget, std::nullopt);
    markDropTarget(nullptr, ApplicationFileDrop::Mark::unmarked);
    context_.dragSession.dropMarkVerdicts.clear();
    // Must come before the spawn below: settleAfterDragEnd gives up while the machine is active.
    context_.dragSession.machine.session.reset();
    hover_.followPointerOffTheBar();
    // With no origin recorded there is no flight to bring an item home, so the views are placed
    // directly.
    if (context_.dragSession.settleOrigins.empty()) {
        if (const auto host = context_.dragHost()) {
            host->placeItemViewsForDrag();
        }
    }
    platform::spawn(*context_.services.executor, &InputRouter::settleAfterDragEnd, weak_from_this())
        .detach();
}

// The size comes from the drag image, else from the item's top-level view, else from its view
// inside a group. If none gives one, nothing is recorded and no flight starts.
void InputRouter::recordSettleOrigin(const ItemIdentity& identity, platform::Point point) {
    std::optional<platform::Size> size = dragImageSize;
    if (!size) {
        if (const auto view = hits_.topLevelItemView(identity)) {
            size = view->frame().size;
        } else if (const auto member = memberItemView(identity)) {
            size = member->second->frame().size;
        }
    }
    if (!size) {
        return;
    }
    // Without a known grab offset the pointer is taken to hold the centre. For a 40 by 20 item
    // released at (100, 50), the grab is (20, 10) and the origin rectangle starts at (80, 40).
    const platform::Point grab =
        dragGrabOffset.value_or(platform::Point{size->width / 2, size->height / 2});
    const platform::Rect origin{{point.x - grab.x, point.y - grab.y}, *size};
    // A later call for the same identity replaces the earlier origin. It is stored even when there
    // is no host or bar to launch a flight.
    context_.dragSession.settleOrigins[identity] = origin;
    if (const auto host = context_.dragHost(); host && context_.bar()) {
        host->launchSettleFlight(identity, origin);
    }
}

// Returns the group container first and the member view second. Only direct subviews of group
// containers are searched, and the first match wins.
std::optional<std::pair<std::shared_ptr<platform::View>, std::shared_ptr<platform::View>>>
InputRouter::memberItemView(const ItemIdentity& identity) const {
    const auto views = context_.barViews();
    if (!views) {
        return std::nullopt;
    }
    for (const auto& view : views->itemViews()) {
        if (!context_.isGroupContainer(view.get())) {
            continue;
        }
        for (const auto& member : view->subviews()) {
            const auto facts = context_.viewFacts(member.get());
            if (facts && facts->identity == identity) {
                return std::pair{view, member};
            }
        }
    }
    return std::nullopt;
}

// Takes a weak pointer so that a pending pass does not keep the router alive; if the router is
// gone by then, nothing is captured.
platform::Task<void> InputRouter::captureExcursionAfterPass(std::weak_ptr<InputRouter> weak) {
    const auto router = co_await routerAfterPass(std::move(weak));
    if (!router) {
        co_return;
    }
    if (auto ops = router->draftOperations()) {
        ops->captureExcursionBasis();
    }
}

platform::Task<void> InputRouter::settleAfterDragEnd(std::weak_ptr<InputRouter> weak) {
    std::shared_ptr<DragHosting> control;
    {
        // The strong reference ends with this block, so only the host is held across the refresh.
        // The router may go away meanwhile and is locked again afterwards.
        const auto router = weak.lock();
        control = router ? router->context_.dragHost() : nullptr;
        if (!control || router->context_.dragSession.machine.isActive()) {
            co_return;
        }
    }
    const bool refreshed = co_await control->renderRefresh();
    control.reset();
    const auto router = weak.lock();
    // A drag that began meanwhile owns the session now; its own enter reset what it needs.
    if (!router || !refreshed || router->context_.dragSession.machine.isActive()) {
        co_return;
    }
    // Reached only after a successful refresh with no drag active. Otherwise the origins and the
    // committed flag stay as they are.
    router->context_.dragSession.settleOrigins.clear();
    router->context_.dragSession.committed = false;
}

} // namespace vorlane::input
