#include "Probes/StepHistory/SettingsStepProbeCriteria.h"

#include "Probes/Stores/AssetMetadataProbe.h"

#include <algorithm>
#include <string_view>

namespace vorlane::probes::settings_step {

std::vector<KeyCombo> freeKeyCombos(const Keymap& keymap, std::uint64_t modifiers,
                                    std::size_t count) {
    std::vector<KeyCombo> free;
    for (const auto code : digitKeyCodes) {
        if (free.size() >= count) {
            break;
        }
        const KeyCombo combo(modifiers, code);
        if (keymap.command(combo.modifiers, combo.keyCode)) {
            continue;
        }
        const bool bound =
            std::any_of(keymap.bindings.begin(), keymap.bindings.end(),
                        [&combo](const auto& binding) { return binding.second == combo; });
        if (!bound) {
            free.push_back(combo);
        }
    }
    return free;
}

std::string textOrNil(const Text& text) {
    return text ? *text : "nil";
}

std::string flag(bool value) {
    return value ? "true" : "false";
}

std::string captionsText(const std::string& back, const std::string& forward) {
    return "captions=" + quotedList({back, forward});
}

} // namespace vorlane::probes::settings_step
