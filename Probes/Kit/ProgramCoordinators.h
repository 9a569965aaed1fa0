// The program's own coordinators behind a bar's ports, where the bar was built on the program's
// makers (a fixture bar always is, and so is the running bar): the render pass with its item
// views, frames and member plans, the hover towers, the input router with its drag session, the
// drop target and the bar's panel. Each is null for a bar whose maker made another kind.
#pragma once

#include "Vorlane/Controller/BarController.h"

#include <memory>

namespace vorlane {

class BarPanelSubstrate;
class ProgramTowerCoordinator;
class RenderCoordinator;

namespace input {
class BarDragDestinationView;
class InputRouter;
} // namespace input

} // namespace vorlane

namespace vorlane::probes {

std::shared_ptr<RenderCoordinator> programRenderOf(const BarController& bar);
std::shared_ptr<ProgramTowerCoordinator> programTowerOf(const BarController& bar);
// Also null before the controller became the router's host, or when the input maker made the
// idle one.
std::shared_ptr<input::InputRouter> programInputRouterOf(const BarController& bar);
// Null without the program's input coordinator.
std::shared_ptr<input::BarDragDestinationView> dropTargetOf(const BarController& bar);
// Null when the bar's substrate is not the bar panel.
std::shared_ptr<BarPanelSubstrate> barPanelOf(const BarController& bar);

} // namespace vorlane::probes
