// The displays a strip of the screen is read from on X11: each monitor of the root as RandR 1.5
// lists it (so two monitors under one root are two displays, and a lone monitor on part of the
// root is one), or the root alone where the server lists no monitor or one covering the root.
#pragma once

#include "Platform/Desktop/ScreenCapture.h"
#include "Platform/Geometry/Geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vorlane::platform::x11 {

class XcbConnection;

// The primary monitor first, then the others in the server's order; each numbered by its name
// atom. Read from the server at each call, so a monitor added, moved or made primary counts at
// once. Absent when not even the root's size can be read.
std::optional<std::vector<CaptureDisplay>> monitorDisplays(XcbConnection& connection);

// Where the display that number names begins on the root (its top left); absent for a number
// that names no display now.
std::optional<Point> monitorDisplayOrigin(XcbConnection& connection, std::uint32_t display);

} // namespace vorlane::platform::x11
