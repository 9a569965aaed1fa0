// What the keyboard can ask of the bar, and how keys are recognised: the navigator's key table
// (arrows, activation and escape) and the exact modifier test of the keyboard-access hotkey.
// Key codes and modifier flags are the system's own numbers (Platform/UI/Events.h).
#pragma once

#include <cstdint>
#include <optional>

namespace vorlane {

enum class BarKeyboardCommand { moveForward, moveBackward, activate, dismiss };

// Right and down move forward, left and up backward; return, space and keypad enter activate;
// escape dismisses. Every other key gives none. Modifiers play no part.
std::optional<BarKeyboardCommand> barKeyboardCommand(std::uint16_t keyCode);

// The keyboard-access combination the bar ships with: shift, option and command with space.
inline constexpr std::uint64_t kKeyboardAccessModifierFlags = 0x1A0000;
inline constexpr std::uint16_t kKeyboardAccessKeyCode = 49;

// Shift, control, option and command: the only flags the hotkey compares.
inline constexpr std::uint64_t kHotkeyModifierMask = 0x1E0000;

// Whether a key press is the hotkey: the same key code and, of the event's flags, exactly the
// hotkey's among shift, control, option and command. Caps lock, function and numeric pad
// neither help nor hinder; a hotkey with a flag outside those four never matches.
constexpr bool hotkeyMatches(std::uint64_t hotkeyModifierFlags, std::uint16_t hotkeyKeyCode,
                             std::uint64_t eventModifierFlags, std::uint16_t eventKeyCode) {
    return eventKeyCode == hotkeyKeyCode &&
           (eventModifierFlags & kHotkeyModifierMask) == hotkeyModifierFlags;
}

} // namespace vorlane
