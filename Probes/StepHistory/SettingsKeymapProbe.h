// The keys while a settings window is the key window, on a fixture bar over isolated stores:
// every command still answers its own binding, a view that wants a typed key (the search field,
// the shortcut recorder) keeps it, the settings history steps back and forward from the
// keyboard, a combination bound to nothing or to two commands fires nothing, and the user's own
// configuration and bar-state files keep their bytes.
#pragma once

#include "Hosting/Interaction/KeyCombo.h"
#include "Hosting/Interaction/Keymap.h"
#include "Probes/Kit/ProbeRun.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view settingsKeymapVariable = "VORLANE_PROBE_SETTINGS_KEYMAP";

// The free combinations are looked for among the digit keys, in the order 1 to 9, then 0.
inline constexpr std::array<std::uint16_t, 10> keymapDigitKeyCodes{18, 19, 20, 21, 23,
                                                                   22, 26, 28, 25, 29};
inline constexpr std::string_view keymapDigitTexts = "1234567890";

// The first digit key that, held with exactly `modifiers`, no command of the keymap answers and
// no binding of it equals; none when all ten are claimed.
std::optional<KeyCombo> firstFreeKeyCombo(const Keymap& keymap, std::uint64_t modifiers);

// The character the digit key types; empty for a key outside the vocabulary.
std::string digitText(std::uint16_t keyCode);

void runSettingsKeymapProbe(const ProbeRun& run);

} // namespace vorlane::probes
