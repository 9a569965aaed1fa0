// Opening, appending and closing a sub-surface, with the generation check that drops answers
// overtaken while the strategy was working.
#include "Engine/Resolution/SubSurfaceCoordinator.h"

#include "Engine/Model/ContextKey.h"
#include "Engine/Resolution/PlacedItem.h"
#include "Engine/Resolution/Placement.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"

#include <stdexcept>
#include <utility>

namespace vorlane {

std::shared_ptr<SubSurfaceCoordinator>
SubSurfaceCoordinator::make(std::shared_ptr<LayoutManager> layout,
                            std::shared_ptr<const OverrideStore> overrides,
                            std::shared_ptr<SubSurfaceProvisioning> surface) {
    if (!layout || !overrides || !surface) {
        throw std::invalid_argument("SubSurfaceCoordinator needs a layout, overrides and surface");
    }
    return std::shared_ptr<SubSurfaceCoordinator>(
        new SubSurfaceCoordinator(std::move(layout), std::move(overrides), std::move(surface)));
}

SubSurfaceCoordinator::SubSurfaceCoordinator(std::shared_ptr<LayoutManager> layout,
                                             std::shared_ptr<const OverrideStore> overrides,
                                             std::shared_ptr<SubSurfaceProvisioning> surface)
    : layout_(std::move(layout)), overrides_(std::move(overrides)), surface_(std::move(surface)) {}

platform::Task<std::vector<ResolvedSlot>>
SubSurfaceCoordinator::open(std::shared_ptr<ExpansionStrategy> strategy, SourceItem parent,
                            ItemIdentity parentIdentity, std::string sourceID,
                            SectionModel sections) {
    platform::assertMainThread("SubSurfaceCoordinator.open");
    if (!strategy) {
        throw std::invalid_argument("SubSurfaceCoordinator.open needs a strategy");
    }
    return runOpen(shared_from_this(), std::move(strategy), std::move(parent),
                   std::move(parentIdentity), std::move(sourceID), std::move(sections));
}

platform::Task<std::vector<ResolvedSlot>>
SubSurfaceCoordinator::expandAppended(std::shared_ptr<ExpansionStrategy> strategy,
                                      SourceItem parent, ItemIdentity parentIdentity,
                                      std::string sourceID, SectionModel sections) {
    platform::assertMainThread("SubSurfaceCoordinator.expandAppended");
    if (!strategy) {
        throw std::invalid_argument("SubSurfaceCoordinator.expandAppended needs a strategy");
    }
    return runAppended(shared_from_this(), std::move(strategy), std::move(parent),
                       std::move(parentIdentity), std::move(sourceID), std::move(sections));
}

platform::Task<std::vector<ResolvedSlot>> SubSurfaceCoordinator::runOpen(
    std::shared_ptr<SubSurfaceCoordinator> self, std::shared_ptr<ExpansionStrategy> strategy,
    SourceItem parent, ItemIdentity parentIdentity, std::string sourceID, SectionModel sections) {
    if (self->isOpen_) {
        self->close();
    }
    const std::uint64_t generation = ++self->generation_;
    const SubSurfaceHandle handle = self->surface_->provisionSubSurface();
    std::vector<ChildPlacement> children;
    bool failed = false;
    try {
        auto expanding = strategy->expand(std::move(parent), handle);
        children = co_await std::move(expanding);
    } catch (const platform::CancellationError&) {
        // The caller gave up: a sub-surface still provisioned for this open goes away with it.
        if (self->generation_ == generation) {
            self->close();
        }
        throw;
    } catch (...) {
        failed = true;
    }
    if (self->generation_ != generation) {
        co_return std::vector<ResolvedSlot>{};
    }
    if (failed || children.empty()) {
        self->close();
        co_return std::vector<ResolvedSlot>{};
    }
    auto result = self->slots(children, parentIdentity, sourceID, sections);
    self->isOpen_ = true;
    self->openHandle_ = handle;
    self->dismissalSuspended_ = false;
    co_return result;
}

platform::Task<std::vector<ResolvedSlot>> SubSurfaceCoordinator::runAppended(
    std::shared_ptr<SubSurfaceCoordinator> self, std::shared_ptr<ExpansionStrategy> strategy,
    SourceItem parent, ItemIdentity parentIdentity, std::string sourceID, SectionModel sections) {
    if (!self->isOpen_ || !self->openHandle_) {
        co_return std::vector<ResolvedSlot>{};
    }
    const std::uint64_t generation = self->generation_;
    const SubSurfaceHandle handle = *self->openHandle_;
    std::vector<ChildPlacement> children;
    try {
        auto expanding = strategy->expand(std::move(parent), handle);
        children = co_await std::move(expanding);
    } catch (const platform::CancellationError&) {
        throw;
    } catch (...) {
        co_return std::vector<ResolvedSlot>{};
    }
    if (children.empty() || !self->isOpen_ || self->generation_ != generation) {
        co_return std::vector<ResolvedSlot>{};
    }
    co_return self->slots(children, parentIdentity, sourceID, sections);
}

void SubSurfaceCoordinator::close() {
    ++generation_;
    surface_->retractSubSurface();
    isOpen_ = false;
    openHandle_.reset();
    dismissalSuspended_ = false;
}

std::vector<ResolvedSlot> SubSurfaceCoordinator::slots(const std::vector<ChildPlacement>& children,
                                                       const ItemIdentity& parentIdentity,
                                                       const std::string& sourceID,
                                                       const SectionModel& sections) {
    std::vector<PlacedItem> placed;
    placed.reserve(children.size());
    for (const auto& entry : children) {
        const SourceItem& child = entry.child;
        ItemPlacement placement = entry.placement;
        if (auto override = overrides_->childPlacement(parentIdentity, sourceID, child.identity,
                                                       ContextKey::everywhere())) {
            placement = std::move(*override);
        }
        const std::string& section = child.placement.section;
        placed.emplace_back(child.id, Placement{section, std::move(placement)}, section,
                            child.identity, child.capabilities.keys());
    }
    return layout_->resolve(placed, sections);
}

void SubSurfaceCoordinator::dismissSignalled() {
    platform::assertMainThread("SubSurfaceCoordinator.dismissSignalled");
    if (isOpen_ && !dismissalSuspended_) {
        close();
    }
}

void SubSurfaceCoordinator::activationOccurred() {
    dismissSignalled();
}

void SubSurfaceCoordinator::dragBegan(bool insideSubSurface) {
    platform::assertMainThread("SubSurfaceCoordinator.dragBegan");
    if (isOpen_ && insideSubSurface) {
        dismissalSuspended_ = true;
    }
}

void SubSurfaceCoordinator::dragResolved(bool droppedInsideSubSurface) {
    platform::assertMainThread("SubSurfaceCoordinator.dragResolved");
    if (!dismissalSuspended_) {
        return;
    }
    dismissalSuspended_ = false;
    if (isOpen_ && !droppedInsideSubSurface) {
        close();
    }
}

bool SubSurfaceCoordinator::resyncPointerAfterRebuild(bool pointerInsideSubSurface) {
    platform::assertMainThread("SubSurfaceCoordinator.resyncPointerAfterRebuild");
    if (!isOpen_) {
        return false;
    }
    if (!pointerInsideSubSurface) {
        close();
    }
    return true;
}

} // namespace vorlane
