// The arithmetic of the keyboard focus among the bar's items, by position: kept valid as the
// number of items changes, and moved one step forward or backward, wrapping at both ends. An
// absent position means no item has the focus.
#pragma once

#include <cstdint>
#include <optional>

namespace vorlane {

enum class BarFocusDirection { forward, backward };

namespace BarFocusTraversal {

// None for no items; from no focus, forward reaches the first item and backward the last;
// otherwise one step, wrapping (a position outside the items is brought in by the same modulo).
std::optional<std::int64_t> move(std::optional<std::int64_t> from, BarFocusDirection direction,
                                 std::int64_t count);

// None for no items or no focus; otherwise the position kept within 0 … count − 1.
std::optional<std::int64_t> clamp(std::optional<std::int64_t> position, std::int64_t count);

} // namespace BarFocusTraversal

} // namespace vorlane
