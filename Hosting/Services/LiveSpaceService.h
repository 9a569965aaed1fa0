// The Space service over the live desktop: the current Space and the desktops in order, the
// windows of a Space, the Spaces of a window, and above all switching to another Space. A switch
// first asks the desktop to change Space directly; where that is refused it activates the
// window filling a full-screen Space, raises the window last used on a desktop, or presses the
// Space's tile in the desktop overview. While a switch runs the service answers as if the
// desktop were already there, so the bar follows the user's intent at once; that optimism ends
// when the desktop reports a Space change, when the switch gives up, or after a bounded wait.
// Requests arriving while a switch runs are coalesced into one pending request.
#pragma once

#include "Engine/Surface/GrantGateway.h"
#include "Hosting/Services/MinimizedWindowLedger.h"
#include "Hosting/Services/MissionControlSwitch.h"
#include "Hosting/Services/WindowControl.h"
#include "Hosting/World/WorldModel.h"
#include "Platform/Scheduling/Executor.h"
#include "Sources/Windows/SpaceService.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// Main thread only; nothing fails. Made through create(): observers and follow-up requests hold
// it weakly.
class LiveSpaceService final : public SpaceService,
                               public std::enable_shared_from_this<LiveSpaceService> {
public:
    static constexpr platform::Duration overviewOpenPause = std::chrono::milliseconds(350);
    static constexpr platform::Duration settlePollPause = std::chrono::milliseconds(100);
    static constexpr int settleMaxSleeps = 15;
    static constexpr platform::Duration retryPause = std::chrono::seconds(2);
    // How long the optimistic Space outlives a finished switch that the desktop never confirmed.
    static constexpr platform::Duration optimisticHold = std::chrono::seconds(3);

    // `overviewToggle` opens or closes the desktop overview; empty where there is none.
    // `ledger` may be null.
    static std::shared_ptr<LiveSpaceService>
    create(std::shared_ptr<const GrantPreflightReading> grants, std::shared_ptr<WorldModel> model,
           LiveDesktop live, platform::Executor& executor,
           std::shared_ptr<MinimizedWindowLedger> ledger = nullptr,
           std::function<void()> overviewToggle = {});
    // Ends every observation this service registered, disposed or not.
    ~LiveSpaceService() override;
    LiveSpaceService(const LiveSpaceService&) = delete;
    LiveSpaceService& operator=(const LiveSpaceService&) = delete;

    // Told the target of every switch that starts.
    std::function<void(const std::string&)> onSpaceChangeRequested;

    std::optional<std::string> currentSpace() const override;
    std::optional<std::string> currentPhysicalSpace() const override;
    std::vector<std::string> orderedSpaces() const override;
    platform::Task<void> requestSwitch(std::string spaceID) override;
    std::shared_ptr<platform::Disposable> onSpaceChange(std::function<void()> handler) override;
    std::vector<std::string> windowSpaces(std::uint32_t windowNumber) const override;
    std::vector<WindowInfo> windows(const std::string& spaceID) const override;
    std::vector<FullscreenWindow> fullscreenWindows() const override;

    bool isSwitchInFlight() const { return switchInFlight_; }
    const std::optional<std::string>& pendingTarget() const { return pendingTargetSpaceID_; }
    const std::optional<std::string>& optimisticTarget() const { return optimisticTargetSpaceID_; }

private:
    LiveSpaceService(std::shared_ptr<const GrantPreflightReading> grants,
                     std::shared_ptr<WorldModel> model, LiveDesktop live,
                     platform::Executor& executor, std::shared_ptr<MinimizedWindowLedger> ledger,
                     std::function<void()> overviewToggle);

    bool granted(GrantKind kind) const { return grants_->isGranted(kind); }
    // Activates the application of the window filling a full-screen Space, the way a press on
    // its dock tile would; whether the desktop took it.
    bool activateFullscreenOwner(const std::string& target);
    void finishSwitch();
    void holdOptimism();

    static platform::Task<void> runSwitch(std::shared_ptr<LiveSpaceService> self,
                                          std::string target);
    static platform::Task<void> followUp(std::weak_ptr<LiveSpaceService> weak, std::string target);
    static platform::Task<void> openOverview(std::shared_ptr<LiveSpaceService> self);
    static platform::Task<void> settleOverview(std::shared_ptr<LiveSpaceService> self,
                                               bool pressed);
    static platform::Task<void> pause(platform::Executor* executor, platform::Duration delay);

    std::shared_ptr<const GrantPreflightReading> grants_;
    std::shared_ptr<WorldModel> model_;
    LiveDesktop live_;
    platform::Executor* executor_;
    std::shared_ptr<MinimizedWindowLedger> ledger_;
    std::function<void()> overviewToggle_;
    WindowControl control_;
    MissionControlSwitch overview_;
    std::vector<std::shared_ptr<platform::Disposable>> observerTokens_;
    bool switchInFlight_ = false;
    std::optional<std::string> pendingTargetSpaceID_;
    // Cleared by a read that finds the desktop already there.
    mutable std::optional<std::string> optimisticTargetSpaceID_;
    platform::ScheduledWork optimismExpiry_;
};

} // namespace vorlane
