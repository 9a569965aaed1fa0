// The acts a check takes on a running bar's settings, each entering where the settings window's
// own write enters: a control's write (an undo step, the live apply, a save), a configuration's
// values brought in without a step, a stored value taken away, the grouping switch, and the bar
// state saved. Main thread only; on a bar without the program's settings coordinator each act
// does nothing and answers false.
#pragma once

#include "Engine/Configuration/SettingsValue.h"
#include "Platform/Scheduling/Task.h"

#include <string>

namespace vorlane {

class BarController;

namespace driving {

// A setting written as a control of the settings window writes it, through the window's own
// editing port (driving::writeSetting): recorded in the open undo step and stored at once, the
// live apply and the save asked for. The task ends once the value stands in the store and the
// live apply has had its turn; false when the write had not landed within a bounded number of
// turns.
platform::Task<bool> writeSettingAsWindow(BarController& bar, std::string extensionID,
                                          std::string key, std::string value);
// The same for a value of another kind, written as its text ("true", "false", a number).
platform::Task<bool> writeSettingValueAsWindow(BarController& bar, std::string extensionID,
                                               std::string key, SettingsValue value);

// A value brought into the stored settings as an applied configuration brings one: no undo step
// and no save, and the running bar brought in line with it. For a check whose steps must start
// from a value no step of its own led to. No user act serves: a person's only way to a value
// without a step is a configuration loaded whole, which brings every other setting of that file
// with it and is itself a step the check's step counts and walks back would meet; a write through
// the window leaves the step this one must not.
platform::Task<bool> seedSettingWithoutStep(BarController& bar, std::string extensionID,
                                            std::string key, SettingsValue value);

// A stored value taken away, so the shipped default stands as it does for a configuration that
// never held one; the running bar brought in line with it. No user act serves: no control of the
// settings window removes a stored value (a control writes the default as a value of its own,
// which is not the absent value the checks judge), and the undo that does remove one only
// removes a value its own step first wrote, never one the fixture's configuration brought in.
platform::Task<bool> forgetStoredSetting(BarController& bar, std::string extensionID,
                                         std::string key);

// The switch that groups windows by application, turned as the person turns it in the settings
// window: its setting written through the window's editing port (driving::writeSetting), stored
// and applied before the call returns; nothing when it already stands so. The items regroup in
// the refresh that apply asks for.
void setGrouping(BarController& bar, bool grouped);

// The bar state (groups, pins, overrides) written to its file now, as the bar writes it after a
// change of them; false when it was not written (the last good file stays) or the bar has no
// preset coordinator.
bool saveBarStateNow(BarController& bar);

} // namespace driving

} // namespace vorlane
