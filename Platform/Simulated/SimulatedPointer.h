// The simulated desktop's pointer: it goes where a warp puts it, and nothing else moves it.
#pragma once

#include "Platform/Desktop/PointerWarp.h"

#include <optional>

namespace vorlane::platform {

class SimulatedPointer final : public PointerWarping {
public:
    // Puts the pointer at the point, as given; no event comes of it.
    void warpPointer(Point displayPoint) override;
    // Where the pointer is, in display space; none until it was first warped.
    std::optional<Point> location() const { return location_; }

private:
    std::optional<Point> location_;
};

} // namespace vorlane::platform
