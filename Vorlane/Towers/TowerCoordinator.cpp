// The tower coordinator's state, the open sequence, dismissal, reset, the refresh of an open
// tower after a roster change, and teardown.
#include "Vorlane/Towers/TowerCoordinator.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Model/CapabilityKeys.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"
#include "Sources/Common/SourceItemList.h"
#include "Vorlane/ItemViews/BoxItemView.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <unordered_set>
#include <utility>

namespace vorlane {
namespace {

std::string rectText(const platform::Rect& rect) {
    return "(" + platform::formatGeneral(rect.origin.x, 15) + ", " +
           platform::formatGeneral(rect.origin.y, 15) + ", " +
           platform::formatGeneral(rect.size.width, 15) + ", " +
           platform::formatGeneral(rect.size.height, 15) + ")";
}

} // namespace

std::shared_ptr<TowerCoordinator> TowerCoordinator::create(Dependencies d) {
    if (!d.executor || !d.monitors || !d.captureCache || !d.tower || !d.panelGate ||
        !d.coordinator || !d.resolution || !d.expansion || !d.settings || !d.renderOverrides ||
        !d.grants || !d.images || !d.previews || !d.verbs) {
        throw std::invalid_argument("the tower coordinator needs its parts");
    }
    if (!d.liveStreams && d.streamer) {
        d.liveStreams = towerLiveStreams(d.streamer);
    }
    return std::shared_ptr<TowerCoordinator>(new TowerCoordinator(std::move(d)));
}

TowerCoordinator::TowerCoordinator(Dependencies dependencies)
    : d_(std::move(dependencies)), dismissPoll_(*d_.executor) {}

// The monitors and observers answer a coordinator that is gone with nothing; they go with it
// rather than stay installed for the life of the program.
TowerCoordinator::~TowerCoordinator() {
    removeHoverMonitors();
}

HoverTowerGeometry TowerCoordinator::readGeometry() const {
    return HoverTowerGeometry::fromBag(d_.settings->bag(builtin::hoverTower));
}

void TowerCoordinator::wireTowerCallbacks() {
    platform::assertMainThread("TowerCoordinator.wireTowerCallbacks");
    const std::weak_ptr<TowerCoordinator> weak = weak_from_this();
    TowerSurface::Callbacks callbacks;
    callbacks.activate = [weak](const ItemIdentity& identity) {
        if (const auto self = weak.lock()) {
            self->routeChildActivate(identity);
        }
    };
    callbacks.dragOut = [weak](BoxItemView& cell, const platform::MouseEvent& event) {
        if (const auto self = weak.lock()) {
            self->routeChildDragOut(cell, event);
        }
    };
    // A close chip's tap goes straight to the verb, one executor turn later (the cell that was
    // tapped may go away with the window it closes).
    callbacks.close = [weak](const ItemIdentity& identity) {
        if (const auto self = weak.lock()) {
            platform::debugLog([&] { return "tower child close routed for " + identity.token; });
            platform::spawn(*self->d_.executor, &TowerCoordinator::runClose, weak, identity)
                .detach();
        }
    };
    callbacks.hoveredRowChanged = [weak](const std::optional<ItemIdentity>& identity) {
        if (const auto self = weak.lock()) {
            self->scheduleBesideColumn(identity);
        }
    };
    d_.tower->setCallbacks(std::move(callbacks));
}

void TowerCoordinator::openTowerForItemView(const std::shared_ptr<BoxItemView>& view) {
    platform::assertMainThread("TowerCoordinator.openTowerForItemView");
    if (!view || host_.expired()) {
        return;
    }
    const auto anchor = view->convertToScreen(view->bounds());
    if (!anchor) {
        return;
    }
    const ItemIdentity identity = view->identity();
    const std::weak_ptr<TowerCoordinator> weak = weak_from_this();
    openTower(identity, *anchor, [weak, identity]() -> platform::Task<std::optional<SourceItem>> {
        if (const auto self = weak.lock()) {
            return self->resolveLiveItem(identity);
        }
        return noItem();
    });
}

void TowerCoordinator::openTower(const ItemIdentity& identity, const platform::Rect& anchor,
                                 ItemResolver resolveItem) {
    platform::assertMainThread("TowerCoordinator.openTower");
    const auto host = host_.lock();
    if (!host) {
        return;
    }
    cancelPendingOpen();
    pendingDismiss_ = {};
    stopLiveStreams();
    const HoverTowerGeometry geometry = readGeometry();
    const std::optional<platform::Rect> bar = host->barRevealedFrame();
    if (platform::debugLogEnabled()) {
        platform::debugLog("tower open anchor=" + rectText(anchor) +
                           " bar=" + (bar ? rectText(*bar) : std::string("none")));
    }
    d_.tower->setFrameOfReference(geometry, anchor, host->edge(), bar);
    openGroupIdentity_ = identity;
    openGroupItemScreenFrame_ = anchor;
    const std::uint64_t generation = ++towerOpenGeneration_;
    const std::weak_ptr<TowerCoordinator> weak = weak_from_this();
    dismissPoll_.start([weak] {
        if (const auto self = weak.lock()) {
            self->resolveHover(self->d_.monitors->mouseLocation());
        }
    });
    platform::debugLog([&] {
        return "opening tower for " + identity.token + " (generation " +
               std::to_string(generation) + ")";
    });
    platform::spawn(*d_.executor, &TowerCoordinator::runOpen, weak, std::move(resolveItem),
                    identity, generation, geometry)
        .detach();
}

void TowerCoordinator::signalDismissalFor(std::uint64_t generation) {
    d_.panelGate->setActingGeneration(generation);
    d_.coordinator->dismissSignalled();
}

platform::Task<void> TowerCoordinator::runOpen(std::weak_ptr<TowerCoordinator> weak,
                                               ItemResolver resolveItem, ItemIdentity identity,
                                               std::uint64_t generation,
                                               HoverTowerGeometry geometry) {
    const ItemResolver resolver = std::move(resolveItem);
    {
        const auto self = weak.lock();
        if (!self || self->host_.expired()) {
            co_return;
        }
    }
    std::optional<SourceItem> item = co_await resolver();
    auto self = weak.lock();
    if (!self || self->host_.expired()) {
        co_return;
    }
    if (!item) {
        platform::debugLog("no live item matched, tower not opened");
        co_return;
    }
    if (!self->openGroupIdentity_ || !(*self->openGroupIdentity_ == identity)) {
        platform::debugLog("stale tower open abandoned (pointer moved on)");
        co_return;
    }
    const auto strategy = self->d_.expansion->active();
    if (!strategy) {
        platform::debugLog("no active expansion strategy, tower not opened");
        co_return;
    }
    SectionModel sections = self->host_.lock()->assembleSections();
    self->d_.panelGate->setActingGeneration(generation);
    auto opening = self->d_.coordinator->open(strategy, *item, identity, builtin::groupingSource,
                                              std::move(sections));
    const auto coordinator = self->d_.coordinator;
    self.reset();
    std::vector<ResolvedSlot> slots = co_await std::move(opening);
    self = weak.lock();
    if (!self || self->host_.expired()) {
        co_return;
    }
    if (slots.empty()) {
        platform::debugLog("tower open was a fail-open no-op (no children)");
        // Children that no section takes leave the panel shown with nothing in it.
        if (self->d_.coordinator->isOpen() && self->towerOpenGeneration_ == generation) {
            self->signalDismissalFor(generation);
        }
        self->clearFailedOpen(identity);
        co_return;
    }
    // A newer opening (or a reset) retires this one. While another opening holds the panel
    // this one only ends: a hide now would take away the newer tower.
    const auto isStale = [&self, &identity, generation] {
        return !self->openGroupIdentity_ || !(*self->openGroupIdentity_ == identity) ||
               self->towerOpenGeneration_ != generation;
    };
    const auto retire = [&self, generation](const char* line) {
        if (self->openGroupIdentity_) {
            platform::debugLog(
                [&] { return std::string(line) + ": a newer opening holds the panel"; });
            return;
        }
        platform::debugLog([&] { return std::string(line) + ", dismissing"; });
        self->signalDismissalFor(generation);
    };
    if (isStale()) {
        retire("tower opened stale");
        co_return;
    }
    const SourceItem parent = *item;
    self.reset();
    std::vector<SourceItem> children;
    try {
        auto result = co_await parent.capabilities.invoke<std::vector<SourceItem>>(
            CapabilityKeys::expandable);
        if (result) {
            children = std::move(*result);
        }
    } catch (const platform::CancellationError&) {
        throw;
    } catch (...) {
        children.clear();
    }
    self = weak.lock();
    if (!self || self->host_.expired()) {
        co_return;
    }
    if (isStale()) {
        retire("tower children resolved stale");
        co_return;
    }
    self->renderTowerChildren(children, slots, generation, geometry);
}

void TowerCoordinator::dismissTower() {
    platform::assertMainThread("TowerCoordinator.dismissTower");
    if (isDismissalSuspended()) {
        platform::debugLog("dismiss suspended: a tower-child drag is in flight");
        return;
    }
    cancelPendingOpen();
    pendingDismiss_ = {};
    stopLiveStreams();
    signalDismissalFor(towerOpenGeneration_);
    resetTowerState();
}

void TowerCoordinator::dismissTowerIfOpen() {
    if (!openGroupIdentity_ || isDismissalSuspended()) {
        return;
    }
    dismissTower();
}

void TowerCoordinator::cancelPendingOpen() {
    pendingOpen_ = {};
    dwellingGroup_.reset();
}

void TowerCoordinator::resetTowerState() {
    dismissPoll_.stop();
    pendingNestedColumn_ = {};
    openGroupIdentity_.reset();
    openGroupItemScreenFrame_.reset();
    towerChildItems_.clear();
    towerReshapedImageIdentities_.clear();
    towerLiveFramePainted_.clear();
    ++towerOpenGeneration_;
    if (const auto host = host_.lock()) {
        host->towerDismissed();
    }
}

void TowerCoordinator::clearFailedOpen(const ItemIdentity& identity) {
    if (!openGroupIdentity_ || !(*openGroupIdentity_ == identity)) {
        return;
    }
    openGroupIdentity_.reset();
    towerChildItems_.clear();
    towerReshapedImageIdentities_.clear();
    dismissPoll_.stop();
}

void TowerCoordinator::refreshOpenTower() {
    platform::assertMainThread("TowerCoordinator.refreshOpenTower");
    if (!openGroupIdentity_ || isDismissalSuspended()) {
        return;
    }
    platform::spawn(*d_.executor, &TowerCoordinator::runRefresh, weak_from_this(),
                    *openGroupIdentity_, openGroupItemScreenFrame_.value_or(platform::Rect::zero()))
        .detach();
}

platform::Task<void> TowerCoordinator::runRefresh(std::weak_ptr<TowerCoordinator> weak,
                                                  ItemIdentity identity, platform::Rect anchor) {
    auto self = weak.lock();
    if (!self) {
        co_return;
    }
    auto lookup = self->resolveLiveItem(identity);
    self.reset();
    std::optional<SourceItem> item = co_await std::move(lookup);
    self = weak.lock();
    if (!self) {
        co_return;
    }
    if (!item) {
        if (self->openGroupIdentity_ && *self->openGroupIdentity_ == identity) {
            self->dismissTower();
        }
        co_return;
    }
    self.reset();
    std::vector<SourceItem> children;
    try {
        auto result =
            co_await item->capabilities.invoke<std::vector<SourceItem>>(CapabilityKeys::expandable);
        if (result) {
            children = std::move(*result);
        }
    } catch (const platform::CancellationError&) {
        throw;
    } catch (...) {
        children.clear();
    }
    self = weak.lock();
    if (!self || !self->openGroupIdentity_ || !(*self->openGroupIdentity_ == identity)) {
        co_return;
    }
    if (children.empty()) {
        self->dismissTower();
        co_return;
    }
    std::unordered_set<ItemIdentity> wanted;
    for (const auto& child : children) {
        wanted.insert(child.identity);
    }
    const auto rendered = self->d_.tower->renderedChildIdentities();
    const std::unordered_set<ItemIdentity> shown(rendered.begin(), rendered.end());
    if (wanted == shown) {
        co_return;
    }
    const std::weak_ptr<TowerCoordinator> again = self;
    self->openTower(identity, anchor,
                    [again, identity]() -> platform::Task<std::optional<SourceItem>> {
                        if (const auto coordinator = again.lock()) {
                            return coordinator->resolveLiveItem(identity);
                        }
                        return noItem();
                    });
}

void TowerCoordinator::tearDownTower() {
    platform::assertMainThread("TowerCoordinator.tearDownTower");
    stopLiveStreams();
    dismissPoll_.stop();
    cancelPendingOpen();
    pendingDismiss_ = {};
    pendingNestedColumn_ = {};
    signalDismissalFor(towerOpenGeneration_);
    openGroupIdentity_.reset();
    openGroupItemScreenFrame_.reset();
    towerChildItems_.clear();
    towerReshapedImageIdentities_.clear();
}

} // namespace vorlane
