// Inside the kit: Qt's input events of a window as the kit's Events. Declares Qt's types
// without including Qt, so no Qt reaches the kit's users.
#pragma once

#include "Platform/UI/Events.h"

#include <optional>

class QEvent;
class QKeyEvent;
class QWindow;

namespace vorlane::platform {

// A key press or release that reached one of the program's widget windows, as the kit's Event
// (the system's key codes and modifier flags, no window number); none for any other event.
std::optional<Event> keyEventFromQt(const QKeyEvent& event);

} // namespace vorlane::platform

namespace vorlane::platform::detail {

// A window whose content stands somewhere inside it rather than filling it (the window manager
// made the window larger than asked): its input is told in the content's coordinates (bottom
// left, y up), as its content is drawn.
class PlacedContentWindow {
public:
    virtual ~PlacedContentWindow() = default;
    // The content's place in the window, in the window's points from its top left.
    virtual Rect contentInWindow() const = 0;
    // Where the content stands on the screen now, in the toolkit's points (top left, y down):
    // in the place the window was last asked to take until the window system tells otherwise.
    virtual Rect contentOnScreen() const = 0;
};

// A point in the window's points from its top left, in the content's coordinates.
inline Point contentPoint(const Rect& contentInWindow, double x, double y) {
    return Point{x - contentInWindow.origin.x,
                 contentInWindow.size.height - (y - contentInWindow.origin.y)};
}

// Qt input of one of our windows, translated once (wheel input through the program's one wheel
// translator): the local monitors run on it and, unless one swallows it, the window registered
// under its number takes it. True when the Qt event was taken: swallowed, delivered, or wheel
// input of a registered window that makes no step yet. Other events, and input of a window no
// one registered that the monitors let go, stay Qt's.
bool takeQtInput(QWindow& window, QEvent& event);

} // namespace vorlane::platform::detail
