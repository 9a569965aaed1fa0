// The hover timing of the tower: one decision per pointer sample, the open dwell, the dismiss
// grace and the warm re-entry, the pointer monitors and the focus-loss observers.
#include "Vorlane/Towers/TowerCoordinator.h"

#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Strategies/Towers/HoverDwellGate.h"
#include "Strategies/Towers/TowerEligibility.h"
#include "Strategies/Towers/TowerKeepOpenRegion.h"
#include "Vorlane/ItemViews/BoxItemView.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace vorlane {
namespace {

// Shared by the local and the global monitor, so both sample on the same kind of event.
constexpr std::uint64_t moveMask = platform::eventMask(platform::EventType::mouseMoved);

TextSet keySet(const std::vector<std::string>& keys) {
    return TextSet(keys.begin(), keys.end());
}

} // namespace

void TowerCoordinator::resolveHover(platform::Point point) {
    platform::assertMainThread("TowerCoordinator.resolveHover");
    const auto host = host_.lock();
    if (!host) {
        return;
    }
    std::shared_ptr<BoxItemView> view = host->itemViewUnderPoint(point);
    std::optional<ItemIdentity> hovered;
    // After this branch view and hovered are either both set or both empty. An ineligible item is
    // therefore treated like bare background.
    if (view && TowerEligibility::isEligible(keySet(view->capabilityKeys()), windowVerbKeys())) {
        hovered = view->identity();
    } else {
        view.reset();
    }
    const bool inUnion = pointerInKeepOpenUnion(point);
    // Warm requires a stored deadline that is still strictly ahead; at the deadline itself the bar
    // is already cold.
    const bool warm = warmUntil_ && now() < *warmUntil_;
    const HoverTimingDecision decision =
        HoverDwellGate::decide(hovered, openGroupIdentity_, inUnion, warm);
    if (decision.is<HoverTimingDecision::BeginOpenDwell>()) {
        // This may be asked for on every pointer sample, since scheduleOpen ignores a repeat for
        // the group already dwelling.
        scheduleOpen(view, host->hoverTowerTiming().openDwellMilliseconds);
    } else if (const auto* swap = decision.as<HoverTimingDecision::BeginSwapDwell>()) {
        // The swap dwell serves two cases, told apart by openGroupIdentity_: moving from an open
        // tower to another group, and returning to the bar while it is warm.
        platform::debugLog([&] {
            return std::string(openGroupIdentity_ ? "hover-resolve: swapping tower to group "
                                                  : "hover-resolve: warm re-entry to group ") +
                   swap->identity.token + " at swap-dwell";
        });
        scheduleOpen(view, host->hoverTowerTiming().swapDwellMilliseconds);
    } else if (decision.is<HoverTimingDecision::Idle>()) {
        cancelPendingOpen();
    } else if (decision.is<HoverTimingDecision::KeepOpen>()) {
        // A pending open survives only if it is for the group already open. With A open and B
        // dwelling, a return to A's region cancels B, while a dwell for A itself goes on.
        if (isRunning(pendingOpen_) &&
            (!openGroupIdentity_ || !dwellingGroup_ || !(*dwellingGroup_ == *openGroupIdentity_))) {
            cancelPendingOpen();
        }
        pendingDismiss_ = {};
    } else {
        // The remaining decision means the pointer has left, so the tower gets its grace period
        // before it closes.
        startDismissGrace();
    }
}

std::optional<platform::Rect> TowerCoordinator::openGroupItemFrame() const {
    const auto host = host_.lock();
    if (!host || !openGroupIdentity_) {
        return std::nullopt;
    }
    for (const auto& view : host->itemViews()) {
        if (view && view->identity() == *openGroupIdentity_) {
            // The view's present position is preferred, as it may have changed since the tower
            // opened. The stored frame serves when the group has no view or its view yields no
            // screen frame.
            if (const auto frame = view->convertToScreen(view->bounds())) {
                return frame;
            }
            break;
        }
    }
    return openGroupItemScreenFrame_;
}

bool TowerCoordinator::pointerInKeepOpenUnion(platform::Point point) const {
    const auto host = host_.lock();
    if (!host || !openGroupIdentity_) {
        return false;
    }
    const auto item = openGroupItemFrame();
    if (!item) {
        return false;
    }
    // Until the tower is on screen its frame has no part in the test, and only the item's own
    // rectangle counts.
    if (!d_.tower->isShown()) {
        return item->contains(point);
    }
    return TowerKeepOpenRegion::contains(point, *item, d_.tower->frame(), host->edge().orientation);
}

void TowerCoordinator::scheduleOpen(const std::shared_ptr<BoxItemView>& view,
                                    std::int64_t delayMilliseconds) {
    if (!view) {
        return;
    }
    const ItemIdentity identity = view->identity();
    // Without this return each small pointer move over the same item would restart the timer, and
    // the tower would open only once the pointer stood still.
    if (dwellingGroup_ && *dwellingGroup_ == identity && isRunning(pendingOpen_)) {
        return;
    }
    cancelPendingOpen();
    pendingDismiss_ = {};
    // Set after the old dwell is cancelled and before the new task starts, because
    // openDwellElapsed opens the tower only if this identity still matches its own.
    dwellingGroup_ = identity;
    pendingOpen_ = platform::spawn(*d_.executor, &TowerCoordinator::runOpenDwell, weak_from_this(),
                                   std::weak_ptr<BoxItemView>(view), identity, d_.executor,
                                   std::chrono::milliseconds(delayMilliseconds));
}

platform::Task<void> TowerCoordinator::runOpenDwell(std::weak_ptr<TowerCoordinator> weak,
                                                    std::weak_ptr<BoxItemView> view,
                                                    ItemIdentity identity,
                                                    platform::Executor* executor,
                                                    platform::Duration delay) {
    // Only weak pointers are held across the sleep, and the executor is passed separately so that
    // the wait does not need the coordinator. If coordinator or view is gone afterwards, nothing
    // opens.
    co_await platform::sleepFor(*executor, delay);
    const auto self = weak.lock();
    const auto held = view.lock();
    if (!self || !held) {
        co_return;
    }
    self->openDwellElapsed(held, identity);
}

void TowerCoordinator::openDwellElapsed(const std::shared_ptr<BoxItemView>& view,
                                        const ItemIdentity& identity) {
    // Drops a timer that finishes late: if A's dwell ends after the pointer moved on to B, the
    // identities differ and A stays closed.
    if (!dwellingGroup_ || !(*dwellingGroup_ == identity)) {
        return;
    }
    // This runs inside the very task that pendingOpen_ refers to. The handle is given up first, so
    // that opening the tower cannot cancel the task doing it.
    pendingOpen_.detach();
    dwellingGroup_.reset();
    platform::debugLog(
        [&] { return "open-dwell elapsed, opening tower for group " + identity.token; });
    openTowerForItemView(view);
}

void TowerCoordinator::startDismissGrace() {
    cancelPendingOpen();
    const auto host = host_.lock();
    // A grace already running is left alone, so its time counts from the first sample outside the
    // region and not from the latest. A pending open is cancelled either way.
    if (isRunning(pendingDismiss_) || !host) {
        return;
    }
    const std::int64_t grace = host->hoverTowerTiming().graceMilliseconds;
    platform::debugLog("hover-resolve: left keep-open union, starting dismiss-grace");
    pendingDismiss_ =
        platform::spawn(*d_.executor, &TowerCoordinator::runDismissGrace, weak_from_this(),
                        d_.executor, std::chrono::milliseconds(grace));
}

platform::Task<void> TowerCoordinator::runDismissGrace(std::weak_ptr<TowerCoordinator> weak,
                                                       platform::Executor* executor,
                                                       platform::Duration delay) {
    co_await platform::sleepFor(*executor, delay);
    if (const auto self = weak.lock()) {
        self->dismissGraceElapsed();
    }
}

void TowerCoordinator::dismissGraceElapsed() {
    // As with the open dwell, the running task is released before dismissTower can touch its
    // handle.
    pendingDismiss_.detach();
    const auto host = host_.lock();
    if (!host) {
        dismissTower();
        return;
    }
    const HoverTowerTiming timing = host->hoverTowerTiming();
    // The re-entry window counts from when the grace began, so the grace already spent is
    // subtracted. A window of 500 ms and a grace of 300 leave 200 ms; a window of 200 would give
    // -100, which is raised to 0 and leaves the bar cold.
    const std::int64_t warmFor =
        std::max<std::int64_t>(0, timing.reentryWindowMilliseconds - timing.graceMilliseconds);
    warmUntil_ = now() + std::chrono::milliseconds(warmFor);
    platform::debugLog([&] {
        return "dismiss-grace elapsed, dismissing tower (bar warm for " + std::to_string(warmFor) +
               "ms more)";
    });
    dismissTower();
}

void TowerCoordinator::focusLossDismiss(const std::string& reason) {
    // Cleared even when no tower is open, so a warm period left by an earlier dismissal does not
    // outlast the loss of focus.
    warmUntil_.reset();
    if (openGroupIdentity_) {
        platform::debugLog(
            [&] { return "focus-loss dismiss: " + reason + ", tearing tower down"; });
        dismissTower();
    }
}

void TowerCoordinator::installPointerMoveMonitors() {
    platform::assertMainThread("TowerCoordinator.installPointerMoveMonitors");
    const std::weak_ptr<TowerCoordinator> weak = weak_from_this();
    // Both monitors share this sampler, which reads the current pointer location instead of the
    // event's own. The weak capture keeps a monitor held by the coordinator from keeping the
    // coordinator alive in turn.
    const auto sample = [weak] {
        if (const auto self = weak.lock()) {
            self->resolveHover(self->d_.monitors->mouseLocation());
        }
    };
    // Each monitor has its own guard, so a repeated call adds only what is absent. The local
    // handler returns the event unchanged, so that sampling does not consume it.
    if (!moveMonitor_) {
        moveMonitor_ = d_.monitors->addLocalMonitor(
            moveMask, [sample](const platform::Event& event) -> std::optional<platform::Event> {
                sample();
                return event;
            });
    }
    if (!globalMoveMonitor_) {
        globalMoveMonitor_ =
            d_.monitors->addGlobalMonitor(moveMask, [sample](const platform::Event&) { sample(); });
    }
}

void TowerCoordinator::installFocusLossMonitors() {
    platform::assertMainThread("TowerCoordinator.installFocusLossMonitors");
    const std::weak_ptr<TowerCoordinator> weak = weak_from_this();
    if (d_.workspace) {
        auto token = d_.workspace->observe([weak](const platform::WorkspaceEvent& event) {
            if (event.kind != platform::WorkspaceEventKind::activated) {
                return;
            }
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            // The tower is dismissed before the host marks the active item. The marking happens on
            // every activation, whether or not a tower was open.
            self->focusLossDismiss("another app activated");
            if (const auto host = self->host_.lock()) {
                host->markActiveItem();
            }
        });
        // Empty tokens are not stored, because removeHoverMonitors calls dispose on each entry
        // without testing it.
        if (token) {
            focusLossTokens_.push_back(std::move(token));
        }
    }
    if (d_.observeResignActive) {
        auto token = d_.observeResignActive([weak] {
            if (const auto self = weak.lock()) {
                self->focusLossDismiss("app resigned active");
            }
        });
        if (token) {
            focusLossTokens_.push_back(std::move(token));
        }
    }
}

void TowerCoordinator::removeHoverMonitors() {
    // Resetting the pointer after disposal matters beyond cleanup: installPointerMoveMonitors
    // installs again only where it finds no monitor.
    if (moveMonitor_) {
        moveMonitor_->dispose();
        moveMonitor_.reset();
    }
    if (globalMoveMonitor_) {
        globalMoveMonitor_->dispose();
        globalMoveMonitor_.reset();
    }
    for (const auto& token : focusLossTokens_) {
        token->dispose();
    }
    focusLossTokens_.clear();
}

} // namespace vorlane
