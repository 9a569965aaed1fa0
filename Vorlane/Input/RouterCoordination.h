// The input router as its neighbours reach it: the render coordination reads the drag state
// through it and sends an item view's accessibility press through its click path; the bar
// controller drives it as its input coordinator (monitors, right clicks, teardown). Both hold
// the router weakly and do nothing once it is gone.
#pragma once

#include "Vorlane/Controller/ControllerPorts.h"
#include "Vorlane/Input/InputRouter.h"
#include "Vorlane/Render/RenderPorts.h"

#include <functional>
#include <memory>

namespace vorlane::input {

class RouterRenderDrag final : public RenderDragPort {
public:
    // Finds the router at each call; null answers as no router.
    using Finder = std::function<std::shared_ptr<InputRouter>()>;

    explicit RouterRenderDrag(std::weak_ptr<InputRouter> router)
        : find_([router = std::move(router)] { return router.lock(); }) {}
    // For a router made after the render coordination (the controller makes its router when it
    // becomes the router's host, after every coordinator is made).
    explicit RouterRenderDrag(Finder find) : find_(std::move(find)) {}

    bool isDragActive() const override;
    std::int64_t nextApplyTicket() override;
    bool admitsApplyTicket(std::int64_t ticket) const override;
    bool hasSettleOrigins() const override;
    bool hasDragRenderState() const override;
    void updateOverlapHover(platform::Point screenLocation) override;
    void performClick(const std::string& verb, BoxItemView& view) override;

private:
    std::shared_ptr<InputRouter> router() const { return find_ ? find_() : nullptr; }

    Finder find_;
    // The tickets while there is no router, so the render pass's applies stay ordered.
    DragMachine idle_;
};

// The controller's input coordinator over a router made once the controller is its host.
class RouterInputRouting final : public InputRouting {
public:
    using Maker = std::function<std::shared_ptr<InputRouter>(std::weak_ptr<BarController>)>;

    explicit RouterInputRouting(Maker make) : make_(std::move(make)) {}

    void setHost(std::weak_ptr<BarController> host) override;
    bool isDragActive() const override;
    std::optional<platform::Event> handleClickMonitorEvent(const platform::Event& event) override;
    void handleReinjectedRightClick(const platform::Event& event) override;
    void setClickMonitor(std::shared_ptr<platform::Disposable> token) override;
    void installScrollMonitors() override;
    void installOverlapMoveMonitors() override;
    // Drops on the bar are not routed yet: the drag destination has nothing to bind.
    void bindDragDestination() override {}
    void teardown() override;
    void clearTowerChildDragSource() override {}

    const std::shared_ptr<InputRouter>& router() const { return router_; }

private:
    Maker make_;
    std::shared_ptr<InputRouter> router_;
};

} // namespace vorlane::input
