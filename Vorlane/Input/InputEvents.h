// The binding vocabulary of an event: its pointer button and the modifier keys held.
#pragma once

#include "Engine/Surface/ModifierSet.h"
#include "Engine/Surface/PointerButton.h"
#include "Platform/UI/Events.h"

#include <cstdint>

namespace vorlane::input {

// Shift, control, option and command; other flags (caps lock among them) are dropped.
ModifierSet modifiersOf(std::uint64_t modifierFlags);
// Other-mouse events are middle, right-mouse events secondary, everything else primary.
PointerButton pointerButtonOf(const platform::Event& event);

} // namespace vorlane::input
