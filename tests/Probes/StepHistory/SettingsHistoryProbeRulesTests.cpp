// The decisions the settings history probes take from what they read: the free combination the
// keymap check rebinds to, the character a digit key types, the material an edit must give the
// bar to change anything, how an absent value prints, and what the step-back caption must say.
#include "Probes/StepHistory/LiveMaterialEdit.h"
#include "Probes/StepHistory/SettingsKeymapProbe.h"
#include "Probes/StepHistory/SettingsStepLiveProbe.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vorlane::probes {
namespace {

constexpr std::uint64_t control = 0x40000;
constexpr std::uint64_t option = 0x80000;
constexpr std::uint64_t shift = 0x20000;

KeyCombo combo(const std::string& text) {
    const auto parsed = KeyCombo::parse(text);
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed.value_or(KeyCombo{});
}

struct FreeComboCase {
    std::string name;
    std::map<std::string, std::string> bindings;
    std::uint64_t modifiers = 0;
    // Empty: every digit is claimed.
    std::string expected;
};

class FirstFreeKeyCombo : public testing::TestWithParam<FreeComboCase> {};

TEST_P(FirstFreeKeyCombo, SkipsEveryDigitACommandOrABindingHolds) {
    const auto& param = GetParam();
    Keymap keymap;
    for (const auto& [id, text] : param.bindings) {
        keymap.bindings[id] = combo(text);
    }
    const auto free = firstFreeKeyCombo(keymap, param.modifiers);
    if (param.expected.empty()) {
        EXPECT_FALSE(free.has_value());
        return;
    }
    ASSERT_TRUE(free.has_value());
    EXPECT_EQ(*free, combo(param.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstFreeKeyCombo,
    testing::Values(
        FreeComboCase{"NothingBoundTakesOne", {}, control | option, "control+option+1"},
        FreeComboCase{"ABoundDigitIsSkipped",
                      {{"a", "control+option+1"}, {"b", "control+option+2"}},
                      control | option,
                      "control+option+3"},
        // Two commands on one combination fire nothing, yet the combination is not free.
        FreeComboCase{"ACollidingBindingStillClaimsItsDigit",
                      {{"a", "control+option+1"}, {"b", "control+option+1"}},
                      control | option,
                      "control+option+2"},
        // The vocabulary runs 1 to 9, then 0: 5 comes before 6 whatever the key codes say.
        FreeComboCase{"TheOrderIsTheDigitsNotTheKeyCodes",
                      {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}},
                      0,
                      "5"},
        FreeComboCase{"OtherModifiersDoNotClaimABareDigit",
                      {{"a", "control+1"}, {"b", "shift+1"}, {"c", "option+1"}},
                      0,
                      "1"},
        FreeComboCase{"ExtraModifiersDoNotClaimIt",
                      {{"a", "control+option+shift+1"}},
                      control | option,
                      "control+option+1"},
        FreeComboCase{"ZeroIsTheLastDigitTried",
                      {{"1", "shift+1"},
                       {"2", "shift+2"},
                       {"3", "shift+3"},
                       {"4", "shift+4"},
                       {"5", "shift+5"},
                       {"6", "shift+6"},
                       {"7", "shift+7"},
                       {"8", "shift+8"},
                       {"9", "shift+9"}},
                      shift,
                      "shift+0"},
        FreeComboCase{"EveryDigitClaimed",
                      {{"1", "1"},
                       {"2", "2"},
                       {"3", "3"},
                       {"4", "4"},
                       {"5", "5"},
                       {"6", "6"},
                       {"7", "7"},
                       {"8", "8"},
                       {"9", "9"},
                       {"0", "0"}},
                      0,
                      ""}),
    [](const testing::TestParamInfo<FreeComboCase>& info) { return info.param.name; });

TEST(KeymapDigitText, EachDigitKeyTypesItsDigitAndNoOtherKeyTypesAny) {
    for (char digit = '0'; digit <= '9'; ++digit) {
        const auto key = combo(std::string(1, digit));
        EXPECT_EQ(digitText(key.keyCode), std::string(1, digit));
    }
    EXPECT_EQ(digitText(0), "");
    EXPECT_EQ(digitText(24), "");
    EXPECT_EQ(digitText(combo("left").keyCode), "");
}

TEST(LiveMaterialEdit, TheEditAlwaysChangesTheMaterial) {
    EXPECT_EQ(materialEditTarget(std::nullopt), "solid-system");
    EXPECT_EQ(materialEditTarget(std::string("liquidGlass")), "solid-system");
    EXPECT_EQ(materialEditTarget(std::string("frosted")), "solid-system");
    EXPECT_EQ(materialEditTarget(std::string("solid-system")), "liquidGlass");
    for (const auto& before : {std::string("liquidGlass"), std::string("solid-system"),
                               std::string("frosted"), std::string("no-surface")}) {
        EXPECT_NE(materialEditTarget(before), before) << before;
    }
}

TEST(LiveMaterialEdit, AnAbsentValuePrintsNilAndAnEmptyOneStaysEmpty) {
    EXPECT_EQ(nilText(std::nullopt), "nil");
    EXPECT_EQ(nilText(std::string()), "");
    EXPECT_EQ(nilText(std::string("solid-system")), "solid-system");
}

TEST(SettingsStepLiveCaption, NamesTheRowOrTheLastChange) {
    EXPECT_EQ(expectedStepBackCaptionStart(std::string("Background")), "Undoes Background");
    EXPECT_EQ(expectedStepBackCaptionStart(std::nullopt), "Undoes your last change");
    EXPECT_EQ(expectedStepBackCaptionStart(std::string()), "Undoes your last change");
}

struct FollowCase {
    std::string name;
    bool before = false;
    bool after = false;
    std::string caption;
    bool follows = false;
};

class HeaderFollowedTheEdit : public testing::TestWithParam<FollowCase> {};

TEST_P(HeaderFollowedTheEdit, NeedsOffThenOnAndTheRowsName) {
    const auto& param = GetParam();
    EXPECT_EQ(headerFollowedTheEdit(param.before, param.after, param.caption,
                                    expectedStepBackCaptionStart(std::string("Background"))),
              param.follows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderFollowedTheEdit,
    testing::Values(
        FollowCase{"Followed", false, true, "Undoes Background \u00b7 Control-Option-Z", true},
        FollowCase{"AlreadyOnBeforeTheEdit", true, true, "Undoes Background \u00b7 X", false},
        FollowCase{"NeverTurnedOn", false, false, "Nothing to undo \u00b7 X", false},
        FollowCase{"TheGenericNameWhereTheRowHasOne", false, true,
                   "Undoes your last change \u00b7 X", false},
        FollowCase{"TheNameNotAtTheStart", false, true, "Redo Undoes Background", false}),
    [](const testing::TestParamInfo<FollowCase>& info) { return info.param.name; });

} // namespace
} // namespace vorlane::probes
