// The program's own parts behind a bar's ports, for the inspection and driving seam alone: the
// controller's read-out of its stores, the record of the coordinators the program's makers made,
// the render pass, the input router and the drop target. Each part is null on a bar whose makers
// made another kind. Nothing outside the seam (Probes/Seam) includes this.
#pragma once

#include "Probes/Seam/BarReadout.h"
#include "Vorlane/Controller/MadeCoordinators.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

class BarController;
class RenderCoordinator;
class SettingsSidebarController;

namespace input {
class InputRouter;
} // namespace input

namespace seam {

// The stores, registries and services the bar was built with, and two states of the controller's
// own: the seam's alone, so that what a check gets of them is the values the seam reads.
BarReadout readoutOf(const BarController& bar);
// The concrete coordinators the program's makers filed as they made them, behind the ports; the
// seam reaches them here, never by asking a port what it is.
const MadeCoordinators& madeOf(const BarController& bar);
std::shared_ptr<RenderCoordinator> renderOf(const BarController& bar);
std::shared_ptr<input::InputRouter> routerOf(const BarController& bar);
// The settings window the driving port opened over the bar, else the one the program opened
// itself and its shell lent the seam; null while neither is open.
std::shared_ptr<SettingsSidebarController> settingsWindowOf(const BarController& bar);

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
