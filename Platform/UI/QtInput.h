// Inside the kit: Qt's input events of a window as the kit's Events. Declares Qt's types
// without including Qt, so no Qt reaches the kit's users.
#pragma once

#include "Platform/UI/Events.h"

#include <optional>

class QEvent;
class QWindow;

namespace vorlane::platform::detail {

// Nothing for events that are not input, and for wheel input that makes no step yet.
std::optional<Event> eventFromQt(QWindow& window, QEvent& event, WheelTranslator& wheel);

} // namespace vorlane::platform::detail
