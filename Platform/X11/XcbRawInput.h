// The raw input reader's requests, on a connection of its own read on a worker thread: every
// device's raw key, button and motion events (XInput 2), and the questions the reader asks
// without waiting about where they landed (the pointer's window, the focus, the window's maker).
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/X11/XcbConnection.h"

#include <cstdint>
#include <optional>

namespace vorlane::platform::x11 {

// One raw input event of the whole server (XInput2), before any window saw it; or the end of
// a window the raw-input reader follows.
struct RawEvent {
    enum class Kind { keyDown, keyUp, buttonDown, buttonUp, motion, windowGone };
    Kind kind = Kind::keyDown;
    // The key code or button number; 0 for motion.
    std::uint32_t detail = 0;
    // Server time in milliseconds.
    std::uint32_t time = 0;
    // windowGone: the window destroyed.
    std::uint32_t window = 0;
};

// A request sent without waiting for its reply, which is collected later.
struct Question {
    unsigned int sequence = 0;
};

// One step down the window tree under the pointer.
struct PointerStep {
    // In root coordinates.
    Point location;
    // The child of the asked window that holds the pointer; 0 when none.
    std::uint32_t child = 0;
};

class XcbRawInput final {
public:
    // Over the reader's connection, which outlives this.
    explicit XcbRawInput(XcbConnection& connection);

    // Asks for raw key, button and motion events of every device; false when the server has
    // no XInput 2.
    bool selectRawInput();
    // The next raw event, or the end of a followed window, without waiting; other events are
    // dropped. `readSocket` false looks only at what an earlier read already queued.
    std::optional<RawEvent> pollRawEvent(bool readSocket);
    // Questions the reader asks without waiting. Their answers: absent while the reply has not
    // come; then the answer, absent inside when the server refused it (a window gone).
    // The pointer's child of `window` (one step down from the root toward the deepest window).
    Question askPointer(WindowID window);
    std::optional<std::optional<PointerStep>> pointerAnswer(Question question);
    // The window with the keyboard focus (0 inside when none).
    Question askFocus();
    std::optional<std::optional<WindowID>> focusAnswer(Question question);
    // The process of the client that created the window (X-Resource extension).
    Question askCreatorPid(WindowID window);
    std::optional<std::optional<std::int32_t>> creatorPidAnswer(Question question);
    // The window's destruction is reported by pollRawEvent() as windowGone.
    void followDestruction(WindowID window);

private:
    XcbConnection& owner_;
    xcb_connection_t* connection_;
    // The extension's major opcode, which marks its events; known once selectRawInput() worked.
    std::uint8_t inputOpcode_ = 0;
};

} // namespace vorlane::platform::x11
