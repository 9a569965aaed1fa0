// The bar controller's input coordinator: it makes the input router once the controller links it
// and drives it (monitors, right clicks, teardown); without a router every call does
// nothing and a click event passes on.
#pragma once

#include "Vorlane/Controller/ControllerPorts.h"
#include "Vorlane/Input/BarDragDestinationView.h"
#include "Vorlane/Input/InputRouter.h"

#include <functional>
#include <memory>

namespace vorlane::input {

class RouterInputRouting final : public InputRouting {
public:
    // Makes the router over the links; null when the maker finds no bar.
    using Maker = std::function<std::shared_ptr<InputRouter>(const InputCoordinatorLinks&)>;

    explicit RouterInputRouting(Maker make) : make_(std::move(make)) {}

    void link(const InputCoordinatorLinks& links) override;
    bool isDragActive() const override;
    std::optional<platform::Event> handleClickMonitorEvent(const platform::Event& event) override;
    void handleReinjectedRightClick(const platform::Event& event) override;
    void setClickMonitor(std::shared_ptr<platform::Disposable> token) override;
    void installScrollMonitors() override;
    void installOverlapMoveMonitors() override;
    // Installs the router's five handlers into the bar's drop target.
    void bindDragDestination() override;
    std::shared_ptr<platform::View> dragDestinationView() const override { return destination_; }
    std::optional<ItemIdentity> itemIdentityAtScreenPoint(platform::Point screen) const override {
        return router_ ? router_->dragGeometry().itemIdentityAtScreenPoint(screen) : std::nullopt;
    }
    void teardown() override;
    void clearTowerChildDragSource() override {
        if (router_) {
            router_->itemDrags().towerChildDragSource.reset();
        }
    }

private:
    Maker make_;
    std::shared_ptr<InputRouter> router_;
    std::shared_ptr<BarDragDestinationView> destination_ =
        std::make_shared<BarDragDestinationView>();
};

} // namespace vorlane::input
