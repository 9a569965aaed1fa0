// The program's coordinators behind the controller's ports.
#include "Vorlane/Controller/BarControllerProbeAccess.h"

#include "Vorlane/Controller/ProgramTowerCoordinator.h"
#include "Vorlane/Controller/RenderCoordinatorAdapter.h"
#include "Vorlane/Controller/RouterInputRouting.h"
#include "Vorlane/Input/BarDragDestinationView.h"
#include "Vorlane/Input/InputRouter.h"

namespace vorlane {

// Recovers the program's concrete objects from the interface pointers a controller holds, by
// checked shared-pointer casts or, for the panel, by asking the substrate itself. An empty pointer
// or an object of another type comes back as null, so callers must test the result. Render and
// input routing need a second step, since the cast reaches an adapter that then hands out what it
// wraps.
std::shared_ptr<BarPanelSubstrate> BarControllerProbeAccess::panel(const BarController& bar) {
    return bar.substrate_ ? bar.substrate_->barPanel() : nullptr;
}

std::shared_ptr<RenderCoordinator>
BarControllerProbeAccess::programRender(const BarController& bar) {
    const auto adapter =
        std::dynamic_pointer_cast<RenderCoordinatorAdapter>(bar.renderCoordinator_);
    return adapter ? adapter->coordinator() : nullptr;
}

std::shared_ptr<ProgramTowerCoordinator>
BarControllerProbeAccess::programTower(const BarController& bar) {
    return std::dynamic_pointer_cast<ProgramTowerCoordinator>(bar.towerController_);
}

std::shared_ptr<input::InputRouter>
BarControllerProbeAccess::programInputRouter(const BarController& bar) {
    const auto routing = std::dynamic_pointer_cast<input::RouterInputRouting>(bar.inputRouter_);
    return routing ? routing->router() : nullptr;
}

std::shared_ptr<input::BarDragDestinationView>
BarControllerProbeAccess::dragDestination(const BarController& bar) {
    // A cast of an empty pointer gives null by itself, but here the router is dereferenced before
    // the cast, so it is tested first.
    if (!bar.inputRouter_) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<input::BarDragDestinationView>(
        bar.inputRouter_->dragDestinationView());
}

} // namespace vorlane
