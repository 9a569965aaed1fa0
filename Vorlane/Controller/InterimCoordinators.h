// What the program builds for the coordinators whose own subsystems are not built yet, so the
// controller runs whole today. The tower and input stand-ins do nothing and answer that nothing
// is there: no drag, no open tower.
#pragma once

#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/ControllerPorts.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {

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

private:
    std::shared_ptr<platform::Disposable> clickMonitor_;
};

} // namespace vorlane
