// What a release over the bar does when it has not committed a changed draft in place: one
// decision among an item's own "accept-drop", files handed to the application under the pointer,
// files and links taken in as members by a source that holds them, and the dragged bar item pinned
// at the drop point. The work that needs the items or other programs runs in tasks after the drop
// has been answered; each holds the router weakly and looks again after every wait.
#include "Vorlane/Input/InputRouter.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Engine/Resolution/DropDecision.h"
#include "Engine/Resolution/NoResult.h"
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

// Answers at once whether the drop was taken. The facts are gathered first, dropDecision chooses,
// and only the chosen branch is tried: one that cannot go through returns false without falling
// back to another. For the branches that spawn a task, true means only that the task was started.
bool InputRouter::commitDrop(const DragUpdate& update) {
    platform::assertMainThread("InputRouter.commitDrop");
    const double main = mainAxis(update.point);
    const auto rendered = dragSlotFrames();
    const auto region = GroupDropTargeting::regionKind(main, rendered, std::nullopt);
    std::shared_ptr<platform::View> target;
    if (const auto* onItem = region.as<GroupDropTargeting::RegionKind::OnItem>()) {
        target = hits_.topLevelItemView(onItem->identity);
    }
    // Worked out before the decision because its ordinal is one of the inputs. Without a
    // reposition the decision sees ordinal 0, and the reordering branch below declines by testing
    // reposition itself.
    const auto reposition = dropReposition(update.items, update.point);
    const auto host = context_.dragHost();
    auto sources = host ? host->membershipMutableSources()
                        : std::vector<std::shared_ptr<MembershipMutableSource>>{};
    const bool pinEligible = !sources.empty() && (!update.files.empty() || !update.urls.empty());
    const auto fileTarget = fileDropTarget(update);
    const bool deliveryEligible =
        fileTarget && fileTarget->second == ApplicationFileDrop::Mark::accepts;
    // Unset and empty differ here: no item under the pointer, or one without facts, leaves the
    // optional unset, while an item with no capabilities gives an empty set.
    std::optional<std::set<std::string>> targetKeys;
    const auto targetFacts = target ? context_.viewFacts(target.get()) : std::nullopt;
    if (targetFacts) {
        targetKeys = std::set<std::string>(targetFacts->capabilityKeys.begin(),
                                           targetFacts->capabilityKeys.end());
    }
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
        // The task gets its own copies of the dropped data and the main-axis position, because
        // update only refers to the caller's object and the task goes on after this call returns.
        DropInfo drop{update.files, update.items, update.urls};
        platform::spawn(*context_.services.executor, &InputRouter::runMembershipPin,
                        weak_from_this(), std::move(sources), std::move(drop), main)
            .detach();
        return true;
    }
    if (!reposition || update.items.empty()) {
        platform::debugLog("drop wrote no pin, drag glides back");
        return false;
    }
    const ItemIdentity dragged = update.items.front().identity;
    auto ops = draftOperations();
    // A drag that reached the drop without a draft gets one seeded here, so there is a starting
    // order to compare with. The draft is tested again afterwards, in case seeding produced none.
    if (ops && !context_.dragSession.draft) {
        ops->seedDraft(dragged);
    }
    if (ops && context_.dragSession.draft) {
        DragDraft moved = *context_.dragSession.draft;
        moved.reorderTopLevel(dragged, reposition->ordinal);
        ops->applyDraftLive(moved);
    }
    // Only a draft that differs from its seed is committed. When they are equal the drop returns
    // false, and finishDropCommit called with that answer goes on to restoreSeedPins.
    if (ops && context_.dragSession.draft && context_.dragSession.seedDraft &&
        *context_.dragSession.draft != *context_.dragSession.seedDraft) {
        ops->commitDraft();
        context_.dragSession.committed = true;
        recordSettleOrigin(dragged, update.point);
        return true;
    }
    platform::debugLog("reposition drafted no change, drop is a no-op");
    return false;
}

// Closes the drag's draft with the answer from the drop: a taken drop removes the records overlay,
// one not taken restores the seed pins if there is a draft. Without draft operations only the
// committed flag is written. The argument is returned unchanged.
bool InputRouter::finishDropCommit(bool taken) {
    context_.dragSession.committed = taken;
    if (auto ops = draftOperations()) {
        if (!taken && context_.dragSession.draft) {
            // A copy, so the draft handed to restoreSeedPins stays the same even if that call
            // changes the one in the session.
            const DragDraft live = *context_.dragSession.draft;
            ops->restoreSeedPins(live);
        } else if (taken) {
            context_.draftPort()->setRecordsOverlay(std::nullopt);
        }
        // Has to come last, since the branch above still reads the session's draft.
        ops->resetDraftState();
    }
    return taken;
}

// Only the first dragged item decides, and an item from the spaces source has no reposition. The
// slot comes from the drag machine's layout when it is dragging this same item and hides an
// identity; otherwise it is mapped from the point and the current slot frames.
std::optional<DropRepositionMapping::Reposition>
InputRouter::dropReposition(const std::vector<DroppedItemRef>& items, platform::Point point) const {
    if (items.empty() || items.front().sourceID == spacesSourceID) {
        return std::nullopt;
    }
    const ItemIdentity& first = items.front().identity;
    const auto mapped = DropRepositionMapping::reposition(first, mainAxis(point), dragSlotFrames());
    const auto& machine = context_.dragSession.machine.session;
    if (machine && machine->draggedRef && machine->draggedRef->identity == first &&
        machine->layout.hiddenIdentity) {
        return machine->layout.reposition;
    }
    return mapped;
}

// The first dragged item is noted as pending removal before the task is spawned, so the note is in
// place when this call returns; runAcceptDrop clears it. A drop of files or links alone leaves the
// field untouched.
void InputRouter::startAcceptDrop(const ItemIdentity& target, const DragUpdate& update) {
    if (!update.items.empty()) {
        context_.dragSession.pendingAcceptDropRemoval = update.items.front().identity;
    }
    DropInfo drop{update.files, update.items, update.urls};
    platform::spawn(*context_.services.executor, &InputRouter::runAcceptDrop, weak_from_this(),
                    target, std::move(drop))
        .detach();
}

// Needs the target's bundle identifier from its traits; without one nothing is spawned. True means
// the hand-over was started: whether the files were opened is known only in runFileDelivery, which
// logs it.
bool InputRouter::deliverFiles(const std::vector<std::string>& files,
                               const std::vector<DroppedItemRef>& items,
                               const std::shared_ptr<platform::View>& target) {
    const auto facts = target ? context_.viewFacts(target.get()) : std::nullopt;
    const auto bundleID = facts ? AppTrait::bundleID(facts->traits) : std::nullopt;
    if (!bundleID) {
        return false;
    }
    auto payload =
        ApplicationFileDrop::deliverablePayload(files, static_cast<std::int64_t>(items.size()));
    // Nothing to hand over (a bar item dragged along): the drop is not taken, so the dragged
    // item glides back instead of reading as delivered.
    if (payload.empty()) {
        platform::debugLog(
            [&] { return "drop delivered nothing to " + *bundleID + ", drag glides back"; });
        return false;
    }
    platform::spawn(*context_.services.executor, &InputRouter::runFileDelivery, weak_from_this(),
                    std::move(payload), *bundleID)
        .detach();
    return true;
}

// Finds nothing while the bar is missing, concealed or without a frame, or when the point lies
// outside that frame. Without a concealment callback the bar counts as shown.
std::shared_ptr<platform::View>
InputRouter::topLevelItemViewAtScreenPoint(platform::Point screen) const {
    if (!context_.bar() || !context_.barViews() || !context_.barViews()->contentContainer()) {
        return nullptr;
    }
    if (context_.services.isBarConcealed && context_.services.isBarConcealed()) {
        return nullptr;
    }
    const auto frame = context_.services.barFrame ? context_.services.barFrame() : std::nullopt;
    if (!frame || !frame->contains(screen)) {
        return nullptr;
    }
    // Screen to bar coordinates by subtracting the frame's origin: with the origin at (100, 20),
    // screen point (130, 25) becomes (30, 5).
    return hits_.topLevelItemView(
        platform::Point{screen.x - frame->origin.x, screen.y - frame->origin.y});
}

std::optional<ItemIdentity> InputRouter::itemIdentityAtScreenPoint(platform::Point screen) const {
    const auto facts = context_.viewFacts(topLevelItemViewAtScreenPoint(screen).get());
    return facts ? std::optional<ItemIdentity>(facts->identity) : std::nullopt;
}

// ---- Tasks ----

platform::Task<void> InputRouter::runAcceptDrop(std::weak_ptr<InputRouter> weak,
                                                ItemIdentity target, DropInfo drop) {
    // The braces around each router lock matter: they release the strong reference before the next
    // co_await, which would otherwise keep the router alive for the whole wait. The lookup is held
    // on its own because the first wait runs on it.
    std::shared_ptr<ItemLookup> lookup;
    {
        const auto router = weak.lock();
        if (!router) {
            co_return;
        }
        lookup = router->context_.items();
        if (!router->context_.bar() || !lookup) {
            platform::debugLog("drop target no longer live, acceptDrop skipped");
            router->context_.dragSession.pendingAcceptDropRemoval.reset();
            co_return;
        }
    }
    const std::optional<SourceItem> item = co_await lookup->resolvedSourceItem(target);
    lookup.reset();
    {
        const auto router = weak.lock();
        if (!router) {
            co_return;
        }
        if (!item) {
            platform::debugLog("drop target no longer live, acceptDrop skipped");
            router->context_.dragSession.pendingAcceptDropRemoval.reset();
            co_return;
        }
    }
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
        const auto router = weak.lock();
        if (!router) {
            co_return;
        }
        control = router->context_.dragHost();
        if (!control || !router->context_.bar()) {
            router->context_.dragSession.pendingAcceptDropRemoval.reset();
            co_return;
        }
        if (router->context_.dragSession.machine.isActive()) {
            control.reset();
        }
    }
    if (control) {
        (void)co_await control->renderRefresh();
    }
    // Cleared only after the refresh has been awaited, so the removal still counts as pending
    // until then. This also runs when the refresh was skipped because a drag is active.
    if (const auto router = weak.lock()) {
        router->context_.dragSession.pendingAcceptDropRemoval.reset();
    }
}

platform::Task<void> InputRouter::runFileDelivery(std::weak_ptr<InputRouter> weak,
                                                  std::vector<std::string> payload,
                                                  std::string bundleID) {
    std::shared_ptr<DragHosting> host;
    {
        const auto router = weak.lock();
        host = router ? router->context_.dragHost() : nullptr;
    }
    if (!host) {
        co_return;
    }
    // Counted before the move, because the payload may no longer hold the files afterwards. The
    // bundle identifier is passed without a move since the log line still reads it.
    const auto count = payload.size();
    const bool opened = co_await host->openFiles(std::move(payload), bundleID);
    platform::debugLog([&] {
        return "drop delivered " + std::to_string(count) + " file(s) to " + bundleID +
               ", opened=" + (opened ? "true" : "false");
    });
}

platform::Task<void>
InputRouter::runMembershipPin(std::weak_ptr<InputRouter> weak,
                              std::vector<std::shared_ptr<MembershipMutableSource>> sources,
                              DropInfo drop, double point) {
    std::optional<ItemIdentity> member;
    std::shared_ptr<MembershipMutableSource> winner;
    // Sources are asked one at a time in the order given, and the first to name a member wins;
    // later ones are not asked.
    for (const auto& source : sources) {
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
        const auto router = weak.lock();
        if (!router) {
            co_return;
        }
        if (!member) {
            platform::debugLog("drop matched no membership-mutable source, pin declined");
            co_return;
        }
        const auto host = router->context_.dragHost();
        const auto port = router->context_.draftPort();
        if (!host || !port) {
            co_return;
        }
        // The pin itself does not depend on where the drop landed. Only a source that pins at the
        // drop position goes on to write an order as well.
        host->pinMember(*member, winner->id());
        if (winner->pinsAtDropPosition()) {
            const std::string section(outsideDropSection);
            const auto frames = router->dragSlotFrames();
            const auto ordinal = DropRepositionMapping::insertion(section, point, frames);
            // The items beside the drop are pinned where they are drawn too: items nobody placed
            // follow every pinned one, so a pin alone would put the new item before them all.
            std::vector<ItemIdentity> order;
            for (const auto& frame : frames) {
                // The member is left out because it is inserted below; if it were already drawn in
                // this section it would otherwise appear twice in the order.
                if (frame.section == section && frame.identity != *member) {
                    order.push_back(frame.identity);
                }
            }
            // The ordinal is held between 0 and the number of items: with A, B, C, position 1
            // gives A, member, B, C, and 5 becomes 3 and appends. Without the lower bound, -1
            // would wrap to a huge unsigned value and end up at the back instead of the front.
            const auto at = std::min(static_cast<std::size_t>(std::max<std::int64_t>(ordinal, 0)),
                                     order.size());
            order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), *member);
            port->pinRenderedOrder(order, {{*member, winner->id()}});
        }
        host->requestDeferredStateSave();
        port->scheduleGestureSettle();
        if (!router->context_.dragSession.machine.isActive()) {
            control = router->context_.dragHost();
        }
    }
    if (control) {
        (void)co_await control->renderRefresh();
    }
}

} // namespace vorlane::input
