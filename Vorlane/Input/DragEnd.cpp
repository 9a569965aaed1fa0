// The end of a drag wherever it ended.
#include "Vorlane/Input/DragEnd.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"

namespace vorlane::input {

// Undoes what the drag left on the bar, then leaves the settle records to a task that runs after a
// pass. A second call finds no session and returns. Without a point the drag still ends, but no
// settle origin is recorded.
void DragEnd::handleDragEnded(std::optional<platform::Point> point) {
    platform::assertMainThread("DragEnd.handleDragEnded");
    if (!context_.dragSession.machine.session) {
        return;
    }
    const DragMachine::Session session = *context_.dragSession.machine.session;
    // Only a bar item whose drop was not committed gets an origin here, taken while the session
    // and the draft are still in place.
    if (!context_.dragSession.committed && session.draggedRef && point) {
        recordSettleOrigin(session.draggedRef->identity, *point);
    }
    if (context_.dragSession.draft && platform::plantedFault(dragEndSkipsRevertFault)) {
        if (auto ops = geometry_.draftOperations()) {
            ops->resetDraftState();
        }
    }
    if (context_.dragSession.draft) {
        if (auto ops = geometry_.draftOperations()) {
            if (platform::plantedFault(dragEndCommitsDraftFault)) {
                ops->commitDraft();
            } else {
                // The draft is copied because resetDraftState follows, and the pins must be
                // restored from it before that reset.
                const DragDraft live = *context_.dragSession.draft;
                ops->restoreSeedPins(live);
                ops->resetDraftState();
            }
        }
    }
    context_.dragSession.excursion = false;
    context_.dragSession.excursionBasis.reset();
    context_.dragSession.reseedPending = false;
    marks_.markGroupingTarget(session.groupTarget, std::nullopt);
    marks_.markDropTarget(nullptr, ApplicationFileDrop::Mark::unmarked);
    context_.dragSession.dropMarkVerdicts.clear();
    // The session must be gone before the settle task starts, as that task gives up when it finds
    // the machine active.
    context_.dragSession.machine.session.reset();
    hover_.followPointerOffTheBar();
    if (context_.dragSession.settleOrigins.empty()) {
        if (const auto host = context_.dragHost()) {
            host->placeItemViewsForDrag();
        }
    }
    platform::spawn(*context_.services.executor, &DragEnd::settleAfterDragEnd,
                    context_.weakly(*this))
        .detach();
}

// The size comes from the drag image, then the top-level view, then the view inside a group; with
// none of them nothing is recorded.
void DragEnd::recordSettleOrigin(const ItemIdentity& identity, platform::Point point) {
    std::optional<platform::Size> size = dragImageSize;
    if (!size) {
        if (const auto view = hits_.topLevelItemView(identity)) {
            size = view->frame().size;
        } else if (const auto member = geometry_.memberItemView(identity)) {
            size = member->second->frame().size;
        }
    }
    if (!size) {
        return;
    }
    // Without a known grab offset the item is taken as held at its centre. A 40 by 24 item
    // released at (500, 12) gets the offset (20, 12) and the origin (480, 0).
    const platform::Point grab =
        dragGrabOffset.value_or(platform::Point{size->width / 2, size->height / 2});
    const platform::Rect origin{{point.x - grab.x, point.y - grab.y}, *size};
    context_.dragSession.settleOrigins[identity] = origin;
    if (const auto host = context_.dragHost(); host && context_.bar()) {
        host->launchSettleFlight(identity, origin);
    }
}

// Clears the settle origins and the committed flag once a pass has succeeded. If the pass fails or
// another drag is active, both stay as they are.
platform::Task<void> DragEnd::settleAfterDragEnd(std::weak_ptr<DragEnd> weak) {
    std::shared_ptr<DragHosting> control;
    {
        // The strong reference ends with this scope, so the part is not held across the pass and
        // must be locked again after it.
        const auto self = weak.lock();
        control = self ? self->context_.dragHost() : nullptr;
        if (!control || self->context_.dragSession.machine.isActive()) {
            co_return;
        }
    }
    const bool refreshed = co_await control->renderRefresh();
    control.reset();
    const auto self = weak.lock();
    // A drag that began meanwhile owns the session now; its own enter reset what it needs.
    if (!self || !refreshed || self->context_.dragSession.machine.isActive()) {
        co_return;
    }
    self->context_.dragSession.settleOrigins.clear();
    self->context_.dragSession.committed = false;
}

} // namespace vorlane::input
