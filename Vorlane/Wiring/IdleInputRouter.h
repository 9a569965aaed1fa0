// The input router of a program made without the live input services (nothing on the bar then
// answers the pointer): it answers that no drag is in flight.
#pragma once

#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/ControllerPorts.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {

// Lets every event pass and keeps the click monitor's token until it is torn down.
class IdleInputRouter final : public InputRouting {
public:
    void link(const InputCoordinatorLinks&) override {}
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
