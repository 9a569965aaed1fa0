/*
 * Holds at most one click monitor token, disposing it when a different one replaces it or at
 * teardown.
 */
#include "Vorlane/Wiring/IdleInputRouter.h"

namespace vorlane {

void IdleInputRouter::setClickMonitor(std::shared_ptr<platform::Disposable> token) {
    // Setting the held token again must not dispose it.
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
