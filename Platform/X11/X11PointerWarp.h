// The pointer warped on an X server: a WarpPointer request on the root window, at root
// coordinates. The server reports the motion itself to the windows that watch the pointer.
#pragma once

#include "Platform/Desktop/PointerWarp.h"

#include <memory>

namespace vorlane::platform::x11 {

class XcbConnection;

class X11PointerWarp final : public PointerWarping {
public:
    // Over a connection of its own to the display (DISPLAY when null); null when it cannot be
    // opened.
    static std::unique_ptr<X11PointerWarp> open(const char* displayName = nullptr);
    ~X11PointerWarp() override;
    X11PointerWarp(const X11PointerWarp&) = delete;
    X11PointerWarp& operator=(const X11PointerWarp&) = delete;

    // Nothing for a point that is not finite or lies beyond X's 16-bit coordinates.
    void warpPointer(Point displayPoint) override;

private:
    explicit X11PointerWarp(std::unique_ptr<XcbConnection> connection);
    std::unique_ptr<XcbConnection> connection_;
};

} // namespace vorlane::platform::x11
