// The displays' sleep, read from the server's monitor power management.
#include "Platform/X11/DisplayPower.h"

namespace vorlane::platform::x11 {

bool displaysAsleep(const std::optional<MonitorPower>& power) {
    return power && power->enabled && !power->poweredOn;
}

bool allDisplaysAsleep(const char* displayName) {
    const auto connection = XcbConnection::open(displayName);
    if (!connection || connection->hasError()) {
        return false;
    }
    return displaysAsleep(connection->monitorPower());
}

} // namespace vorlane::platform::x11
