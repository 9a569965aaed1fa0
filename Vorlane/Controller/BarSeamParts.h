// The program's own parts behind a bar's ports, for the inspection and driving seam alone: the
// render pass, the input router and the drop target. Each is null on a bar whose makers made
// another kind. Nothing outside Vorlane/Controller includes this.
#pragma once

#include <memory>

namespace vorlane {

class BarController;
class RenderCoordinator;
class SettingsSidebarController;

namespace input {
class BarDragDestinationView;
class InputRouter;
} // namespace input

namespace seam {

std::shared_ptr<RenderCoordinator> renderOf(const BarController& bar);
std::shared_ptr<input::InputRouter> routerOf(const BarController& bar);
std::shared_ptr<input::BarDragDestinationView> dropTargetOf(const BarController& bar);
// The settings window the driving port opened over the bar; null while none is open.
std::shared_ptr<SettingsSidebarController> settingsWindowOf(const BarController& bar);

} // namespace seam

} // namespace vorlane
