// Reading Spaces and carrying out switches, with the optimistic current Space and the coalescing
// of requests.
#include "Hosting/Services/LiveSpaceService.h"

#include "Engine/Model/ItemIdentityForms.h"
#include "Hosting/Services/LiveWindowService.h"
#include "Hosting/World/FullscreenSwitchActivationPolicy.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace vorlane {
namespace {

std::optional<std::int64_t> spaceNumber(const std::string& id) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), value);
    if (id.empty() || error != std::errc() || end != id.data() + id.size()) {
        return std::nullopt;
    }
    return value;
}

// The token of one Space-change observation: disposing it ends the observation and takes it off
// the service's list; a second disposal does nothing.
class SpaceChangeDisposable final : public platform::Disposable {
public:
    SpaceChangeDisposable(
        std::shared_ptr<platform::Disposable> token,
        std::function<void(const std::shared_ptr<platform::Disposable>&)> onRemove)
        : token_(std::move(token)), onRemove_(std::move(onRemove)) {}

    void dispose() override {
        platform::assertMainThread("SpaceChangeDisposable.dispose");
        if (!token_) {
            return;
        }
        const auto token = std::move(token_);
        token_.reset();
        token->dispose();
        onRemove_(token);
    }

private:
    std::shared_ptr<platform::Disposable> token_;
    std::function<void(const std::shared_ptr<platform::Disposable>&)> onRemove_;
};

} // namespace

std::shared_ptr<LiveSpaceService> LiveSpaceService::create(
    std::shared_ptr<const GrantPreflightReading> grants, std::shared_ptr<WorldModel> model,
    LiveDesktop live, platform::Executor& executor, std::shared_ptr<MinimizedWindowLedger> ledger,
    std::function<void()> overviewToggle) {
    auto service = std::shared_ptr<LiveSpaceService>(
        new LiveSpaceService(std::move(grants), std::move(model), std::move(live), executor,
                             std::move(ledger), std::move(overviewToggle)));
    std::weak_ptr<LiveSpaceService> weak = service;
    service->observerTokens_.push_back(
        service->live_.desktop.workspace->observe([weak](const platform::WorkspaceEvent& event) {
            if (event.kind != platform::WorkspaceEventKind::activeSpaceChanged) {
                return;
            }
            if (const auto held = weak.lock()) {
                held->optimisticTargetSpaceID_.reset();
            }
        }));
    return service;
}

LiveSpaceService::LiveSpaceService(std::shared_ptr<const GrantPreflightReading> grants,
                                   std::shared_ptr<WorldModel> model, LiveDesktop live,
                                   platform::Executor& executor,
                                   std::shared_ptr<MinimizedWindowLedger> ledger,
                                   std::function<void()> overviewToggle)
    : grants_(std::move(grants)), model_(std::move(model)), live_(std::move(live)),
      executor_(&executor), ledger_(std::move(ledger)), overviewToggle_(std::move(overviewToggle)),
      control_(live_), overview_(live_.desktop.accessibility, live_.desktop.workspace) {}

LiveSpaceService::~LiveSpaceService() {
    optimismExpiry_.cancel();
    for (const auto& token : observerTokens_) {
        token->dispose();
    }
}

std::optional<std::string> LiveSpaceService::currentSpace() const {
    platform::assertMainThread("LiveSpaceService.currentSpace");
    const auto physical = live_.spaces->currentSpaceID();
    if (optimisticTargetSpaceID_ && physical == optimisticTargetSpaceID_ && !switchInFlight_) {
        // The desktop got there: nothing is left to be optimistic about.
        optimisticTargetSpaceID_.reset();
    }
    if (optimisticTargetSpaceID_) {
        return model_->homeSpaceID(*optimisticTargetSpaceID_);
    }
    if (!physical) {
        return std::nullopt;
    }
    return model_->homeSpaceID(*physical);
}

std::optional<std::string> LiveSpaceService::currentPhysicalSpace() const {
    return live_.spaces->currentSpaceID();
}

std::vector<std::string> LiveSpaceService::orderedSpaces() const {
    return live_.spaces->orderedDesktopSpaceIDs();
}

std::vector<std::string> LiveSpaceService::windowSpaces(std::uint32_t windowNumber) const {
    const auto spaces = live_.desktop.spaces->spacesOfWindows({windowNumber});
    std::vector<std::string> ids;
    if (spaces) {
        for (const auto space : *spaces) {
            ids.push_back(std::to_string(space));
        }
    }
    return ids;
}

std::vector<WindowInfo> LiveSpaceService::windows(const std::string& spaceID) const {
    platform::assertMainThread("LiveSpaceService.windows");
    if (!granted(GrantKind::axTrust)) {
        return {};
    }
    return windowInfos(model_->admittedWindows(spaceID), granted(GrantKind::screenCapture), live_,
                       ledger_.get());
}

std::vector<FullscreenWindow> LiveSpaceService::fullscreenWindows() const {
    std::vector<FullscreenWindow> windows = model_->fullscreen;
    // Where full screen is a window state, the window filling the current desktop's screen
    // occupies that desktop, which is also its home: it stays one of the desktop's windows.
    const auto number = live_.desktop.spaces->fullScreenWindowOnCurrentSpace();
    const auto desktop = live_.spaces->currentSpaceID();
    if (!number || !desktop) {
        return windows;
    }
    const auto pid = live_.windows->ownerPID(*number);
    const auto application = pid ? live_.desktop.workspace->runningApplication(*pid) : std::nullopt;
    if (!application || !application->bundleID) {
        return windows;
    }
    FullscreenWindow filling;
    filling.window.identity = WindowIdentity::identity(*application->bundleID, *number);
    filling.window.ownerBundleID = *application->bundleID;
    filling.window.isFullScreen = true;
    filling.spaceID = *desktop;
    filling.homeSpaceID = *desktop;
    const bool listed = std::ranges::any_of(windows, [&](const FullscreenWindow& window) {
        return window.window.identity == filling.window.identity;
    });
    if (!listed) {
        windows.push_back(std::move(filling));
    }
    return windows;
}

std::shared_ptr<platform::Disposable>
LiveSpaceService::onSpaceChange(std::function<void()> handler) {
    platform::assertMainThread("LiveSpaceService.onSpaceChange");
    auto token = live_.desktop.workspace->observe(
        [handler = std::move(handler)](const platform::WorkspaceEvent& event) {
            if (event.kind == platform::WorkspaceEventKind::activeSpaceChanged) {
                handler();
            }
        });
    observerTokens_.push_back(token);
    std::weak_ptr<LiveSpaceService> weak = weak_from_this();
    return std::make_shared<SpaceChangeDisposable>(
        token, [weak](const std::shared_ptr<platform::Disposable>& removed) {
            if (const auto service = weak.lock()) {
                std::erase(service->observerTokens_, removed);
            }
        });
}

platform::Task<void> LiveSpaceService::requestSwitch(std::string spaceID) {
    return runSwitch(shared_from_this(), std::move(spaceID));
}

platform::Task<void> LiveSpaceService::pause(platform::Executor* executor,
                                             platform::Duration delay) {
    // A cancelled caller only shortens the pause; the switch goes on to its end.
    try {
        co_await platform::sleepFor(*executor, delay);
    } catch (const platform::CancellationError&) {
    }
}

platform::Task<void> LiveSpaceService::runSwitch(std::shared_ptr<LiveSpaceService> self,
                                                 std::string target) {
    if (self->switchInFlight_) {
        self->pendingTargetSpaceID_ = target;
        co_return;
    }
    if (!self->granted(GrantKind::axTrust)) {
        co_return;
    }
    if (self->live_.spaces->currentSpaceID() == target) {
        self->optimisticTargetSpaceID_.reset();
        co_return;
    }
    self->switchInFlight_ = true;
    self->optimisticTargetSpaceID_ = target;
    if (self->onSpaceChangeRequested) {
        const auto told = self->onSpaceChangeRequested;
        told(target);
    }

    const auto summaries = self->live_.spaces->spaceSummaries();
    const auto summary =
        std::find_if(summaries.begin(), summaries.end(),
                     [&](const SpaceEntrySummary& entry) { return entry.id == target; });
    if (summary == summaries.end()) {
        self->optimisticTargetSpaceID_.reset();
        self->finishSwitch();
        co_return;
    }

    // The desktop's own switch comes first; the indirect ways below are for a desktop that
    // refuses it.
    if (const auto number = spaceNumber(target);
        number && self->live_.desktop.spaces->switchToSpace(*number)) {
        self->finishSwitch();
        co_return;
    }

    std::optional<std::string> title;
    if (summary->isFullscreen) {
        if (self->activateFullscreenOwner(target)) {
            self->finishSwitch();
            co_return;
        }
        if (summary->ownerPID) {
            const auto owner =
                self->live_.desktop.workspace->runningApplication(*summary->ownerPID);
            if (owner && owner->localizedName) {
                title = owner->localizedName;
            }
        }
    } else if (const auto recent = self->model_->mostRecentlyActiveWindow(target)) {
        const std::string token = WindowIdentity::token(recent->ownerBundleID, recent->cgWindowID);
        if (const auto parts = WindowIdentity::parse(token)) {
            self->control_.activateOwner(parts->windowNumber);
            self->control_.raiseByIdentity(token);
        }
        // The desktop follows the activated window to its Space.
        self->finishSwitch();
        co_return;
    }

    std::optional<std::size_t> position;
    std::size_t index = 0;
    for (const auto& entry : summaries) {
        if (entry.isFullscreen) {
            continue;
        }
        if (entry.id == target) {
            position = index;
            break;
        }
        ++index;
    }
    if (!position && !title) {
        self->optimisticTargetSpaceID_.reset();
        self->finishSwitch();
        co_return;
    }

    co_await openOverview(self);
    bool pressed = false;
    if (title) {
        auto outcome = self->overview_.pressTile(*title);
        bool retried = false;
        if (outcome.kind == TilePressOutcome::Kind::notFound) {
            co_await settleOverview(self, false);
            co_await pause(self->executor_, retryPause);
            co_await openOverview(self);
            outcome = self->overview_.pressTile(*title);
            retried = true;
        }
        switch (outcome.kind) {
        case TilePressOutcome::Kind::pressed:
            pressed = true;
            break;
        case TilePressOutcome::Kind::ambiguous:
            platform::debugLog([&] {
                return "space switch to " + target + " bailed: " + std::to_string(outcome.count) +
                       " desktop overview tiles titled '" + *title + "', pressing none";
            });
            break;
        case TilePressOutcome::Kind::pressFailed:
            platform::debugLog(
                [&] { return "space switch to " + target + ": the tile press returned failure"; });
            break;
        case TilePressOutcome::Kind::notFound:
            if (retried) {
                platform::debugLog([&] {
                    return "space switch to " + target + ": no desktop overview tile titled '" +
                           *title + "' after the settled retry";
                });
            }
            break;
        }
    } else {
        pressed = self->overview_.pressTile(*position);
    }
    co_await settleOverview(self, pressed);
    if (!pressed) {
        self->optimisticTargetSpaceID_.reset();
    }
    self->finishSwitch();
}

bool LiveSpaceService::activateFullscreenOwner(const std::string& target) {
    const auto decision =
        FullscreenSwitchActivationPolicy::decision(model_->fullscreen, target, true);
    const auto* activate = decision.asActivateWindow();
    if (!activate) {
        return false;
    }
    std::optional<std::int32_t> owner;
    for (const auto& application : live_.desktop.workspace->runningApplications()) {
        if (application.bundleID == activate->window.ownerBundleID) {
            owner = application.pid;
            break;
        }
    }
    if (!owner) {
        return false;
    }
    if (activate->focusWindowFirst) {
        control_.focusWindowByIdentity(activate->window.identity.token);
    }
    return live_.desktop.workspace->activate(*owner);
}

platform::Task<void> LiveSpaceService::openOverview(std::shared_ptr<LiveSpaceService> self) {
    if (self->overview_.isShowing()) {
        co_return;
    }
    if (self->overviewToggle_) {
        self->overviewToggle_();
    }
    co_await pause(self->executor_, overviewOpenPause);
}

platform::Task<void> LiveSpaceService::settleOverview(std::shared_ptr<LiveSpaceService> self,
                                                      bool pressed) {
    if (pressed && self->overview_.isShowing()) {
        // A tile press normally closes the overview by itself.
        for (int sleeps = 0; sleeps < settleMaxSleeps; ++sleeps) {
            co_await pause(self->executor_, settlePollPause);
            if (!self->overview_.isShowing()) {
                break;
            }
        }
    }
    if (!self->overview_.isShowing()) {
        co_return;
    }
    if (self->overviewToggle_) {
        self->overviewToggle_();
    }
    co_await pause(self->executor_, overviewOpenPause);
    if (self->overview_.isShowing()) {
        platform::debugLog("mission control still open after the verified dismissal toggle");
    }
}

void LiveSpaceService::finishSwitch() {
    switchInFlight_ = false;
    holdOptimism();
    auto pending = std::move(pendingTargetSpaceID_);
    pendingTargetSpaceID_.reset();
    if (pending) {
        platform::spawn(*executor_, &LiveSpaceService::followUp, weak_from_this(),
                        std::move(*pending))
            .detach();
    }
}

void LiveSpaceService::holdOptimism() {
    optimismExpiry_.cancel();
    if (!optimisticTargetSpaceID_) {
        return;
    }
    // A switch that never happens must not leave the bar on the wrong Space for good.
    std::weak_ptr<LiveSpaceService> weak = weak_from_this();
    optimismExpiry_ = executor_->schedule(optimisticHold, [weak,
                                                           target = *optimisticTargetSpaceID_] {
        const auto service = weak.lock();
        if (service && !service->switchInFlight_ && service->optimisticTargetSpaceID_ == target) {
            service->optimisticTargetSpaceID_.reset();
        }
    });
}

platform::Task<void> LiveSpaceService::followUp(std::weak_ptr<LiveSpaceService> weak,
                                                std::string target) {
    auto service = weak.lock();
    if (!service) {
        co_return;
    }
    co_await runSwitch(std::move(service), std::move(target));
}

} // namespace vorlane
