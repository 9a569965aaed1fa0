// The gate of the tower panel's showing and hiding.
#include "Vorlane/Towers/TowerPanelGate.h"

#include "Platform/Logging/DebugLog.h"
#include "Strategies/Towers/TowerPanelOwnership.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace vorlane {

TowerPanelGate::TowerPanelGate(std::shared_ptr<SubSurfaceProvisioning> panel)
    : panel_(std::move(panel)) {
    if (!panel_) {
        throw std::invalid_argument("TowerPanelGate needs a panel");
    }
}

SubSurfaceHandle TowerPanelGate::provisionSubSurface() {
    owner_ = acting_;
    return panel_->provisionSubSurface();
}

void TowerPanelGate::retractSubSurface() {
    if (!TowerPanelOwnership::dismissalApplies(acting_, owner_)) {
        platform::debugLog([&] {
            return "tower hide from opening " + std::to_string(acting_) + " ignored: opening " +
                   std::to_string(*owner_) + " holds the panel";
        });
        return;
    }
    owner_.reset();
    panel_->retractSubSurface();
}

} // namespace vorlane
