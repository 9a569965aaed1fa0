// The release over the bar: the drop committed in place, or handed to the one decision it takes.
#include "Vorlane/Input/DropCommit.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Engine/Resolution/DropDecision.h"
#include "Engine/Resolution/NoResult.h"
#include "Hosting/Interaction/GroupDropTargeting.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <set>
#include <unordered_map>
#include <vector>

namespace vorlane::input {

namespace {

// The planted fault of a release over the bar that drops the reorder it drafted: the draft is put
// back instead of committed.
constexpr std::string_view dropIgnoresReorderFault = "drop-ignores-reorder";

} // namespace

// True means the drop was taken, which for the routes that spawn a task only says the work was
// handed over. A reorder already drafted is committed straight away; the rest goes through
// commitDrop, whose answer finishDropCommit uses to keep or undo the draft.
bool DropCommit::handleDrop(const DragUpdate& update) {
    platform::assertMainThread("DropCommit.handleDrop");
    // The test looks at the target's acceptDrop capability, not at what is dragged, so a bar item
    // released there comes this way too. Its drafted reorder is put back first, since the item is
    // being given to the target and not moved.
    if (dropTargetTakesFiles(update.point)) {
        if (context_.dragSession.draft) {
            if (auto ops = geometry_.draftOperations()) {
                // This is a copy because the operations work on the same session that holds the
                // draft.
                const DragDraft live = *context_.dragSession.draft;
                ops->restoreSeedPins(live);
                ops->resetDraftState();
            }
        }
    } else if (!update.items.empty() &&
               update.items.front().sourceID != RouterContext::spacesSourceID) {
        const auto& machine = context_.dragSession.machine.session;
        const auto& reference = update.items.front();
        // The quick commit needs the machine to be dragging this very item and a draft that
        // differs from its seed. A draft equal to the seed falls through to commitDrop, which
        // works the place out from the pointer.
        if (machine && machine->draggedRef && machine->draggedRef->identity == reference.identity &&
            context_.dragSession.draft && context_.dragSession.seedDraft &&
            *context_.dragSession.draft != *context_.dragSession.seedDraft) {
            if (platform::plantedFault(dropIgnoresReorderFault)) {
                return finishDropCommit(false);
            }
            if (auto ops = geometry_.draftOperations()) {
                ops->commitDraft();
                context_.dragSession.committed = true;
                // This returns without finishDropCommit, leaving the draft state for the end of
                // the drag. The committed flag set above is what tells that end to keep the draft,
                // and the recorded origin is where the settle flight starts.
                dragEnd_.recordSettleOrigin(reference.identity, update.point);
                return true;
            }
        }
    }
    return finishDropCommit(commitDrop(update));
}

// The item is found by its settled slot along the main axis, as in commitDrop, so both agree on
// the target even while items are drawn aside. Between two items the answer is false.
bool DropCommit::dropTargetTakesFiles(platform::Point point) const {
    const auto region = GroupDropTargeting::regionKind(geometry_.mainAxis(point),
                                                       geometry_.dragSlotFrames(), std::nullopt);
    const auto* onItem = region.as<GroupDropTargeting::RegionKind::OnItem>();
    if (!onItem) {
        return false;
    }
    const auto view = hits_.topLevelItemView(onItem->identity);
    const auto facts = view ? context_.viewFacts(view.get()) : std::nullopt;
    return facts && facts->vends(CapabilityKeys::acceptDrop);
}

// Everything the decision depends on is gathered first, then dropDecision picks one route. The
// routes that spawn a task return before it has finished, so their true does not report its
// outcome.
bool DropCommit::commitDrop(const DragUpdate& update) {
    platform::assertMainThread("DropCommit.commitDrop");
    const double main = geometry_.mainAxis(update.point);
    const auto rendered = geometry_.dragSlotFrames();
    const auto region = GroupDropTargeting::regionKind(main, rendered, std::nullopt);
    std::shared_ptr<platform::View> target;
    if (const auto* onItem = region.as<GroupDropTargeting::RegionKind::OnItem>()) {
        target = hits_.topLevelItemView(onItem->identity);
    }
    const auto reposition = dropReposition(update.items, update.point);
    const auto host = context_.dragHost();
    auto sources = host ? host->membershipMutableSources()
                        : std::vector<std::shared_ptr<MembershipMutableSource>>{};
    // Pinning needs a source that can take members and some file or URL; a bar item alone is not
    // eligible.
    const bool pinEligible = !sources.empty() && (!update.files.empty() || !update.urls.empty());
    // This reuses the verdict stored while the drag hovered over the item, if there is one, and
    // otherwise asks the host now.
    const auto fileTarget = geometry_.fileDropTarget(update);
    const bool deliveryEligible =
        fileTarget && fileTarget->second == ApplicationFileDrop::Mark::accepts;
    // No set at all means no item with facts is under the pointer; an empty set means an item that
    // offers no capabilities.
    std::optional<std::set<std::string>> targetKeys;
    const auto targetFacts = target ? context_.viewFacts(target.get()) : std::nullopt;
    if (targetFacts) {
        targetKeys = std::set<std::string>(targetFacts->capabilityKeys.begin(),
                                           targetFacts->capabilityKeys.end());
    }
    // The 0 stands in for a missing reposition. The reorder route tests reposition again before it
    // uses an ordinal, so this 0 is not taken for the first slot there.
    const auto decision = dropDecision(targetKeys, reposition ? reposition->ordinal : 0,
                                       pinEligible, deliveryEligible);

    if (decision.is<DropDecision::InvokeAcceptDrop>()) {
        if (!targetFacts) {
            return false;
        }
        startAcceptDrop(targetFacts->identity, update);
        return true;
    }
    if (decision.is<DropDecision::DeliverPayloadToTarget>()) {
        return fileTarget && deliverFiles(update.files, update.items, fileTarget->first);
    }
    if (decision.is<DropDecision::ResolveMembershipPin>()) {
        if (sources.empty()) {
            return false;
        }
        DropInfo drop{update.files, update.items, update.urls};
        // The task owns its sources and drop by value, since the update may be gone when it runs.
        // It also gets the release coordinate measured now, because the pointer will have moved
        // on.
        platform::spawn(*context_.services.executor, &DropCommit::runMembershipPin,
                        context_.weakly(*this), std::move(sources), std::move(drop), main)
            .detach();
        return true;
    }
    if (!reposition || update.items.empty()) {
        platform::debugLog("drop wrote no pin, drag glides back");
        return false;
    }
    const ItemIdentity dragged = update.items.front().identity;
    auto ops = geometry_.draftOperations();
    // A release can arrive before any draft was made. Seeding one here gives the reorder something
    // to change and the comparison below something to compare with.
    if (ops && !context_.dragSession.draft) {
        ops->seedDraft(dragged);
    }
    if (ops && context_.dragSession.draft) {
        DragDraft moved = *context_.dragSession.draft;
        moved.reorderTopLevel(dragged, reposition->ordinal);
        ops->applyDraftLive(moved);
    }
    // The draft is read again after it was applied. An item released in the slot it started from
    // leaves draft and seed equal, so the result is false and finishDropCommit puts the seed's
    // pins back.
    if (ops && context_.dragSession.draft && context_.dragSession.seedDraft &&
        *context_.dragSession.draft != *context_.dragSession.seedDraft) {
        ops->commitDraft();
        context_.dragSession.committed = true;
        dragEnd_.recordSettleOrigin(dragged, update.point);
        return true;
    }
    platform::debugLog("reposition drafted no change, drop is a no-op");
    return false;
}

// The flag is set even when there are no draft operations. With them, a refused drop restores the
// pins the drag began with, and a taken one lifts the records overlay. The draft state is reset
// last in both cases, because the restore still needs the live draft.
bool DropCommit::finishDropCommit(bool taken) {
    context_.dragSession.committed = taken;
    if (auto ops = geometry_.draftOperations()) {
        if (!taken && context_.dragSession.draft) {
            const DragDraft live = *context_.dragSession.draft;
            ops->restoreSeedPins(live);
        } else if (taken) {
            // The port is used without a test because draftOperations has just returned a value,
            // which it does only when there is a port. Keep both in the same synchronous stretch.
            context_.draftPort()->setRecordsOverlay(std::nullopt);
        }
        ops->resetDraftState();
    }
    return taken;
}

std::optional<DropRepositionMapping::Reposition>
DropCommit::dropReposition(const std::vector<DroppedItemRef>& items, platform::Point point) const {
    if (items.empty() || items.front().sourceID == RouterContext::spacesSourceID) {
        return std::nullopt;
    }
    const ItemIdentity& first = items.front().identity;
    const auto mapped = DropRepositionMapping::reposition(first, geometry_.mainAxis(point),
                                                          geometry_.dragSlotFrames());
    const auto& machine = context_.dragSession.machine.session;
    // While the machine hides this same item and shows a gap for it, the reposition of that layout
    // wins over the one mapped from the pointer, so the item lands where the gap was shown.
    if (machine && machine->draggedRef && machine->draggedRef->identity == first &&
        machine->layout.hiddenIdentity) {
        return machine->layout.reposition;
    }
    return mapped;
}

// The removal mark is set before the task is spawned, so the item is already hidden while the
// target works. runAcceptDrop clears it after its refresh, or earlier when the target or the bar
// turns out to be gone.
void DropCommit::startAcceptDrop(const ItemIdentity& target, const DragUpdate& update) {
    if (!update.items.empty()) {
        context_.dragSession.pendingAcceptDropRemoval = update.items.front().identity;
    }
    DropInfo drop{update.files, update.items, update.urls};
    platform::spawn(*context_.services.executor, &DropCommit::runAcceptDrop, context_.weakly(*this),
                    target, std::move(drop))
        .detach();
}

bool DropCommit::deliverFiles(const std::vector<std::string>& files,
                              const std::vector<DroppedItemRef>& items,
                              const std::shared_ptr<platform::View>& target) {
    const auto facts = target ? context_.viewFacts(target.get()) : std::nullopt;
    const auto bundleID = facts ? AppTrait::bundleID(facts->traits) : std::nullopt;
    if (!bundleID) {
        return false;
    }
    // This is the same filter fileDropTarget uses, with the count of dragged items passed along,
    // so both judge the same payload.
    auto payload =
        ApplicationFileDrop::deliverablePayload(files, static_cast<std::int64_t>(items.size()));
    // Nothing to hand over (a bar item dragged along): the drop is not taken, so the dragged
    // item glides back instead of reading as delivered.
    if (payload.empty()) {
        platform::debugLog(
            [&] { return "drop delivered nothing to " + *bundleID + ", drag glides back"; });
        return false;
    }
    platform::spawn(*context_.services.executor, &DropCommit::runFileDelivery,
                    context_.weakly(*this), std::move(payload), *bundleID)
        .detach();
    // True says the files were handed over. Whether the application opened them is known later, in
    // runFileDelivery, and goes only to the log.
    return true;
}

// The arguments are taken by value because the coroutine outlives the call that spawned it. The
// owner is locked in short scopes and never held across a co_await, so it may go at any suspension
// and has to be locked and tested again after each one.
platform::Task<void> DropCommit::runAcceptDrop(std::weak_ptr<DropCommit> weak, ItemIdentity target,
                                               DropInfo drop) {
    std::shared_ptr<ItemLookup> lookup;
    {
        const auto self = weak.lock();
        if (!self) {
            co_return;
        }
        // The shared pointer keeps the lookup alive through the co_await that follows, even if the
        // router goes meanwhile. It is released again before the item's own, possibly long, work
        // begins.
        lookup = self->context_.items();
        if (!self->context_.bar() || !lookup) {
            platform::debugLog("drop target no longer live, acceptDrop skipped");
            self->context_.dragSession.pendingAcceptDropRemoval.reset();
            co_return;
        }
    }
    const std::optional<SourceItem> item = co_await lookup->resolvedSourceItem(target);
    lookup.reset();
    {
        const auto self = weak.lock();
        if (!self) {
            co_return;
        }
        // The target was live when the drop was made but may have left the bar while it was being
        // resolved. The mark is cleared so that the dragged item shows again.
        if (!item) {
            platform::debugLog("drop target no longer live, acceptDrop skipped");
            self->context_.dragSession.pendingAcceptDropRemoval.reset();
            co_return;
        }
    }
    // Cancellation is passed on so the task ends as cancelled. Any other standard exception is
    // swallowed, and the refresh below still runs.
    try {
        (void)co_await item->capabilities.invoke<DropInfo, NoResult>(CapabilityKeys::acceptDrop,
                                                                     drop);
    } catch (const platform::CancellationError&) {
        throw;
    } catch (const std::exception&) {
        // The item's own failure is its business; the drop was handed over.
    }
    platform::debugLog([&] { return "drop invoked acceptDrop on " + target.token; });
    std::shared_ptr<DragHosting> control;
    {
        const auto self = weak.lock();
        if (!self) {
            co_return;
        }
        control = self->context_.dragHost();
        if (!control || !self->context_.bar()) {
            self->context_.dragSession.pendingAcceptDropRemoval.reset();
            co_return;
        }
        // A new drag may have begun while the target worked. The refresh is then skipped so as not
        // to redraw the bar under it, but the removal mark is still cleared below.
        if (self->context_.dragSession.machine.isActive()) {
            control.reset();
        }
    }
    if (control) {
        (void)co_await control->renderRefresh();
    }
    // Clearing waits until the refresh has finished. Done earlier, it would let the removed item
    // show again for a moment.
    if (const auto self = weak.lock()) {
        self->context_.dragSession.pendingAcceptDropRemoval.reset();
    }
}

platform::Task<void> DropCommit::runFileDelivery(std::weak_ptr<DropCommit> weak,
                                                 std::vector<std::string> payload,
                                                 std::string bundleID) {
    std::shared_ptr<DragHosting> host;
    {
        const auto self = weak.lock();
        // The router is needed only to find the host. From here the host is held by itself, so the
        // files are still opened if the router goes away.
        host = self ? self->context_.dragHost() : nullptr;
    }
    if (!host) {
        co_return;
    }
    // The count is taken now because the payload is moved away on the next line and the log still
    // needs it.
    const auto count = payload.size();
    const bool opened = co_await host->openFiles(std::move(payload), bundleID);
    platform::debugLog([&] {
        return "drop delivered " + std::to_string(count) + " file(s) to " + bundleID +
               ", opened=" + (opened ? "true" : "false");
    });
}

// The sources are asked one after another, in the order given, and the first that names a member
// wins. If the second of three answers, the third is never asked.
platform::Task<void>
DropCommit::runMembershipPin(std::weak_ptr<DropCommit> weak,
                             std::vector<std::shared_ptr<MembershipMutableSource>> sources,
                             DropInfo drop, double point) {
    std::optional<ItemIdentity> member;
    std::shared_ptr<MembershipMutableSource> winner;
    for (const auto& source : sources) {
        // The lock is a temporary that ends with the test. It stops the search once the owner is
        // gone without keeping the owner alive during the wait.
        if (!weak.lock()) {
            co_return;
        }
        member = co_await source->pinTarget(drop);
        if (member) {
            winner = source;
            break;
        }
    }
    std::shared_ptr<DragHosting> control;
    {
        const auto self = weak.lock();
        if (!self) {
            co_return;
        }
        if (!member) {
            platform::debugLog("drop matched no membership-mutable source, pin declined");
            co_return;
        }
        const auto host = self->context_.dragHost();
        const auto port = self->context_.draftPort();
        if (!host || !port) {
            co_return;
        }
        host->pinMember(*member, winner->id());
        // Other sources get the plain pin above and leave the position alone.
        if (winner->pinsAtDropPosition()) {
            const std::string section(DragGeometry::outsideDropSection);
            // The slots are read now, after the sources have answered, while the point is the one
            // from the release. Items that came or went in between are thus counted as they stand.
            const auto frames = self->geometry_.dragSlotFrames();
            const auto ordinal = DropRepositionMapping::insertion(section, point, frames);
            // The items beside the drop are pinned where they are drawn too: items nobody placed
            // follow every pinned one, so a pin alone would put the new item before them all.
            std::vector<ItemIdentity> order;
            for (const auto& frame : frames) {
                // The member itself is left out, since it is inserted below and would otherwise
                // stand in the order twice if it was already drawn.
                if (frame.section == section && frame.identity != *member) {
                    order.push_back(frame.identity);
                }
            }
            // The ordinal is clamped to the list, as an insert past its end is undefined. With
            // three items, -1 becomes 0 and 5 becomes 3, which appends.
            const auto at = std::min(static_cast<std::size_t>(std::max<std::int64_t>(ordinal, 0)),
                                     order.size());
            order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), *member);
            // The whole order is pinned, but only the new member is paired with the source that
            // won it. With A and B drawn and X dropped between them, the order is A, X, B.
            port->pinRenderedOrder(order, {{*member, winner->id()}});
        }
        host->requestDeferredStateSave();
        port->scheduleGestureSettle();
        // The host is carried out of this scope only when no drag is active, so the refresh below
        // is skipped during one and otherwise runs without holding the owner.
        if (!self->context_.dragSession.machine.isActive()) {
            control = self->context_.dragHost();
        }
    }
    if (control) {
        (void)co_await control->renderRefresh();
    }
}

} // namespace vorlane::input
