// The configuration applier: what it records, the fixed layout manager, and validation that
// neither reads nor changes its record.
#include "Engine/Configuration/ConfigApplier.h"

#include "tests/Engine/Configuration/ConfigSnapshotFixtures.h"

#include "Engine/Contributions/ExtensionError.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace vorlane::testing;

struct Record {
    std::optional<std::string> layoutManager;
    std::optional<std::string> expansion;
    std::optional<std::string> chrome;
    std::vector<std::string> sources;
    bool operator==(const Record&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Record& r) {
    out << r.layoutManager.value_or("<none>") << " / " << r.expansion.value_or("<none>") << " / "
        << r.chrome.value_or("<none>") << " / [";
    for (const auto& s : r.sources) {
        out << s << " ";
    }
    return out << "]";
}

Record recordOf(const ConfigApplier& applier) {
    return {applier.selectedLayoutManagerID(), applier.activeExpansionID(),
            applier.activeChromeID(), applier.loadedSourceIDs()};
}

TEST(ConfigApplier, FreshApplierRecordsTheFirstSnapshot) {
    ConfigApplier applier;
    EXPECT_EQ(recordOf(applier), (Record{}));
    applier.apply(snapshotOf(flex, tower, chromeID, {"s1", "s2", "s1"}, {"ext.only"}));
    EXPECT_EQ(recordOf(applier), (Record{flex, tower, chromeID, {"s1", "s2", "s1"}}));
}

TEST(ConfigApplier, LaterSnapshotsWithTheSameLayoutManagerReplaceTheRest) {
    ConfigApplier applier;
    applier.apply(snapshotOf(flex, tower, chromeID, {"s1", "s2", "s3"}));
    applier.apply(snapshotOf(flex, "other.tower", "other.chrome", {"s9"}));
    EXPECT_EQ(recordOf(applier), (Record{flex, "other.tower", "other.chrome", {"s9"}}));
    applier.apply(snapshotOf(flex, tower, chromeID, {}));
    EXPECT_EQ(recordOf(applier), (Record{flex, tower, chromeID, {}}));
}

TEST(ConfigApplier, RefusesAnotherLayoutManagerAndKeepsItsRecord) {
    const struct {
        const char* what;
        std::string first;
        std::string second;
    } rows[] = {
        {"another identifier", flex, "com.example.grid"},
        {"an identifier differing in case only", flex, "App.vorlane.layout.flex"},
        {"an empty first identifier is still a choice", "", flex},
        {"an empty second identifier", flex, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ConfigApplier applier;
        applier.apply(snapshotOf(row.first, tower, chromeID, {"s1", "s2"}));
        const auto before = recordOf(applier);
        try {
            applier.apply(snapshotOf(row.second, "new.tower", "new.chrome", {"s3"}));
            ADD_FAILURE() << "another layout manager was accepted";
        } catch (const ExtensionError& error) {
            EXPECT_EQ(error, ExtensionError::layoutManagerAlreadyRegistered());
        }
        EXPECT_EQ(recordOf(applier), before);
        // The refusal does not disturb later applies of the chosen layout manager.
        applier.apply(snapshotOf(row.first, "new.tower", "new.chrome", {"s3"}));
        EXPECT_EQ(recordOf(applier), (Record{row.first, "new.tower", "new.chrome", {"s3"}}));
    }
}

TEST(ConfigApplier, ValidateIsTheLockfileCheckAndLeavesTheRecordAlone) {
    ConfigApplier applier;
    applier.apply(snapshotOf(flex, tower, chromeID, {"s1"}));
    const auto before = recordOf(applier);

    Lockfile lockfile;
    for (const auto& id : {flex, tower, std::string("s2")}) {
        lockfile.extensions.push_back({id, {1, 0, 0}, ExtensionSource::bundled(), "A"});
    }
    // A snapshot naming another layout manager still validates: the record is not consulted.
    const auto other = snapshotOf("com.example.grid", tower, chromeID, {"s2"}, {"ext.x"});
    EXPECT_EQ(applier.validate(other, lockfile), ConfigIntegrity::missingID("com.example.grid"));
    const auto lacksChrome = snapshotOf(flex, tower, chromeID, {"s2", "s3"}, {"ext.x"});
    EXPECT_EQ(applier.validate(lacksChrome, lockfile), ConfigIntegrity::missingID(chromeID));
    EXPECT_EQ(applier.validate(lacksChrome, lockfile),
              ConfigIntegrity::check(lacksChrome, lockfile));
    lockfile.extensions.push_back({chromeID, {1, 0, 0}, ExtensionSource::bundled(), "A"});
    EXPECT_EQ(applier.validate(snapshotOf(flex, tower, chromeID, {}, {"ext.x"}), lockfile),
              ConfigIntegrity::ok());
    EXPECT_EQ(recordOf(applier), before);

    // Applying does not validate: a snapshot the lockfile would refuse is recorded.
    applier.apply(lacksChrome);
    EXPECT_EQ(recordOf(applier), (Record{flex, tower, chromeID, {"s2", "s3"}}));
}

} // namespace
} // namespace vorlane
