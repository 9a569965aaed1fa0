// What the program's makers made behind the bar's coordinator ports, one record per bar, owned by
// its controller: each maker files the coordinator it wrapped as it makes it (the controller hands
// the record in every maker's parts), so that a later maker (the render maker takes the chrome
// coordinator), the controller's linking step (the render pass goes in the links of the towers
// and the input router) and the inspection and driving seam reach the concrete coordinator they
// work with without asking a port what it is. Every entry is held weakly, since the ports own what
// they wrap, and stays empty on a bar whose makers made another kind. Only the program's makers,
// the controller, the seam and the tests include this.
#pragma once

#include <memory>

namespace vorlane {

class ChromeCoordinator;
class PresetCoordinator;
class ProgramChromeCoordinator;
class ProgramSettingsParts;
class ProgramTowerCoordinator;
class RenderCoordinator;
class RenderPassParts;
class RenderPassPort;
class SettingsChrome;
class SettingsCoordinator;
class TowerCoordinator;

struct MadeCoordinators {
    // The chrome coordinator, which the render pass also draws the chrome through, and the
    // program's one around it, the chrome's host (which tells the canvas it is concealed).
    std::weak_ptr<ChromeCoordinator> chrome;
    std::weak_ptr<ProgramChromeCoordinator> programChrome;
    // The same chrome coordinator as the settings lay the panel again through it.
    std::weak_ptr<SettingsChrome> chromeLayout;
    std::weak_ptr<RenderCoordinator> render;
    // The same render pass as the port of its parts, for a reader beyond the coordinators, and as
    // the port the towers and the input router work with its views through.
    std::weak_ptr<RenderPassParts> renderParts;
    std::weak_ptr<RenderPassPort> renderPass;
    // The tower coordinator, and the program's towers around it (the hover tower panel and what
    // a cell dragged out of it reaches).
    std::weak_ptr<TowerCoordinator> tower;
    std::weak_ptr<ProgramTowerCoordinator> programTower;
    // The settings coordinator, and the program's one around it (as the port of its own parts),
    // which draws the bar's background media and canvas.
    std::weak_ptr<SettingsCoordinator> settings;
    std::weak_ptr<ProgramSettingsParts> programSettings;
    std::weak_ptr<PresetCoordinator> preset;
};

} // namespace vorlane
