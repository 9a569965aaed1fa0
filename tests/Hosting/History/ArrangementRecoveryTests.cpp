// The one-time recovery of per-item edits and groups that older layouts kept outside the
// bar-state file.
#include "Hosting/History/ArrangementRecovery.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Json/JsonWriter.h"
#include "tests/Hosting/History/HistoryTestSupport.h"
#include "tests/Hosting/Stores/StoreTestSupport.h"
#include "tests/Support/CapturedDebugLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test_support::sampleBarState;
using test_support::ScratchFolder;
using test_support::textOf;
using test_support::writePlain;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

template <class T> json arrayOf(const std::vector<T>& values) {
    json array = json::array();
    for (const auto& value : values) {
        array.push_back(toJson(value));
    }
    return array;
}

// A configuration document of an older layout: `config` holds the given edit lists.
std::string olderConfiguration(std::int64_t version, const json& edits) {
    json document = {{"formatVersion", version},
                     {"meta", {{"name", ""}, {"author", ""}, {"description", ""}}},
                     {"config", edits}};
    return document.dump();
}

class ArrangementRecoveryTest : public ::testing::Test {
protected:
    ScratchFolder scratch;
    fs::path config = scratch.path() / "config.vorlanepreset";
    fs::path state = scratch.path() / "state.json";
    fs::path history = scratch.path() / "History";
    fs::path roster = scratch.path() / "usergroups.json";
    std::shared_ptr<platform::InMemoryUserDefaults> defaults =
        std::make_shared<platform::InMemoryUserDefaults>();
    ArrangementRecoveryRecord record{defaults};
    BarStateStore store{std::make_shared<StoreDamageLedger>()};
    const BarState sample = sampleBarState(2, 5);

    void SetUp() override {
        ConfigStore::setTestOverrideURL(config);
        BarStateStore::setTestOverrideURL(state);
        HistoryStore::setTestOverrideDirectoryURL(history);
        ArrangementRecovery::setTestOverrideRetiredRosterURL(roster);
    }
    void TearDown() override {
        ConfigStore::setTestOverrideURL(std::nullopt);
        BarStateStore::setTestOverrideURL(std::nullopt);
        HistoryStore::setTestOverrideDirectoryURL(std::nullopt);
        ArrangementRecovery::setTestOverrideRetiredRosterURL(std::nullopt);
    }

    BarState recover() { return ArrangementRecovery::stateForLaunch(store, record); }

    void persist(const BarState& value) {
        ASSERT_TRUE(BarStateStore(std::make_shared<StoreDamageLedger>()).persist(value, state));
    }

    // A retained version whose "config" holds the edits.
    void retain(const json& edits, int at) {
        const std::string text = olderConfiguration(7, edits);
        HistoryMintOptions options;
        options.kind = HistoryEntryKind::imported;
        options.now = test_support::utc(2025, 3, 1, 10, at);
        HistoryStore(history).mint(test_support::bytesOf(text), test_support::historyConfig(at),
                                   options);
    }
};

TEST_F(ArrangementRecoveryTest, OnceRunItReadsNothingButTheStateFile) {
    record.markRun();
    writePlain(config, olderConfiguration(5, {{"overrides", arrayOf(sample.placementOverrides)}}));
    writePlain(roster, arrayOf(sample.groups).dump());
    EXPECT_EQ(recover(), BarState::empty());
    EXPECT_FALSE(fs::exists(state));
}

TEST_F(ArrangementRecoveryTest, ACurrentStateWithNothingStrandedIsLeftAsItIs) {
    persist(sample);
    const std::string before = textOf(state);
    test_support::CapturedDebugLog log;
    EXPECT_EQ(recover(), sample);
    EXPECT_EQ(textOf(state), before);
    EXPECT_TRUE(record.hasRun());
    EXPECT_THAT(log.lines, ElementsAre("[vorlane] arrangement recovery: nothing was stranded"));
}

TEST_F(ArrangementRecoveryTest, EditsInAnOlderConfigurationFileAreMovedIntoTheState) {
    const std::vector<PresetOverride> pins(sample.placementOverrides.begin(),
                                           sample.placementOverrides.begin() + 2);
    writePlain(config, olderConfiguration(5, {{"overrides", arrayOf(pins)},
                                              {"renderOverrides", arrayOf(sample.renderOverrides)},
                                              {"layoutManager", "ignored"}}));
    test_support::CapturedDebugLog log;
    const BarState recovered = recover();
    EXPECT_EQ(recovered, BarState::make({}, pins, {}, sample.renderOverrides, {}));
    EXPECT_EQ(BarStateStore(std::make_shared<StoreDamageLedger>()).load(state), recovered);
    EXPECT_TRUE(record.hasRun());
    EXPECT_THAT(log.lines, ElementsAre("[vorlane] arrangement recovery: 0 groups, 2 placement, 0 "
                                       "membership, 1 look"));
}

TEST_F(ArrangementRecoveryTest, TheRetainedVersionsAreSearchedNewestFirst) {
    writePlain(config, olderConfiguration(7, json::object()));
    const auto membership = sample.membershipOverrides;
    std::vector<MembershipOverrideRecord> older = membership;
    older[0].sourceID = "app.vorlane.folders";
    retain({{"membershipOverrides", arrayOf(older)}}, 1);
    retain({{"membershipOverrides", arrayOf(membership)}}, 2);
    retain(json::object(), 3);
    retain(json::object(), 4);
    EXPECT_EQ(recover().membershipOverrides, membership);
}

TEST_F(ArrangementRecoveryTest, OnlyTheOldestVersionCarryingEditsIsFound) {
    retain({{"membershipOverrides", arrayOf(sample.membershipOverrides)}}, 1);
    retain(json::object(), 2);
    retain(json::object(), 3);
    EXPECT_EQ(recover().membershipOverrides, sample.membershipOverrides);
}

TEST_F(ArrangementRecoveryTest, FilesOfOtherVersionsOrShapesYieldNothing) {
    for (const std::string& text :
         {olderConfiguration(9, {{"overrides", arrayOf(sample.placementOverrides)}}),
          olderConfiguration(0, {{"overrides", arrayOf(sample.placementOverrides)}}),
          std::string(R"({"config":{"overrides":[]}})"), std::string("AA01 a package")}) {
        SCOPED_TRACE(text);
        writePlain(config, text);
        EXPECT_EQ(recover(), BarState::empty());
    }
}

TEST_F(ArrangementRecoveryTest, GroupsComeFromTheRetiredRosterWhenTheStateHasNone) {
    writePlain(roster, arrayOf(sample.groups).dump());
    const BarState recovered = recover();
    EXPECT_EQ(recovered.groups, sample.groups);
    EXPECT_EQ(recovered.groups.size(), 2U);
}

TEST_F(ArrangementRecoveryTest, ABrokenRosterGivesNoGroups) {
    writePlain(roster, "[{\"name\":1}]");
    EXPECT_EQ(recover(), BarState::empty());
    EXPECT_TRUE(record.hasRun());
}

TEST_F(ArrangementRecoveryTest, OnlyAnAllEmptySetOfEditsIsFilled) {
    BarState one = BarState::make({}, {sample.placementOverrides[0]}, {}, {}, {});
    persist(one);
    writePlain(config,
               olderConfiguration(5, {{"renderOverrides", arrayOf(sample.renderOverrides)}}));
    EXPECT_EQ(recover(), one);
}

TEST_F(ArrangementRecoveryTest, ItemPreferencesAreKeptAndAnOlderFormatIsWrittenOnce) {
    BarState older = BarState::make(sample.groups, sample.placementOverrides, {}, {},
                                    sample.itemPreferenceOverrides);
    older.formatVersion = 3;
    persist(older);
    const BarState recovered = recover();
    EXPECT_EQ(recovered.formatVersion, 7);
    EXPECT_EQ(recovered.itemPreferenceOverrides, sample.itemPreferenceOverrides);
    EXPECT_EQ(BarStateStore(std::make_shared<StoreDamageLedger>()).load(state).formatVersion, 7);
}

TEST_F(ArrangementRecoveryTest, AFailedWriteLeavesTheFlagForTheNextLaunch) {
    writePlain(scratch.path() / "blocker", "a file");
    BarStateStore::setTestOverrideURL(scratch.path() / "blocker" / "state.json");
    writePlain(roster, arrayOf(sample.groups).dump());
    test_support::CapturedDebugLog log;
    EXPECT_EQ(recover(), BarState::empty());
    EXPECT_FALSE(record.hasRun());
    EXPECT_THAT(log.lines, ElementsAre("[vorlane] arrangement recovery: the state write failed, so "
                                       "nothing is recorded"));
}

TEST_F(ArrangementRecoveryTest, ALatchedStoreIsLeftAlone) {
    // A damaged state file whose aside name is too long to exist cannot be moved: the store
    // latches, whatever the process may do.
    const fs::path unmovable = scratch.path() / (std::string(245, 'x') + ".json");
    writePlain(unmovable, "damaged");
    BarStateStore::setTestOverrideURL(unmovable);
    writePlain(roster, arrayOf(sample.groups).dump());
    EXPECT_EQ(recover(), BarState::empty());
    EXPECT_TRUE(store.isPersistLatched());
    EXPECT_FALSE(record.hasRun());
    EXPECT_EQ(textOf(unmovable), "damaged");
}

TEST(ArrangementRecoveryRecord, FalseUntilMarked) {
    auto defaults = std::make_shared<platform::InMemoryUserDefaults>();
    ArrangementRecoveryRecord record(defaults);
    EXPECT_FALSE(record.hasRun());
    defaults->set("vorlane.state.arrangementRecovered", "yes");
    EXPECT_FALSE(record.hasRun());
    record.markRun();
    EXPECT_TRUE(ArrangementRecoveryRecord(defaults).hasRun());
}

} // namespace
} // namespace vorlane
