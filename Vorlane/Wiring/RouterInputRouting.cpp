// The controller's input coordinator over the router it makes.
#include "Vorlane/Wiring/RouterInputRouting.h"

namespace vorlane::input {

// Forwards the controller's input calls to the router made here, so link has to come before the
// calls that install monitors or bind handlers: those made earlier are dropped, not queued.
// Linking again replaces the router without tearing the former one down or carrying its monitors
// over.
void RouterInputRouting::link(const InputCoordinatorLinks& links) {
    router_ = make_ ? make_(links) : nullptr;
}

bool RouterInputRouting::isDragActive() const {
    return router_ && router_->dragSession().machine.isActive();
}

std::optional<platform::Event>
RouterInputRouting::handleClickMonitorEvent(const platform::Event& event) {
    if (!router_) {
        return event;
    }
    return router_->routeClickMonitorEvent(event);
}

void RouterInputRouting::handleReinjectedRightClick(const platform::Event& event) {
    if (router_) {
        router_->handleRightClick(event);
    }
}

void RouterInputRouting::setClickMonitor(std::shared_ptr<platform::Disposable> token) {
    if (router_) {
        router_->setClickMonitor(std::move(token));
    }
}

void RouterInputRouting::installScrollMonitors() {
    if (router_) {
        router_->installScrollMonitors();
    }
}

void RouterInputRouting::installOverlapMoveMonitors() {
    if (router_) {
        router_->installOverlapMoveMonitors();
    }
}

void RouterInputRouting::bindDragDestination() {
    if (router_) {
        // The drop target is created with this object rather than with the router, so the
        // controller can already place the view before link; only its handlers wait for the
        // router.
        router_->dragDestination().installDragDestinationHandlers(*destination_);
    }
}

void RouterInputRouting::teardown() {
    if (router_) {
        router_->tearDown();
    }
}

} // namespace vorlane::input
