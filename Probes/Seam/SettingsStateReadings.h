// What a check reads of a running bar's settings as they stand: stored values with their kinds,
// the keymap they put in force, and the settings window's step controls. Values only; main
// thread only.
#pragma once

#include "Engine/Configuration/SettingsBag.h"
#include "Engine/Configuration/SettingsValue.h"
#include "Hosting/Interaction/Keymap.h"

#include <optional>
#include <string>

namespace vorlane {

class BarController;

namespace inspection {

// The shortcuts in force, as the bar's keymap reads the declared commands against the stored
// shortcuts now; empty on a bar without the program's settings coordinator.
Keymap liveKeymap(const BarController& bar);
// A setting's stored value with its kind (a truth value, a number, a text); none when unset.
std::optional<SettingsValue> storedSettingValue(const BarController& bar,
                                                const std::string& extensionID,
                                                const std::string& key);
// An extension's stored settings as one bag (empty when it stores none).
SettingsBag storedSettings(const BarController& bar, const std::string& extensionID);
// Whether the settings window's step back control is enabled now (a step stands that can be
// taken back); false on a bar without the program's settings coordinator.
bool settingsCanStepBack(const BarController& bar);
// Whether the bar takes settings writes at all: it runs a settings coordinator.
bool takesSettingsWrites(const BarController& bar);

} // namespace inspection

} // namespace vorlane
