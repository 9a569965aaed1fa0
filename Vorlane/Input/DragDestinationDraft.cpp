// The live draft of a drag over the bar: the engaged group container followed with its deadband,
// the draft applied as the drag moves, the pointer leaving the bar, and the tasks that measure the
// bar again once the pass that drew the draft has run.
#include "Vorlane/Input/DragDestination.h"

#include "Hosting/Interaction/EngagedContainerPolicy.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"

#include <cmath>

namespace vorlane::input {

namespace {

// The planted fault of a drag held still: a step that computes the draft already shown puts the
// seed back (the next step applies it again), so a still pointer keeps the bar flickering.
constexpr std::string_view stillDraftPutBackFault = "drag-draft-put-back-when-still";

} // namespace

// Works on a copy of the session and stores it back near the end, with the grouping target and the
// dwell cleared, so that a return to the bar starts a fresh dwell. The session itself outlives the
// exit, since only the end of the drag resets it. An exit with no session does nothing.
void DragDestination::handleDragExited() {
    platform::assertMainThread("DragDestination.handleDragExited");
    if (!context_.dragSession.machine.session) {
        return;
    }
    DragMachine::Session session = *context_.dragSession.machine.session;
    marks_.markGroupingTarget(session.groupTarget, std::nullopt);
    marks_.markDropTarget(nullptr, ApplicationFileDrop::Mark::unmarked);
    bool reverted = false;
    // The draft is put back before the choice below, so both an excursion and a plain exit start
    // from the reverted bar. The result matters only to the plain exit, which needs no new pass
    // when nothing changed.
    if (auto ops = geometry_.draftOperations()) {
        reverted = ops->revertDraftIfChanged();
    }
    if (beginsExcursion(session)) {
        context_.dragSession.excursion = true;
        // The old basis goes at once, because the new one can be captured only after the next
        // pass. Until then advanceEngagedContainer sees an excursion without a basis and holds its
        // updates.
        context_.dragSession.excursionBasis.reset();
        context_.dragSession.reseedPending = false;
        platform::spawn(*context_.services.executor, &DragDestination::captureExcursionAfterPass,
                        context_.weakly(*this))
            .detach();
    } else if (reverted) {
        refreshAfterDraftRevert(std::nullopt);
    }
    session.groupTarget.reset();
    session.dwellState = DwellGate::State<ItemIdentity>::idle();
    context_.dragSession.machine.session = std::move(session);
    context_.dragSession.gapFunnel.reset();
}

// An excursion needs a dragged bar item that is not from the spaces source, a draft port and a
// live draft. A group member is refused as well, so its exit takes the plain revert path.
bool DragDestination::beginsExcursion(const DragMachine::Session& session) const {
    if (!session.draggedRef || session.draggedRef->sourceID == RouterContext::spacesSourceID ||
        !context_.draftPort() || !context_.dragSession.draft) {
        return false;
    }
    const auto source =
        DragMachine::dragSource(geometry_.groupRecords(), session.draggedRef->identity);
    return !source.as<GroupDropTargeting::DragSource::GroupMember>();
}

// Returns true only when a draft was handed to the draft operations, which tells the caller that
// the bar must be measured again after the pass. The session is stored in every case, even when
// the draft stays the same.
bool DragDestination::applyDraftTransition(const DragDraft& next, DragMachine::Session session) {
    // The layout is built anew each time, so a drag that is not an item drag leaves no hidden
    // identity behind from an earlier step.
    DropGapPreview::Layout layout;
    if (const auto* item = session.drag.as<DropGapPreview::Drag::Item>()) {
        layout.hiddenIdentity = item->identity;
    }
    session.layout = std::move(layout);
    context_.dragSession.machine.session = std::move(session);
    if (const auto host = context_.dragHost()) {
        host->resyncDraggedVisibility();
    }
    // A draft equal to the one shown is not applied again, so a pointer held still causes no
    // further passes.
    if (context_.dragSession.draft && *context_.dragSession.draft == next) {
        if (context_.dragSession.seedDraft && platform::plantedFault(stillDraftPutBackFault)) {
            if (auto ops = geometry_.draftOperations()) {
                ops->applyDraftLive(*context_.dragSession.seedDraft);
                return true;
            }
        }
        return false;
    }
    if (auto ops = geometry_.draftOperations()) {
        ops->applyDraftLive(next);
        return true;
    }
    return false;
}

// False leaves the update to the rest of the handler, either because no container is engaged or
// because the pointer has just left it. Each path that returns true has stored the session first.
bool DragDestination::advanceEngagedContainer(DragMachine::Session& session, double point,
                                              const DragUpdate& update) {
    auto& drag = context_.dragSession;
    if (!drag.engagedContainerToken || !session.draggedRef) {
        return false;
    }
    // While a measurement is outstanding the geometry does not match the bar as drawn, so the
    // update is taken without moving anything.
    if (drag.engagedContainerCapturePending || drag.reseedPending ||
        (drag.excursion && !drag.excursionBasis)) {
        drag.machine.session = session;
        return true;
    }
    // A token with no capture, and none pending, gives nothing to step in, so the engagement is
    // dropped.
    if (!drag.engagedContainer) {
        drag.clearEngagedContainer();
        return false;
    }
    std::int64_t index = drag.engagedContainerIndex.value_or(0);
    // The distance is taken from the previous update, not from the last resolved point. A move
    // from 100.0 to 100.6 keeps the index, and a move on to 102.0 covers 1.4 and resolves again.
    if (drag.engagedContainerLastPoint &&
        std::abs(point - *drag.engagedContainerLastPoint) < containerStepThreshold) {
        drag.engagedContainerLastPoint = point;
    } else {
        const auto& capture = *drag.engagedContainer;
        const auto engagement =
            EngagedContainerPolicy::resolve(capture.containerInterval, capture.sittingCells, index,
                                            point, capture.draggedExtent, capture.gap);
        drag.engagedContainerLastPoint = point;
        // No inside index means that the pointer has left the container: marks, dwell, engagement
        // and draft are all undone before the handler goes on with the same update.
        if (!engagement.insideIndex) {
            marks_.markGroupingTarget(ItemIdentity{*drag.engagedContainerToken}, std::nullopt);
            if (session.groupTarget) {
                marks_.markGroupingTarget(session.groupTarget, std::nullopt);
            }
            session.groupTarget.reset();
            session.dwellState = DwellGate::State<ItemIdentity>::idle();
            drag.clearEngagedContainer();
            bool reverted = false;
            if (auto ops = geometry_.draftOperations()) {
                reverted = ops->revertDraftIfChanged();
            }
            drag.machine.session = session;
            if (reverted) {
                refreshAfterDraftRevert(update);
            }
            return false;
        }
        index = *engagement.insideIndex;
        drag.engagedContainerIndex = index;
    }
    // This also runs inside the deadband, where the unchanged index normally yields the draft
    // already shown and applyDraftTransition declines it.
    if (drag.draft) {
        DragDraft next = *drag.draft;
        next.reorderMember(session.draggedRef->identity, *drag.engagedContainerToken, index);
        if (applyDraftTransition(next, session)) {
            platform::spawn(*context_.services.executor, &DragGeometry::refreshAfterApply,
                            context_.weakly(geometry_), false)
                .detach();
        }
    } else {
        drag.machine.session = session;
    }
    return true;
}

// Runs a pass after a revert, and asks for a reseed only when the seed geometry and the draft
// disagree on the item count. With 7 items rendered at the seed and 8 in the draft's order, the
// reseed is marked pending; with 8 and 8 the pass alone is enough.
void DragDestination::refreshAfterDraftRevert(std::optional<DragUpdate> update) {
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
    platform::spawn(*context_.services.executor, &DragDestination::reseedAfterRevert,
                    context_.weakly(*this), reseed, std::move(update))
        .detach();
}

void DragDestination::startFollowUp(bool reseed) {
    platform::spawn(*context_.services.executor, &DragDestination::followUpAfterPass,
                    context_.weakly(*this), reseed)
        .detach();
}

// Takes the weak pointer by value, since the coroutine outlives the call that spawned it. The
// result is null when the part or its host is gone, so callers must test it.
platform::Task<std::shared_ptr<DragDestination>>
DragDestination::afterPass(std::weak_ptr<DragDestination> weak) {
    std::shared_ptr<DragHosting> control;
    {
        // The inner scope drops the strong reference before the await; only the host is kept alive
        // through the pass.
        const auto self = weak.lock();
        control = self ? self->context_.dragHost() : nullptr;
    }
    if (!control) {
        co_return nullptr;
    }
    (void)co_await control->renderRefresh();
    control.reset();
    co_return weak.lock();
}

platform::Task<void> DragDestination::followUpAfterPass(std::weak_ptr<DragDestination> weak,
                                                        bool reseed) {
    const auto self = co_await afterPass(std::move(weak));
    if (!self) {
        co_return;
    }
    auto ops = self->geometry_.draftOperations();
    if (!ops) {
        co_return;
    }
    if (reseed) {
        ops->reseedGeometry();
    }
    // The flag is read after the pass rather than passed in, so a capture asked for in the
    // meantime is served too. It follows the reseed, so that it works on the new geometry.
    if (self->context_.dragSession.engagedContainerCapturePending) {
        ops->captureEngagedContainer();
    }
}

platform::Task<void> DragDestination::reseedAfterRevert(std::weak_ptr<DragDestination> weak,
                                                        bool reseed,
                                                        std::optional<DragUpdate> update) {
    const auto self = co_await afterPass(std::move(weak));
    if (!self || !reseed) {
        co_return;
    }
    if (auto ops = self->geometry_.draftOperations()) {
        ops->reseedGeometry();
    }
    // The update is replayed only after a reseed, because the first handling ran against the old
    // geometry. An exit passes no update, so nothing is replayed.
    if (update) {
        (void)self->handleDragUpdated(*update);
    }
}

platform::Task<void>
DragDestination::captureExcursionAfterPass(std::weak_ptr<DragDestination> weak) {
    const auto self = co_await afterPass(std::move(weak));
    if (!self) {
        co_return;
    }
    if (auto ops = self->geometry_.draftOperations()) {
        ops->captureExcursionBasis();
    }
}

} // namespace vorlane::input
