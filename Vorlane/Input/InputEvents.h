// The binding vocabulary of an event: its pointer button and the modifier keys held; and the
// events the click monitor takes.
#pragma once

#include "Engine/Surface/ModifierSet.h"
#include "Engine/Surface/PointerButton.h"
#include "Platform/UI/Events.h"

#include <cstdint>

namespace vorlane::input {

// The events the bar's click monitor takes: presses, drags and releases of the left and other
// buttons. Right clicks reach the router through the panel's reinjection instead.
inline constexpr std::uint64_t clickMonitorMask =
    platform::eventMask(platform::EventType::leftMouseDown) |
    platform::eventMask(platform::EventType::leftMouseUp) |
    platform::eventMask(platform::EventType::leftMouseDragged) |
    platform::eventMask(platform::EventType::otherMouseDown) |
    platform::eventMask(platform::EventType::otherMouseUp) |
    platform::eventMask(platform::EventType::otherMouseDragged);

// Shift, control, option and command; other flags (caps lock among them) are dropped.
ModifierSet modifiersOf(std::uint64_t modifierFlags);
// Other-mouse events are middle, right-mouse events secondary, everything else primary.
PointerButton pointerButtonOf(const platform::Event& event);

} // namespace vorlane::input
