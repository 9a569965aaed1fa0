// The key combinations the program ships for its own commands, in the text form of key
// combinations: the modifiers present in the order control, option, shift, command, then the
// key's name, joined with "+".
#pragma once

#include "Hosting/Interaction/KeyCombo.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlane::ShippedKeyDefaults {

// Opens the settings window.
inline constexpr std::string_view openSettings = "option+shift+command+return";
// Steps to the next, or the previous, window in a group.
inline constexpr std::string_view groupStepForward = "option+shift+command+right";
inline constexpr std::string_view groupStepBack = "option+shift+command+left";
// Undoes the last settings change, or redoes the undone one.
inline constexpr std::string_view settingsUndo = "option+shift+command+down";
inline constexpr std::string_view settingsRedo = "option+shift+command+up";
// Enters keyboard access to the bar: option (0x80000), shift (0x20000) and command (0x100000)
// with the space key (key code 49), option+shift+command+space.
inline const KeyCombo keyboardAccessEntry{0x80000 | 0x20000 | 0x100000, 49};

// The defaults of the program's own commands: openSettings, groupStepForward, groupStepBack,
// settingsUndo, settingsRedo.
const std::vector<std::string>& commandDefaults();
// commandDefaults followed by the text of keyboardAccessEntry: every shipped combination, for
// collision checks.
const std::vector<std::string>& all();

} // namespace vorlane::ShippedKeyDefaults
