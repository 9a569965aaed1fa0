// The program's presets port of the settings window: made over the preset coordinator and the
// history store of a bar, all held weakly, so the window never keeps the bar alive.
#pragma once

#include "Vorlane/Settings/SettingsWindowPorts.h"

#include <memory>

namespace vorlane {

class HistoryStore;
class PresetCoordinating;

std::shared_ptr<SettingsWindowPresets>
makeSettingsWindowPresets(std::weak_ptr<const void> bar, std::weak_ptr<PresetCoordinating> presets,
                          std::weak_ptr<HistoryStore> history);

} // namespace vorlane
