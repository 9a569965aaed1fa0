#include "Probes/Focus/FocusSettingsPersistenceProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

SettingsBag bagOf(std::string key, SettingsValue value) {
    SettingsBag bag;
    bag.values.emplace(std::move(key), std::move(value));
    return bag;
}

TEST(FocusSettingsPersistenceProbeTest, FocusEntriesAreTakenOutAndPutLast) {
    const auto focus = focusExtensionID();
    EXPECT_EQ(focus, "app.vorlane.focus");
    const std::vector<ExtensionSelection> stored{
        {"app.vorlane.chrome", bagOf("a", SettingsValue::integer(1))},
        {focus, bagOf("enabled", SettingsValue::boolean(false))},
        {"app.vorlane.flex", bagOf("b", SettingsValue::text("x"))},
        {focus, bagOf("unit", SettingsValue::text("app"))},
    };
    EXPECT_TRUE(holdsFocusEntry(stored));
    const auto legacy = withoutFocusEntries(stored);
    EXPECT_FALSE(holdsFocusEntry(legacy));
    EXPECT_EQ(legacy, (std::vector<ExtensionSelection>{stored[0], stored[2]}));

    const auto wrote = bagOf("maximizedWidth", SettingsValue::text("55"));
    const auto rebuilt = withFocusEntryLast(stored, wrote);
    EXPECT_EQ(rebuilt, (std::vector<ExtensionSelection>{stored[0], stored[2], {focus, wrote}}));
    EXPECT_EQ(withFocusEntryLast({}, wrote), (std::vector<ExtensionSelection>{{focus, wrote}}));
}

TEST(FocusSettingsPersistenceProbeTest, RoundTripNeedsTheSameKeysOfTheSameKinds) {
    SettingsBag wrote = bagOf("enabled", SettingsValue::boolean(true));
    wrote.values.emplace("maximizedWidth", SettingsValue::text("55"));
    const auto same = focusBagRoundTripReading(wrote, wrote);
    EXPECT_TRUE(same.passed);
    EXPECT_EQ(same.detail,
              "wrote=" + focusBagText(wrote) + " read=Optional(" + focusBagText(wrote) + ")");
    // An export that dropped the extension settings reads no bag back.
    EXPECT_EQ(focusBagRoundTripReading(wrote, std::nullopt),
              (FocusCriterionReading{false, "wrote=" + focusBagText(wrote) + " read=nil"}));
    // The width come back as a number is another kind of value.
    SettingsBag changed = bagOf("enabled", SettingsValue::boolean(true));
    changed.values.emplace("maximizedWidth", SettingsValue::integer(55));
    EXPECT_FALSE(focusBagRoundTripReading(wrote, changed).passed);
    EXPECT_FALSE(
        focusBagRoundTripReading(wrote, bagOf("enabled", SettingsValue::boolean(true))).passed);
}

TEST(FocusSettingsPersistenceProbeTest, BagTextSortsItsKeys) {
    SettingsBag bag = bagOf("unit", SettingsValue::text("group"));
    bag.values.emplace("enabled", SettingsValue::boolean(true));
    const auto text = focusBagText(bag);
    EXPECT_LT(text.find("enabled"), text.find("unit"));
    EXPECT_EQ(focusOptionalBagText(std::nullopt), "nil");
}

} // namespace
} // namespace vorlane::probes
