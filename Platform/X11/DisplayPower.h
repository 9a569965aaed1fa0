// Whether the displays sleep: on X11 the server's monitor power management says so, for the one
// set of monitors a display drives. A launch on the simulated desktop reads a simulated power
// instead, which VORLANE_DESKTOP_DISPLAYS_ASLEEP="1" starts asleep.
#pragma once

#include "Platform/Desktop/DisplayPower.h"
#include "Platform/X11/XcbExtensions.h"

#include <memory>
#include <optional>
#include <string>

namespace vorlane::platform::x11 {

// True only when power management is on and the monitors are not at full power; false when it
// cannot tell (no reading).
bool displaysAsleep(const std::optional<MonitorPower>& power);

// Asks the display (DISPLAY when `displayName` is null) on a connection of its own; false when
// the display cannot be reached or cannot tell.
bool allDisplaysAsleep(const char* displayName = nullptr);

// The live reading of one display, asked afresh on every call (a monitor may fall asleep or wake
// between two), so it never answers from a stale state.
class X11DisplayPower final : public DisplayPower {
public:
    // Empty: DISPLAY, read at each call.
    explicit X11DisplayPower(std::string displayName = {}) : displayName_(std::move(displayName)) {}

    bool allDisplaysAsleep() override;

private:
    std::string displayName_;
};

// The live reading unless the launch runs on the simulated desktop (VORLANE_DESKTOP=simulated, or
// no DISPLAY, `displayName` standing in for it when given); then a simulated power, asleep when
// VORLANE_DESKTOP_DISPLAYS_ASLEEP is "1", awake otherwise.
std::shared_ptr<DisplayPower> chooseDisplayPower(const char* displayName = nullptr);

} // namespace vorlane::platform::x11
