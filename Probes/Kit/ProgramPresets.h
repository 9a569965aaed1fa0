// The preset coordinator behind a bar's preset port, where the bar runs the program's own: the
// one that holds retained versions, previews and the pending apply.
#pragma once

#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Presets/PresetCoordinator.h"

#include <memory>

namespace vorlane::probes {

// Null for a bar whose preset port is not the program's coordinator.
std::shared_ptr<PresetCoordinator> programPresetCoordinator(const BarController& bar);

} // namespace vorlane::probes
