// The bar's ports as the program's coordinators reach the controller through them: the input
// coordinator's and the towers' (the items as the bar resolves them, refreshes and saves, the
// interaction bindings, the user group edits, the drag's settle), the chrome's
// (its feature, the edge, a refresh, the launch's variables), the settings' (refreshes, saves, the
// sources, the keymap and focus mode), the presets' (the launch's choices, the gesture baseline,
// the keymap, focus mode, settings and the group windows) and the render pass's (the compaction
// steps, the groups dissolved at load, the save that waits for a refresh). Each is its own small
// object over the controller, which owns them and hands them out as parts of itself, so none
// outlives it.
#pragma once

#include "Vorlane/Controller/BarControllerServices.h"

namespace vorlane {

// The five ports over `controller`, for BarControllerFactories::barPorts.
BarControlPorts programBarPorts(BarController& controller);

} // namespace vorlane
