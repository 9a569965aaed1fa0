// The damage ledger: which files are reported, where they are moved aside, and when a store is
// latched so that a damaged file left in place is never written over.
#include "Hosting/Stores/StoreDamageAssessment.h"
#include "Hosting/Stores/StoreDamageLedger.h"
#include "tests/Hosting/Stores/StoreTestSupport.h"
#include "tests/Support/MainThreadViolations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace vorlane {
namespace {

namespace fs = std::filesystem;
using test_support::ScratchFolder;
using test_support::textOf;
using test_support::writePlain;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* goodBytes = "good";

// A store whose files hold "good" when acceptable; anything else is refused with the sentence
// "bad bytes".
StoreDamageDeclaration declarationOf(std::string key, std::vector<fs::path> paths) {
    StoreDamageDeclaration declaration;
    declaration.storeKey = key;
    declaration.consequence = key + " lost";
    declaration.remedy = "keep it";
    declaration.files = [paths] {
        std::vector<StoreFile> files;
        for (const auto& path : paths) {
            files.push_back(StoreFile{path, "subject of " + path.filename().string()});
        }
        return files;
    };
    declaration.refusal = [](std::span<const std::uint8_t> bytes) -> std::optional<std::string> {
        if (std::string(bytes.begin(), bytes.end()) == goodBytes) {
            return std::nullopt;
        }
        return "bad bytes";
    };
    return declaration;
}

// A name so long that its aside name is too long for the file system: the move fails whatever
// the process may do (also when the tests run with every permission).
std::string unmovableLedgerName() {
    return std::string(245, 'x') + ".json";
}

TEST(StoreDamageLedger, MissingAndAcceptableFilesGiveNoReport) {
    ScratchFolder scratch;
    StoreDamageLedger ledger;
    ledger.assessAndRecord(declarationOf("bar-state", {scratch.path() / "absent.json"}));
    EXPECT_FALSE(ledger.hasDamage("bar-state"));
    EXPECT_FALSE(ledger.isLatched("bar-state"));
    EXPECT_THAT(ledger.reports(), IsEmpty());

    // Only the damaged one of two files is reported and moved.
    writePlain(scratch.path() / "a.json", goodBytes);
    writePlain(scratch.path() / "b.json", "garbage");
    ledger.assessAndRecord(
        declarationOf("bar-state", {scratch.path() / "a.json", scratch.path() / "b.json"}));
    const StoreDamage expected{
        "bar-state", "subject of b.json", "bar-state lost",
        "bad bytes", "keep it",           scratch.path() / "b (unreadable).json",
        true};
    EXPECT_THAT(ledger.reports(), ElementsAre(expected));
    EXPECT_EQ(textOf(scratch.path() / "b (unreadable).json"), "garbage");
    EXPECT_THAT(scratch.names(), ElementsAre("a.json", "b (unreadable).json"));
}

TEST(StoreDamageLedger, UnreadableFilesAreReportedWithTheFixedSentence) {
    ScratchFolder scratch;
    // Anything that is no regular file cannot be read as the store's file; a pipe nobody
    // writes to must not hold the assessment.
    fs::create_directory(scratch.path() / "folder.json");
    ASSERT_EQ(::mkfifo((scratch.path() / "pipe.json").c_str(), 0600), 0);
    StoreDamageLedger ledger;
    ledger.assessAndRecord(declarationOf(
        "bar-config", {scratch.path() / "folder.json", scratch.path() / "pipe.json"}));
    const auto reports = ledger.reports();
    ASSERT_EQ(reports.size(), 2u);
    for (const auto& report : reports) {
        EXPECT_EQ(report.refusal, StoreDamageAssessment::unreadableRefusal);
        EXPECT_TRUE(report.wasPreserved);
    }
    EXPECT_EQ(reports[0].fileURL, scratch.path() / "folder (unreadable).json");
    EXPECT_EQ(reports[1].fileURL, scratch.path() / "pipe (unreadable).json");
    EXPECT_TRUE(fs::is_directory(scratch.path() / "folder (unreadable).json"));
}

TEST(StoreDamageLedger, AsideNamesTakeTheNextFreeNumber) {
    struct Case {
        const char* name;
        std::vector<std::string> taken;
        std::string file;
        std::string aside;
    };
    const std::vector<Case> cases = {
        {"first", {}, "state.json", "state (unreadable).json"},
        {"second", {"state (unreadable).json"}, "state.json", "state (unreadable) 2.json"},
        {"third",
         {"state (unreadable).json", "state (unreadable) 2.json"},
         "state.json",
         "state (unreadable) 3.json"},
        {"gap is filled", {"state (unreadable) 2.json"}, "state.json", "state (unreadable).json"},
        {"no extension", {}, "notes", "notes (unreadable)"},
        {"last extension only", {}, "config.vorlane.preset", "config.vorlane (unreadable).preset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        for (const auto& name : c.taken) {
            writePlain(scratch.path() / name, "earlier");
        }
        writePlain(scratch.path() / c.file, "damaged");
        StoreDamageLedger ledger;
        ledger.assessAndRecord(declarationOf("bar-state", {scratch.path() / c.file}));
        ASSERT_EQ(ledger.reports().size(), 1u);
        EXPECT_EQ(ledger.reports()[0].fileURL, scratch.path() / c.aside);
        EXPECT_EQ(textOf(scratch.path() / c.aside), "damaged");
        for (const auto& name : c.taken) {
            EXPECT_EQ(textOf(scratch.path() / name), "earlier");
        }
        EXPECT_FALSE(fs::exists(scratch.path() / c.file));
    }
}

TEST(StoreDamageLedger, MovedAsideStoreIsNotAssessedAgainUntilCleared) {
    ScratchFolder scratch;
    const fs::path file = scratch.path() / "state.json";
    writePlain(file, "damaged");
    StoreDamageLedger ledger;
    const auto declaration = declarationOf("bar-state", {file});
    ledger.assessAndRecord(declaration);
    EXPECT_TRUE(ledger.hasDamage("bar-state"));
    EXPECT_FALSE(ledger.isLatched("bar-state"));

    // A fresh file, damaged too: this process already moved one aside, so nothing happens.
    writePlain(file, "damaged again");
    ledger.assessAndRecord(declaration);
    ASSERT_EQ(ledger.reports().size(), 1u);
    EXPECT_EQ(ledger.reports()[0].fileURL, scratch.path() / "state (unreadable).json");
    EXPECT_EQ(textOf(file), "damaged again");

    ledger.clear();
    EXPECT_FALSE(ledger.hasDamage("bar-state"));
    ledger.assessAndRecord(declaration);
    ASSERT_EQ(ledger.reports().size(), 1u);
    EXPECT_EQ(ledger.reports()[0].fileURL, scratch.path() / "state (unreadable) 2.json");
}

TEST(StoreDamageLedger, FailedMoveLatchesUntilTheFileIsAcceptable) {
    ScratchFolder scratch;
    const fs::path file = scratch.path() / unmovableLedgerName();
    writePlain(file, "damaged");
    StoreDamageLedger ledger;
    const auto declaration = declarationOf("bar-state", {file});
    ledger.assessAndRecord(declaration);
    EXPECT_TRUE(ledger.isLatched("bar-state"));
    ASSERT_EQ(ledger.reports().size(), 1u);
    EXPECT_FALSE(ledger.reports()[0].wasPreserved);
    EXPECT_EQ(ledger.reports()[0].fileURL, file);
    EXPECT_EQ(textOf(file), "damaged");
    EXPECT_FALSE(ledger.assessBeforeWrite(declaration));

    // Tried again at the next assessment, the report replaced rather than added to.
    ledger.assessAndRecord(declaration);
    EXPECT_TRUE(ledger.isLatched("bar-state"));
    EXPECT_EQ(ledger.reports().size(), 1u);

    writePlain(file, goodBytes);
    ledger.assessAndRecord(declaration);
    EXPECT_FALSE(ledger.isLatched("bar-state"));
    EXPECT_FALSE(ledger.hasDamage("bar-state"));
    EXPECT_TRUE(ledger.assessBeforeWrite(declaration));

    // clear() lifts a latch too.
    writePlain(file, "damaged");
    ledger.assessAndRecord(declaration);
    EXPECT_TRUE(ledger.isLatched("bar-state"));
    ledger.clear();
    EXPECT_FALSE(ledger.isLatched("bar-state"));
    EXPECT_THAT(ledger.reports(), IsEmpty());
}

TEST(StoreDamageLedger, StoreIsPreservedOnlyWhenEveryMoveSucceeds) {
    ScratchFolder scratch;
    const fs::path movable = scratch.path() / "index.json";
    const fs::path unmovable = scratch.path() / unmovableLedgerName();
    writePlain(movable, "damaged");
    writePlain(unmovable, "damaged");
    StoreDamageLedger ledger;
    ledger.assessAndRecord(declarationOf("bar-history", {movable, unmovable}));
    const auto reports = ledger.reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[0].wasPreserved);
    EXPECT_FALSE(reports[1].wasPreserved);
    EXPECT_TRUE(ledger.isLatched("bar-history"));
}

TEST(StoreDamageLedger, ReportsKeepTheOrderStoresWereFirstFound) {
    ScratchFolder scratch;
    const fs::path state = scratch.path() / unmovableLedgerName();
    const fs::path config = scratch.path() / "config.vorlanepreset";
    writePlain(state, "damaged");
    writePlain(config, "damaged");
    StoreDamageLedger ledger;
    ledger.assessAndRecord(declarationOf("bar-state", {state}));
    ledger.assessAndRecord(declarationOf("bar-config", {config}));
    // Re-recording the latched store replaces its list in place.
    ledger.assessAndRecord(declarationOf("bar-state", {state}));
    const auto reports = ledger.reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].storeKey, "bar-state");
    EXPECT_EQ(reports[1].storeKey, "bar-config");

    // A store that became clean leaves the order; found again, it goes to the end.
    writePlain(state, goodBytes);
    ledger.assessAndRecord(declarationOf("bar-state", {state}));
    EXPECT_THAT(ledger.reports(), ElementsAre(reports[1]));
    writePlain(state, "damaged");
    ledger.assessAndRecord(declarationOf("bar-state", {state}));
    ASSERT_EQ(ledger.reports().size(), 2u);
    EXPECT_EQ(ledger.reports()[0].storeKey, "bar-config");
    EXPECT_EQ(ledger.reports()[1].storeKey, "bar-state");
}

// A refused file that comes back under the store's name after its first one was moved aside
// is moved aside before the next write and reported beside the first.
TEST(StoreDamageLedger, AssessBeforeWriteMovesAsideWhatCameBackSinceTheFirstDamage) {
    ScratchFolder scratch;
    const fs::path file = scratch.path() / "state.json";
    writePlain(file, "damaged");
    StoreDamageLedger ledger;
    const auto declaration = declarationOf("bar-state", {file});
    ledger.assessAndRecord(declaration);
    writePlain(file, goodBytes);
    EXPECT_TRUE(ledger.assessBeforeWrite(declaration));
    EXPECT_EQ(ledger.reports().size(), 1u);

    writePlain(file, "written by another build");
    EXPECT_TRUE(ledger.assessBeforeWrite(declaration));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(textOf(scratch.path() / "state (unreadable) 2.json"), "written by another build");
    const auto reports = ledger.reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].fileURL, scratch.path() / "state (unreadable).json");
    EXPECT_EQ(reports[1].fileURL, scratch.path() / "state (unreadable) 2.json");
    EXPECT_FALSE(ledger.isLatched("bar-state"));

    // One that cannot be moved latches the store, so it is not written over.
    const fs::path stuck = scratch.path() / unmovableLedgerName();
    writePlain(stuck, "damaged");
    StoreDamageLedger other;
    EXPECT_FALSE(other.assessBeforeWrite(declarationOf("bar-state", {stuck})));
    EXPECT_TRUE(other.isLatched("bar-state"));
    EXPECT_EQ(textOf(stuck), "damaged");
}

TEST(StoreDamageAssessment, AssessingAListConcatenatesInOrderAndMovesNothing) {
    ScratchFolder scratch;
    writePlain(scratch.path() / "one.json", "damaged");
    writePlain(scratch.path() / "two.json", "damaged");
    const auto reports = StoreDamageAssessment::assess(
        std::vector<StoreDamageDeclaration>{declarationOf("b", {scratch.path() / "two.json"}),
                                            declarationOf("a", {scratch.path() / "one.json"})});
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].storeKey, "b");
    EXPECT_EQ(reports[1].storeKey, "a");
    EXPECT_FALSE(reports[0].wasPreserved);
    EXPECT_THAT(scratch.names(), ElementsAre("one.json", "two.json"));
}

TEST(StoreDamageLedger, EntryPointsOffTheMainThreadAreReported) {
    ScratchFolder scratch;
    writePlain(scratch.path() / "state.json", "damaged");
    StoreDamageLedger ledger;
    test_support::RecordedMainThreadViolations violations;
    std::thread([&] {
        ledger.assessAndRecord(declarationOf("bar-state", {scratch.path() / "state.json"}));
        ledger.reports();
    }).join();
    EXPECT_THAT(violations.places(),
                ElementsAre("StoreDamageLedger.assessAndRecord", "StoreDamageAssessment.assess",
                            "StoreDamageLedger.assessAndRecord", "StoreDamageLedger.reports"));
}

TEST(StoreDamageLedger, SharedLedgerIsOneForTheProcess) {
    EXPECT_EQ(StoreDamageLedger::shared().get(), StoreDamageLedger::shared().get());
    EXPECT_NE(StoreDamageLedger::shared(), nullptr);
}

} // namespace
} // namespace vorlane
