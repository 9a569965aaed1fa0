// The navigator's key table and the hotkey's exact modifier test.
#include "Engine/Surface/BarKeyboardCommand.h"

#include <gtest/gtest.h>

#include <optional>

namespace vorlane {
namespace {

TEST(BarKeyboardCommand, MapsArrowsActivationAndEscape) {
    const struct {
        std::uint16_t keyCode;
        std::optional<BarKeyboardCommand> command;
    } rows[] = {
        {124, BarKeyboardCommand::moveForward},
        {125, BarKeyboardCommand::moveForward},
        {123, BarKeyboardCommand::moveBackward},
        {126, BarKeyboardCommand::moveBackward},
        {36, BarKeyboardCommand::activate},
        {49, BarKeyboardCommand::activate},
        {76, BarKeyboardCommand::activate},
        {53, BarKeyboardCommand::dismiss},
        {0, std::nullopt},
        {48, std::nullopt},
        {0xFFFF, std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(barKeyboardCommand(row.keyCode), row.command) << row.keyCode;
    }
}

TEST(BarKeyboardCommand, TheHotkeyComparesTheFourModifiersExactly) {
    constexpr auto flags = kKeyboardAccessModifierFlags;
    constexpr auto space = kKeyboardAccessKeyCode;
    const struct {
        std::uint64_t hotkeyFlags;
        std::uint64_t eventFlags;
        std::uint16_t eventKey;
        bool matches;
    } rows[] = {
        {flags, flags, space, true},
        {flags, flags | 0x10000, space, true},            // caps lock neither helps nor hinders
        {flags, flags | 0x800000, space, true},           // nor does the function key
        {flags, flags | 0x200000, space, true},           // nor the numeric pad
        {flags, flags | 0x40000, space, false},           // control added
        {flags, 0x120000, space, false},                  // option missing
        {flags, flags, 36, false},                        // another key
        {flags | 0x10000, flags | 0x10000, space, false}, // a flag outside the four never matches
        {0, 0, space, true},
        {0, 0x20000, space, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(hotkeyMatches(row.hotkeyFlags, space, row.eventFlags, row.eventKey), row.matches)
            << std::hex << row.hotkeyFlags << " / " << row.eventFlags << " key " << std::dec
            << row.eventKey;
    }
}

} // namespace
} // namespace vorlane
