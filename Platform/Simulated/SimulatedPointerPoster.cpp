// The simulated desktop's pointer posting: every event recorded.
#include "Platform/Simulated/SimulatedPointerPoster.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Text/NumberText.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace vorlane::platform {

SimulatedPointerPoster::SimulatedPointerPoster(SimulatedDesktopState& state) : state_(state) {}

bool SimulatedPointerPoster::post(PostedPointerEvent event, Point at) {
    const bool finite = std::isfinite(at.x) && std::isfinite(at.y);
    state_.record("post", "pointer",
                  std::string(toString(event)) + " at (" + formatDouble(at.x) + ", " +
                      formatDouble(at.y) + ")",
                  finite);
    return finite;
}

} // namespace vorlane::platform
