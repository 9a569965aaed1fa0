// Driving the render coordinator from the bar controller, and the controller as its host.
#include "Vorlane/Wiring/RenderCoordinatorAdapter.h"

#include "Engine/Geometry/BarGeometry.h"
#include "Platform/Logging/DebugLog.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/ItemViewBuilder.h"
#include "Vorlane/Render/ItemViewPlacement.h"
#include "Vorlane/Render/SettledLayoutSolver.h"
#include "Vorlane/Wiring/ProgramTowerCoordinator.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>

namespace vorlane {

// Passes calls both ways between the bar controller and the render coordinator. The host half
// holds weak parts and locks them on each call, so a coordinator that outlives the controller gets
// a fallback instead of a dangling pointer. The adapter half owns the coordinator and forwards to
// it. It keeps no copy of the layout or the drawn items: lengths, places and lists are read from
// the coordinator when asked for, and therefore describe its last settled pass.
ControllerRenderHost::ControllerRenderHost(RenderHostParts parts) : parts_(std::move(parts)) {}

DockEdge ControllerRenderHost::edge() const {
    if (const auto shape = parts_.shape.lock()) {
        return shape->edge;
    }
    return DockEdge{Orientation::horizontal, CrossSide::end};
}

bool ControllerRenderHost::groupedActive() const {
    const auto shape = parts_.shape.lock();
    return shape && shape->groupedActive;
}

ScreenMetrics ControllerRenderHost::screen() const {
    if (const auto shape = parts_.shape.lock()) {
        return shape->screen;
    }
    return ScreenMetrics{};
}

// Walks the records in store order and stops at the first match, so a duplicate token further on
// is ignored. No value can mean either that no record matches or that the store is gone; callers
// cannot tell the two apart.
std::optional<std::string> ControllerRenderHost::userGroupName(const ItemIdentity& identity) const {
    const auto groups = parts_.userGroups.lock();
    if (!groups) {
        return std::nullopt;
    }
    for (const auto& record : groups->records()) {
        if (record.identityToken == identity.token) {
            return record.name;
        }
    }
    return std::nullopt;
}

void ControllerRenderHost::settleLoadDissolutions() {
    if (const auto bar = parts_.bar.lock()) {
        bar->settleLoadDissolutions();
    }
}

void ControllerRenderHost::refreshKeptPlaces() {
    if (const auto bar = parts_.bar.lock()) {
        bar->refreshKeptPlaces();
    }
}

std::optional<std::vector<CompactionPipelineEntry>>
ControllerRenderHost::compactionPipeline() const {
    if (const auto bar = parts_.bar.lock()) {
        return bar->compactionPipeline();
    }
    return std::nullopt;
}

std::shared_ptr<CompactionStrategyRegistry> ControllerRenderHost::compactionRegistry() const {
    // The registry is tied to the bar's life, not only its own: even a registry that is still
    // alive is withheld once the controller is gone. That keeps the answer in step with
    // compactionPipeline, which has no pipeline to give at that point.
    return parts_.bar.expired() ? nullptr : parts_.compaction.lock();
}

RenderCoordinatorAdapter::RenderCoordinatorAdapter(std::shared_ptr<RenderCoordinator> coordinator,
                                                   const RenderParts& parts,
                                                   std::shared_ptr<ProgramTowerPort> towers)
    : coordinator_(std::move(coordinator)), hostParts_{parts.shape, parts.userGroups,
                                                       parts.compaction, parts.bar},
      towers_(std::move(towers)) {
    // The member is tested, not the parameter, because the parameter was already moved from in the
    // initializer list. Later methods dereference coordinator_ without a check and rely on this
    // throw.
    if (!coordinator_) {
        throw std::invalid_argument("RenderCoordinatorAdapter needs a render coordinator");
    }
}

void RenderCoordinatorAdapter::link(const RenderCoordinatorLinks& links) {
    // The parts are copied into the host, so hostParts_ stays usable and a further link can build
    // a fresh host. The member has to take ownership before setHost, or nothing would keep the
    // host alive for the coordinator.
    host_ = std::make_shared<ControllerRenderHost>(hostParts_);
    coordinator_->setHost(host_);
    if (towers_) {
        towers_->link(links);
    }
}

platform::Task<bool> RenderCoordinatorAdapter::refresh() {
    // Throws std::bad_weak_ptr when no shared_ptr owns the adapter. The pointer is passed by value
    // into a static coroutine, so it lives in the coroutine frame and holds the adapter across the
    // suspension; a member coroutine would keep only a bare this.
    return run(shared_from_this());
}

platform::Task<bool> RenderCoordinatorAdapter::run(std::shared_ptr<RenderCoordinatorAdapter> self) {
    const bool ran = co_await self->coordinator_->refresh();
    // The log switch is tested before items() so that an ordinary refresh does not pay for
    // building the list.
    if (ran && platform::debugLogEnabled()) {
        const auto list = self->items();
        platform::debugLog("bar refresh resolved " + std::to_string(list.size()) + " items");
        for (const auto& item : list) {
            platform::debugLog([&] {
                return "bar item " + item.section + " " + std::to_string(item.position) + " " +
                       item.identity;
            });
        }
    }
    co_return ran;
}

void RenderCoordinatorAdapter::refreshFromSpaceChange() {
    coordinator_->refreshFromSpaceChange();
}

void RenderCoordinatorAdapter::refreshPendingWork() {
    coordinator_->refreshPendingWork();
}

void RenderCoordinatorAdapter::markActiveItem() {
    coordinator_->dependencies().stages->markActiveItem(*coordinator_);
}

void RenderCoordinatorAdapter::flushDisplay() {
    coordinator_->flushDisplayToScreen();
}

void RenderCoordinatorAdapter::teardown() {
    coordinator_->tearDown();
}

double RenderCoordinatorAdapter::currentThickness() {
    return coordinator_->barThickness();
}

double RenderCoordinatorAdapter::outsideDropGrowth() const {
    return SettledLayoutSolver::outsideDropGrowth(*coordinator_);
}

std::optional<double> RenderCoordinatorAdapter::settledContentExtent() const {
    return coordinator_->settled().contentExtent();
}

double RenderCoordinatorAdapter::currentMainAxisLength() const {
    const auto host = coordinator_->host();
    if (!host) {
        return 0.0;
    }
    // One copy of the chrome serves both the inset and the sizing test, so the two cannot come
    // from different configurations.
    const ChromeConfig chrome = coordinator_->currentChrome();
    const double available = BarGeometry::mainAxisAvailability(
        BarGeometry::physicalEdge(host->edge()), host->screen(), chrome.edgeInset);
    const auto settled = coordinator_->settled().contentExtent();
    // The settled extent only ever shortens the bar. With 1400 available, a hugging bar settled at
    // 600 gives 600 and one settled at 1700 gives 1400; before anything has settled it gives the
    // full 1400.
    if (chrome.sizing == ChromeSizing::contentHugging && settled) {
        return std::min(available, *settled);
    }
    return available;
}

std::vector<std::vector<SourceItem>>
RenderCoordinatorAdapter::candidateMemberLists(const std::optional<ItemIdentity>& container) const {
    // Without a container no token is passed on, which is distinct from passing an empty one.
    return ItemViewBuilder::expandedMemberLists(
        *coordinator_, container ? std::optional<std::string>(container->token) : std::nullopt);
}

std::optional<double> RenderCoordinatorAdapter::hoverRisePeakLift() const {
    // The field stays in a named local because curve is a pointer that may refer into it; calling
    // curve() on the temporary could leave it dangling.
    const HoverField field = ItemViewPlacement::hoverRisePeakLift(*coordinator_);
    const auto* curve = field.curve();
    return curve ? std::optional(curve->peakLift) : std::nullopt;
}

std::optional<platform::Point> RenderCoordinatorAdapter::hoverFieldCursor() const {
    return coordinator_->placement().hoverFieldCursor();
}

void RenderCoordinatorAdapter::setHoverFieldCursor(std::optional<platform::Point> cursor) {
    ItemViewPlacement::setHoverFieldCursor(*coordinator_, cursor);
}

// Moves the existing views without solving the layout again, so changes since the last settled
// pass do not show. False means the content container is gone and nothing was placed.
bool RenderCoordinatorAdapter::placeItemViewsAgain(double animationDuration) {
    const auto container = coordinator_->viewSet().contentContainer();
    if (!container) {
        return false;
    }
    coordinator_->dependencies().stages->placeItemViews(
        *coordinator_, coordinator_->settled().layout(), *container, animationDuration);
    return true;
}

std::vector<BarItemPlace> RenderCoordinatorAdapter::itemViewPlaces() const {
    std::vector<BarItemPlace> places;
    for (const auto& view : coordinator_->itemViews()) {
        places.push_back(BarItemPlace{view->identity(), view->section()});
    }
    return places;
}

double RenderCoordinatorAdapter::reserveThickness() {
    return coordinator_->thickness(coordinator_->thicknessBoxes());
}

std::vector<BarListItem> RenderCoordinatorAdapter::items() const {
    const auto& views = coordinator_->itemViews();
    const auto& items = coordinator_->itemViewSourceItems();
    std::map<std::string, std::int64_t> placed;
    std::vector<BarListItem> list;
    for (std::size_t i = 0; i < views.size(); ++i) {
        const auto& view = *views[i];
        // Views and source items are paired by index. Should the source list be the shorter one,
        // the remaining views are still listed, with an empty id.
        const std::string id = i < items.size() ? items[i].id : std::string();
        list.push_back(
            BarListItem{view.section(), placed[view.section()]++, id, view.identity().token});
    }
    return list;
}

} // namespace vorlane
