// The scripted hotkey claims: exact combinations, locks ignored, held combinations refused,
// tokens that end a claim once.
#include "Platform/Input/GlobalHotkeys.h"

#include <gtest/gtest.h>

namespace vorlane::platform {
namespace {

// Three modifier bits together: 0x20000 + 0x80000 + 0x100000.
constexpr std::uint64_t shiftOptionCommand = 0x1A0000;
constexpr std::uint16_t space = 49;

TEST(ScriptedGlobalHotkeys, APressRunsTheClaimOfExactlyItsCombination) {
    ScriptedGlobalHotkeys hotkeys;
    int pressed = 0;
    const auto token = hotkeys.claim(shiftOptionCommand, space, [&] { ++pressed; });
    ASSERT_TRUE(token);
    // A press reports whether a claim ran, so the refused presses below both return false and
    // leave the count at 2.
    EXPECT_TRUE(hotkeys.press(shiftOptionCommand, space));
    EXPECT_TRUE(hotkeys.press(shiftOptionCommand | 0x10000, space)) << "caps lock";
    EXPECT_FALSE(hotkeys.press(shiftOptionCommand | 0x40000, space)) << "control added";
    EXPECT_FALSE(hotkeys.press(shiftOptionCommand, 36));
    EXPECT_EQ(pressed, 2);
    token->dispose();
    // Disposing again must change nothing: the claim is already gone and the count stays at zero.
    token->dispose();
    EXPECT_EQ(hotkeys.claimCount(), 0u);
    EXPECT_FALSE(hotkeys.press(shiftOptionCommand, space));
    EXPECT_EQ(pressed, 2);
}

TEST(ScriptedGlobalHotkeys, RefusesHeldCombinationsAndFlagsBeyondTheFourModifiers) {
    ScriptedGlobalHotkeys hotkeys;
    hotkeys.holdElsewhere(shiftOptionCommand, space);
    EXPECT_EQ(hotkeys.claim(shiftOptionCommand, space, [] {}), nullptr);
    // The caps lock bit is ignored in a press but refused in a claim, even on a free key.
    EXPECT_EQ(hotkeys.claim(shiftOptionCommand | 0x10000, 36, [] {}), nullptr);
    const auto first = hotkeys.claim(0x100000, 36, [] {});
    ASSERT_TRUE(first);
    EXPECT_EQ(hotkeys.claim(0x100000, 36, [] {}), nullptr) << "claimed already";
    first->dispose();
    // Disposing the first token frees the combination, so the claim refused just above now
    // succeeds.
    EXPECT_TRUE(hotkeys.claim(0x100000, 36, [] {}));
}

} // namespace
} // namespace vorlane::platform
