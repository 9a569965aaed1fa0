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

// Qt input of one of our windows, translated once (wheel input through the program's one wheel
// translator): the local monitors run on it and, unless one swallows it, the window registered
// under its number takes it. True when the Qt event was taken: swallowed, delivered, or wheel
// input of a registered window that makes no step yet. Other events, and input of a window no
// one registered that the monitors let go, stay Qt's.
bool takeQtInput(QWindow& window, QEvent& event);

} // namespace vorlane::platform::detail
