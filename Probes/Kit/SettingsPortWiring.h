// A probe's settings window joined to its bar: the bar reads the sections the window's model
// declares, and a change of the undo history refreshes the window's step header. Neither
// closure keeps the window or its model alive. Main thread only.
#pragma once

#include "Hosting/Settings/OwnedSettingsSection.h"

#include <memory>
#include <vector>

namespace vorlane::shell {
class SettingsBarPort;
} // namespace vorlane::shell

namespace vorlane {
class SettingsHostModel;
class SettingsSidebarController;
} // namespace vorlane

namespace vorlane::probes {

// Every section the model's destinations declare, in their order.
std::vector<OwnedSettingsSection> declaredSections(const SettingsHostModel& model);

// The sections read from `model` (none once it is gone) and the history change refreshing the
// header of `window` (nothing once it is gone).
void wireSettingsPortToWindow(shell::SettingsBarPort& port,
                              const std::shared_ptr<const SettingsHostModel>& model,
                              const std::weak_ptr<SettingsSidebarController>& window);

} // namespace vorlane::probes
