// The frame count the canvas page hands back to the watchdog, as a whole number the watchdog can
// take. The page answers with a script number, so anything may arrive: no number at all, NaN,
// infinities, negatives or values far past any real count.
#pragma once

#include <cstdint>
#include <optional>

namespace vorlane::CanvasFrameCount {

// Far above what any page draws between two readings, and within 32 signed bits.
inline constexpr std::int64_t maximum = 2147483647;

// The whole part of the page's answer, within 0...maximum; no answer and NaN count 0 frames.
std::int64_t fromPageAnswer(const std::optional<double>& answer);

} // namespace vorlane::CanvasFrameCount
