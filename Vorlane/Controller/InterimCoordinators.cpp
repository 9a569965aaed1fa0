// The stand-ins of the coordinators not built yet.
#include "Vorlane/Controller/InterimCoordinators.h"

#include "Platform/Scheduling/TaskHandle.h"

namespace vorlane {

// Gives the idle coordinators a group reopening that completes without doing anything, and a click
// monitor token that is disposed when replaced or torn down.
platform::Task<void> IdleTowerCoordinator::reopenGroup(ItemIdentity, platform::Rect) {
    co_return;
}

void IdleInputRouter::setClickMonitor(std::shared_ptr<platform::Disposable> token) {
    // Setting the held token again must not dispose it, as it stays in use.
    if (clickMonitor_ && clickMonitor_ != token) {
        clickMonitor_->dispose();
    }
    clickMonitor_ = std::move(token);
}

void IdleInputRouter::teardown() {
    if (clickMonitor_) {
        clickMonitor_->dispose();
        clickMonitor_.reset();
    }
}

} // namespace vorlane
