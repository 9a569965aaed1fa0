// The damaged store probe's readings: where the rename aside put a file, which reports it picks,
// what a user reads of one, and how it words a gesture that did or did not land.
#include "Probes/Stores/DamagedStoreProbe.h"

#include "Hosting/History/HistoryEntry.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Platform/Crypto/Uuid.h"
#include "Platform/Storage/AtomicFile.h"

#include <gtest/gtest.h>

#include <system_error>

namespace vorlane::probes {
namespace {

namespace fs = std::filesystem;

class DamagedStoreScratchFolder {
public:
    DamagedStoreScratchFolder()
        : path_(fs::temp_directory_path() / ("damaged-store-tests-" + platform::makeUuidString())) {
        fs::create_directories(path_);
    }
    ~DamagedStoreScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }
    void touch(const std::string& name) const {
        platform::writeFileAtomically(path_ / name, std::string_view("x"));
    }

private:
    fs::path path_;
};

TEST(DamagedStoreProbe, TheRenamedCopyIsFoundByItsStemAndMarker) {
    const struct {
        std::vector<std::string> names;
        std::string file;
        std::optional<std::string> found;
    } cases[] = {
        {{"config.vorlanepreset", "config (unreadable).vorlanepreset"},
         "config.vorlanepreset",
         "config (unreadable).vorlanepreset"},
        {{"config.vorlanepreset", "config (unreadable) 2.vorlanepreset"},
         "config.vorlanepreset",
         "config (unreadable) 2.vorlanepreset"},
        {{"state.json", "state (unreadable).json", "config (unreadable).vorlanepreset"},
         "state.json",
         "state (unreadable).json"},
        // Neither another store's copy nor a name without the marker counts.
        {{"config (unreadable).vorlanepreset", "state-repaired.json", "state (broken).json"},
         "state.json",
         std::nullopt},
        {{}, "state.json", std::nullopt},
    };
    for (const auto& entry : cases) {
        const DamagedStoreScratchFolder folder;
        for (const auto& name : entry.names) {
            folder.touch(name);
        }
        const auto found = findRenamedAside(folder.path() / entry.file);
        const auto expected =
            entry.found ? std::optional(folder.path() / *entry.found) : std::optional<fs::path>();
        EXPECT_EQ(found, expected) << entry.file << " among " << entry.names.size();
    }
}

TEST(DamagedStoreProbe, AMissingFolderHoldsNoRenamedCopy) {
    const DamagedStoreScratchFolder folder;
    EXPECT_EQ(findRenamedAside(folder.path() / "gone" / "state.json"), std::nullopt);
}

StoreDamage damage(std::string storeKey, fs::path file) {
    StoreDamage report;
    report.storeKey = std::move(storeKey);
    report.subject = "Subject.";
    report.consequence = "Consequence.";
    report.refusal = "Refusal.";
    report.remedy = "Remedy.";
    report.fileURL = std::move(file);
    report.wasPreserved = true;
    return report;
}

TEST(DamagedStoreProbe, ReportsArePickedByStoreAndRenamedFile) {
    const fs::path renamed("/h/History/v1 (unreadable).vorlanepreset");
    const fs::path other("/h/History/v2 (unreadable).vorlanepreset");
    const struct {
        StoreDamage report;
        std::optional<fs::path> renamed;
        bool matches;
    } cases[] = {
        {damage("bar-history", renamed), renamed, true},
        {damage("bar-history", other), renamed, false},
        {damage("bar-config", renamed), renamed, false},
        {damage("bar-history", renamed), std::nullopt, false},
        {damage("bar-history", fs::path()), std::nullopt, false},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(isRenamedSnapshotReport(entry.report, entry.renamed), entry.matches)
            << entry.report.storeKey << " " << entry.report.fileURL;
    }
    EXPECT_TRUE(reportsIncludeStateStore(
        {damage("bar-config", renamed), damage(std::string(BarStateStore::storeKey), other)}));
    EXPECT_FALSE(
        reportsIncludeStateStore({damage("bar-config", renamed), damage("bar-history", other)}));
    EXPECT_FALSE(reportsIncludeStateStore({}));
}

TEST(DamagedStoreProbe, AReportReadsAsSubjectConsequenceRefusalAndRemedy) {
    EXPECT_EQ(damageReportText(damage("bar-state", "/x")),
              "Subject. Consequence. Refusal. Remedy.");
}

TEST(DamagedStoreProbe, EntriesDifferByTheirFileName) {
    HistoryEntry first;
    first.filename = "a.vorlanepreset";
    HistoryEntry same = first;
    HistoryEntry second;
    second.filename = "b.vorlanepreset";
    EXPECT_FALSE(entryFilenameDiffers(first, same));
    EXPECT_TRUE(entryFilenameDiffers(first, second));
}

TEST(DamagedStoreProbe, TheDamagedConfigurationIsTheFirstHalfRoundedDown) {
    const struct {
        std::vector<std::uint8_t> bytes;
        std::vector<std::uint8_t> half;
    } cases[] = {
        {{1, 2, 3, 4}, {1, 2}},
        {{1, 2, 3, 4, 5}, {1, 2}},
        {{7}, {}},
        {{}, {}},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(firstHalf(entry.bytes), entry.half) << entry.bytes.size();
    }
}

TEST(DamagedStoreProbe, AGestureLandsOnlyWhenAllThreeCountsGrow) {
    const GestureCounts before{1, 2, 0};
    const struct {
        GestureCounts after;
        bool landed;
        std::string detail;
    } cases[] = {
        {{2, 3, 1}, true, "a group, a pin, and a look edit all landed"},
        {{2, 3, 0}, false, "groups 1\u21922 pins 2\u21923 looks 0\u21920"},
        {{1, 5, 4}, false, "groups 1\u21921 pins 2\u21925 looks 0\u21924"},
        {{3, 2, 1}, false, "groups 1\u21923 pins 2\u21922 looks 0\u21921"},
        {{0, 0, 0}, false, "groups 1\u21920 pins 2\u21920 looks 0\u21920"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(gestureLanded(before, entry.after), entry.landed) << entry.detail;
        EXPECT_EQ(gestureDetail(before, entry.after), entry.detail);
    }
}

} // namespace
} // namespace vorlane::probes
