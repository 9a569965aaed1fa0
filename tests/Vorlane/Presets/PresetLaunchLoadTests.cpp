// The launch load: the stored configuration applied without a save, a lost or damaged one
// recovered from the retained versions as far as the user allows, the multiplicity style pinned
// and the placement schema migrated.
#include "tests/Vorlane/Presets/PresetTestSupport.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Hosting/History/DamagedStoreDeclarations.h"
#include "Hosting/Settings/SectionOrderStorage.h"
#include "Hosting/Stores/StatusMenuNotice.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"
#include "tests/Hosting/History/HistoryTestSupport.h"
#include "tests/Hosting/Stores/StoreTestSupport.h"
#include "tests/Support/CapturedDebugLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::CapturedDebugLog;
using test_support::PresetFixture;
using Outcome = ConfigRecoveryPolicy::Outcome;

// Drives the coordinator's launch load against real files in the fixture's folder and checks what
// reaches the settings stores, the log, the saved file and the version history. Tests write a
// configuration (or damage or remove one), call loadPersistedConfig(), then run the executor until
// idle. The split matters: store values are checked right after the call in some tests, while the
// apply and any save that follows it are queued on the executor. The helpers write envelopes, mint
// retained versions and look up stored values and log lines.
class PresetLaunchLoad : public PresetFixture {
protected:
    // A stored configuration whose flex layout and chrome bags are given.
    void storeConfiguration(SettingsBag flex, SettingsBag chromeBag) {
        ConfigSnapshot config = test_support::historyConfig();
        config.layoutManager.settings = std::move(flex);
        config.chromeStrategy.settings = std::move(chromeBag);
        ASSERT_TRUE(ConfigStore::write(test_support::envelopeBytes(config), configURL()));
    }
    // A flex layout bag already at schema version 1, so a load finds nothing to migrate and
    // therefore has no reason to save or to retain a version.
    static SettingsBag migrated() {
        SettingsBag bag;
        bag.values.emplace(std::string(SectionOrderStorage::placementSchemaVersionKey),
                           SettingsValue::integer(1));
        return bag;
    }
    // The variant feeds both the content and the last field of the mint time, so versions differ
    // and a higher variant is the newer one: mint(2) is newer than mint(1). Keep it small enough
    // to stay a valid time field.
    HistoryEntry mint(int variant) {
        HistoryMintOptions options;
        options.now = test_support::utc(2025, 3, 1, 10, 0, variant);
        const auto config = test_support::historyConfig(variant);
        return *history->mint(test_support::envelopeBytes(config), config, options).entry();
    }
    // An absent key gives nullopt, which keeps "never set" distinct from any value that was set;
    // comparing the result with a plain SettingsValue fails when the key is absent.
    std::optional<SettingsValue> stored(const std::string& id, const std::string& key) const {
        const SettingsBag bag = settings->bag(id);
        const auto found = bag.values.find(key);
        return found == bag.values.end() ? std::nullopt : std::optional(found->second);
    }
    // Matches a whole captured line after debugLine() has formatted the text, so a partial message
    // is not found.
    bool logged(const CapturedDebugLog& log, const std::string& line) const {
        return std::ranges::find(log.lines, test_support::debugLine(line)) != log.lines.end();
    }
};

TEST_F(PresetLaunchLoad, AFirstLaunchStartsFromDefaultsAtPlacementSchemaOne) {
    CapturedDebugLog log;
    // False means that no configuration was applied, yet the schema version is still written to
    // the store below while no file and no version are created.
    EXPECT_FALSE(coordinator->loadPersistedConfig());
    executor.runUntilIdle();
    EXPECT_EQ(coordinator->launchRecoveryOutcome(), Outcome::nothingLost());
    EXPECT_TRUE(logged(log, "launch recovery decision: nothingLost"));
    EXPECT_EQ(stored(builtin::flexLayout, "placementSchemaVersion"), SettingsValue::integer(1));
    EXPECT_TRUE(history->loadIndex().entries.empty());
    EXPECT_FALSE(std::filesystem::exists(configURL()));
}

TEST_F(PresetLaunchLoad, TheStoredConfigurationIsAppliedWithoutASave) {
    storeConfiguration(migrated(), SettingsBag::empty());
    CapturedDebugLog log;
    EXPECT_TRUE(coordinator->loadPersistedConfig());
    // Checked before the executor runs: the stores must hold the loaded values when the call
    // returns, not only after the queued apply.
    EXPECT_EQ(stored(builtin::focus, "level"), SettingsValue::integer(0)) << "the stores at once";
    executor.runUntilIdle();
    EXPECT_TRUE(logged(log, "preset imported from persisted config and applied"));
    EXPECT_EQ(coordinator->launchRecoveryOutcome(), Outcome::nothingLost());
    EXPECT_TRUE(history->loadIndex().entries.empty()) << "no migration, no version";
    EXPECT_FALSE(std::filesystem::exists(stateURL())) << "and no save";
}

// A stored length outside its band is told in the log with the setting, the value found and the
// value used (the band's nearer end); one inside its band, however odd, is told nowhere.
TEST_F(PresetLaunchLoad, AStoredNumberOutsideItsBandIsReadAsTheNearerEndAndTold) {
    struct Case {
        const char* label;
        double itemSize;
        double endPad;
        std::vector<ClampedChromeValue> told;
    };
    // The band runs from 0 to 4096 with both ends included: -20 becomes 0, 4096.5 becomes 4096,
    // and exactly 0 or 4096 is left alone and told nowhere.
    const std::vector<Case> cases{
        {"a negative item size", -20, 10, {{"itemSize", -20, 0}}},
        {"above the band", 5000, 4096.5, {{"itemSize", 5000, 4096}, {"endPad", 4096.5, 4096}}},
        {"the ends of the band", 0, 4096, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ConfigSnapshot config = test_support::historyConfig();
        config.chrome.itemSize = c.itemSize;
        config.chrome.endPad = c.endPad;
        ASSERT_TRUE(ConfigStore::write(test_support::envelopeBytes(config), configURL()));
        CapturedDebugLog log;
        ASSERT_TRUE(coordinator->loadPersistedConfig());
        executor.runUntilIdle();
        // The vector comparison also fixes the order, itemSize before endPad. As the same
        // coordinator serves all cases, the last one, which expects an empty list, proves that
        // each load replaces the values clamped by the load before.
        EXPECT_EQ(coordinator->launchClampedValues(), c.told);
        std::vector<std::string> lines;
        for (const auto& value : c.told) {
            lines.push_back(test_support::debugLine(
                StatusMenuNoticeText::clampedLine("The persisted config", value)));
        }
        // Only the clamp lines are picked out by their shared wording, so the comparison catches
        // an extra line as well as a missing one.
        std::vector<std::string> toldLines;
        std::ranges::copy_if(log.lines, std::back_inserter(toldLines), [](const std::string& line) {
            return line.find("the nearest it allows") != std::string::npos;
        });
        EXPECT_EQ(toldLines, lines);
    }
    // The loop builds its expected lines with the same function the comparison relies on, so a
    // changed wording could pass there; this literal pins the text itself.
    EXPECT_EQ(StatusMenuNoticeText::clampedLine("The persisted config", {"itemSize", -20, 0}),
              "The persisted config held itemSize -20; the bar uses 0, the nearest it allows.");
}

TEST_F(PresetLaunchLoad, PinsTheMultiplicityStyleOnlyWhenTheConfigurationHasNone) {
    struct Case {
        std::optional<std::string> style;
        std::string expected;
    };
    // With no style the load stores "count"; with "dots" it keeps "dots" and the pinning line must
    // be absent from the log.
    for (const Case& c : std::vector<Case>{{std::nullopt, "count"}, {"dots", "dots"}}) {
        SettingsBag chromeBag;
        if (c.style) {
            chromeBag.values.emplace("multiplicity-style", SettingsValue::text(*c.style));
        }
        storeConfiguration(migrated(), chromeBag);
        CapturedDebugLog log;
        ASSERT_TRUE(coordinator->loadPersistedConfig());
        EXPECT_EQ(stored(builtin::chrome, "multiplicity-style"), SettingsValue::text(c.expected));
        EXPECT_EQ(logged(log, "restored configuration pinned to the multiplicity style it "
                              "already drew"),
                  !c.style);
        // Drains the queued apply before the next case writes its own configuration.
        executor.runUntilIdle();
    }
}

// Each way a bar comes to stand on its defaults, then a save and the load of the next start: the
// style of several windows drawn before is the one drawn after (a configuration that names none
// is taken for an older bar's and pinned to the count badge).
TEST_F(PresetLaunchLoad, TheMultiplicityStyleOfADefaultBarIsTheSameAfterARestart) {
    using Chrome = BundledChromeStrategyExtension;
    struct Case {
        const char* name;
        std::function<void()> standOnDefaults;
    };
    const std::vector<Case> cases{
        {"a first launch",
         [this] {
             EXPECT_FALSE(coordinator->loadPersistedConfig());
             EXPECT_TRUE(
                 coordinator->applyFlagshipPreset(PresetCoordinator::FlagshipPreset::berth, false));
         }},
        {"a shipped preset chosen",
         [this] {
             EXPECT_TRUE(
                 coordinator->applyFlagshipPreset(PresetCoordinator::FlagshipPreset::keel, true));
         }},
        {"every setting reset",
         [this] { coordinator->resetConfiguration(BarResetScope::allSettings); }},
    };
    // An unset style goes in as nullopt, so the result is the style a bar really draws, whether or
    // not a value is stored.
    const auto drawn = [this] {
        const auto style = stored(builtin::chrome, "multiplicity-style");
        return rawValue(Chrome::multiplicityStyle(style ? style->asText() : std::nullopt));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(configURL());
        // Clears the style left by the previous case, which would otherwise hide what this way of
        // reaching the defaults does.
        settings->seed(SettingsBag::empty(), builtin::chrome);
        c.standOnDefaults();
        executor.runUntilIdle();
        const std::string before = drawn();
        EXPECT_EQ(before, "dots");
        // The saved file has to name "dots" outright. If it left the style out, the next load
        // would pin "count" and the bar would change from dots to count across the restart.
        coordinator->persistConfiguration();

        // Stands in for the restart: with the chrome bag emptied, only the saved file can supply
        // the style.
        settings->seed(SettingsBag::empty(), builtin::chrome);
        ASSERT_TRUE(coordinator->loadPersistedConfig());
        executor.runUntilIdle();
        EXPECT_EQ(drawn(), before);
    }
}

TEST_F(PresetLaunchLoad, AConfigurationBeforeThePlacementSchemaIsMigratedSavedAndKept) {
    // The empty flex bag carries no schema version, which is what makes this load migrate.
    storeConfiguration(SettingsBag::empty(), SettingsBag::empty());
    CapturedDebugLog log;
    ASSERT_TRUE(coordinator->loadPersistedConfig());
    EXPECT_EQ(stored(builtin::flexLayout, "placementSchemaVersion"), SettingsValue::integer(1));
    EXPECT_FALSE(logged(log, "config persisted")) << "the save waits for the apply";
    executor.runUntilIdle();
    EXPECT_TRUE(logged(log, "placement schema migrated to version 1"));
    // This local hides the fixture's stored() for the rest of the test, so store lookups have to
    // come before it.
    const auto stored = PresetEnvelopeIO::decodeEnvelope(*ConfigStore::read(configURL()));
    EXPECT_EQ(stored.envelope.config.layoutManager.settings.values.count("placementSchemaVersion"),
              1u);
    EXPECT_EQ(history->loadIndex().entries.size(), 1u);
}

TEST_F(PresetLaunchLoad, ALostConfigurationIsRecoveredFromTheNewestUsableVersion) {
    struct Case {
        const char* name;
        bool damaged;
        bool recoveryOn;
        bool newestReadable;
    };
    const std::vector<Case> cases{
        {"damaged, newest used", true, true, true},
        {"missing, unreadable newest skipped", false, true, false},
        {"recovery off", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // History, configuration file and damage ledger all outlive a loop pass, so each is
        // cleared to keep one case's versions or damage out of the next.
        std::filesystem::remove_all(folder.path() / "History");
        std::filesystem::remove(configURL());
        ledger->clear();
        const HistoryEntry older = mint(1);
        const HistoryEntry newer = mint(2);
        if (!c.newestReadable) {
            // Overwritten after minting, so the version is still retained but its content cannot
            // be decoded; recovery must step past variant 2 and use variant 1.
            test_support::writePlain(history->directory() / newer.filename, "garbage");
        }
        if (c.damaged) {
            test_support::writePlain(configURL(), "garbage");
            // The damage has to be in the ledger before the load. The missing case records nothing
            // and is recognised by the absent file alone.
            ledger->assessAndRecord(DamagedStoreDeclarations::configDeclaration(configURL()));
        }
        // Set in every pass, since the value would otherwise carry over from the case before.
        defaults->set("vorlane.startup.recoverLostConfiguration", c.recoveryOn);

        const bool applied = coordinator->loadPersistedConfig();
        executor.runUntilIdle();
        if (!c.recoveryOn) {
            EXPECT_FALSE(applied);
            EXPECT_EQ(coordinator->launchRecoveryOutcome(), Outcome::declined(true));
            continue;
        }
        EXPECT_TRUE(applied);
        const HistoryEntry& expected = c.newestReadable ? newer : older;
        EXPECT_EQ(coordinator->launchRecoveryOutcome(), Outcome::recovered(expected));
    }
}

// A launch pointed at a file that does not exist yet, outside the folder that holds the
// retained versions, starts afresh: the versions are the other file's, so nothing is recovered
// and no line says so. Once that file exists and is damaged, it was lost, and the retained
// version comes back; a missing file beside the History folder was lost too.
TEST_F(PresetLaunchLoad, ANewFileAwayFromTheRetainedVersionsIsAFirstStartNotARecovery) {
    const HistoryEntry retained = mint(1);
    configName = "elsewhere/named.vorlanepreset";
    std::filesystem::create_directories(configURL().parent_path());
    ASSERT_FALSE(std::filesystem::exists(configURL()));

    // The file is absent and its folder is not the one holding History, so the version minted
    // above must be left unused.
    EXPECT_FALSE(coordinator->loadPersistedConfig());
    executor.runUntilIdle();
    EXPECT_EQ(coordinator->launchRecoveryOutcome(), Outcome::nothingLost());
    EXPECT_EQ(ConfigRecoveryNoticeText::line(coordinator->launchRecoveryOutcome(), true),
              std::nullopt);

    test_support::writePlain(configURL(), "garbage");
    ledger->assessAndRecord(DamagedStoreDeclarations::configDeclaration(configURL()));
    // Same path and same version as before, but now the file exists and is recorded as damaged.
    // Distance from the History folder therefore matters only for a missing file.
    EXPECT_TRUE(coordinator->loadPersistedConfig());
    executor.runUntilIdle();
    EXPECT_EQ(coordinator->launchRecoveryOutcome(), Outcome::recovered(retained));

    configName = "config.vorlanepreset";
    std::filesystem::remove(configURL());
    // The old ledger still records the damage to the other file. A fresh one is put in place
    // before build(), so this last load rests on the missing file alone.
    ledger = std::make_shared<StoreDamageLedger>();
    build();
    EXPECT_TRUE(coordinator->loadPersistedConfig());
    executor.runUntilIdle();
    EXPECT_EQ(coordinator->launchRecoveryOutcome(), Outcome::recovered(retained))
        << "a missing file beside the History folder was lost";
}

} // namespace
} // namespace vorlane
