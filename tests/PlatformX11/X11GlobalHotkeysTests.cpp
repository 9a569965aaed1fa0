// Hotkey claims on a real X server: the key codes by place, the modifiers found in the server's
// mapping, and a grab that another client already holds being refused without leaving half a
// claim behind.
#include "Hosting/Interaction/KeyCombo.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/X11/X11GlobalHotkeys.h"
#include "Platform/X11/XcbConnection.h"
#include "Platform/X11/XcbKeyboard.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vorlane::platform::x11 {
namespace {

TEST(X11GlobalHotkeys, NamesKeysByTheirPlace) {
    EXPECT_EQ(x11KeyCodeOfSystemKeyCode(49), 65) << "space";
    EXPECT_EQ(x11KeyCodeOfSystemKeyCode(36), 36) << "return";
    EXPECT_EQ(x11KeyCodeOfSystemKeyCode(53), 9) << "escape";
    EXPECT_EQ(x11KeyCodeOfSystemKeyCode(124), 114) << "right arrow";
    EXPECT_EQ(x11KeyCodeOfSystemKeyCode(0), 38) << "a";
    EXPECT_EQ(x11KeyCodeOfSystemKeyCode(12), 24) << "q";
    EXPECT_EQ(x11KeyCodeOfSystemKeyCode(29), 19) << "0";
    EXPECT_EQ(x11KeyCodeOfSystemKeyCode(122), 67) << "F1";
    EXPECT_EQ(x11KeyCodeOfSystemKeyCode(101), 75) << "F9";
    EXPECT_EQ(x11KeyCodeOfSystemKeyCode(111), 96) << "F12";
    EXPECT_EQ(x11KeyCodeOfSystemKeyCode(116), 112) << "page up";
    EXPECT_EQ(x11KeyCodeOfSystemKeyCode(10), std::nullopt) << "a key this keyboard lacks";
}

// A combination the settings can store names its key; the desktop must be able to grab every
// such key, or a recorded combination would never reach the bar.
TEST(X11GlobalHotkeys, EveryKeyACombinationNamesHasAPlace) {
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        const auto key = static_cast<std::uint16_t>(code);
        if (KeyCombo::isNameable(key)) {
            EXPECT_TRUE(x11KeyCodeOfSystemKeyCode(key)) << KeyCombo(0, key).description();
        }
    }
}

TEST(X11GlobalHotkeys, FindsAltSuperAndNumLockInTheModifierMapping) {
    // Super on mod3, Alt on mod4, Num Lock on mod5: an unusual keyboard.
    std::vector<std::vector<std::uint8_t>> mapping(8);
    mapping[0] = {50};
    mapping[5] = {133};
    mapping[6] = {64};
    mapping[7] = {77};
    const auto masks = X11ModifierMasks::fromMapping(mapping);
    EXPECT_EQ(masks.command, 32);
    EXPECT_EQ(masks.option, 64);
    EXPECT_EQ(masks.numLock, 128);
    EXPECT_EQ(masks.maskOf(0x1A0000), 1 | 64 | 32);
    EXPECT_EQ(masks.maskOf(0x1A0000 | 0x10000), std::nullopt) << "caps lock is no modifier";
    EXPECT_EQ(masks.withoutLocks(std::uint16_t(1 | 2 | 128)), 1);
    // Nothing in the mapping: the usual ones.
    EXPECT_EQ(X11ModifierMasks::fromMapping({}), X11ModifierMasks{});
}

TEST(X11GlobalHotkeys, AGrabHeldByAnotherClientIsRefusedWhole) {
    if (!std::getenv("DISPLAY")) {
        GTEST_SKIP() << "no DISPLAY: run under scripts/with-x11-desktop";
    }
    ManualExecutor executor;
    const auto first = X11GlobalHotkeys::start(executor);
    const auto second = X11GlobalHotkeys::start(executor);
    ASSERT_TRUE(first && second);
    // This server's mapping puts Alt on mod1 and Super on mod4.
    EXPECT_EQ(first->masks(), X11ModifierMasks{});
    const auto held = first->claim(0x1A0000, 49, [] {});
    ASSERT_TRUE(held);
    EXPECT_EQ(second->claim(0x1A0000, 49, [] {}), nullptr);
    EXPECT_EQ(second->claim(0x1A0000 | 0x800000, 49, [] {}), nullptr) << "a flag beyond the four";
    EXPECT_EQ(second->claim(0x100000, 0xFFFF, [] {}), nullptr) << "a key it cannot name";
    held->dispose();
    EXPECT_TRUE(second->claim(0x1A0000, 49, [] {}))
        << "every lock variant of the first claim was released";
}

// The claim's grabs are asked for together: one lock state another client holds refuses the
// claim, and the lock states the server granted are let go again.
TEST(X11GlobalHotkeys, AClaimRefusedInOneLockStateLeavesNoGrabOfTheOthers) {
    if (!std::getenv("DISPLAY")) {
        GTEST_SKIP() << "no DISPLAY: run under scripts/with-x11-desktop";
    }
    ManualExecutor executor;
    const auto hotkeys = X11GlobalHotkeys::start(executor);
    const auto other = XcbConnection::open(nullptr);
    ASSERT_TRUE(hotkeys && other);
    const auto keycode = x11KeyCodeOfSystemKeyCode(49);
    const auto modifiers = hotkeys->masks().maskOf(0x1A0000);
    ASSERT_TRUE(keycode && modifiers);
    const auto& masks = hotkeys->masks();
    const std::vector<std::uint16_t> lockStates = {
        std::uint16_t(*modifiers), std::uint16_t(*modifiers | masks.capsLock),
        std::uint16_t(*modifiers | masks.numLock),
        std::uint16_t(*modifiers | masks.capsLock | masks.numLock)};
    for (std::size_t held = 0; held < lockStates.size(); ++held) {
        SCOPED_TRACE("the other client holds lock state " + std::to_string(held));
        XcbKeyboard otherKeys(*other);
        ASSERT_TRUE(otherKeys.grabKey(*keycode, lockStates[held]));
        EXPECT_EQ(hotkeys->claim(0x1A0000, 49, [] {}), nullptr);
        // Every other lock state is free for the other client: none was kept by the refusal.
        std::vector<std::uint16_t> rest;
        for (std::size_t index = 0; index < lockStates.size(); ++index) {
            if (index != held) {
                rest.push_back(lockStates[index]);
            }
        }
        EXPECT_EQ(otherKeys.grabKeys(*keycode, rest), std::vector<bool>(rest.size(), true));
        otherKeys.ungrabKeys(*keycode, lockStates);
    }
    const auto claimed = hotkeys->claim(0x1A0000, 49, [] {});
    EXPECT_TRUE(claimed) << "free again once the other client let go";
}

} // namespace
} // namespace vorlane::platform::x11
