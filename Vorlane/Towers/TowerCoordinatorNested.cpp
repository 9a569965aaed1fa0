// The nested column of an open tower: resting on a row whose child has contents of its own (a
// folder, a group of windows) opens those contents in a second column beside the first after the
// swap dwell; resting on another row of the first column takes it down.
#include "Vorlane/Towers/TowerCoordinator.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Model/CapabilityKeys.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/SourceItemList.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace vorlane {

namespace {

// The planted fault of the nested column: resting on a row of its own contents opens those
// contents in place of the first column instead of beside it.
constexpr std::string_view nestedHoverReplacesFirstColumnFault =
    "nested-hover-replaces-first-column";

} // namespace

void TowerCoordinator::scheduleBesideColumn(const std::optional<ItemIdentity>& identity) {
    platform::assertMainThread("TowerCoordinator.scheduleBesideColumn");
    pendingNestedColumn_ = {};
    const auto host = host_.lock();
    if (!host) {
        return;
    }
    // Leaving every row lets a pending column go but keeps the one shown.
    if (readGeometry().nestedOpen != HoverTowerNestedOpen::beside || !identity) {
        return;
    }
    // The nested column's own rows open no further column, and its anchor row keeps it.
    const auto besideRows = d_.tower->besideRowIdentities();
    if (std::find(besideRows.begin(), besideRows.end(), *identity) != besideRows.end()) {
        return;
    }
    if (d_.tower->besideAnchorIdentity() == identity) {
        return;
    }
    d_.tower->closeBesideColumn();
    const auto found = towerChildItems_.find(*identity);
    if (found == towerChildItems_.end() ||
        !found->second.capabilities.keys().contains(std::string(CapabilityKeys::expandable))) {
        return;
    }
    if (platform::plantedFault(nestedHoverReplacesFirstColumnFault)) {
        auto shared = std::make_shared<const SourceItem>(found->second);
        openTower(found->second.identity,
                  openGroupItemScreenFrame_.value_or(platform::Rect::zero()),
                  [shared]() { return knownItem(*shared); });
        return;
    }
    const std::int64_t delay = host->hoverTowerTiming().swapDwellMilliseconds;
    pendingNestedColumn_ =
        platform::spawn(*d_.executor, &TowerCoordinator::openBesideColumn, weak_from_this(),
                        d_.executor, delay, found->second, towerOpenGeneration_);
}

bool TowerCoordinator::besideColumnStillCurrent(std::uint64_t generation) const {
    return towerOpenGeneration_ == generation && d_.tower->isShown();
}

platform::Task<void> TowerCoordinator::openBesideColumn(std::weak_ptr<TowerCoordinator> weak,
                                                        platform::Executor* executor,
                                                        std::int64_t delayMilliseconds,
                                                        SourceItem child,
                                                        std::uint64_t generation) {
    if (delayMilliseconds >= 1) {
        co_await platform::sleepFor(*executor, std::chrono::milliseconds(delayMilliseconds));
    }
    co_await platform::checkCancellation();
    auto self = weak.lock();
    if (!self) {
        co_return;
    }
    const auto host = self->host_.lock();
    const auto strategy = self->d_.expansion->active();
    if (!host || !strategy || !self->besideColumnStillCurrent(generation)) {
        co_return;
    }
    auto expanding = self->d_.coordinator->expandAppended(
        strategy, child, child.identity, builtin::groupingSource, host->assembleSections());
    self.reset();
    const std::vector<ResolvedSlot> slots = co_await std::move(expanding);
    // A pointer that moved on to another row meanwhile wants no column of this one.
    co_await platform::checkCancellation();
    self = weak.lock();
    if (!self) {
        co_return;
    }
    if (slots.empty()) {
        platform::debugLog(
            [&] { return "beside column for " + child.identity.token + " resolved nothing"; });
        co_return;
    }
    if (!self->besideColumnStillCurrent(generation)) {
        platform::debugLog("beside column resolved stale, dropped");
        co_return;
    }
    self.reset();
    std::vector<SourceItem> entries;
    try {
        auto result =
            co_await child.capabilities.invoke<std::vector<SourceItem>>(CapabilityKeys::expandable);
        if (result) {
            entries = std::move(*result);
        }
    } catch (const platform::CancellationError&) {
        throw;
    } catch (...) {
        entries.clear();
    }
    co_await platform::checkCancellation();
    self = weak.lock();
    if (!self) {
        co_return;
    }
    if (!self->besideColumnStillCurrent(generation)) {
        platform::debugLog("beside column children resolved stale, dropped");
        co_return;
    }
    // In slot order; the first entry of an id wins, and entries no slot names drop out.
    std::unordered_map<std::string, const SourceItem*> byID;
    for (const auto& entry : entries) {
        byID.emplace(entry.id, &entry);
    }
    std::vector<SourceItem> ordered;
    for (const auto& slot : slots) {
        if (const auto found = byID.find(slot.id); found != byID.end()) {
            ordered.push_back(*found->second);
        }
    }
    if (ordered.empty() || !self->d_.tower->hasPrimaryRow(child.identity)) {
        co_return;
    }
    const HoverTowerGeometry geometry = self->readGeometry();
    const std::vector<TowerChild> children = self->besideColumnChildren(ordered, geometry);
    // Child routing finds the nested rows' items; a child the tower already holds keeps its own.
    for (const auto& entry : ordered) {
        self->towerChildItems_.emplace(entry.identity, entry);
    }
    const bool grid = expansionLayoutOverride(ordered).value_or(false);
    self->d_.tower->presentBesideColumn(children, grid, child.identity);
    platform::debugLog([&] {
        return "beside column open for " + child.identity.token + ": " +
               std::to_string(children.size()) + " entries";
    });
}

std::vector<TowerChild>
TowerCoordinator::besideColumnChildren(const std::vector<SourceItem>& entries,
                                       const HoverTowerGeometry& geometry) const {
    const auto host = host_.lock();
    std::vector<TowerChild> children;
    children.reserve(entries.size());
    for (const auto& entry : entries) {
        TowerChild child;
        child.identity = entry.identity;
        child.appIcon = iconFallback(entry);
        child.image = child.appIcon;
        child.isIconFallback = true;
        child.deferredContent = false;
        child.render = composedChildRender(entry);
        if (const auto* composed = child.render.as<RenderSpec::Composed>()) {
            const auto& image = composed->attributes.image;
            if (host && image && !(*image == ImageRef::hostImage(entry.identity.token))) {
                child.reshapedImage = host->image(*image);
            }
        }
        const TextSet& keys = entry.capabilities.keys();
        child.capabilityKeys.assign(keys.begin(), keys.end());
        std::sort(child.capabilityKeys.begin(), child.capabilityKeys.end());
        child.thumbnailSize = geometry.iconSize;
        children.push_back(std::move(child));
    }
    return children;
}

} // namespace vorlane
