// The simulated desktop's pointer posting: every event recorded.
#pragma once

#include "Platform/Desktop/PointerEvents.h"
#include "Platform/Simulated/SimulatedDesktopState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {

class SimulatedPointerPoster : public PointerEventPoster {
public:
    explicit SimulatedPointerPoster(SimulatedDesktopState& state);

    // Records "post"; refused for a point that is not finite.
    bool post(PostedPointerEvent event, Point at) override;

private:
    SimulatedDesktopState& state_;
};

} // namespace vorlane::platform
