// The controller's panel over the bar panel substrate.
#include "Vorlane/Wiring/LivePanelSubstrate.h"

#include "Platform/Lifetime/Disposable.h"

#include <stdexcept>
#include <utility>

namespace vorlane {

// Rejects a null substrate here, so that the other methods can use it unchecked. The destructor
// can too, since it does not run for an object whose constructor threw.
LivePanelSubstrate::LivePanelSubstrate(std::shared_ptr<BarPanelSubstrate> substrate)
    : substrate_(std::move(substrate)) {
    if (!substrate_) {
        throw std::invalid_argument("LivePanelSubstrate needs a substrate");
    }
}

LivePanelSubstrate::~LivePanelSubstrate() {
    substrate_->hide();
}

void LivePanelSubstrate::show() {
    substrate_->show();
}

void LivePanelSubstrate::setBackgroundSurfaceCleared() {
    substrate_->setBackgroundSurface(nullptr);
}

std::shared_ptr<platform::Disposable> LivePanelSubstrate::installRightClickReinjection(
    std::function<void(const platform::Event&)> handler) {
    // The handler goes to the substrate's reinjector, not to the token, so dropping the token's
    // copy of anything here does not touch it.
    const auto reinjector = substrate_->installRightClickReinjection(false, std::move(handler));
    // The token's action holds the reinjector weakly, so the token does not lengthen its life.
    // Once the reinjector is gone, disposing the token removes nothing.
    return platform::makeRegistryToken<BarPanelSubstrate>(
        substrate_, [installed = std::weak_ptr(reinjector)](BarPanelSubstrate& substrate) {
            if (const auto reinjector = installed.lock()) {
                substrate.removeRightClickReinjection(*reinjector);
            }
        });
}

void LivePanelSubstrate::setAccessibilityName(const std::string& name) {
    substrate_->setAccessibilityName(name);
}

std::optional<platform::Rect> LivePanelSubstrate::contentWindowFrame() const {
    return substrate_->panel().frameInScreen();
}

} // namespace vorlane
