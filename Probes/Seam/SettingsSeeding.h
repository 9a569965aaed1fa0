// A value a check's fixture configuration holds, brought into a running bar's stored settings as
// an applied configuration brings one: no undo step, no live apply and no save. For a check that
// must not have the settings window's live apply (which closes an open tower, for one) run in the
// middle of what it measures; the bar reads the value when it next reads the setting. No user act
// serves: every write a person makes goes through that live apply. Main thread only; false on a
// bar without the program's settings coordinator.
#pragma once

#include "Engine/Configuration/SettingsValue.h"

#include <string>

namespace vorlane {

class BarController;

namespace driving {

bool seedSettingUnapplied(BarController& bar, const std::string& extensionID,
                          const std::string& key, SettingsValue value);

} // namespace driving

} // namespace vorlane
