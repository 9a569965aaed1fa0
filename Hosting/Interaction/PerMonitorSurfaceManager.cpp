// The stacking order of overlapping item views.
#include "Hosting/Interaction/PerMonitorSurfaceManager.h"

namespace vorlane::OverlapZOrder {

// Builds a bottom-up order holding each index once: count 5 with anchor 2 gives 0, 1, 4, 3, 2. The
// right side is walked backwards so that views nearer the anchor come later and lie higher.
std::vector<std::int64_t> order(std::int64_t count, std::int64_t anchor) {
    std::vector<std::int64_t> indices;
    if (count <= 0) {
        return indices;
    }
    indices.reserve(static_cast<std::size_t>(count));
    if (anchor < 0 || anchor >= count) {
        for (std::int64_t i = 0; i < count; ++i) {
            indices.push_back(i);
        }
        return indices;
    }
    for (std::int64_t i = 0; i < anchor; ++i) {
        indices.push_back(i);
    }
    for (std::int64_t i = count - 1; i > anchor; --i) {
        indices.push_back(i);
    }
    indices.push_back(anchor);
    return indices;
}

} // namespace vorlane::OverlapZOrder
