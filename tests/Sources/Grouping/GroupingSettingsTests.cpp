// The automatic groups page, the readings of its stored values, and the group menus.
#include "Sources/Grouping/GroupContextMenu.h"
#include "Sources/Grouping/GroupingSettingsExtension.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

using Settings = GroupingSettingsExtension;

// Each row is an identifier followed by a title. The first identifier is also the default expected
// below, and the second is the one that reveals the overlap slider.
const std::vector<GroupingStrategyRow> barRows{
    {"app.vorlane.grouping.app-icon", "One icon per app"},
    {"app.vorlane.grouping.app-stack", "A stack per app"}};

TEST(GroupingSettingsExtension, ThePageOffersNoGroupingAndEveryRow) {
    const Settings extension("app.vorlane.grouping.settings", barRows);
    EXPECT_EQ(extension.manifest().name, "Automatic Groups");
    EXPECT_EQ(extension.manifest().contributes,
              (std::vector<ContributionKind>{ContributionKind::settingsPane}));
    EXPECT_EQ(extension.manifest().strings.en,
              (std::map<std::string, std::string>{{"title", "Automatic Groups"}}));

    const SettingsPage page = extension.settingsPage();
    EXPECT_EQ(page.id, "app.vorlane.grouping.settings.page");
    EXPECT_EQ(page.title, "Automatic Groups");
    ASSERT_EQ(page.sections.size(), 1u);
    EXPECT_EQ(page.sections[0].title, "Automatic");
    ASSERT_EQ(page.sections[0].rows.size(), 2u);

    // Asking a row for a control of another type gives null, so the pointer is asserted before its
    // fields are read.
    const auto* picker = page.sections[0].rows[0].control<SettingsPicker>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->label, "Windows");
    // The page puts its own "none" choice ahead of the rows it was given. An option holds the
    // label first and the stored value second, the reverse of a row.
    EXPECT_EQ(picker->options,
              (std::vector<PickerOption>{{"One item per window", "none"},
                                         {"One icon per app", "app.vorlane.grouping.app-icon"},
                                         {"A stack per app", "app.vorlane.grouping.app-stack"}}));
    EXPECT_EQ(picker->defaultValue, "app.vorlane.grouping.app-icon");
    EXPECT_EQ(picker->caption, "How the bar shows an app's windows.");
    EXPECT_EQ(picker->visibleWhen, std::nullopt);
    // The slider's visibility condition reads this same key, so renaming it here alone would cut
    // the slider off from the picker.
    EXPECT_EQ(picker->binding, (SettingsBinding{"grouping-strategy", std::nullopt}));
    EXPECT_EQ(picker->keywords, (std::vector<std::string>{"group", "app", "stack", "deck", "none",
                                                          "loose", "window"}));

    const auto* slider = page.sections[0].rows[1].control<SettingsContinuousSlider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->label, "Stack overlap");
    EXPECT_EQ(slider->min, 0.0);
    EXPECT_EQ(slider->max, 100.0);
    EXPECT_EQ(slider->step, 1.0);
    // The slider works in percent while the reading of the stored value gives a fraction: 55 here
    // must agree with the 0.55 fallback tested further down.
    EXPECT_EQ(slider->defaultValue, 55.0);
    EXPECT_EQ(slider->unit, "%");
    EXPECT_EQ(slider->binding, (SettingsBinding{"stack-overlap", std::nullopt}));
    ASSERT_TRUE(slider->visibleWhen.has_value());
    // Builds a lookup that knows the strategy key alone. The inner lambda copies the value,
    // because the parameter is gone once the outer one returns.
    const auto stored = [](std::optional<std::string> value) {
        return [value](const std::string& key) {
            return key == "grouping-strategy" ? value : std::nullopt;
        };
    };
    EXPECT_TRUE(slider->visibleWhen->isSatisfied(stored("app.vorlane.grouping.app-stack")));
    EXPECT_FALSE(slider->visibleWhen->isSatisfied(stored("app.vorlane.grouping.app-icon")));
    // With nothing stored the slider stays hidden, which fits the picker's default of one icon per
    // app.
    EXPECT_FALSE(slider->visibleWhen->isSatisfied(stored(std::nullopt)));
}

// The default has to be one of the options, so without rows it cannot remain the app icon strategy
// and becomes "none".
TEST(GroupingSettingsExtension, WithoutRowsOnlyNoGroupingIsOfferedAndIsTheDefault) {
    const auto page = Settings("x", {}).settingsPage();
    const auto* picker = page.sections[0].rows[0].control<SettingsPicker>();
    EXPECT_EQ(picker->options, (std::vector<PickerOption>{{"One item per window", "none"}}));
    EXPECT_EQ(picker->defaultValue, "none");
}

TEST(GroupingSettingsExtension, TheStrategyReadingCarriesTheOlderSwitchForward) {
    struct Case {
        std::optional<std::string> stored;
        std::optional<bool> legacy;
        std::optional<std::string> expected;
    };
    // A stored strategy wins over the older switch: "none" with the switch on still gives no
    // strategy, and the stack strategy with the switch off is kept. With nothing stored the switch
    // decides, and off means no grouping. An identifier that matches no known row is passed
    // through unchanged.
    const std::vector<Case> cases = {
        {"none", true, std::nullopt},
        {"", false, std::nullopt},
        {std::nullopt, std::nullopt, "app.vorlane.grouping.app-icon"},
        {"", true, "app.vorlane.grouping.app-icon"},
        {std::nullopt, false, std::nullopt},
        {"app.vorlane.grouping.app-stack", false, "app.vorlane.grouping.app-stack"},
        {"unknown.row", std::nullopt, "unknown.row"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Settings::resolvedStrategyID(c.stored, c.legacy), c.expected)
            << c.stored.value_or("<absent>");
    }
    // An absent switch counts as on, which is why the case above with neither value present ends
    // at the app icon strategy.
    EXPECT_TRUE(Settings::resolvedGroupByApp(std::nullopt));
    EXPECT_FALSE(Settings::resolvedGroupByApp(false));
}

TEST(GroupingSettingsExtension, TheOverlapReadingClampsAndFallsBack) {
    struct Case {
        std::optional<std::string> stored;
        double fraction;
    };
    // The whole text must parse as a number, otherwise 0.55 is used: "40%" and "40 " both fall
    // back. A parsed number is divided by 100 and clamped to 0 through 1, so "250" gives 1.0 and
    // "-5" gives 0.0. Exponents and hexadecimal are accepted: "0x1p5" is 32, hence 0.32, and "1e1"
    // is 10, hence 0.1. Note that "nan" parses and ends at 1.0, not at the fallback.
    const std::vector<Case> cases = {
        {std::nullopt, 0.55}, {"40", 0.4},  {"250", 1.0},    {"-5", 0.0},   {" 40", 0.55},
        {"40%", 0.55},        {"nan", 1.0}, {"0x1p5", 0.32}, {"inf", 1.0},  {"", 0.55},
        {"100", 1.0},         {"0", 0.0},   {"1e1", 0.1},    {"-inf", 0.0}, {"40 ", 0.55},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(Settings::resolvedStackOverlapFraction(c.stored), c.fraction)
            << c.stored.value_or("<absent>");
    }
}

TEST(GroupContextMenu, WindowEntriesAndManagementEntries) {
    EXPECT_TRUE(GroupContextMenu::entries({}).empty());
    EXPECT_EQ(GroupContextMenu::entries({{"Doc", "window:A:1"}, {"Other", "window:A:2"}}),
              (std::vector<GroupMenuEntry>{GroupMenuEntry::activateWindow("Doc", "window:A:1"),
                                           GroupMenuEntry::activateWindow("Other", "window:A:2")}));
    // Without members the list ends after ungroup. The separator appears only when there are
    // removal entries for it to set apart.
    EXPECT_EQ(GroupContextMenu::managementEntries({}),
              (std::vector<GroupMenuEntry>{GroupMenuEntry::rename(), GroupMenuEntry::ungroup()}));
    EXPECT_EQ(GroupContextMenu::managementEntries({{"One", "t1"}, {"Two", "t2"}}),
              (std::vector<GroupMenuEntry>{GroupMenuEntry::rename(), GroupMenuEntry::ungroup(),
                                           GroupMenuEntry::separator(),
                                           GroupMenuEntry::removeMember("One", "t1"),
                                           GroupMenuEntry::removeMember("Two", "t2")}));
    // Title and token are equal here, so the kind of entry must take part in the comparison.
    // Without that the lists above could match with the wrong actions in them.
    EXPECT_NE(GroupMenuEntry::removeMember("One", "t1"),
              GroupMenuEntry::activateWindow("One", "t1"));
}

} // namespace
} // namespace vorlane
