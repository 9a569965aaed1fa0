// The history store on a scratch folder: minting with deduplication and pruning, loading and
// rebuilding the index, reading versions back, and the store's answers when writes fail.
#include "Hosting/History/HistorySnapshotFilename.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Stores/SupportDirectory.h"
#include "Platform/Crypto/Uuid.h"
#include "Platform/Json/JsonWriter.h"
#include "tests/Hosting/History/HistoryTestSupport.h"
#include "tests/Hosting/Stores/StoreTestSupport.h"
#include "tests/Support/CapturedDebugLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlane {
namespace {

namespace fs = std::filesystem;
using test_support::bytesOf;
using test_support::envelopeBytes;
using test_support::historyConfig;
using test_support::ScratchFolder;
using test_support::textOf;
using test_support::utc;
using test_support::writePlain;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const StoredDate t0 = utc(2025, 3, 1, 10, 15, 0, 250);

StoredDate later(int milliseconds) {
    return StoredDate{t0.secondsSinceReferenceDate + milliseconds / 1000.0};
}

std::uint64_t sequenceOf(const std::string& filename) {
    return std::stoull(filename.substr(20, 6));
}

std::vector<std::string> filenamesOf(const HistoryIndex& index) {
    std::vector<std::string> names;
    for (const auto& entry : index.entries) {
        names.push_back(entry.filename);
    }
    return names;
}

class HistoryStoreTest : public ::testing::Test {
protected:
    ScratchFolder scratch;
    fs::path folder = scratch.path() / "History";
    HistoryStore store{folder};

    HistoryMintReport mint(const ConfigSnapshot& config,
                           HistoryEntryKind kind = HistoryEntryKind::automatic,
                           std::int64_t cap = 100, bool deduplicates = true, int at = 0) {
        HistoryMintOptions options;
        options.kind = kind;
        options.automaticCap = cap;
        options.now = later(at);
        options.deduplicates = deduplicates;
        return mintWith(store, config, options);
    }

    static HistoryMintReport mintWith(HistoryStore& target, const ConfigSnapshot& config,
                                      const HistoryMintOptions& options) {
        return target.mint(envelopeBytes(config), config, options);
    }

    HistoryEntry minted(const HistoryMintReport& report) {
        EXPECT_TRUE(report.entry().has_value()) << "not minted";
        return report.entry().value_or(HistoryEntry{});
    }

    std::vector<std::string> folderNames() const { return ScratchFolder::namesIn(folder); }

    // Writes an index file holding these entries, as the store would.
    void writeIndexFile(const std::vector<HistoryEntry>& entries) {
        platform::writeFileAtomically(folder / HistoryStore::indexFileName,
                                      platform::dumpCompact(toJson(HistoryIndex{entries})));
    }
};

TEST_F(HistoryStoreTest, LoadingWithoutAFolderLeavesAnEmptyIndexBehind) {
    EXPECT_THAT(store.loadIndex().entries, IsEmpty());
    EXPECT_THAT(folderNames(), ElementsAre("history-index.json"));
    EXPECT_EQ(textOf(folder / "history-index.json"), R"({"entries":[]})");
}

TEST_F(HistoryStoreTest, FirstMintWritesTheSnapshotAndItsEntry) {
    const auto bytes = envelopeBytes(historyConfig(), "Built 2025-03-01 10:00");
    HistoryMintOptions options;
    options.now = t0;
    options.writtenByBuild = "Built 2025-03-01 10:00";
    const auto report = store.mint(bytes, historyConfig(), options);
    const HistoryEntry entry = minted(report);
    EXPECT_THAT(report.unevicted, IsEmpty());
    EXPECT_FALSE(report.wasNotWritten());

    EXPECT_EQ(entry.filename, HistorySnapshotFilename::make(t0, sequenceOf(entry.filename),
                                                            HistoryEntryKind::automatic, entry.id));
    EXPECT_TRUE(entry.filename.starts_with("20250301T101500250Z-"));
    EXPECT_THAT(entry.diffSummary, ElementsAre("initial snapshot"));
    EXPECT_EQ(entry.formatVersion, 7);
    EXPECT_EQ(entry.timestamp, t0);
    EXPECT_EQ(entry.kind, HistoryEntryKind::automatic);
    EXPECT_EQ(entry.writtenByBuild, "Built 2025-03-01 10:00");
    EXPECT_TRUE(platform::isUuidString(entry.id));

    EXPECT_EQ(platform::readFile(folder / entry.filename), bytes) << "the bytes, unchanged";
    EXPECT_EQ(store.loadIndex(), HistoryIndex{{entry}});
    EXPECT_EQ(textOf(folder / "history-index.json"),
              platform::dumpCompact(toJson(HistoryIndex{{entry}})));
}

TEST_F(HistoryStoreTest, AnEqualAutomaticVersionIsDeduplicatedWithoutUsingASequenceNumber) {
    const HistoryEntry first = minted(mint(historyConfig()));
    const std::string indexBefore = textOf(folder / "history-index.json");

    const auto again = mint(historyConfig(), HistoryEntryKind::automatic, 100, true, 1);
    EXPECT_EQ(again.version, HistoryMintReport::Version::unchanged());
    EXPECT_EQ(again.entry(), std::nullopt);
    EXPECT_EQ(folderNames().size(), 2U) << "no file written";
    EXPECT_EQ(textOf(folder / "history-index.json"), indexBefore);

    const HistoryEntry next =
        minted(mint(historyConfig(1), HistoryEntryKind::automatic, 100, true, 2));
    EXPECT_EQ(sequenceOf(next.filename), sequenceOf(first.filename) + 1);
    EXPECT_THAT(next.diffSummary, ElementsAre("chrome"));
}

TEST_F(HistoryStoreTest, WithoutDeduplicationOrWhenImportedAnEqualVersionIsMinted) {
    minted(mint(historyConfig()));
    const HistoryEntry plain =
        minted(mint(historyConfig(), HistoryEntryKind::automatic, 100, false));
    EXPECT_THAT(plain.diffSummary, IsEmpty());
    const HistoryEntry imported = minted(mint(historyConfig(), HistoryEntryKind::imported));
    EXPECT_THAT(imported.diffSummary, IsEmpty());
    EXPECT_TRUE(imported.filename.find("-imported-") != std::string::npos);
    EXPECT_EQ(store.loadIndex().entries.size(), 3U);
}

TEST_F(HistoryStoreTest, AHeadWhoseFileIsGoneCountsAsNoHead) {
    const HistoryEntry first = minted(mint(historyConfig()));
    fs::remove(folder / first.filename);
    const HistoryEntry second = minted(mint(historyConfig()));
    EXPECT_THAT(second.diffSummary, ElementsAre("initial snapshot"));
}

TEST_F(HistoryStoreTest, ImportedPartsAreKeptInTheEntry) {
    HistoryMintOptions options;
    options.kind = HistoryEntryKind::imported;
    options.appliedParts = {PresetCarriedPart{"colours", "Colours"}};
    const auto entry = minted(mintWith(store, historyConfig(), options));
    EXPECT_EQ(store.loadIndex().entries.at(0).appliedParts, entry.appliedParts);
}

TEST_F(HistoryStoreTest, MintingBeyondTheCapRemovesTheOldestAutomaticVersion) {
    const HistoryEntry a = minted(mint(historyConfig(1), HistoryEntryKind::automatic, 2));
    const HistoryEntry imported = minted(mint(historyConfig(2), HistoryEntryKind::imported, 2));
    const HistoryEntry b = minted(mint(historyConfig(3), HistoryEntryKind::automatic, 2));
    const auto report = mint(historyConfig(4), HistoryEntryKind::automatic, 2);
    const HistoryEntry c = minted(report);
    EXPECT_THAT(report.unevicted, IsEmpty());
    EXPECT_FALSE(fs::exists(folder / a.filename));
    EXPECT_THAT(filenamesOf(store.loadIndex()),
                ElementsAre(imported.filename, b.filename, c.filename));
}

TEST_F(HistoryStoreTest, ACapBelowOneStillKeepsTheNewVersion) {
    const HistoryEntry a = minted(mint(historyConfig(1), HistoryEntryKind::automatic, 0));
    const HistoryEntry b = minted(mint(historyConfig(2), HistoryEntryKind::automatic, 0));
    EXPECT_THAT(filenamesOf(store.loadIndex()), ElementsAre(b.filename));
    EXPECT_TRUE(fs::exists(folder / b.filename));
    EXPECT_FALSE(fs::exists(folder / a.filename));
}

TEST_F(HistoryStoreTest, AnImportedMintNeverEvicts) {
    minted(mint(historyConfig(1), HistoryEntryKind::automatic, 1));
    minted(mint(historyConfig(2), HistoryEntryKind::imported, 1));
    minted(mint(historyConfig(3), HistoryEntryKind::imported, 1));
    EXPECT_EQ(store.loadIndex().entries.size(), 3U);
}

TEST_F(HistoryStoreTest, AnEvictedFileThatStaysIsReportedUntilItIsGone) {
    bool removalsFail = true;
    StoreWriteHooks hooks;
    hooks.beforeRemove = [&](const fs::path&) {
        if (removalsFail) {
            throw std::runtime_error("busy");
        }
    };
    HistoryStore failing(folder, hooks);
    HistoryMintOptions options;
    options.automaticCap = 1;
    const HistoryEntry a = minted(mintWith(failing, historyConfig(1), options));
    options.now = later(1);
    const auto report = mintWith(failing, historyConfig(2), options);
    const HistoryEntry b = minted(report);
    EXPECT_THAT(report.unevicted, ElementsAre(a.filename));
    EXPECT_TRUE(fs::exists(folder / a.filename));
    EXPECT_THAT(filenamesOf(failing.loadIndex()), ElementsAre(b.filename))
        << "the entry leaves the index all the same";

    // Still on disk: every later mint says so, also one that writes nothing.
    options.now = later(2);
    EXPECT_EQ(mintWith(failing, historyConfig(2), options),
              (HistoryMintReport{HistoryMintReport::Version::unchanged(), {a.filename}}));

    // Once the removal works, the next mint removes it and the report is clear.
    removalsFail = false;
    const auto cleared = mintWith(failing, historyConfig(2), options);
    EXPECT_EQ(cleared.version, HistoryMintReport::Version::unchanged());
    EXPECT_THAT(cleared.unevicted, IsEmpty());
    EXPECT_FALSE(fs::exists(folder / a.filename));
}

TEST_F(HistoryStoreTest, AnUnevictedFileThatARebuildListsAgainIsNotRemoved) {
    StoreWriteHooks hooks;
    bool removalsFail = true;
    hooks.beforeRemove = [&](const fs::path&) {
        if (removalsFail) {
            throw std::runtime_error("busy");
        }
    };
    HistoryStore failing(folder, hooks);
    HistoryMintOptions options;
    options.automaticCap = 1;
    const HistoryEntry a = minted(mintWith(failing, historyConfig(1), options));
    options.now = later(1);
    minted(mintWith(failing, historyConfig(2), options));
    removalsFail = false;
    writePlain(folder / "history-index.json", "damaged");
    // The rebuild lists the stranded file again; with room under the cap it is a version.
    options.now = later(2);
    options.automaticCap = 10;
    const auto report = mintWith(failing, historyConfig(3), options);
    EXPECT_THAT(report.unevicted, IsEmpty());
    EXPECT_TRUE(fs::exists(folder / a.filename));
    EXPECT_EQ(filenamesOf(failing.loadIndex()).at(0), a.filename);
}

TEST_F(HistoryStoreTest, AFolderThatCannotBeMadeGivesNotWritten) {
    fs::create_directories(scratch.path());
    writePlain(folder, "a file where the folder should be");
    const auto report = mint(historyConfig());
    EXPECT_TRUE(report.wasNotWritten());
    EXPECT_THAT(report.unevicted, IsEmpty());
    EXPECT_EQ(textOf(folder), "a file where the folder should be");
}

TEST_F(HistoryStoreTest, AFailedSnapshotWriteLeavesTheIndexAndUsesUpItsSequenceNumber) {
    const HistoryEntry first = minted(mint(historyConfig(1)));
    const std::string indexBefore = textOf(folder / "history-index.json");
    StoreWriteHooks hooks;
    hooks.atomicWrite.failAfterBytes = 10;
    HistoryStore full(folder, hooks);
    HistoryMintOptions options;
    options.now = later(1);
    EXPECT_TRUE(mintWith(full, historyConfig(2), options).wasNotWritten());
    EXPECT_EQ(textOf(folder / "history-index.json"), indexBefore);
    EXPECT_EQ(folderNames().size(), 2U);

    const HistoryEntry next =
        minted(mint(historyConfig(3), HistoryEntryKind::automatic, 100, true, 2));
    EXPECT_EQ(sequenceOf(next.filename), sequenceOf(first.filename) + 2);
}

TEST_F(HistoryStoreTest, AFailedIndexWriteIsNotWrittenAndRemovesNothing) {
    const HistoryEntry a = minted(mint(historyConfig(1), HistoryEntryKind::automatic, 1));
    const HistoryIndex before = store.loadIndex();
    // The second atomic write of the mint is the index.
    StoreWriteHooks hooks;
    int writes = 0;
    hooks.atomicWrite.atStep = [&](platform::AtomicWriteStep step) {
        if (step == platform::AtomicWriteStep::started && ++writes == 2) {
            throw std::runtime_error("disk gone");
        }
    };
    HistoryStore failing(folder, hooks);
    HistoryMintOptions options;
    options.automaticCap = 1;
    options.now = later(1);
    const auto report = mintWith(failing, historyConfig(2), options);
    EXPECT_TRUE(report.wasNotWritten());
    EXPECT_EQ(store.loadIndex(), before);
    EXPECT_TRUE(fs::exists(folder / a.filename)) << "nothing evicted";
    ASSERT_EQ(folderNames().size(), 3U) << "the new snapshot stays for a later rebuild";

    const auto rebuilt = store.rebuildIndex();
    ASSERT_EQ(rebuilt.entries.size(), 2U);
    EXPECT_EQ(rebuilt.entries[0].filename, a.filename);
}

TEST_F(HistoryStoreTest, ARebuildDuringAMintListsTheNewSnapshotOnce) {
    minted(mint(historyConfig(1)));
    // Between the mint's two reads of the index, the index is damaged: the second read rebuilds
    // and already finds the new file.
    StoreWriteHooks hooks;
    bool damaged = false;
    hooks.atomicWrite.atStep = [&](platform::AtomicWriteStep step) {
        if (step == platform::AtomicWriteStep::renamed && !damaged) {
            damaged = true;
            writePlain(folder / "history-index.json", "damaged");
        }
    };
    HistoryStore racing(folder, hooks);
    HistoryMintOptions options;
    options.now = later(1);
    const HistoryEntry entry = minted(mintWith(racing, historyConfig(2), options));
    const auto names = filenamesOf(store.loadIndex());
    EXPECT_EQ(std::count(names.begin(), names.end(), entry.filename), 1);
    EXPECT_EQ(store.loadIndex().entries.back(), entry);
}

TEST_F(HistoryStoreTest, VersionsOfANewerFormatAreHiddenButKept) {
    const HistoryEntry seven = minted(mint(historyConfig(1)));
    HistoryEntry eight = seven;
    eight.id = "00000000-0000-4000-8000-000000000008";
    eight.filename = "20250301T101500999Z-000099-automatic-00000000.vorlanepreset";
    eight.formatVersion = 8;
    fs::copy_file(folder / seven.filename, folder / eight.filename);
    writeIndexFile({seven, eight});

    EXPECT_EQ(store.loadIndex(), HistoryIndex{{seven}});
    EXPECT_EQ(store.readEnvelope(eight.id), std::nullopt);
    EXPECT_EQ(store.readSnapshotBytes(eight.id), std::nullopt);
    // The head is the version of format 7: an equal configuration is deduplicated.
    EXPECT_EQ(mint(historyConfig(1)).version, HistoryMintReport::Version::unchanged());

    const HistoryEntry next =
        minted(mint(historyConfig(2), HistoryEntryKind::automatic, 100, true, 5));
    const auto file = HistoryStore::readIndexFile(folder);
    ASSERT_TRUE(file.has_value());
    EXPECT_THAT(filenamesOf(*file), ElementsAre(seven.filename, eight.filename, next.filename));
}

TEST_F(HistoryStoreTest, ADamagedIndexIsRebuiltFromTheFilesInNameOrder) {
    fs::create_directories(folder);
    const auto name = [](int ms, std::uint64_t sequence, HistoryEntryKind kind) {
        return HistorySnapshotFilename::make(later(ms), sequence, kind,
                                             "AAAAAAAA-0000-4000-8000-000000000000");
    };
    const std::string n1 = name(0, 1, HistoryEntryKind::automatic);
    const std::string n2 = name(0, 2, HistoryEntryKind::imported);
    const std::string n3 = name(5, 3, HistoryEntryKind::automatic);
    const std::string broken = name(6, 4, HistoryEntryKind::automatic);
    // Written out of order: the rebuild sorts by name.
    platform::writeFileAtomically(folder / n3, envelopeBytes(historyConfig(2, 1), "B3"));
    platform::writeFileAtomically(folder / n1, envelopeBytes(historyConfig(1)));
    platform::writeFileAtomically(
        folder / n2, envelopeBytes(historyConfig(2), std::nullopt,
                                   std::vector<PresetCarriedPart>{PresetCarriedPart{"p", "Part"}}));
    writePlain(folder / broken, R"({"formatVersion":7})");
    writePlain(folder / "notes.vorlanepreset", "ignored");
    platform::writeFileAtomically(folder / "manual-copy.vorlanepreset",
                                  envelopeBytes(historyConfig(9)));
    writePlain(folder / "history-index.json", "{not json");

    test_support::CapturedDebugLog log;
    const HistoryIndex index = store.loadIndex();
    ASSERT_THAT(filenamesOf(index), ElementsAre(n1, n2, n3));
    EXPECT_THAT(index.entries[0].diffSummary, ElementsAre("initial snapshot"));
    EXPECT_THAT(index.entries[1].diffSummary, IsEmpty());
    EXPECT_EQ(index.entries[1].kind, HistoryEntryKind::imported);
    EXPECT_EQ(index.entries[1].appliedParts,
              (std::vector<PresetCarriedPart>{PresetCarriedPart{"p", "Part"}}));
    // Against the imported version before it, not the automatic one.
    EXPECT_THAT(index.entries[2].diffSummary, ElementsAre("extension settings"));
    EXPECT_EQ(index.entries[2].writtenByBuild, "B3");
    EXPECT_EQ(index.entries[2].timestamp, later(5)) << "from the name, not the content";
    EXPECT_THAT(log.lines, ElementsAre("[vorlane] HistoryStore.rebuildIndex: dropped " + broken +
                                       ", its content failed to read or decode"));
    // Rewritten: the next load reads the same ids.
    EXPECT_EQ(store.loadIndex(), index);
    // A second rebuild gives new ids.
    const HistoryIndex again = store.rebuildIndex();
    EXPECT_EQ(filenamesOf(again), filenamesOf(index));
    EXPECT_NE(again.entries[0].id, index.entries[0].id);
    EXPECT_EQ(store.readEnvelope(index.entries[0].id), std::nullopt);
}

TEST_F(HistoryStoreTest, PackagedVersionsReadAsEnvelopesAndAsTheirOwnBytes) {
    const auto package = test_support::packageBytes(historyConfig(4));
    HistoryMintOptions options;
    options.kind = HistoryEntryKind::imported;
    const HistoryEntry entry = minted(store.mint(package, historyConfig(4), options));
    const auto envelope = store.readEnvelope(entry.id);
    ASSERT_TRUE(envelope.has_value());
    EXPECT_EQ(envelope->envelope.config, historyConfig(4));
    EXPECT_EQ(store.readSnapshotBytes(entry.id), package);
    std::string lower = entry.id;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    EXPECT_EQ(store.readSnapshotBytes(lower), package) << "ids match in either letter case";
    EXPECT_EQ(store.readSnapshotBytes("00000000-0000-4000-8000-000000000000"), std::nullopt);
    fs::remove(folder / entry.filename);
    EXPECT_EQ(store.readEnvelope(entry.id), std::nullopt);
}

TEST_F(HistoryStoreTest, MintsInOneMillisecondGetDifferentNames) {
    const HistoryEntry a = minted(mint(historyConfig(1)));
    const HistoryEntry b = minted(mint(historyConfig(2)));
    EXPECT_EQ(a.timestamp, b.timestamp);
    EXPECT_NE(a.filename, b.filename);
    EXPECT_EQ(sequenceOf(b.filename), sequenceOf(a.filename) + 1);
}

TEST_F(HistoryStoreTest, NamesFromTheIndexNeverReachOutsideTheFolder) {
    fs::create_directories(folder);
    const fs::path victim = scratch.path() / "victim.vorlanepreset";
    platform::writeFileAtomically(victim, envelopeBytes(historyConfig(7)));
    HistoryEntry outside;
    outside.id = "11111111-0000-4000-8000-000000000000";
    outside.filename = "../victim.vorlanepreset";
    outside.kind = HistoryEntryKind::automatic;
    outside.formatVersion = 7;
    writeIndexFile({outside});

    EXPECT_EQ(store.readSnapshotBytes(outside.id), std::nullopt);
    const auto report = mint(historyConfig(1), HistoryEntryKind::automatic, 1);
    minted(report);
    EXPECT_THAT(report.unevicted, IsEmpty());
    EXPECT_TRUE(fs::exists(victim)) << "an evicted entry's name outside the folder is not removed";
}

TEST_F(HistoryStoreTest, AFileListedTwiceStaysWhileAnEntryStillNamesIt) {
    const HistoryEntry first = minted(mint(historyConfig(1)));
    HistoryEntry twin = first;
    twin.id = "22222222-0000-4000-8000-000000000000";
    writeIndexFile({first, twin});
    const HistoryEntry next = minted(mint(historyConfig(2), HistoryEntryKind::automatic, 2));
    EXPECT_THAT(filenamesOf(store.loadIndex()), ElementsAre(first.filename, next.filename));
    EXPECT_TRUE(store.readEnvelope(twin.id).has_value()) << "the remaining entry still reads";
}

TEST_F(HistoryStoreTest, TheOverrideIsTheFolderItself) {
    HistoryStore byDefault;
    EXPECT_EQ(HistoryStore::testOverrideDirectoryURL(), std::nullopt);
    EXPECT_EQ(byDefault.directory(), SupportDirectory::url() / "History");
    HistoryStore::setTestOverrideDirectoryURL(scratch.path());
    EXPECT_EQ(byDefault.directory(), scratch.path());
    EXPECT_THAT(byDefault.loadIndex().entries, IsEmpty());
    EXPECT_TRUE(fs::exists(scratch.path() / "history-index.json"));
    HistoryStore::setTestOverrideDirectoryURL(std::nullopt);
    EXPECT_EQ(byDefault.directory(), SupportDirectory::url() / "History");
}

} // namespace
} // namespace vorlane
