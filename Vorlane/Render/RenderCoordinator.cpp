// The render coordinator's state and entry points: refreshes, the coalescing window, Space
// changes, the display flush, teardown and the helpers the render steps share.
#include "Vorlane/Render/RenderCoordinator.h"

#include "Engine/Layout/BarMainAxis.h"
#include "Engine/Layout/FlexArrangement.h"
#include "Engine/Resolution/CoalescingWindow.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Images.h"
#include "Platform/UI/Transaction.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"
#include "Vorlane/Render/BarThickness.h"
#include "Vorlane/Render/ItemLookSettings.h"
#include "Vorlane/Render/ItemTreeRefresh.h"
#include "Vorlane/Render/ItemViewBuilder.h"
#include "Vorlane/Render/ItemViewPlacement.h"
#include "Vorlane/Render/MemberViews.h"
#include "Vorlane/Render/SettleCourier.h"
#include "Vorlane/Render/SettledLayoutSolver.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <stdexcept>
#include <utility>

namespace vorlane {

namespace {

// How long a coalescing window stays open. The request that opens it runs at once, and requests
// made while it is open share one run when it closes: requests at 0, 30 and 60 ms give one run at
// 0 and one at 100.
constexpr auto coalescingWindow = std::chrono::milliseconds(100);

// The planted fault of an item's extent: a declared container footprint is passed over, so the
// item keeps the size its own box gives.
constexpr std::string_view extentIgnoresDeclaredFault = "item-extent-ignores-declared-footprint";
// The planted fault that keeps the dirty gate's memory when the next pass was to re-apply every
// item, so that pass finds nothing changed and re-applies none.
constexpr std::string_view gateKeptOnInvalidateFault = "render-gate-kept-on-invalidate";

// " at " and the wall-clock time in whole milliseconds since 1970, as the Space-change lines end.
std::string stamped(const platform::Executor& executor) {
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(
        executor.wallNow().time_since_epoch());
    return " at " + std::to_string(since.count());
}

} // namespace

// Shared ownership is a precondition of the refreshes, not a convenience: startRefresh calls
// shared_from_this, which throws on an object no shared_ptr owns.
std::shared_ptr<RenderCoordinator>
RenderCoordinator::create(RenderCoordinatorDependencies dependencies) {
    return std::shared_ptr<RenderCoordinator>(new RenderCoordinator(std::move(dependencies)));
}

RenderCoordinator::RenderCoordinator(RenderCoordinatorDependencies dependencies)
    : dependencies_(std::move(dependencies)) {
    // Reads the member, because the parameter has been moved from by now.
    const auto& d = dependencies_;
    // Only these collaborators are required. The chrome source and the tower controller may be
    // null and are tested where they are used.
    if (!d.substrate || !d.resolution || !d.measure || !d.leafMeasurer || !d.renderOverrideStore ||
        !d.inputRouter || !d.stages || !d.executor) {
        throw std::invalid_argument("RenderCoordinator is missing a collaborator it needs");
    }
    // Stands after the check, since it dereferences the executor.
    settleCourier_ = SettleCourier::create(*d.executor);
}

// Built once, on the first call, and shared as a const reference; a caller that needs other
// padding copies it first, as defaultThickness does.
const FlexBox& RenderCoordinator::sampleBox() {
    static const FlexBox box = [] {
        FlexBox sample;
        sample.direction = Axis::column;
        sample.gap = 0;
        sample.align = CrossAlign::center;
        sample.justify = MainAlign::start;
        sample.children.push_back(
            FlexChild{0, FlexContent::leaf(Leaf::image(ImageRef::systemSymbol("macwindow")))});
        return sample;
    }();
    return box;
}

// Answers from symbolImages_ when this exact name and point size were asked for before. Whatever
// the lookup gave is kept, so an empty answer is repeated too instead of being looked up again.
std::optional<platform::Image> RenderCoordinator::symbolImage(const std::string& name,
                                                              double pointSize) const {
    const auto key = std::make_pair(name, pointSize);
    if (const auto found = symbolImages_.find(key); found != symbolImages_.end()) {
        return found->second;
    }
    auto image = platform::Symbols::image(name, pointSize, 2.0);
    symbolImages_.emplace(key, image);
    return image;
}

platform::Task<bool> RenderCoordinator::refresh() {
    return startRefresh(RefreshScope::everySource);
}

// Every refresh that reads all sources is counted here, before its pass is made, so that
// runCoalescedRefresh can tell whether one began after a request. A parkedWork refresh is left out
// of the count because it cannot stand in for a full one.
platform::Task<bool> RenderCoordinator::startRefresh(RefreshScope scope) {
    if (scope != RefreshScope::parkedWork) {
        ++fullRefreshesStarted_;
    }
    return ItemTreeRefresh::run(shared_from_this(), scope);
}

void RenderCoordinator::refreshCoalesced() {
    platform::assertMainThread("RenderCoordinator.refreshCoalesced");
    // Set before the request, because opening a window takes the flag at once. It stays set until
    // a window opens, so a later refreshPendingWork in the same window cannot narrow the run.
    coalescedEverySource_ = true;
    requestCoalescedRefresh();
}

// Leaves coalescedEverySource_ as it is: alone it asks for parked work only, and next to a waiting
// refreshCoalesced it joins that full run.
void RenderCoordinator::refreshPendingWork() {
    platform::assertMainThread("RenderCoordinator.refreshPendingWork");
    requestCoalescedRefresh();
}

// An open window only records that another run is wanted; without one the request runs immediately
// and opens the window.
void RenderCoordinator::requestCoalescedRefresh() {
    if (coalescedRefreshWindow_) {
        pendingCoalescedRefresh_ = true;
        return;
    }
    openCoalescingWindow();
}

void RenderCoordinator::openCoalescingWindow() {
    // Both marks are taken before the run is spawned, so whatever is asked for from here on
    // belongs to the next window.
    pendingCoalescedRefresh_ = false;
    const bool everySource = std::exchange(coalescedEverySource_, false);
    const std::weak_ptr<RenderCoordinator> weak = weak_from_this();
    // The lambda is no coroutine: it passes its captures by value to a static one, whose frame
    // owns the copies, so the lambda itself need not outlive the call. requestedAt is the count of
    // full refreshes as this window opens.
    platform::spawn(executor(), [weak, everySource, requestedAt = fullRefreshesStarted_] {
        return runCoalescedRefresh(weak, everySource, requestedAt);
    }).detach();
    // The kept handle is what marks the window as open. The timer holds the coordinator weakly, so
    // a waiting window does not keep it alive.
    coalescedRefreshWindow_ = executor().schedule(coalescingWindow, [weak] {
        if (const auto self = weak.lock()) {
            self->closeCoalescingWindow();
        }
    });
}

void RenderCoordinator::closeCoalescingWindow() {
    // Cleared first, so that without a pending request the next one opens a window and runs at
    // once. With one pending, a new window opens here: after runs at 0 and 100 ms, a request at
    // 150 waits until 200.
    coalescedRefreshWindow_.reset();
    if (pendingCoalescedRefresh_) {
        openCoalescingWindow();
    }
}

platform::Task<void> RenderCoordinator::runCoalescedRefresh(std::weak_ptr<RenderCoordinator> weak,
                                                            bool everySource,
                                                            std::uint64_t requestedAt) {
    // Locked once and held to the end, so the coordinator and the references taken from it stay
    // valid across the awaits below.
    const auto self = weak.lock();
    if (!self) {
        co_return;
    }
    const auto& host = self->dependencies_.resolution;
    // Read when the refresh starts: an earlier refresh may have taken the work already.
    const bool parked =
        !host->pendingSignals().empty() || !host->pendingDecorationRefresh().empty();
    // No refresh starts during a drag. If work is parked, the resolution's window is closed and
    // awaited in its place.
    if (self->isDragActive()) {
        if (parked) {
            co_await host->window().closeWindow();
        }
        co_return;
    }
    // Example: the window opened at count 4 and the count is now 5, so a full refresh has begun
    // since and this one is dropped. At 4 it runs. Parked work rules the skip out, because that
    // work is still waiting to be taken.
    if (everySource && !parked && self->fullRefreshesStarted_ != requestedAt) {
        // A refresh started after the request (the start's first, asked for while an icon
        // lookup came back) reads what changed; run here too, it would only put that one aside
        // and draw the same bar a pass later.
        co_return;
    }
    // One pass takes both kinds of work when both are there. If only parked work was asked for and
    // an earlier refresh has taken it, neither branch runs and no pass is made.
    if (everySource) {
        co_await self->startRefresh(parked ? RefreshScope::parkedWorkAndEverySource
                                           : RefreshScope::everySource);
    } else if (parked) {
        co_await self->startRefresh(RefreshScope::parkedWork);
    }
}

// The body is a static coroutine that takes the shared_ptr by value, so the coordinator lives
// until the refresh ends even if its owner lets go; a member coroutine would hold only a bare
// this.
platform::Task<bool> RenderCoordinator::refreshIfIdle() {
    return runRefreshIfIdle(shared_from_this());
}

platform::Task<bool> RenderCoordinator::runRefreshIfIdle(std::shared_ptr<RenderCoordinator> self) {
    // False here means that a drag kept the refresh from starting; otherwise the answer is the
    // refresh's own.
    if (self->isDragActive()) {
        co_return false;
    }
    co_return co_await self->refresh();
}

// For callers that cannot wait: the tower is dismissed before this returns, while the refresh goes
// on as a detached task that holds the coordinator. Callers that need the result on screen await
// commitSpaceChange.
void RenderCoordinator::refreshFromSpaceChange() {
    platform::assertMainThread("RenderCoordinator.refreshFromSpaceChange");
    platform::debugLog([&] { return "[148] refreshFromSpaceChange start" + stamped(executor()); });
    if (dependencies_.towerController) {
        dependencies_.towerController->clearWarmDeadline();
        dependencies_.towerController->dismissTower();
    }
    platform::spawn(executor(), &RenderCoordinator::runSpaceChangeRefresh, shared_from_this())
        .detach();
    platform::debugLog([&] {
        return "[148] refreshFromSpaceChange end (task spawned, not awaited)" + stamped(executor());
    });
}

platform::Task<void>
RenderCoordinator::runSpaceChangeRefresh(std::shared_ptr<RenderCoordinator> self) {
    platform::debugLog([&] {
        return "[148] refreshFromSpaceChange detached refresh() task started" +
               stamped(self->executor());
    });
    // The drag is looked at inside the task, not when the Space changed. The line logged below
    // comes either way, so it is no sign that a pass was made.
    if (!self->isDragActive()) {
        co_await self->refresh();
    }
    platform::debugLog([&] {
        return "[148] refreshFromSpaceChange detached refresh() task finished" +
               stamped(self->executor());
    });
}

platform::Task<void> RenderCoordinator::commitSpaceChange() {
    return runCommitSpaceChange(shared_from_this());
}

platform::Task<void>
RenderCoordinator::runCommitSpaceChange(std::shared_ptr<RenderCoordinator> self) {
    // Elapsed time on the monotonic clock: a wall-clock step never shows in the figure.
    const auto start = self->executor().now();
    platform::debugLog([&] { return "[148] commitSpaceChange start" + stamped(self->executor()); });
    if (const auto& tower = self->dependencies_.towerController) {
        tower->clearWarmDeadline();
        tower->dismissTower();
    }
    if (!self->isDragActive()) {
        co_await self->refresh();
    }
    // Comes after the awaited refresh so that the repaint includes what that pass changed. It is
    // also asked for when a drag kept the refresh from running.
    self->flushDisplayToScreen();
    // The cast cuts off fractions: 41.9 ms is logged as 41.
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(self->executor().now() - start)
            .count();
    platform::debugLog([&] {
        return "[148] commitSpaceChange end" + stamped(self->executor()) + ", took " +
               std::to_string(took) + " ms total";
    });
}

void RenderCoordinator::flushDisplayToScreen() {
    dependencies_.substrate->displayIfNeeded();
    platform::debugLog([&] {
        return "[148] flushDisplayToScreen: the bar window's repaint returned" +
               stamped(executor());
    });
}

// The views leave their superview while the list still holds them; then the list goes, along with
// what was remembered about them: gate, trackers, kept sizes and drawn boxes. Pointers and
// references into the kept sizes or trackers must not be used after this.
void RenderCoordinator::tearDown() {
    platform::assertMainThread("RenderCoordinator.tearDown");
    for (const auto& view : viewSet_.views_) {
        view->removeFromSuperview();
    }
    viewSet_.views_.clear();
    viewSet_.dirtyGate_ = ResolvedRenderDirtyGate{};
    viewSet_.measureContext_.reset();
    viewSet_.extentTrackers_.clear();
    viewSet_.shrunkSizes_.clear();
    // Moved on, not set back to zero, so that a number noted before the teardown does not match
    // again.
    ++viewSet_.measuresEpoch_;
    viewSet_.loweredItems_.clear();
    viewSet_.drawnBoxes_.clear();
    viewSet_.drawnIdentities_.clear();
    SettledLayoutSolver::forgetContentExtent(*this);
}

void RenderCoordinator::noteHostImagesChanged() {
    platform::assertMainThread("RenderCoordinator.noteHostImagesChanged");
    viewSet_.hostImagesArrived_ = true;
    // The gate is forgotten before the refresh is asked for: a gate that still remembers the items
    // can find nothing changed and re-apply none of them. Images that arrive in a burst share the
    // coalescing window.
    invalidateRenderGate();
    refreshCoalesced();
}

// Uses a default ChromeConfig, not the active strategy's, so the answer does not depend on
// settings. The sample's one child is given the item size, the main axis has no practical limit,
// and the cross pad is applied on both sides.
double RenderCoordinator::defaultThickness() {
    const ChromeConfig chrome{};
    FlexBox box = sampleBox();
    box.padding.leadingCross = chrome.crossPad;
    box.padding.trailingCross = chrome.crossPad;
    return arrange(box, std::numeric_limits<double>::max(),
                   {platform::Size{chrome.itemSize, chrome.itemSize}})
        .crossExtent;
}

// Falls back to the default chrome both without a chrome source and with a source that has no
// active strategy.
ChromeConfig RenderCoordinator::currentChrome() const {
    if (dependencies_.chrome) {
        if (const auto strategy = dependencies_.chrome->active()) {
            return strategy->chrome();
        }
    }
    return ChromeConfig{};
}

// Without a host the bar is taken as horizontal, on the end side; groupedActive answers false in
// the same case.
DockEdge RenderCoordinator::edge() const {
    if (const auto h = host()) {
        return h->edge();
    }
    return DockEdge{Orientation::horizontal, CrossSide::end};
}

bool RenderCoordinator::groupedActive() const {
    const auto h = host();
    return h && h->groupedActive();
}

// Gathers the look of the active marks from two places: the thickness is the active chrome's cross
// pad, the rest comes from the edge and the item look settings. The last four fields are raw
// stored values that BundledChromeStrategyExtension turns into usable ones.
BoxItemView::ActiveIndicatorBand RenderCoordinator::activeIndicatorBand() const {
    using Chrome = BundledChromeStrategyExtension;
    const auto chrome = ItemLookSettings::chromeOwner();
    const auto stored = [&](const char* key) {
        return ItemLookSettings::stored(*this, chrome, key);
    };
    BoxItemView::ActiveIndicatorBand band;
    band.thickness = currentChrome().crossPad;
    band.edge = edge();
    band.style = ItemLookSettings::activeIndicatorStyle(*this);
    band.overflow = ItemLookSettings::multiplicityOverflow(*this);
    band.multiplicity = ItemLookSettings::multiplicityStyle(*this);
    band.segmentDivision = ItemLookSettings::segmentDivisionStyle(*this);
    band.towardCenter = Chrome::activeIndicatorTowardCenter(stored("active-indicator-side"));
    band.alignsToIcon = Chrome::activeIndicatorAlignsToIcon(stored("active-indicator-alignment"));
    band.barWidthFraction =
        Chrome::activeIndicatorBarWidthFraction(stored("active-indicator-bar-width"));
    band.thicknessFraction =
        Chrome::activeIndicatorThicknessFraction(stored("active-indicator-thickness"));
    return band;
}

// Gives new settings to the views that already carry a band; a view without one stays without, so
// no mark is switched on here. The band is worked out at the first such view and shared by the
// rest, so the settings are read once, or not at all when no view has a band.
void RenderCoordinator::relayoutActiveIndicators() {
    std::optional<BoxItemView::ActiveIndicatorBand> band;
    for (const auto& view : itemViews()) {
        if (!view->activeIndicatorBand) {
            continue;
        }
        if (!band) {
            band = activeIndicatorBand();
        }
        view->activeIndicatorBand = band;
        view->setNeedsLayout(true);
    }
}

void RenderCoordinator::invalidateRenderGate() {
    // Leaves before the epoch moves as well, so with the fault planted both the gate and the
    // measures stay as they were.
    if (platform::plantedFault(gateKeptOnInvalidateFault)) {
        return;
    }
    viewSet_.dirtyGate_ = ResolvedRenderDirtyGate{};
    // A pass told to start over measures every item again, as it did before sizes were kept.
    ++viewSet_.measuresEpoch_;
}

// The first table that knows the identity wins: granted before fold host before declared. An item
// with both a granted and a declared plan gets the granted one. The plan is returned as a copy, so
// later changes to the tables do not reach it.
std::optional<GroupMemberPlan> MemberPlans::plan(const ItemIdentity& identity) const {
    for (const auto* table : {&granted_, &foldHost_, &declared_}) {
        if (const auto found = table->find(identity); found != table->end()) {
            return found->second;
        }
    }
    return std::nullopt;
}

// This and the other of functions below hand the render steps the coordinator's own state, not a
// copy: writes take effect for every step, and the reference is good only while the coordinator
// lives.
ItemExpansions& ItemExpansions::of(RenderCoordinator& coordinator) {
    return coordinator.expansions_;
}

ItemViewSet& ItemViewSet::of(RenderCoordinator& coordinator) {
    return coordinator.viewSet_;
}

MemberPlans& MemberPlans::of(RenderCoordinator& coordinator) {
    return coordinator.memberPlans_;
}

SizingOutcome& SizingOutcome::of(RenderCoordinator& coordinator) {
    return coordinator.sizingOutcome_;
}

SettledState& SettledState::of(RenderCoordinator& coordinator) {
    return coordinator.settled_;
}

PlacementState& PlacementState::of(RenderCoordinator& coordinator) {
    return coordinator.placement_;
}

ThicknessState& ThicknessState::of(RenderCoordinator& coordinator) {
    return coordinator.thickness_;
}

MotionTraceState& MotionTraceState::of(RenderCoordinator& coordinator) {
    return coordinator.motionTrace_;
}

// The size a view takes up, with the same precedence as MemberPlans::plan: granted, fold host,
// declared, then the view's own box. With a granted box of 120 by 40 and a declared one of 200 by
// 40, the answer is 120 by 40.
platform::Size RenderCoordinator::viewExtent(const BoxItemView& view, double itemSize) {
    if (view.grantedContainerBox) {
        return *view.grantedContainerBox;
    }
    if (view.foldHostFootprint) {
        return *view.foldHostFootprint;
    }
    if (view.declaredContainerFootprint && !platform::plantedFault(extentIgnoresDeclaredFault)) {
        return *view.declaredContainerFootprint;
    }
    // A view with no resolved box yet takes a square of the item size. The test also guards
    // shownBoxExtent, which dereferences the box.
    if (!view.resolvedBox()) {
        return {itemSize, itemSize};
    }
    return shownBoxExtent(view, itemSize);
}

platform::Size RenderCoordinator::shownBoxExtent(const BoxItemView& view, double itemSize) {
    // Makes the tracker on the first call for this identity. The tracker follows the box on show,
    // which is why boxExtent reads it but never updates it with a box that is only being tried.
    DirtySubtreeTracker& tracker = viewSet_.extentTrackers_[view.identity()];
    return tracker.extent(view.resolvedBox()->box, leafMeasuringContext(itemSize),
                          [this, itemSize](const Leaf& leaf) {
                              return BarThickness::thicknessLeafExtent(*this, leaf, itemSize);
                          });
}

platform::Size RenderCoordinator::boxExtent(const FlexBox& box, const ItemIdentity& identity,
                                            double itemSize) {
    // The view's tracker answers when it remembers this box in this context; otherwise the box
    // is measured and the tracker left as it is (it remembers the box the view shows). Read in
    // place: a copy of the tracker, box and all, cost each item of every pass more than the
    // lookup.
    const LeafMeasuringContext context = leafMeasuringContext(itemSize);
    if (const auto found = viewSet_.extentTrackers_.find(identity);
        found != viewSet_.extentTrackers_.end()) {
        const DirtySubtreeTracker& tracker = found->second;
        // Both memories may still be empty, so they are tested before they are dereferenced. The
        // context is compared ahead of the box, so the whole box is compared only when the context
        // fits.
        if (tracker.lastBox && tracker.lastContext && *tracker.lastContext == context &&
            *tracker.lastBox == box) {
            return tracker.cachedExtent;
        }
    }
    // This result is not kept here; shrunkBoxExtent and restingBoxExtent keep theirs in the item's
    // ShrunkSizes.
    return naturalExtent(box, [this, itemSize](const Leaf& leaf) {
        return BarThickness::thicknessLeafExtent(*this, leaf, itemSize);
    });
}

platform::Size RenderCoordinator::shrunkBoxExtent(const ItemIdentity& identity, bool labelsDropped,
                                                  const FlexBox& restingBox, double iconSide,
                                                  double itemSize) {
    // Starts without an entry, so each call looks it up and checks it again. A caller that tries
    // many icon sides for one item uses the overload below and keeps the entry between calls.
    ItemViewSet::ShrunkSizes* entry = nullptr;
    return shrunkBoxExtent(entry, identity, labelsDropped, restingBox, iconSide, itemSize);
}

platform::Size RenderCoordinator::shrunkBoxExtent(ItemViewSet::ShrunkSizes*& entry,
                                                  const ItemIdentity& identity, bool labelsDropped,
                                                  const FlexBox& restingBox, double iconSide,
                                                  double itemSize) {
    // Only the first call with an entry checks it against the identity, labels, box and item size.
    // Later calls with the same entry must pass the same ones, or they get sizes measured for
    // something else.
    if (!entry) {
        entry = &viewSet_.keptSizes(identity, labelsDropped, restingBox,
                                    leafMeasuringContext(itemSize));
    }
    auto& kept = *entry;
    // Sides match by exact equality. Asked for 32, 28 and 32 again, it measures twice and answers
    // the third from the list.
    for (const auto& [side, size] : kept.bySide) {
        if (side == iconSide) {
            return size;
        }
    }
    // A default identity is passed, not the item's, so the item's own tracker is not consulted for
    // a box that is only being tried.
    const platform::Size size =
        boxExtent(ItemViewBuilder::withIconSide(restingBox, iconSide), ItemIdentity{}, itemSize);
    kept.bySide.emplace_back(iconSide, size);
    return size;
}

// Shares its entry with the shrunk sizes, so a change of box or context drops both together. Here
// the real identity is passed on, since the resting box may be the very one the view shows and its
// tracker can then answer.
platform::Size RenderCoordinator::restingBoxExtent(const ItemIdentity& identity, bool labelsDropped,
                                                   const FlexBox& restingBox, double itemSize) {
    auto& kept =
        viewSet_.keptSizes(identity, labelsDropped, restingBox, leafMeasuringContext(itemSize));
    if (!kept.atRest) {
        kept.atRest = boxExtent(restingBox, identity, itemSize);
    }
    return *kept.atRest;
}

// Finds a box by address, not by content, starting at the hint and wrapping round. With five boxes
// and a hint of 3 the order is 3, 4, 0, 1, 2, so a caller whose hint is right gets its answer on
// the first comparison. A hint past the end is cut to the size, and the second loop then covers
// the whole list.
std::optional<std::size_t> ItemViewSet::drawnBoxIndex(const ResolvedBox* box,
                                                      std::size_t from) const {
    const std::size_t start = std::min(from, drawnBoxes_.size());
    for (std::size_t j = start; j < drawnBoxes_.size(); ++j) {
        if (drawnBoxes_[j].get() == box) {
            return j;
        }
    }
    for (std::size_t j = 0; j < start; ++j) {
        if (drawnBoxes_[j].get() == box) {
            return j;
        }
    }
    return std::nullopt;
}

ItemViewSet::ShrunkSizes& ItemViewSet::keptSizes(const ItemIdentity& identity, bool labelsDropped,
                                                 const FlexBox& restingBox,
                                                 const LeafMeasuringContext& context) {
    // Labels shown and labels dropped have a slot each, so switching between the two does not
    // throw away the other's sizes.
    auto& slot = shrunkSizes_[identity][labelsDropped ? 1 : 0];
    // A slot holds for one box in one context. If either differs it is replaced whole, because
    // every side and the resting size in it were measured for the old pair.
    if (!slot || !(slot->context == context) || !(slot->restingBox == restingBox)) {
        slot = ShrunkSizes{restingBox, context, {}, std::nullopt};
    }
    return *slot;
}

// Puts together what kept sizes are compared by: font, backing scale, bar axis and item size. A
// change in any of them makes older entries fail the comparison, so they need no clearing of their
// own.
LeafMeasuringContext RenderCoordinator::leafMeasuringContext(double itemSize) const {
    const auto& measurer = *dependencies_.leafMeasurer;
    return LeafMeasuringContext{MeasureKey{measurer.font().name, measurer.font().pointSize,
                                           measurer.backingScale(), barAxis()},
                                platform::Size{itemSize, itemSize}};
}

double RenderCoordinator::mainAxisStart(const platform::Rect& rect) const {
    return BarMainAxis(isVertical()).start(rect);
}

std::optional<platform::Rect> RenderCoordinator::mainAxisInsetRect(double leading, double trailing,
                                                                   platform::Size container) const {
    // One positive inset is enough: 0 and 8 give a rectangle, 0 and 0 give none. Written as not
    // greater than zero, the test also counts a NaN as no inset.
    if (!(leading > 0) && !(trailing > 0)) {
        return std::nullopt;
    }
    return BarMainAxis(isVertical()).inset(container, leading, trailing);
}

void RenderCoordinator::updateAccessibilityOrder() {
    if (viewSet_.contentContainer_.expired()) {
        return;
    }
    const platform::Rect frame = dependencies_.substrate->currentFrame();
    // The direction is read from the frame's shape; a square counts as horizontal.
    const bool horizontal = frame.height() <= frame.width();
    const auto before = [horizontal](const auto& a, const auto& b) {
        // Horizontal bars go by rising x. Vertical ones go by falling y, so a view at y 300 comes
        // before one at y 100, which is top to bottom where y grows upward.
        return horizontal ? a->frame().minX() < b->frame().minX()
                          : a->frame().minY() > b->frame().minY();
    };
    const auto& views = viewSet_.views_;
    auto& given = viewSet_.accessibilityChildren_;
    const auto content = dependencies_.substrate->contentContainerView();
    const bool sameContent = viewSet_.accessibilityContent_.lock() == content;
    // The views mostly stand in bar order already; sorted only when they do not.
    if (std::is_sorted(views.begin(), views.end(), before)) {
        // The same views in the same order, given to the same content view: nothing to tell.
        if (sameContent && std::equal(views.begin(), views.end(), given.begin(), given.end())) {
            return;
        }
        given.assign(views.begin(), views.end());
    } else {
        // A copy is sorted, so views_ keeps its own order. The sort is stable: views with equal
        // origins stay in the order they have in views_, as in the branch above.
        std::vector<std::shared_ptr<BoxItemView>> sorted = views;
        std::stable_sort(sorted.begin(), sorted.end(), before);
        // Lengths are compared too, so an added or removed view is noticed. The content view has
        // to be the same one, since a new one has not been given any children yet.
        if (sameContent && std::equal(sorted.begin(), sorted.end(), given.begin(), given.end())) {
            return;
        }
        given.assign(sorted.begin(), sorted.end());
    }
    viewSet_.accessibilityContent_ = content;
    dependencies_.substrate->setContainerAccessibilityChildren(given);
}

double RenderCoordinator::barThickness() {
    return BarThickness::barThickness(*this);
}

std::vector<FlexBox> RenderCoordinator::thicknessBoxes() {
    return BarThickness::thicknessBoxes(*this);
}

double RenderCoordinator::thickness(const std::vector<FlexBox>& boxes) {
    return BarThickness::thickness(*this, boxes);
}

// ---- The port the towers and the input router reach the pass through ----

platform::Task<bool> RenderCoordinator::refreshParkedWork() {
    // Starts at once: it neither waits for the coalescing window nor looks at whether a drag is
    // active, and it does not count as a full refresh.
    return startRefresh(RefreshScope::parkedWork);
}

// Either one is enough, so settle origins still waiting keep this true even without a drag render
// state.
bool RenderCoordinator::dragShapesPasses() const {
    return dependencies_.inputRouter->hasDragRenderState() ||
           dependencies_.inputRouter->hasSettleOrigins();
}

std::optional<DragRenderPlan> RenderCoordinator::dragRenderSummary() const {
    return dependencies_.inputRouter->dragRenderSummary();
}

void RenderCoordinator::updateMemberViewVisibility() {
    MemberViews::updateMemberViewVisibility(*this);
}

void RenderCoordinator::launchSettleFlightFrom(const ItemIdentity& identity,
                                               platform::Rect origin) {
    // No flight is launched when no view could be prepared for the identity.
    if (const auto view = prepareSettleView(identity, origin)) {
        launchSettleFlight(view, identity);
    }
}

HoverField RenderCoordinator::hoverRisePeakLift() const {
    return ItemViewPlacement::hoverRisePeakLift(*this);
}

void RenderCoordinator::setRaisedOverlapIdentity(std::optional<ItemIdentity> identity) {
    ItemViewPlacement::setRaisedOverlapIdentity(*this, std::move(identity));
}

} // namespace vorlane
