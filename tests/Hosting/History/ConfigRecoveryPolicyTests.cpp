// Recovering a lost configuration from the retained versions at launch, the status-menu line of
// each outcome, and the two switches in user defaults.
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Hosting/History/ConfigRecoveryPolicy.h"
#include "Hosting/History/DamagedStoreDeclarations.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Hosting/Stores/ConfigStore.h"
#include "tests/Hosting/History/HistoryTestSupport.h"
#include "tests/Hosting/Stores/StoreTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using Lost = ConfigRecoveryPolicy::LostConfiguration;
using Outcome = ConfigRecoveryPolicy::Outcome;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<HistoryEntry> versions(int count) {
    std::vector<HistoryEntry> entries;
    for (int i = 0; i < count; ++i) {
        HistoryEntry entry;
        entry.filename = "v" + std::to_string(i);
        entry.timestamp = test_support::utc(2025, 3, 1 + i, 10, 15);
        entries.push_back(entry);
    }
    return entries;
}

// Applies only the versions named, and records every attempt.
struct ScriptedApply {
    std::set<std::string> applies;
    std::vector<std::string> attempts;
    std::function<bool(const HistoryEntry&)> function() {
        return [this](const HistoryEntry& entry) {
            attempts.push_back(entry.filename);
            return applies.contains(entry.filename);
        };
    }
};

TEST(ConfigRecoveryPolicy, OutcomesFollowTheLossTheSwitchAndTheVersions) {
    const struct {
        const char* name;
        Lost lost;
        bool enabled;
        int count;
        std::set<std::string> applies;
        Outcome expected;
        std::vector<std::string> attempts;
    } rows[] = {
        {"first launch", Lost::absent, true, 0, {}, Outcome::nothingLost(), {}},
        {"first launch, recovery off", Lost::absent, false, 0, {}, Outcome::nothingLost(), {}},
        {"file removed, newest applies",
         Lost::absent,
         true,
         3,
         {"v2", "v0"},
         Outcome::recovered(versions(3)[2]),
         {"v2"}},
        {"refused, newest two fail",
         Lost::refused,
         true,
         3,
         {"v0"},
         Outcome::recovered(versions(3)[0]),
         {"v2", "v1", "v0"}},
        {"refused, no version", Lost::refused, true, 0, {}, Outcome::noUsableVersion(), {}},
        {"every version fails",
         Lost::absent,
         true,
         2,
         {},
         Outcome::noUsableVersion(),
         {"v1", "v0"}},
        {"off with versions", Lost::absent, false, 2, {"v1"}, Outcome::declined(true), {}},
        {"off, refused, none", Lost::refused, false, 0, {}, Outcome::declined(false), {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedApply apply{row.applies, {}};
        EXPECT_EQ(ConfigRecoveryPolicy::recover(row.lost, row.enabled, versions(row.count),
                                                apply.function()),
                  row.expected);
        EXPECT_EQ(apply.attempts, row.attempts);
    }
}

TEST(ConfigRecoveryNoticeText, EachOutcomeHasItsLine) {
    test_support::TimeZoneOverride zone("UTC-1");
    HistoryEntry entry;
    entry.timestamp = test_support::utc(2025, 3, 1, 10, 15, 59);
    EXPECT_EQ(ConfigRecoveryNoticeText::line(Outcome::recovered(entry), true),
              "Your configuration was recovered from the version retained on 2025-03-01 11:15.");
    EXPECT_EQ(ConfigRecoveryNoticeText::line(Outcome::declined(true), true),
              "A retained version of your configuration was available and was not used. The bar "
              "is running the default.");
    EXPECT_EQ(ConfigRecoveryNoticeText::line(Outcome::declined(false), true),
              "Your configuration was lost and recovery is off. The bar is running the default.");
    EXPECT_EQ(ConfigRecoveryNoticeText::line(Outcome::noUsableVersion(), true),
              "Your configuration could not be recovered. The bar is running the default.");
    EXPECT_EQ(ConfigRecoveryNoticeText::line(Outcome::nothingLost(), true), std::nullopt);
    for (const auto& outcome : {Outcome::recovered(entry), Outcome::declined(true),
                                Outcome::declined(false), Outcome::noUsableVersion()}) {
        EXPECT_EQ(ConfigRecoveryNoticeText::line(outcome, false), std::nullopt);
    }
}

TEST(ConfigRecoveryPreferences, OnUnlessFalseIsStored) {
    auto defaults = std::make_shared<platform::InMemoryUserDefaults>();
    ConfigRecoveryPreference recovery(defaults);
    ConfigRecoveryNoticePreference reports(defaults);
    EXPECT_TRUE(recovery.isEnabled());
    EXPECT_TRUE(reports.isEnabled());
    defaults->set("vorlane.startup.recoverLostConfiguration", "no");
    EXPECT_TRUE(recovery.isEnabled()) << "a string counts as unset";
    recovery.setEnabled(false);
    EXPECT_FALSE(recovery.isEnabled());
    EXPECT_EQ(defaults->boolean("vorlane.startup.recoverLostConfiguration"), false);
    EXPECT_TRUE(reports.isEnabled()) << "the two keys are apart";
    reports.setEnabled(false);
    EXPECT_EQ(defaults->boolean("vorlane.startup.reportConfigRecovery"), false);
    EXPECT_FALSE(ConfigRecoveryNoticePreference(defaults).isEnabled());
}

// The launch as the preset coordination runs it: the damaged-store check moves a refused
// configuration file aside and a damaged newest version with it, and the recovery then applies
// the newest version that still imports.
TEST(ConfigRecoveryPolicy, ARefusedFileIsRecoveredFromTheNewestVersionThatImports) {
    test_support::ScratchFolder scratch;
    const auto config = scratch.path() / "config.vorlanepreset";
    const auto history = scratch.path() / "History";
    ConfigStore::setTestOverrideURL(config);
    BarStateStore::setTestOverrideURL(scratch.path() / "state.json");
    HistoryStore::setTestOverrideDirectoryURL(history);

    HistoryStore store;
    HistoryMintOptions options;
    std::vector<HistoryEntry> minted;
    for (int variant : {1, 2, 3}) {
        options.now = test_support::utc(2025, 3, variant, 9, 0);
        minted.push_back(
            *store
                 .mint(test_support::envelopeBytes(test_support::historyConfig(variant)),
                       test_support::historyConfig(variant), options)
                 .entry());
    }
    test_support::writePlain(history / minted[2].filename, "torn");
    test_support::writePlain(config, "torn");

    StoreDamageLedger ledger;
    DamagedStoreDeclarations::assessAndRecordAll(ledger);
    ASSERT_TRUE(ledger.hasDamage("bar-config"));
    EXPECT_EQ(ConfigStore::read(ConfigStore::url()), std::nullopt) << "moved aside";

    std::optional<ConfigSnapshot> applied;
    const auto outcome = ConfigRecoveryPolicy::recover(
        ledger.hasDamage("bar-config") ? Lost::refused : Lost::absent, true,
        store.loadIndex().entries, [&](const HistoryEntry& entry) {
            const auto bytes = store.readSnapshotBytes(entry.id);
            if (!bytes) {
                return false;
            }
            try {
                applied = PresetEnvelopeIO::importPreset(*bytes, BundledPalette{}).snapshot;
                return true;
            } catch (const PresetRefusal&) {
                return false;
            }
        });
    EXPECT_EQ(outcome, Outcome::recovered(minted[1]));
    EXPECT_EQ(applied, test_support::historyConfig(2));

    ConfigStore::setTestOverrideURL(std::nullopt);
    BarStateStore::setTestOverrideURL(std::nullopt);
    HistoryStore::setTestOverrideDirectoryURL(std::nullopt);
}

} // namespace
} // namespace vorlane
