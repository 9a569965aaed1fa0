// The options the bar's Background picker offers, as the panel surface probes walk them.
#pragma once

#include "Engine/Configuration/SettingsControls.h"

#include <vector>

namespace vorlane {
class BarController;
} // namespace vorlane

namespace vorlane::probes {

// The options of the first picker row bound to the material key, over every declared pane, its
// sections and rows in order; none without such a row.
std::vector<PickerOption> backgroundPickerOptions(const BarController& controller);

} // namespace vorlane::probes
