// Tells when the pointer comes into a strip along the screen's edge without hearing of its
// motion anywhere else: a bar that hides waits on it for the pointer to reach the edge, so it
// wakes for nothing while the pointer moves over the rest of the screen, and still sees a
// pointer that came to the edge and rests there. Main thread only.
#pragma once

#include "Platform/Geometry/Geometry.h"

#include <functional>
#include <memory>
#include <optional>

namespace vorlane::platform {

class EdgeWatch {
public:
    virtual ~EdgeWatch() = default;
    // Watches `strip` (the screens' coordinates, bottom left); none stops watching. A pointer
    // already inside when the strip is placed is told too. The strip keeps the clicks that land
    // on it from the windows beneath, so it is only ever a thin one.
    virtual void watch(const std::optional<Rect>& strip) = 0;
    // The strip watched now.
    virtual std::optional<Rect> watched() const = 0;
};

// One over the installed window system, whose `entered` is called on the main executor, each
// time the pointer comes into the watched strip; null where the window system cannot watch a
// strip (offscreen, or none installed).
std::unique_ptr<EdgeWatch> makeEdgeWatch(std::function<void()> entered);

} // namespace vorlane::platform
