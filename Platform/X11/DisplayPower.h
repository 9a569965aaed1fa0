// Whether the displays sleep: on X11 the server's monitor power management says so, for the one
// set of monitors a display drives.
#pragma once

#include "Platform/X11/XcbConnection.h"

#include <optional>

namespace vorlane::platform::x11 {

// True only when power management is on and the monitors are not at full power; false when it
// cannot tell (no reading).
bool displaysAsleep(const std::optional<MonitorPower>& power);

// Asks the display (DISPLAY when `displayName` is null) on a connection of its own; false when
// the display cannot be reached or cannot tell.
bool allDisplaysAsleep(const char* displayName = nullptr);

} // namespace vorlane::platform::x11
