// The keyboard as the server maps it, and passive key grabs: what the global hotkeys ask on a
// connection of their own (read on a worker thread), and what the panels ask of a key code.
#pragma once

#include "Platform/X11/XcbConnection.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vorlane::platform::x11 {

// A key press delivered to a grab of this connection.
struct KeyPress {
    std::uint8_t keycode = 0;
    // The modifier and button state at the press (X's masks: shift 1, lock 2, control 4,
    // mod1 8 ... mod5 128).
    std::uint16_t state = 0;
};

class XcbKeyboard final {
public:
    // Over a connection that outlives this.
    explicit XcbKeyboard(XcbConnection& connection);

    // The key codes held by each of the eight modifiers (shift, lock, control, mod1 ... mod5);
    // empty when the server does not answer.
    std::vector<std::vector<std::uint8_t>> modifierMapping();
    // The key symbol the key of that code types with no modifier held (the first of its
    // symbols in the server's keyboard map); absent when it has none or the server does not
    // answer.
    std::optional<std::uint32_t> unshiftedKeySymbol(std::uint8_t keycode);
    // A passive grab of the key with exactly these modifiers on the root window, so that its
    // presses come to this connection wherever the focus is. False when the server refuses it
    // (another client holds the same grab).
    bool grabKey(std::uint8_t keycode, std::uint16_t modifiers);
    // As grabKey for each set of modifiers, in one round trip to the server: whether each was
    // taken, in the order asked.
    std::vector<bool> grabKeys(std::uint8_t keycode, const std::vector<std::uint16_t>& modifiers);
    // Returns once the server has let the grab go.
    void ungrabKey(std::uint8_t keycode, std::uint16_t modifiers);
    // As ungrabKey for each set of modifiers, in one round trip.
    void ungrabKeys(std::uint8_t keycode, const std::vector<std::uint16_t>& modifiers);
    // The next key press of a grab, waiting at most `milliseconds`; other events are dropped.
    // Absent on time-out or a broken connection. Safe beside grabKey() on another thread.
    std::optional<KeyPress> nextKeyPress(int milliseconds);

private:
    XcbConnection& owner_;
    xcb_connection_t* connection_;
};

} // namespace vorlane::platform::x11
