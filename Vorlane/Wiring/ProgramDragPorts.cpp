// The drag's ports of the running program over the render pass, the stores and the bar.
#include "Vorlane/Wiring/ProgramDragPorts.h"

#include "Engine/Model/ContextKey.h"
#include "Platform/Faults/PlantedFault.h"
#include "Sources/Files/FileUrl.h"
#include "Vorlane/ItemViews/BoxItemView.h"

#include <algorithm>

namespace vorlane::input {

namespace {

// The planted fault of a drag's refreshes that lay the items out again from what the sources
// last answered, asking only the sources that signalled a change.
constexpr std::string_view dragRefreshAsksNoSourceFault = "drag-refresh-asks-no-source";

// Describes one item view for the draft, one level deep: a container's members are listed, and
// each member's own list stays empty even if it holds further item views.
drag::DragItemViewFrame frameOf(const BoxItemView& view) {
    drag::DragItemViewFrame frame{view.identity(), view.section(), view.frame(), {}};
    // Any one of the three optionals marks the view as a container, and only their presence
    // counts, not their size. A view with none of them reports no members, even if item views are
    // among its subviews.
    const bool container = view.grantedContainerBox.has_value() ||
                           view.foldHostFootprint.has_value() ||
                           view.declaredContainerFootprint.has_value();
    if (container) {
        for (const auto& member : itemViewsAmong(view.subviews())) {
            // The member's frame is copied as its view reports it. It is not converted here to the
            // coordinates the container's own frame is in.
            frame.members.push_back({member->identity(), member->section(), member->frame(), {}});
        }
    }
    return frame;
}

} // namespace

// ---- The draft's port ----

bool ProgramDragDraftPort::hasContentContainer() const {
    const auto render = render_.lock();
    return render && render->viewSet().contentContainer();
}

void ProgramDragDraftPort::layoutContentNow() {
    const auto render = render_.lock();
    // A render pass that is gone and a view set without a container both come out as null, so one
    // test covers the two.
    if (const auto container = render ? render->viewSet().contentContainer() : nullptr) {
        container->layoutSubtreeIfNeeded();
    }
}

// The frames come in the order the render pass lists its views. An empty result can mean a bar
// without items or a render pass that is gone.
std::vector<drag::DragItemViewFrame> ProgramDragDraftPort::topLevelItemViews() const {
    std::vector<drag::DragItemViewFrame> frames;
    const auto render = render_.lock();
    if (!render) {
        return frames;
    }
    for (const auto& view : render->itemViews()) {
        frames.push_back(frameOf(*view));
    }
    return frames;
}

bool ProgramDragDraftPort::isVertical() const {
    const auto render = render_.lock();
    return render && render->isVertical();
}

std::optional<double> ProgramDragDraftPort::settledGap() const {
    const auto render = render_.lock();
    // No value has two causes: the render pass is gone, or its settled state holds no gap.
    return render ? render->settled().gap() : std::nullopt;
}

double ProgramDragDraftPort::itemSize() const {
    const auto render = render_.lock();
    // Without a render pass the answer is what a default ChromeConfig carries, so the caller
    // always has a number to work with. The gap modifier below falls back the same way.
    return render ? render->currentChrome().itemSize : ChromeConfig{}.itemSize;
}

double ProgramDragDraftPort::gapModifier() const {
    const auto render = render_.lock();
    return render ? render->currentChrome().gapModifier : ChromeConfig{}.gapModifier;
}

// The caller gets its own list. Changing it does nothing to the store until it goes back through
// setRecordsOverlay or saveGroup.
std::vector<UserGroupRecord> ProgramDragDraftPort::roster() const {
    const auto groups = userGroups_.lock();
    return groups ? groups->records() : std::vector<UserGroupRecord>{};
}

void ProgramDragDraftPort::setRecordsOverlay(std::optional<std::vector<UserGroupRecord>> records) {
    if (const auto groups = userGroups_.lock()) {
        // The optional is handed on untouched, so an overlay of no groups (an empty vector) and no
        // overlay at all (nullopt) reach the store as different values.
        groups->setRecordsOverlay(std::move(records));
    }
}

void ProgramDragDraftPort::saveGroup(const UserGroupRecord& record) {
    if (const auto groups = userGroups_.lock()) {
        groups->save(record);
    }
}

void ProgramDragDraftPort::removeGroup(const std::string& identityToken) {
    if (const auto groups = userGroups_.lock()) {
        groups->remove(identityToken);
    }
}

std::optional<std::string> ProgramDragDraftPort::sourceID(const ItemIdentity& identity) const {
    const auto resolution = resolution_.lock();
    return resolution ? resolution->sourceID(identity) : std::nullopt;
}

std::optional<ItemPlacement> ProgramDragDraftPort::placement(const std::string& sourceID,
                                                             const ItemIdentity& identity) const {
    const auto resolution = resolution_.lock();
    // Reading, setting and removing a placement all use the same ContextKey{}. Changing the key in
    // just one of them would make the draft read or remove a different entry from the one it
    // wrote.
    return resolution ? resolution->overrides().placement(sourceID, identity, ContextKey{})
                      : std::nullopt;
}

void ProgramDragDraftPort::setPlacement(const ItemPlacement& placement, const std::string& sourceID,
                                        const ItemIdentity& identity) {
    if (const auto resolution = resolution_.lock()) {
        resolution->overrides().setPlacement(placement, sourceID, identity, ContextKey{});
    }
}

void ProgramDragDraftPort::removePlacement(const std::string& sourceID,
                                           const ItemIdentity& identity) {
    if (const auto resolution = resolution_.lock()) {
        resolution->overrides().removePlacement(sourceID, identity, ContextKey{});
    }
}

void ProgramDragDraftPort::scheduleGestureSettle() {
    // Each action may be left empty by whoever builds the port, and calling an empty std::function
    // throws, hence the test before each call.
    if (bar_.scheduleGestureSettle) {
        bar_.scheduleGestureSettle();
    }
}

void ProgramDragDraftPort::persistAfterRefresh() {
    if (bar_.persistAfterRefresh) {
        bar_.persistAfterRefresh();
    }
}

void ProgramDragDraftPort::pinRenderedOrder(
    const std::vector<ItemIdentity>& order,
    const std::unordered_map<ItemIdentity, std::string>& hints) {
    if (bar_.pinRenderedOrder) {
        bar_.pinRenderedOrder(order, hints);
    }
}

// ---- The drag routing's port ----

ProgramDragHosting::ProgramDragHosting(std::weak_ptr<RenderPassPort> render,
                                       std::weak_ptr<ResolutionHost> resolution,
                                       std::weak_ptr<MembershipStore> membership,
                                       DragBarActions bar, DroppedFileOpeners openers,
                                       platform::Executor& executor)
    : render_(std::move(render)), resolution_(std::move(resolution)),
      membership_(std::move(membership)), bar_(std::move(bar)), executor_(&executor) {
    // All three parts are needed, and they are moved from only once all are known to be there.
    // With one missing, files_ stays empty for the life of this object: openableCount then answers
    // 0 and openFiles answers false.
    if (openers.applicationsForFile && openers.location && openers.documents) {
        files_.emplace(ApplicationFileDropBehavior::Services{std::move(openers.location),
                                                             std::move(openers.applicationsForFile),
                                                             std::move(openers.documents)});
    }
}

platform::Task<bool> ProgramDragHosting::renderRefresh() {
    // The strong reference lives in the coroutine's frame, so the render pass stays alive until
    // the awaited refresh is done.
    const auto render = render_.lock();
    if (!render) {
        co_return false;
    }
    if (platform::plantedFault(dragRefreshAsksNoSourceFault)) {
        co_return co_await render->refreshParkedWork();
    }
    co_return co_await render->refresh();
}

std::optional<platform::Rect>
ProgramDragHosting::basePlacedFrame(const ItemIdentity& identity) const {
    const auto render = render_.lock();
    if (!render) {
        return std::nullopt;
    }
    // An identity without a settled frame answers nullopt, just as a missing render pass does. A
    // found frame is returned as a copy, so later passes do not change it in the caller's hands.
    const auto& frames = render->placement().basePlacedFrames();
    const auto found = frames.find(identity);
    return found == frames.end() ? std::nullopt : std::optional(found->second);
}

// Static, and given only the weak render pass and the shared flag, so it never touches the hosting
// object and can go on after that is destroyed.
platform::Task<void> ProgramDragHosting::runPasses(std::weak_ptr<RenderPassPort> weak,
                                                   std::shared_ptr<bool> again) {
    // The flag is cleared before the refresh, not after, so a request arriving during the refresh
    // survives to the loop's test. Three requests during the first pass set the flag three times
    // and bring one further pass; a request during that one brings another.
    do {
        *again = false;
        // Locked anew each round and released at its end, so the loop stops once nobody else holds
        // the render pass.
        const auto render = weak.lock();
        if (!render) {
            co_return;
        }
        (void)co_await render->refresh();
    } while (*again);
}

void ProgramDragHosting::placeItemViewsForDrag() {
    // Asked once the drag is over (a drop refused, nothing to settle): a pass that finds the same
    // items would keep them where the drag's gap put them, and the bar as wide as it grew for it.
    if (const auto render = render_.lock(); render && !render->dragShapesPasses()) {
        // Done ahead of the test for a running pass, so it takes effect whether this request
        // starts a pass or joins one.
        render->invalidateRenderGate();
    }
    if (pass_ && pass_->isValid() && !pass_->isFinished()) {
        *passAgain_ = true;
        return;
    }
    pass_ = platform::spawn(*executor_, &ProgramDragHosting::runPasses, render_, passAgain_);
}

void ProgramDragHosting::resyncDraggedVisibility() {
    const auto render = render_.lock();
    if (!render) {
        return;
    }
    // The dragged item stands out of the bar at once; the next pass places the rest.
    const auto summary = render->dragRenderSummary();
    // Nothing is hidden when there is no drag summary, or when the summary withholds no item.
    if (!summary || !summary->hiddenIdentity) {
        return;
    }
    // The first top-level view with the identity ends the search, so the member update below is
    // reached only when no top-level view shows the item.
    for (const auto& view : render->itemViews()) {
        if (view->identity() == *summary->hiddenIdentity) {
            view->setHidden(true);
            return;
        }
    }
    // A member dragged from its group stands out of the group's view at once too, even when the
    // drag changes nothing that would bring a pass.
    render->updateMemberViewVisibility();
}

void ProgramDragHosting::endSettleFlight() {
    if (const auto render = render_.lock()) {
        render->endSettleFlight();
    }
}

void ProgramDragHosting::launchSettleFlight(const ItemIdentity& identity, platform::Rect origin) {
    const auto render = render_.lock();
    if (!render) {
        return;
    }
    render->launchSettleFlightFrom(identity, origin);
}

std::vector<std::shared_ptr<MembershipMutableSource>>
ProgramDragHosting::membershipMutableSources() const {
    const auto resolution = resolution_.lock();
    return resolution ? resolution->membershipMutableSources()
                      : std::vector<std::shared_ptr<MembershipMutableSource>>{};
}

void ProgramDragHosting::pinMember(const ItemIdentity& identity, const std::string& sourceID) {
    if (const auto membership = membership_.lock()) {
        // The same ContextKey{} as in unpinMember, so that an unpin addresses the entry a pin
        // made.
        membership->pin(identity, sourceID, ContextKey{});
    }
}

void ProgramDragHosting::unpinMember(const ItemIdentity& identity, const std::string& sourceID) {
    if (const auto membership = membership_.lock()) {
        membership->unpin(identity, sourceID, ContextKey{});
    }
}

void ProgramDragHosting::requestDeferredStateSave() {
    if (bar_.requestDeferredStateSave) {
        bar_.requestDeferredStateSave();
    }
}

std::int64_t ProgramDragHosting::openableCount(const std::vector<std::string>& fileURLs,
                                               const std::string& bundleID) const {
    if (!files_) {
        return 0;
    }
    std::vector<std::string> paths;
    for (const auto& url : fileURLs) {
        // A URL that yields no path is skipped: of three URLs with one such, two paths are
        // counted. openFiles filters the same way, so both work from the same list.
        if (auto path = FileUrl::path(url)) {
            paths.push_back(std::move(*path));
        }
    }
    return files_->openableCount(paths, bundleID);
}

// The arguments are taken by value because the coroutine can outlast the caller's own strings.
platform::Task<bool> ProgramDragHosting::openFiles(std::vector<std::string> fileURLs,
                                                   std::string bundleID) {
    if (!files_) {
        co_return false;
    }
    std::vector<std::string> paths;
    for (const auto& url : fileURLs) {
        if (auto path = FileUrl::path(url)) {
            paths.push_back(std::move(*path));
        }
    }
    // files_ belongs to this object, which must therefore stay alive until the task finishes,
    // unlike with runPasses.
    co_return co_await files_->open(std::move(paths), std::move(bundleID));
}

} // namespace vorlane::input
