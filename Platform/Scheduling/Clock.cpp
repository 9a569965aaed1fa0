// The machine's clocks behind the Clock interface.
#include "Platform/Scheduling/Clock.h"

namespace vorlane::platform {

MonotonicInstant SystemClock::now() const {
    return std::chrono::time_point_cast<Duration>(std::chrono::steady_clock::now());
}

WallInstant SystemClock::wallNow() const {
    return std::chrono::system_clock::now();
}

} // namespace vorlane::platform
