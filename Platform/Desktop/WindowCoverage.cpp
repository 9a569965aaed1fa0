#include "Platform/Desktop/WindowCoverage.h"

#include <algorithm>

namespace vorlane::platform {

bool standsUncovered(std::uint64_t window, const std::vector<StackedWindow>& bottomFirst) {
    const auto own =
        std::find_if(bottomFirst.begin(), bottomFirst.end(),
                     [window](const StackedWindow& entry) { return entry.window == window; });
    if (own == bottomFirst.end() || !own->viewable || !(own->rect.width() > 0) ||
        !(own->rect.height() > 0)) {
        return false;
    }
    return std::none_of(std::next(own), bottomFirst.end(), [&](const StackedWindow& above) {
        return above.viewable && above.window != window && above.rect.intersects(own->rect);
    });
}

} // namespace vorlane::platform
