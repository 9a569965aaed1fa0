// The two configuration resets clear exactly their own tables: the arrangement reset leaves
// instance placements, settings, looks and item preferences alone, and the full reset adds only
// settings and looks.
#include "Engine/Configuration/ConfigReset.h"
#include "Engine/Configuration/ItemPreferenceStore.h"

#include "tests/Engine/Configuration/RecordingSourceRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace vorlane {
namespace {

class ConfigResetTest : public ::testing::Test {
protected:
    void SetUp() override {
        overrides.setPlacement(ItemPlacement::index(2), "launchers", item, everywhere);
        overrides.setInstancePlacement(ItemPlacement::start(), "windows", "instance-1");
        overrides.setChildPlacement(ItemPlacement::end(), parent, "launchers", item, everywhere);
        membership.pin(item, "launchers", everywhere);
        settings.seed(SettingsBag{{{"size", SettingsValue::integer(48)}}}, "app.vorlane.dock");
        looks.setRender(
            RenderOverride{std::nullopt, "Mail", std::nullopt, std::nullopt, std::nullopt},
            "launchers", item, everywhere);
        preferences.setValue("on", "badge", "launchers", item, everywhere);
        sources->signals.clear();
    }

    bool arrangementKept() const {
        return overrides.placement("launchers", item, everywhere).has_value() &&
               overrides.childPlacement(parent, "launchers", item, everywhere).has_value() &&
               !membership.portableEntries().empty();
    }
    bool instanceKept() const {
        return overrides.instancePlacement("windows", "instance-1") == ItemPlacement::start();
    }
    bool settingsKept() const { return !settings.extensionIDs().empty(); }
    bool looksKept() const { return looks.render("launchers", item, everywhere).has_value(); }
    bool preferencesKept() const {
        return preferences.value("badge", "launchers", item, everywhere) == "on";
    }

    const ContextKey everywhere = ContextKey::everywhere();
    const ItemIdentity item{"mail"};
    const ItemIdentity parent{"group-1"};
    std::shared_ptr<test::RecordingSourceRegistry> sources =
        std::make_shared<test::RecordingSourceRegistry>();
    OverrideStore overrides;
    MembershipStore membership;
    SettingsStore settings{sources};
    RenderOverrideStore looks;
    ItemPreferenceStore preferences;
};

TEST_F(ConfigResetTest, ArrangementClearsPlacementsAndMembershipOnly) {
    ASSERT_TRUE(arrangementKept());
    ConfigReset::arrangement(overrides, membership);
    EXPECT_FALSE(overrides.placement("launchers", item, everywhere));
    EXPECT_FALSE(overrides.childPlacement(parent, "launchers", item, everywhere));
    EXPECT_TRUE(membership.portableEntries().empty());
    EXPECT_EQ(membership.current("launchers", everywhere), MembershipOverride{});
    EXPECT_TRUE(instanceKept());
    EXPECT_TRUE(settingsKept());
    EXPECT_TRUE(looksKept());
    EXPECT_TRUE(preferencesKept());
    EXPECT_TRUE(sources->signals.empty()) << "settings were not touched";
}

TEST_F(ConfigResetTest, AllSettingsAlsoClearsSettingsAndLooks) {
    ConfigReset::allSettings(overrides, membership, settings, looks);
    EXPECT_FALSE(arrangementKept());
    EXPECT_FALSE(overrides.placement("launchers", item, everywhere));
    EXPECT_TRUE(membership.portableEntries().empty());
    EXPECT_FALSE(settingsKept());
    EXPECT_FALSE(looksKept());
    EXPECT_TRUE(instanceKept());
    EXPECT_TRUE(preferencesKept());
    EXPECT_EQ(sources->signals, (std::vector<std::string>{"app.vorlane.dock"}))
        << "the cleared extension's source is asked again";
}

} // namespace
} // namespace vorlane
