// The shipped presets: applied as they read back from their own bytes, written only when asked,
// with this launch's overrides laid over them only when not written.
#include "tests/Vorlane/Presets/PresetTestSupport.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Hosting/Stores/FlagshipPresets.h"
#include "tests/Support/CapturedDebugLog.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

using test_support::PresetFixture;
using Preset = PresetCoordinator::FlagshipPreset;

// Applies shipped presets through the coordinator and follows them into the live settings, the
// saved configuration file and the history. The second argument of the apply decides whether the
// file is written, and with it whether the launch overrides held by the host are laid over the
// preset. Live settings are read after the executor has run until idle, so work queued by the
// apply is included.
class PresetFlagship : public PresetFixture {};

TEST_F(PresetFlagship, AFirstLaunchShowsBerthWithoutWritingIt) {
    ASSERT_TRUE(coordinator->applyFlagshipPreset(Preset::berth, false));
    executor.runUntilIdle();
    EXPECT_EQ(coordinator->activePresetName(), "berth");
    EXPECT_FALSE(std::filesystem::exists(configURL()));
    EXPECT_TRUE(history->loadIndex().entries.empty());
    const auto bag = settings->bag(builtin::groupingSettings);
    // The file is missing, yet the preset's values are in the live settings: not writing a preset
    // still applies it.
    EXPECT_EQ(bag.values.at("group-by-app"), SettingsValue::boolean(true));
    EXPECT_EQ(settings->bag(builtin::chrome).values.at("edge"), SettingsValue::text("bottom"));
    EXPECT_EQ(coordinator->pinnedMaterial(), FlagshipPresets::berth().config.chrome.material);
}

TEST_F(PresetFlagship, LaunchOverridesStandOverAPresetThatIsNotWritten) {
    struct Case {
        bool write;
        std::optional<bool> grouped;
        bool expectedGrouping;
    };
    // With no write and an override of false the grouping ends up false. With no override the
    // preset's own true stands, and with a write it stands even against an override of false.
    for (const Case& c : std::vector<Case>{
             {false, false, false}, {false, std::nullopt, true}, {true, false, true}}) {
        host->launchGrouped = c.grouped;
        ASSERT_TRUE(coordinator->applyFlagshipPreset(Preset::keel, c.write));
        executor.runUntilIdle();
        EXPECT_EQ(settings->bag(builtin::groupingSettings).values.at("group-by-app"),
                  SettingsValue::boolean(c.expectedGrouping))
            << c.write << " " << c.grouped.value_or(false);
        EXPECT_EQ(std::filesystem::exists(configURL()), c.write);
        // Clears what a writing case leaves, so the next existence check speaks for its own pass.
        // Removing a file that is not there is no error.
        std::filesystem::remove(configURL());
    }

    // A vertical bar on the start side reads back as the left edge, where berth by itself gives
    // the bottom edge.
    host->chromeOverride.orientation = Orientation::vertical;
    host->chromeOverride.crossSide = CrossSide::start;
    ASSERT_TRUE(coordinator->applyFlagshipPreset(Preset::berth, false));
    executor.runUntilIdle();
    EXPECT_EQ(settings->bag(builtin::chrome).values.at("edge"), SettingsValue::text("left"));
}

TEST_F(PresetFlagship, AWrittenPresetIsStoredAsShippedAndKeepsNoVersion) {
    // The same override that moved berth to the left edge, so the bottom edge expected below shows
    // that writing shuts it out.
    host->chromeOverride.orientation = Orientation::vertical;
    host->chromeOverride.crossSide = CrossSide::start;
    ASSERT_TRUE(coordinator->applyFlagshipPreset(Preset::spar, true));
    executor.runUntilIdle();
    const auto stored = PresetEnvelopeIO::decodeEnvelope(*ConfigStore::read(configURL()));
    EXPECT_EQ(stored.envelope.config.chrome.material,
              FlagshipPresets::spar().config.chrome.material);
    EXPECT_EQ(settings->bag(builtin::chrome).values.at("edge"), SettingsValue::text("bottom"))
        << "a written preset takes no launch override";
    EXPECT_TRUE(history->loadIndex().entries.empty());
    EXPECT_EQ(coordinator->activePresetName(), "spar");

    // The same lockfile and configuration as the shipped spar, now arriving as imported bytes.
    // Equal content must not bring the preset's name back.
    PresetEnvelope envelope;
    envelope.lockfile = FlagshipPresets::spar().lockfile;
    envelope.config = FlagshipPresets::spar().config;
    const auto bytes =
        PresetEnvelopeIO::exportPreset(envelope.config, envelope.lockfile, envelope.meta);
    (void)coordinator->applyImportedBytes(bytes, "a file", false);
    // Checked before the executor runs, so the name has to be cleared within the call itself.
    EXPECT_FALSE(coordinator->activePresetName()) << "an import is no shipped preset";
    executor.runUntilIdle();
}

} // namespace
} // namespace vorlane
