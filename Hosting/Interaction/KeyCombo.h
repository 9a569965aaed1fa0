// A key combination that drives a bar command: the modifier keys held (shift, control, option,
// command in the event's own flag bits) and the hardware key code, with its stored text form
// ("control+option+left"), its readable and symbol forms, and exact matching against an event.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vorlane {

struct KeyCombo {
    // Shift (0x20000), control (0x40000), option (0x80000) and command (0x100000); caps lock,
    // the function key and the numeric-pad and help flags never take part in a combination.
    static constexpr std::uint64_t comboMask = 0x1E0000;

    std::uint64_t modifiers = 0;
    std::uint16_t keyCode = 0;

    KeyCombo() = default;
    // Keeps only the modifiers of comboMask.
    KeyCombo(std::uint64_t modifierFlags, std::uint16_t code)
        : modifiers(modifierFlags & comboMask), keyCode(code) {}

    // The modifier names in the order control, option, shift, command, then the key's name (or
    // "key" and its decimal code), joined by "+": "control+option+left", "command+key10".
    std::string description() const;
    // What people read: the modifiers by their names on this desktop's keyboards (Ctrl, Alt,
    // Shift, Super) in the description's order, then the key's name capitalised, joined by "-":
    // "Ctrl-Alt-Left".
    std::string displayName() const;
    // The compact form without separator, kept for the stored keymap's tests; nothing a user
    // reads shows it (this desktop names its keys, as displayName does).
    std::string symbolDescription() const;

    // Modifier names and exactly one nameable key, in any order and letter case, joined by "+"
    // with blanks (spaces, tabs) allowed around each piece. Anything else gives nothing: no key,
    // two keys, an unknown piece, or an unnamed key ("command+key10" cannot be stored).
    static std::optional<KeyCombo> parse(const std::optional<std::string>& text);
    static bool isNameable(std::uint16_t keyCode);

    // The same key with exactly these modifiers held (no missing, no extra); modifiers outside
    // comboMask are ignored.
    bool matches(std::uint64_t eventModifiers, std::uint16_t eventKeyCode) const;

    bool operator==(const KeyCombo&) const = default;
    std::size_t hash() const { return (static_cast<std::size_t>(modifiers) << 16) ^ keyCode; }
};

} // namespace vorlane

template <> struct std::hash<vorlane::KeyCombo> {
    std::size_t operator()(const vorlane::KeyCombo& value) const { return value.hash(); }
};
