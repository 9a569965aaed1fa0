// The drag of a hover tower's cell in the running program: the tower hands a cell dragged out to
// the input router, and the router reaches the program's tower through the tower coordinator it
// is linked to.
#pragma once

#include "Vorlane/Controller/ControllerPorts.h"
#include "Vorlane/Input/InputRouter.h"
#include "Vorlane/Input/TowerChildDragging.h"

#include <memory>

namespace vorlane {

// The tower as a cell's drag reaches it, through the tower port; without a tower (or with one
// that has no panel) every answer is empty and nothing is taken down.
std::shared_ptr<input::TowerChildDragging>
programTowerChildDragging(std::weak_ptr<TowerCoordinating> tower);

// Sends the cells dragged out of the tower to the router, held weakly.
void bindTowerChildDrags(const std::weak_ptr<TowerCoordinating>& tower,
                         const std::shared_ptr<input::InputRouter>& router);

} // namespace vorlane
