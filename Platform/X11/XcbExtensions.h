// What the server's extensions tell of the screen and its clients: the monitors (RandR), their
// power (DPMS) and the process that made a window (X-Resource). Each question waits for its
// answer.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/X11/XcbConnection.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vorlane::platform::x11 {

// The server's monitor power management, as its extension reports it.
struct MonitorPower {
    // Whether the server manages the monitors' power at all.
    bool enabled = false;
    // Whether the monitors are at full power (neither standby, suspended nor off).
    bool poweredOn = true;
};

// One monitor of the root, as RandR 1.5 lists them (a physical screen, or an area a user defined
// with `xrandr --setmonitor`).
struct MonitorArea {
    // The monitor's name atom: unique among the listed monitors while they last.
    std::uint32_t name = 0;
    bool primary = false;
    // In root coordinates.
    Rect rect;

    bool operator==(const MonitorArea&) const = default;
};

class XcbExtensions final {
public:
    // Over a connection that outlives this.
    explicit XcbExtensions(XcbConnection& connection);

    // The monitors' power state; absent when the server has no power management extension or
    // does not answer.
    std::optional<MonitorPower> monitorPower();
    // The root's active monitors, waited for; absent when the server has no RandR 1.5.
    std::optional<std::vector<MonitorArea>> monitors();
    // The process of the client that created each window (X-Resource extension), in one round
    // trip; absent for a window the server cannot tell of.
    std::vector<std::optional<std::int32_t>> creatorPids(std::span<const WindowID> windows);

private:
    XcbConnection& owner_;
    xcb_connection_t* connection_;
};

} // namespace vorlane::platform::x11
