// The displays' sleep, read from the server's monitor power management.
#include "Platform/X11/DisplayPower.h"

#include "Platform/Simulated/SimulatedDisplayPower.h"

#include <cstdlib>
#include <string_view>

namespace vorlane::platform::x11 {

bool displaysAsleep(const std::optional<MonitorPower>& power) {
    return power && power->enabled && !power->poweredOn;
}

bool allDisplaysAsleep(const char* displayName) {
    const auto connection = XcbConnection::open(displayName);
    if (!connection || connection->hasError()) {
        return false;
    }
    return displaysAsleep(XcbExtensions(*connection).monitorPower());
}

bool X11DisplayPower::allDisplaysAsleep() {
    return x11::allDisplaysAsleep(displayName_.empty() ? nullptr : displayName_.c_str());
}

std::shared_ptr<DisplayPower> chooseDisplayPower(const char* displayName) {
    const char* asked = std::getenv("VORLANE_DESKTOP");
    const bool simulatedAsked = asked && std::string_view(asked) == "simulated";
    const char* display = displayName ? displayName : std::getenv("DISPLAY");
    if (!simulatedAsked && display && *display) {
        return std::make_shared<X11DisplayPower>(display);
    }
    const char* asleep = std::getenv("VORLANE_DESKTOP_DISPLAYS_ASLEEP");
    return std::make_shared<SimulatedDisplayPower>(asleep && std::string_view(asleep) == "1");
}

} // namespace vorlane::platform::x11
