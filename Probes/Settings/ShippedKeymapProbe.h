// The keyboard shortcuts the program ships, on a started fixture bar: the declared commands carry
// exactly the shipped defaults, each default pressed into the settings window (whose unhandled
// keys reach the bar's keymap) runs its own command, the keyboard access entry opens a session on
// the first item, a combination recorded for Open Settings takes effect, is stored and is
// announced by its capture control, the retired group step combination fires nothing, and the
// user's files and the launch's own copies are left as they were.
#pragma once

#include "Hosting/Interaction/KeyCombo.h"
#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view shippedKeymapVariable = "VORLANE_PROBE_SHIPPED_KEYMAP";

// Control (1 << 18) and option (1 << 19) with escape (53): what the probe records for Open
// Settings; with the right arrow (124): the group step's retired default.
inline const KeyCombo recordedOpenSettingsCombo{(1u << 18) | (1u << 19), 53};
inline const KeyCombo retiredGroupStepCombo{(1u << 18) | (1u << 19), 124};

// Whether the combination holds both control and option, which no shipped one may.
bool holdsControlAndOption(const KeyCombo& combo);

// Starts the probe as a task; it ends the process (0 or 1). Main thread only.
void runShippedKeymapProbe(const ProbeRun& run);

} // namespace vorlane::probes
