// The program's own parts behind a bar's ports, for the inspection and driving seam alone: the
// controller's read-out of its stores, the parts the program's makers made behind the coordinator
// ports (each as the port of what it offers, never as the coordinator that assembles it), the
// render pass's and the input router's parts, and the settings window. Each part is null on a bar
// whose makers made another kind. Nothing outside the seam (Probes/Seam) includes this.
#pragma once

#include "Hosting/Focus/FrameMotionPolicy.h"
#include "Probes/Seam/BarReadout.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {

class BarController;
class BarPanelSubstrate;
class ChromeCoordinator;
class ExtensionLoader;
class PresetCoordinator;
class ProgramChromeCoordinator;
class ProgramSettingsParts;
class ProgramTowerCoordinator;
class RenderPassParts;
class SettingsCoordinator;
class SettingsSidebarController;
class TowerCoordinator;

namespace input {
class InputRouterParts;
} // namespace input

namespace seam {

// The stores, registries and services the bar was built with, and two states of the controller's
// own: the seam's alone, so that what a check gets of them is the values the seam reads.
BarReadout readoutOf(const BarController& bar);
// What the program's makers filed as they made the coordinators behind the ports, each held
// weakly (the ports own them); the seam reaches them here, never by asking a port what it is.
struct BarParts {
    std::weak_ptr<ChromeCoordinator> chrome;
    std::weak_ptr<ProgramChromeCoordinator> programChrome;
    std::weak_ptr<TowerCoordinator> tower;
    std::weak_ptr<ProgramTowerCoordinator> programTower;
    std::weak_ptr<SettingsCoordinator> settings;
    // What the program's settings coordinator offers beyond its port: the background's parts.
    std::weak_ptr<ProgramSettingsParts> programSettings;
    std::weak_ptr<PresetCoordinator> preset;
};
BarParts partsOf(const BarController& bar);
// The render pass's parts, and the parts the input router hands the pointer's events to.
std::shared_ptr<RenderPassParts> renderOf(const BarController& bar);
std::shared_ptr<input::InputRouterParts> routerOf(const BarController& bar);
// The settings window the driving port opened over the bar, else the one the program opened
// itself and its shell lent the seam; null while neither is open.
std::shared_ptr<SettingsSidebarController> settingsWindowOf(const BarController& bar);
// The frames a check names by identity token, keyed by identity as the motion step takes them
// (a later frame for the same token wins).
FrameMotionPolicy::Frames
framesByIdentity(const std::vector<std::pair<std::string, platform::Rect>>& frames);
// The bar's own extension loader, for the acts that load into it and withdraw from it (the
// readout lends it read-only); null on a bar without one.
std::shared_ptr<ExtensionLoader> loaderOf(BarController& bar);
// The bar's panel behind its substrate; null on a bar without one.
std::shared_ptr<BarPanelSubstrate> panelOf(const BarController& bar);

} // namespace seam

// The Library list.

struct SettingsListMenuItem;

namespace seam {

// The menu a row of the Library list opens for the stored file, built as the settings window
// builds it over the bar: the list's rows read from the bar's settings coordinator, a removal made
// through it. None when the settings window knows no Library list.
std::optional<std::vector<SettingsListMenuItem>> libraryRowMenu(const BarController& bar,
                                                                const std::string& hash);

} // namespace seam

} // namespace vorlane
