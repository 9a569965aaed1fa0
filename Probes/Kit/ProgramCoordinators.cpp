#include "Probes/Kit/ProgramCoordinators.h"

#include "Vorlane/Controller/ProgramTowerCoordinator.h"
#include "Vorlane/Controller/RenderCoordinatorAdapter.h"
#include "Vorlane/Controller/RouterInputRouting.h"
#include "Vorlane/Input/BarDragDestinationView.h"
#include "Vorlane/Input/InputRouter.h"

namespace vorlane::probes {

std::shared_ptr<RenderCoordinator> programRenderOf(const BarController& bar) {
    const auto adapter =
        std::dynamic_pointer_cast<RenderCoordinatorAdapter>(bar.renderCoordinator());
    return adapter ? adapter->coordinator() : nullptr;
}

std::shared_ptr<ProgramTowerCoordinator> programTowerOf(const BarController& bar) {
    return std::dynamic_pointer_cast<ProgramTowerCoordinator>(bar.towerCoordinator());
}

std::shared_ptr<input::InputRouter> programInputRouterOf(const BarController& bar) {
    const auto routing = std::dynamic_pointer_cast<input::RouterInputRouting>(bar.inputRouting());
    return routing ? routing->router() : nullptr;
}

std::shared_ptr<input::BarDragDestinationView> dropTargetOf(const BarController& bar) {
    const auto& routing = bar.inputRouting();
    return routing ? std::dynamic_pointer_cast<input::BarDragDestinationView>(
                         routing->dragDestinationView())
                   : nullptr;
}

std::shared_ptr<BarPanelSubstrate> barPanelOf(const BarController& bar) {
    const auto& substrate = bar.substrate();
    return substrate ? substrate->barPanel() : nullptr;
}

} // namespace vorlane::probes
