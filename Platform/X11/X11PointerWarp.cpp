// WarpPointer on the root window of a connection of the warp's own.
#include "Platform/X11/X11PointerWarp.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/X11/XcbConnection.h"
#include "Platform/X11/XcbPointer.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace vorlane::platform::x11 {

namespace {

// A root coordinate in X's 16 bits; none for a value that is not finite or lies beyond them.
std::optional<std::int16_t> rootCoordinate(double value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    const double whole = std::round(value);
    if (whole < std::numeric_limits<std::int16_t>::min() ||
        whole > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(whole);
}

} // namespace

std::unique_ptr<X11PointerWarp> X11PointerWarp::open(const char* displayName) {
    auto connection = XcbConnection::open(displayName);
    if (!connection) {
        return nullptr;
    }
    return std::unique_ptr<X11PointerWarp>(new X11PointerWarp(std::move(connection)));
}

X11PointerWarp::X11PointerWarp(std::unique_ptr<XcbConnection> connection)
    : connection_(std::move(connection)) {}

X11PointerWarp::~X11PointerWarp() = default;

void X11PointerWarp::warpPointer(Point displayPoint) {
    assertMainThread("X11PointerWarp.warpPointer");
    const auto x = rootCoordinate(displayPoint.x);
    const auto y = rootCoordinate(displayPoint.y);
    if (x && y) {
        XcbPointer(*connection_).warpPointer(*x, *y);
    }
}

} // namespace vorlane::platform::x11
