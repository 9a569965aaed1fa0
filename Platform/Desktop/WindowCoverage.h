// Whether a window stands uncovered, from the window manager's stacking list: under compositing
// a window's visibility events say nothing of what lies over it, and a covered window's page
// keeps ticking, so the only evidence is what is stacked above it.
#pragma once

#include "Platform/Geometry/Geometry.h"

#include <cstdint>
#include <vector>

namespace vorlane::platform {

// One top-level window of the stacking list.
struct StackedWindow {
    std::uint64_t window = 0;
    // Where it lies; any one coordinate system shared by the whole list.
    Rect rect;
    // Mapped, and every ancestor mapped.
    bool viewable = false;

    bool operator==(const StackedWindow&) const = default;
};

// True when `window` is in the list (bottom first), viewable, with an area, and no viewable
// window listed above it overlaps it by any area (touching edges do not). A window the list does
// not hold cannot be vouched for: false.
bool standsUncovered(std::uint64_t window, const std::vector<StackedWindow>& bottomFirst);

} // namespace vorlane::platform
