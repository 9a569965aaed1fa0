// How the source extensions read their stored settings, which reach them as text: switches that
// are on unless switched off, and counts written by a slider, a hand edit or an imported file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vorlane::StoredSettingText {

// On when nothing is stored, for "true" and for any other text; off only for exactly "false".
bool isOnUnlessFalse(const std::optional<std::string>& stored);

// The stored number truncated toward zero. `fallback` when nothing is stored, when the whole text
// is not one number in C's literal form (a blank before or after, an empty text, trailing
// letters), when the number is not finite, or when its integer part lies outside the range of a
// signed 64-bit integer. Not clamped otherwise: "-2" gives -2, "100" gives 100.
std::int64_t count(const std::optional<std::string>& stored, std::int64_t fallback);

} // namespace vorlane::StoredSettingText
