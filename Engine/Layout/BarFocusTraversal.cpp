// Wrapping focus steps and clamping over the bar's item positions.
#include "Engine/Layout/BarFocusTraversal.h"

#include <algorithm>

namespace vorlane::BarFocusTraversal {

std::optional<std::int64_t> move(std::optional<std::int64_t> from, BarFocusDirection direction,
                                 std::int64_t count) {
    if (count < 1) {
        return std::nullopt;
    }
    const bool forward = direction == BarFocusDirection::forward;
    if (!from) {
        return forward ? 0 : count - 1;
    }
    // Brought into range first and stepped without leaving it, so nothing can overflow.
    std::int64_t p = *from % count;
    if (p < 0) {
        p += count;
    }
    if (forward) {
        return p == count - 1 ? 0 : p + 1;
    }
    return p == 0 ? count - 1 : p - 1;
}

std::optional<std::int64_t> clamp(std::optional<std::int64_t> position, std::int64_t count) {
    if (count < 1 || !position) {
        return std::nullopt;
    }
    return std::min(count - 1, std::max<std::int64_t>(*position, 0));
}

} // namespace vorlane::BarFocusTraversal
