// The damaged retained version check: its verdict over rebuilt indexes, and whole runs over a
// scratch History folder with the real store, the real rebuild and staged write failures.
#include "Probes/Versions/HistoryDamagedSnapshotLogProbe.h"

#include "Hosting/History/HistorySnapshotFilename.h"
#include "Hosting/History/HistoryStore.h"
#include "tests/Probes/ProbeTestSupport.h"
#include "tests/Support/CapturedDebugLog.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace vorlane::probes {
namespace {

namespace fs = std::filesystem;
using probes::test_support::RecordedOutput;
using vorlane::test_support::ScratchFolder;

constexpr std::string_view damaged = "20260101T000000000Z-999997-automatic-0123abcd.vorlanepreset";
constexpr std::string_view sibling = "20260101T000000000Z-000001-imported-89abcdef.vorlanepreset";

TEST(HistoryDamagedSnapshotLogProbe, OnlyTheSiblingAloneInTheIndexPasses) {
    const struct {
        std::size_t count;
        std::optional<std::string> first;
        DamagedRebuildVerdict verdict;
    } cases[] = {
        {1, std::string(sibling), {"OK", 0}},
        {1, std::string(damaged), {"FAIL: the damaged file itself entered the rebuilt index", 1}},
        {2,
         std::string(sibling),
         {"FAIL: expected exactly the one real sibling to survive, got 2", 1}},
        {2,
         std::string(damaged),
         {"FAIL: expected exactly the one real sibling to survive, got 2", 1}},
        {0, std::nullopt, {"FAIL: expected exactly the one real sibling to survive, got 0", 1}},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(judgeDamagedRebuild(entry.count, entry.first, damaged), entry.verdict)
            << entry.count << " " << entry.first.value_or("none");
    }
}

class DamagedRebuildRun : public ::testing::Test {
protected:
    ScratchFolder scratch{"vorlane-damaged-rebuild"};
    RecordedOutput recorded;
    DamagedRebuildStaging staging;

    void SetUp() override {
        previous = HistoryStore::testOverrideDirectoryURL();
        staging.historyFolder = scratch.path() / "History";
        staging.mintedAt = StoredDate::fromUnixSeconds(1'767'225'600.0);
        staging.damagedAt = StoredDate::fromUnixSeconds(1'767'225'601.5);
        staging.damagedId = "5e1f00aa-0000-4000-8000-000000000000";
    }
    void TearDown() override { HistoryStore::setTestOverrideDirectoryURL(previous); }

    std::string damagedName() const {
        return HistorySnapshotFilename::make(staging.damagedAt, damagedSnapshotSequence,
                                             HistoryEntryKind::automatic, staging.damagedId);
    }

    std::vector<std::string> run() {
        ProbeReport report(recorded.output());
        runDamagedRebuild(report, staging);
        return recorded.lines();
    }

    std::optional<fs::path> previous;
};

TEST_F(DamagedRebuildRun, TheRealRebuildDropsTheDamagedFileAndKeepsTheSibling) {
    const auto lines = run();
    const std::vector<std::string> expected{"damaged-filename=" + damagedName(),
                                            "rebuilt-entry-count=1", "OK"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(recorded.exits, std::vector<int>{0});

    // The damaged file is named like an automatic version, so only its content is wrong.
    const auto parsed = HistorySnapshotFilename::parse(damagedName());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->kind, HistoryEntryKind::automatic);
    // The run leaves its folder as it made it: the minted version, the index and the damaged
    // file with its text.
    EXPECT_EQ(HistoryStore::testOverrideDirectoryURL(), staging.historyFolder);
    const auto names = ScratchFolder::namesIn(staging.historyFolder);
    ASSERT_EQ(names.size(), 3u);
    std::ifstream in(staging.historyFolder / damagedName());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, damagedSnapshotText);
    const auto index = HistoryStore::readIndexFile(staging.historyFolder);
    ASSERT_TRUE(index);
    ASSERT_EQ(index->entries.size(), 1u);
    EXPECT_EQ(index->entries.front().kind, HistoryEntryKind::imported);
    EXPECT_NE(index->entries.front().filename, damagedName());
}

TEST_F(DamagedRebuildRun, WithTheDebugLogOnTheVerdictStaysAndTheLogNamesTheDroppedFile) {
    std::vector<std::string> lines;
    std::vector<std::string> logged;
    {
        vorlane::test_support::CapturedDebugLog log;
        lines = run();
        logged = log.lines;
    }
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "rebuilt-entry-count=1");
    EXPECT_EQ(lines[2], "OK");
    const auto dropped = std::count_if(logged.begin(), logged.end(), [&](const std::string& line) {
        return line.find("dropped " + damagedName()) != std::string::npos;
    });
    EXPECT_EQ(dropped, 1);
}

TEST_F(DamagedRebuildRun, AStagingStepThatFailsEndsTheRunWithItsOwnLine) {
    enum class Block { folderIsAFile, damagedPathIsAFolder };
    const struct {
        Block block;
        std::string linePrefix;
    } cases[] = {
        {Block::folderIsAFile, "FAIL: could not mint the real sibling snapshot the probe needs"},
        {Block::damagedPathIsAFolder, "FAIL: could not write the damaged fixture file: "},
    };
    for (const auto& entry : cases) {
        ScratchFolder own{"vorlane-damaged-rebuild-block"};
        staging.historyFolder = own.path() / "History";
        if (entry.block == Block::folderIsAFile) {
            std::ofstream(staging.historyFolder) << "in the way";
        } else {
            fs::create_directories(staging.historyFolder / damagedName());
        }
        RecordedOutput output;
        ProbeReport report(output.output());
        runDamagedRebuild(report, staging);
        const auto lines = output.lines();
        ASSERT_EQ(lines.size(), 1u) << entry.linePrefix;
        EXPECT_TRUE(lines.front().starts_with(entry.linePrefix)) << lines.front();
        // An error's text follows the write failure's line.
        if (entry.block == Block::damagedPathIsAFolder) {
            EXPECT_GT(lines.front().size(), entry.linePrefix.size());
        }
        EXPECT_EQ(output.exits, std::vector<int>{1}) << entry.linePrefix;
    }
}

} // namespace
} // namespace vorlane::probes
