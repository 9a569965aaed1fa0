// Turns a change of the bar's stored state made by a gesture on the bar (a drag that reorders,
// groups, pins or unpins, a look given to one item) into one step of the settings history: a
// command named in plain words, whose two restore points bring back the state before and after.
#pragma once

#include "Hosting/Settings/SettingsMutation.h"
#include "Hosting/Stores/BarState.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorlane::BarGestureCommand {

inline constexpr std::string_view unnamedGesture = "the change you made on the bar";

// None for two equal states; otherwise the named step restoring `from` backward and `to`
// forward.
std::optional<SettingsCommand> command(const BarState& from, const BarState& to);
// What changed, the first rule that applies: a group change ("the group you made", ... "the way
// you set a group up"), a look ("the look you gave an item"), a membership change ("the item you
// put on the bar", "the item you took off the bar"), a placement ("the item you moved");
// otherwise "the change you made on the bar".
std::string name(const BarState& from, const BarState& to);
// The groups and the three override lists; the format version and the item preferences are no
// part of it.
BarRestorePoint restorePoint(const BarState& state);

} // namespace vorlane::BarGestureCommand
