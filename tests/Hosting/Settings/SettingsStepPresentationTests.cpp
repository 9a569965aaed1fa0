// What a step still reaches on the bar, the notice after a step that left items out, the texts
// of the step controls and the settings of the bar's step entries.
#include "Hosting/Settings/BarStepEntries.h"
#include "Hosting/Settings/SettingsStepPresentation.h"
#include "Hosting/Settings/SettingsStepReach.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace vorlane {
namespace {

ItemIdentity id(const std::string& token) {
    return ItemIdentity{token};
}

PresetOverride placementOf(const std::string& token) {
    PresetOverride entry;
    entry.sourceID = "source";
    entry.identity = id(token);
    return entry;
}

MembershipOverrideRecord membership(const std::string& source, std::vector<ItemIdentity> added,
                                    std::vector<ItemIdentity> removed) {
    MembershipOverrideRecord record;
    record.sourceID = source;
    record.added = std::move(added);
    record.removed = std::move(removed);
    return record;
}

auto standing(std::set<std::string> tokens) {
    return [tokens = std::move(tokens)](const ItemIdentity& identity) {
        return tokens.contains(identity.token);
    };
}

TEST(SettingsStepReachTest, APointWhoseOnlyItemsAreGoneIsDroppedAndTheyAreReported) {
    BarRestorePoint point;
    point.placementOverrides = {placementOf("a"), placementOf("b")};
    const auto reach = SettingsStepReach::of({SettingsMutation::restore(point)}, standing({}));
    EXPECT_TRUE(reach.mutations.empty());
    EXPECT_FALSE(reach.isTakeable());
    EXPECT_EQ(reach.departed, (std::vector<ItemIdentity>{id("a"), id("b")}));
}

TEST(SettingsStepReachTest, AGroupThePointsOwnRosterBringsBackStands) {
    BarRestorePoint point;
    point.placementOverrides = {placementOf("a"), placementOf("group:usergroup:1")};
    UserGroupRecord group;
    group.identityToken = "group:usergroup:1";
    point.roster = std::vector<UserGroupRecord>{group};
    point.rosterCaptureGeneration = 7;
    const auto reach = SettingsStepReach::of({SettingsMutation::restore(point)}, standing({}));
    ASSERT_EQ(reach.mutations.size(), 1u);
    BarRestorePoint expected;
    expected.roster = point.roster;
    expected.placementOverrides = std::vector<PresetOverride>{placementOf("group:usergroup:1")};
    EXPECT_EQ(reach.mutations[0], SettingsMutation::restore(expected));
    EXPECT_EQ(reach.departed, (std::vector<ItemIdentity>{id("a")}));
}

TEST(SettingsStepReachTest, APointThatLostNothingIsKeptEvenWhenEmpty) {
    BarRestorePoint empty;
    empty.placementOverrides = std::vector<PresetOverride>{};
    auto reach = SettingsStepReach::of({SettingsMutation::restore(empty)}, standing({}));
    EXPECT_EQ(reach.mutations, (std::vector<SettingsMutation>{SettingsMutation::restore(empty)}));
    EXPECT_TRUE(reach.departed.empty());

    reach = SettingsStepReach::of({SettingsMutation::restore(BarRestorePoint{})}, standing({}));
    EXPECT_TRUE(reach.isTakeable());
}

TEST(SettingsStepReachTest, MembershipRecordsAreFilteredAddedFirstAndDroppedWhenEmptied) {
    BarRestorePoint point;
    point.membershipOverrides = std::vector<MembershipOverrideRecord>{
        membership("s1", {id("gone")}, {}),
        membership("s2", {id("x"), id("gone2")}, {id("gone3"), id("y")}),
    };
    point.rosterCaptureGeneration = 3;
    const auto reach =
        SettingsStepReach::of({SettingsMutation::restore(point)}, standing({"x", "y"}));
    BarRestorePoint expected;
    expected.membershipOverrides =
        std::vector<MembershipOverrideRecord>{membership("s2", {id("x")}, {id("y")})};
    EXPECT_EQ(reach.mutations,
              (std::vector<SettingsMutation>{SettingsMutation::restore(expected)}));
    EXPECT_EQ(reach.departed, (std::vector<ItemIdentity>{id("gone"), id("gone2"), id("gone3")}));
}

TEST(SettingsStepReachTest, ALookKeepsAPointWhoseItemsAreGoneAndTheGenerationNeverSurvives) {
    BarRestorePoint point;
    point.look = BarLookRestore{};
    point.placementOverrides = {placementOf("a")};
    point.rosterCaptureGeneration = 5;
    const auto reach = SettingsStepReach::of({SettingsMutation::restore(point)}, standing({}));
    ASSERT_EQ(reach.mutations.size(), 1u);
    const auto& narrowed = reach.mutations[0].as<SettingsMutation::Restore>()->point;
    EXPECT_EQ(narrowed.look, BarLookRestore{});
    EXPECT_EQ(narrowed.placementOverrides, std::vector<PresetOverride>{});
    EXPECT_EQ(narrowed.rosterCaptureGeneration, std::nullopt);
    EXPECT_EQ(reach.departed, (std::vector<ItemIdentity>{id("a")}));
}

TEST(SettingsStepReachTest, SettingsAndResetsAlwaysPassInTheirOrder) {
    BarRestorePoint gone;
    gone.placementOverrides = {placementOf("a")};
    const std::vector<SettingsMutation> mutations{
        SettingsMutation::setting("e", "k", std::nullopt), SettingsMutation::restore(gone),
        SettingsMutation::reset(BarResetScope::allSettings)};
    const auto reach = SettingsStepReach::of(mutations, standing({}));
    EXPECT_EQ(reach.mutations,
              (std::vector<SettingsMutation>{SettingsMutation::setting("e", "k", std::nullopt),
                                             SettingsMutation::reset(BarResetScope::allSettings)}));
    EXPECT_TRUE(reach.isTakeable());
    EXPECT_EQ(reach.departed.size(), 1u);
}

TEST(SettingsStepNoticeTextTest, CountsItemsInWordsForOneAndInDigitsAbove) {
    EXPECT_EQ(SettingsStepNoticeText::line("the file you loaded", 0), std::nullopt);
    EXPECT_EQ(SettingsStepNoticeText::line("the file you loaded", -2), std::nullopt);
    EXPECT_EQ(SettingsStepNoticeText::line("the file you loaded", 1),
              "Undoing the file you loaded left one item out, because they are no longer here.");
    EXPECT_EQ(SettingsStepNoticeText::line("the file you loaded", 3),
              "Undoing the file you loaded left 3 items out, because they are no longer here.");
}

constexpr std::uint64_t shift = 0x20000;
constexpr std::uint64_t option = 0x80000;
constexpr std::uint64_t command = 0x100000;

TEST(SettingsStepPresentationTest, NothingToStepReadsTheFixedTextsAndTheMissingShortcut) {
    const SettingsStepPresentation presentation{};
    EXPECT_EQ(presentation.stepBackMenuTitle(), "Undo Change");
    EXPECT_EQ(presentation.stepForwardMenuTitle(), "Redo Change");
    EXPECT_EQ(presentation.stepBackCaption(), "Nothing to undo \u00B7 No shortcut assigned");
    EXPECT_EQ(presentation.stepForwardCaption(), "Nothing to redo \u00B7 No shortcut assigned");
    EXPECT_EQ(presentation.stepBackTooltip(),
              "Undo Change. Nothing to undo \u00B7 No shortcut assigned");
    EXPECT_EQ(presentation.stepForwardTooltip(),
              "Redo Change. Nothing to redo \u00B7 No shortcut assigned");
    EXPECT_EQ(presentation.stepBackAccessibilityLabel(),
              "Undo the last change you made, unavailable, nothing to undo");
    EXPECT_EQ(presentation.stepForwardAccessibilityLabel(),
              "Redo the change you undid, unavailable, nothing to redo");
    EXPECT_EQ(presentation.stepBackAccessibilityHelp(), "No shortcut assigned");
}

TEST(SettingsStepPresentationTest, AvailableStepsNameTheStepOrTheirStandIn) {
    SettingsStepPresentation presentation{true,         true,         KeyCombo(command, 6),
                                          std::nullopt, std::nullopt, "the file you loaded"};
    EXPECT_EQ(presentation.stepBackMenuTitle(), "Undo your last change");
    EXPECT_EQ(presentation.stepForwardMenuTitle(), "Redo the file you loaded");
    EXPECT_EQ(presentation.stepBackCaption(), "Undoes your last change \u00B7 Super-Z");
    EXPECT_EQ(presentation.stepForwardCaption(),
              "Redoes the file you loaded \u00B7 No shortcut assigned");
    EXPECT_EQ(presentation.stepBackAccessibilityLabel(), "Undo your last change, available");
    EXPECT_EQ(presentation.stepForwardAccessibilityLabel(), "Redo the file you loaded, available");
    EXPECT_EQ(presentation.stepBackAccessibilityHelp(), "Super-Z");
    EXPECT_EQ(presentation.stepBackTooltip(),
              "Undo Change. Undoes your last change \u00B7 Super-Z");

    presentation.stepForwardName = std::nullopt;
    EXPECT_EQ(presentation.stepForwardMenuTitle(), "Redo the change you undid");
}

TEST(SettingsStepPresentationTest, ShortcutsComeFromTheKeymapsInstallableBindingsOnly) {
    Keymap keymap;
    keymap.bindings["app.vorlane.settings.undo"] = KeyCombo(command | option, 123);
    keymap.bindings["app.vorlane.settings.redo"] = KeyCombo(command | shift, 49);
    keymap.bindings["app.vorlane.group.next"] = KeyCombo(command | shift, 49);
    const auto presentation =
        SettingsStepPresentation::make(true, false, keymap, "app.vorlane.settings.undo",
                                       "app.vorlane.settings.redo", "the size", std::nullopt);
    EXPECT_EQ(presentation.stepBackCombo, KeyCombo(command | option, 123));
    EXPECT_EQ(presentation.stepForwardCombo, std::nullopt);
    EXPECT_EQ(presentation.stepBackCaption(), "Undoes the size \u00B7 Alt-Super-Left");
    EXPECT_EQ(presentation.stepForwardCaption(), "Nothing to redo \u00B7 No shortcut assigned");
}

TEST(BarStepEntryVisibilityTest, OnlyTheExactTextTrueShowsAnEntry) {
    struct Case {
        std::optional<std::string> back;
        std::optional<std::string> forward;
        BarStepEntryVisibility expected;
    };
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt, {false, false}},
        {"true", std::nullopt, {true, false}},
        {"True", "true", {false, true}},
        {"false", "TRUE", {false, false}},
        {"true", "true", {true, true}},
        {"1", " true", {false, false}},
    };
    for (const auto& c : cases) {
        const auto resolved = BarStepEntryVisibility::resolved(c.back, c.forward);
        EXPECT_EQ(resolved, c.expected);
        EXPECT_EQ(resolved.showsAny(), c.expected.showBack || c.expected.showForward);
    }
    EXPECT_EQ(BarStepEntryVisibility{}, (BarStepEntryVisibility{false, false}));
}

TEST(BarStepReachTest, ResolvingFallsBackToTheBarMenuWhileTheRawReadingRefuses) {
    EXPECT_EQ(BarStepReaches::resolved(std::nullopt), BarStepReach::barMenu);
    EXPECT_EQ(BarStepReaches::resolved("itemMenu"), BarStepReach::itemMenu);
    EXPECT_EQ(BarStepReaches::resolved("bothMenus"), BarStepReach::bothMenus);
    EXPECT_EQ(BarStepReaches::resolved("BothMenus"), BarStepReach::barMenu);
    EXPECT_EQ(BarStepReaches::resolved("barMenu"), BarStepReach::barMenu);
    EXPECT_EQ(BarStepReaches::fromRawValue("BothMenus"), std::nullopt);
    EXPECT_EQ(BarStepReaches::fromRawValue("bothMenus"), BarStepReach::bothMenus);
    for (const auto reach : BarStepReaches::allCases()) {
        EXPECT_EQ(BarStepReaches::fromRawValue(BarStepReaches::rawValue(reach)), reach);
    }
}

TEST(BarStepReachTest, EachReachCarriesItsMenusAndOffersItsOptionsInOrder) {
    using S = BarStepMenuSurface;
    EXPECT_TRUE(BarStepReaches::carries(BarStepReach::barMenu, S::bar));
    EXPECT_FALSE(BarStepReaches::carries(BarStepReach::barMenu, S::item));
    EXPECT_FALSE(BarStepReaches::carries(BarStepReach::itemMenu, S::bar));
    EXPECT_TRUE(BarStepReaches::carries(BarStepReach::itemMenu, S::item));
    EXPECT_TRUE(BarStepReaches::carries(BarStepReach::bothMenus, S::bar));
    EXPECT_TRUE(BarStepReaches::carries(BarStepReach::bothMenus, S::item));
    EXPECT_EQ(BarStepReaches::options(),
              (std::vector<PickerOption>{{"The bar's own menu", "barMenu"},
                                         {"An item's menu", "itemMenu"},
                                         {"Both menus", "bothMenus"}}));
}

} // namespace
} // namespace vorlane
