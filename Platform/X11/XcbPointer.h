// The pointer as the server has it: where it is, whether a button is held, moving it at once,
// and motions and button presses posted as though the real devices made them (XTEST).
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/X11/XcbConnection.h"

#include <cstdint>
#include <optional>

namespace vorlane::platform::x11 {

class XcbPointer final {
public:
    // Over a connection that outlives this.
    explicit XcbPointer(XcbConnection& connection);

    // Whether any pointer button is held now, waited for; false when the server cannot tell.
    bool pointerButtonHeld();
    // Where the pointer is on the root window, waited for; none when the server does not answer.
    std::optional<Point> pointerLocation();
    // A pointer motion to a root position, or a press or release of pointer button 1 to 5, as
    // though made by the real devices; false when the server has no XTEST or the request failed.
    bool fakePointerMotion(std::int16_t x, std::int16_t y);
    bool fakePointerButton(std::uint8_t button, bool press);
    // Moves the pointer to a root position at once (WarpPointer, no source window); sent without
    // waiting for the server.
    void warpPointer(std::int16_t x, std::int16_t y);

private:
    bool ensureXtest();

    XcbConnection& owner_;
    xcb_connection_t* connection_;
    std::optional<bool> xtest_;
};

} // namespace vorlane::platform::x11
