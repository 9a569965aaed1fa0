// What the settings step control probe's judgements share: the verdict and detail of one
// criterion, the combinations the run steps to, and how readings print. Texts that may be absent
// print as "nil", truth values as "true" or "false", lists of texts as ["a", "b"]. Conditions
// with several parts are decided in the order written and stop at the first that fails.
#pragma once

#include "Hosting/Interaction/KeyCombo.h"
#include "Hosting/Interaction/Keymap.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes::settings_step {

struct Judgement {
    bool passed = false;
    std::string detail;
};

using Text = std::optional<std::string>;
using Bytes = std::optional<std::vector<std::uint8_t>>;

// The digit keys in the order 1 to 9, then 0.
inline constexpr std::uint16_t digitKeyCodes[] = {18, 19, 20, 21, 23, 22, 26, 28, 25, 29};
// The space bar.
inline constexpr std::uint16_t spaceKeyCode = 49;

// The digits with `modifiers`, in vocabulary order, that fire no command of the keymap and equal
// none of its bindings (colliding ones included); the first `count` of them.
std::vector<KeyCombo> freeKeyCombos(const Keymap& keymap, std::uint64_t modifiers,
                                    std::size_t count);

std::string textOrNil(const Text& text);
std::string flag(bool value);
// "captions=" and the list of the two captions, the way back's first.
std::string captionsText(const std::string& back, const std::string& forward);

} // namespace vorlane::probes::settings_step
