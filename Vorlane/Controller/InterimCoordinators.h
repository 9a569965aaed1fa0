// What the program builds for the coordinators whose own subsystems are not built yet, so the
// controller runs whole today. The edge chrome frames
// the bar's panel for the render pass. The chrome, tower and input stand-ins do nothing and answer
// that nothing is there: no drag, no open tower.
#pragma once

#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/ControllerPorts.h"
#include "Vorlane/Render/RenderCoordinator.h"
#include "Vorlane/Render/RenderPorts.h"
#include "Vorlane/Surface/BarPanelSubstrate.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {

// Loads the chrome feature with the launch's chrome once the controller is its host, and
// applies nothing.
class IdleChromeCoordinator final : public ChromeCoordinating {
public:
    explicit IdleChromeCoordinator(const ChromeParts& parts) : port_(parts.bar) {}
    void setHost(std::weak_ptr<BarController> host) override {
        bar_ = host.expired() ? std::weak_ptr<ChromeBarControl>{} : port_;
    }
    void applyChrome(std::optional<double>) override {}
    void applyPresence() override {}
    void loadChromeExtension() override;
    void installUITestLaunchHooks() override {}
    void pointerDidLeaveBar() override {}
    void stopRevealWatch() override {}
    void stopFullscreenRevealWatch() override {}

private:
    std::weak_ptr<ChromeBarControl> port_;
    std::weak_ptr<ChromeBarControl> bar_;
};

class IdleTowerCoordinator final : public TowerCoordinating {
public:
    void setHost(std::weak_ptr<BarController>) override {}
    void bindTowerCallbacks() override {}
    void installFocusLossObservers() override {}
    void installPointerMoveMonitors() override {}
    void removeMonitorsAndObservers() override {}
    void teardown() override {}
    std::optional<ItemIdentity> openGroupIdentity() const override { return std::nullopt; }
    std::optional<platform::Rect> openGroupItemScreenFrame() const override { return std::nullopt; }
    bool isDismissalSuspended() const override { return false; }
    platform::Task<void> reopenGroup(ItemIdentity, platform::Rect) override;
    void dismissTower() override {}
};

// Lets every event pass and keeps the click monitor's token until it is torn down.
class IdleInputRouter final : public InputRouting {
public:
    void setHost(std::weak_ptr<BarController>) override {}
    bool isDragActive() const override { return false; }
    std::optional<platform::Event> handleClickMonitorEvent(const platform::Event& event) override {
        return event;
    }
    void handleReinjectedRightClick(const platform::Event&) override {}
    void setClickMonitor(std::shared_ptr<platform::Disposable> token) override;
    void installScrollMonitors() override {}
    void installOverlapMoveMonitors() override {}
    void bindDragDestination() override {}
    void teardown() override;
    void clearTowerChildDragSource() override {}
    platform::Task<void> stepGroupWindow(bool forward,
                                         std::vector<UserGroupRecord> groups) override;

private:
    std::shared_ptr<platform::Disposable> clickMonitor_;
};

// Frames the bar on its host's edge and screen, the whole length of the visible frame and as
// thick as the coordinator measures its items; nothing hides it, nothing glides. The chrome
// coordinator takes this over once it exists.
class InterimEdgeChrome final : public ChromeCoordinatorPort {
public:
    explicit InterimEdgeChrome(std::shared_ptr<BarPanelSubstrate> substrate);
    // Set once the coordinator exists; the chrome holds it weakly.
    void setCoordinator(std::weak_ptr<RenderCoordinator> coordinator) {
        coordinator_ = std::move(coordinator);
    }

    // Sets the panel's frame unless it is already there; false without a coordinator or host.
    bool applyChrome(std::optional<double> duration) override;
    void reapplyPresenceIfNeeded() override {}
    std::optional<std::pair<double, double>> spanTransition() override { return std::nullopt; }
    bool autoHideActive() const override { return false; }
    std::shared_ptr<platform::View> autoHideLeaveTracker() const override { return nullptr; }

private:
    std::shared_ptr<BarPanelSubstrate> substrate_;
    std::weak_ptr<RenderCoordinator> coordinator_;
};

} // namespace vorlane
