// The history minting check's legs on virtual time over a model of the settings coordinator's
// settle rule and the history: a sound bar passes and ends with the shortcut stepped back to
// its value from before; a version kept per write, an import kept as an automatic version with
// a diff, a history that keeps nothing and a version file that does not load each fail the
// criteria that name them.
#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Versions/HistoryMintingLiveProbe.h"
#include "tests/Probes/ProbeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using platform::ManualExecutor;

struct MintingLiveFaults {
    bool mintPerWrite = false;
    bool importKeptAsAutomatic = false;
    bool keepsNothing = false;
    bool snapshotUnreadable = false;
};

class MintingLiveModelBar : public std::enable_shared_from_this<MintingLiveModelBar> {
public:
    MintingLiveModelBar(ManualExecutor& executor, MintingLiveFaults faults)
        : executor_(executor), faults_(faults) {}

    HistoryMintingSteps steps() {
        HistoryMintingSteps steps;
        steps.writeShortcut = [this](const std::string& value) {
            if (!openBefore_) {
                openBefore_ = value_;
            }
            value_ = value;
            ++writes_;
            if (faults_.mintPerWrite) {
                mint(HistoryEntryKind::automatic);
            }
            platform::spawn(executor_, &MintingLiveModelBar::settleAfterPause, weak_from_this(),
                            writes_, &executor_)
                .detach();
        };
        steps.undo = [this] {
            if (!undoStack_.empty()) {
                value_ = undoStack_.back();
                undoStack_.pop_back();
            }
        };
        steps.loadIndex = [this] { return HistoryIndex{entries_}; };
        steps.listHistoryFolder = [this] {
            std::vector<std::string> names{"history-index.json"};
            for (const auto& entry : entries_) {
                names.push_back(entry.filename);
            }
            std::ranges::sort(names);
            return names;
        };
        steps.snapshotSources = [this](const std::string&) -> std::optional<std::size_t> {
            return faults_.snapshotUnreadable ? std::nullopt : std::optional<std::size_t>(3);
        };
        steps.importSnapshot = [this](const std::string&) {
            executor_.post([this] {
                mint(faults_.importKeptAsAutomatic ? HistoryEntryKind::automatic
                                                   : HistoryEntryKind::imported);
            });
        };
        return steps;
    }

    const std::optional<std::string>& value() const { return value_; }

private:
    static platform::Task<void> settleAfterPause(std::weak_ptr<MintingLiveModelBar> weak, int write,
                                                 ManualExecutor* executor) {
        co_await platform::sleepFor(*executor, std::chrono::milliseconds(400));
        const auto self = weak.lock();
        if (self && self->writes_ == write && self->openBefore_) {
            self->undoStack_.push_back(*self->openBefore_);
            self->openBefore_.reset();
            self->mint(HistoryEntryKind::automatic);
        }
    }

    void mint(HistoryEntryKind kind) {
        if (faults_.keepsNothing) {
            return;
        }
        if (kind == HistoryEntryKind::automatic && !entries_.empty() &&
            mintedValues_.back() == value_) {
            return;
        }
        HistoryEntry entry;
        entry.id = "V" + std::to_string(entries_.size());
        entry.filename = "snapshot-" + std::to_string(entries_.size()) + ".vorlanepreset";
        entry.kind = kind;
        if (kind == HistoryEntryKind::automatic) {
            entry.diffSummary = {"Undo shortcut"};
        }
        entry.writtenByBuild = "42";
        entries_.push_back(entry);
        mintedValues_.push_back(value_);
    }

    ManualExecutor& executor_;
    MintingLiveFaults faults_;
    std::optional<std::string> value_ = "control+option+7";
    std::optional<std::optional<std::string>> openBefore_;
    std::vector<std::optional<std::string>> undoStack_;
    int writes_ = 0;
    std::vector<HistoryEntry> entries_;
    std::vector<std::optional<std::string>> mintedValues_;
};

struct MintingLiveRun {
    std::vector<std::string> lines;
    std::vector<int> exits;
    std::optional<std::string> finalValue;

    bool has(const std::string& line) const {
        return std::ranges::find(lines, line) != lines.end();
    }
};

MintingLiveRun runMintingLiveLegs(MintingLiveFaults faults) {
    ManualExecutor executor;
    platform::setMainExecutor(&executor);
    const auto bar = std::make_shared<MintingLiveModelBar>(executor, faults);
    test_support::RecordedOutput output;
    ProbeReport report(output.output());
    const auto steps = bar->steps();
    auto legs = runHistoryMintingLegs(steps, &executor, &report);
    while (!legs.isReady() && executor.nextDueTime()) {
        executor.advanceTo(*executor.nextDueTime());
    }
    platform::setMainExecutor(nullptr);
    EXPECT_TRUE(legs.isReady());
    legs.result();
    finishHistoryMintingLive(report, PriorStoreReading{true, std::nullopt, true, true}, steps.undo);
    return MintingLiveRun{output.lines(), output.exits, bar->value()};
}

TEST(HistoryMintingLiveLegs, ASoundBarPassesAndEndsWithTheShortcutItHadBefore) {
    const auto run = runMintingLiveLegs({});
    EXPECT_TRUE(run.has("PROBE history-live-burst-mints-one-snapshot: OK (count=1)"));
    EXPECT_TRUE(run.has("PROBE history-live-settled-gap-mints-a-second-snapshot: OK (count=2)"));
    EXPECT_TRUE(run.has("PROBE history-live-directory-listing: [\"history-index.json\", "
                        "\"snapshot-0.vorlanepreset\", \"snapshot-1.vorlanepreset\"]"));
    EXPECT_TRUE(run.has("PROBE history-live-index-entry: filename=snapshot-1.vorlanepreset "
                        "kind=automatic diff=[\"Undo shortcut\"] writtenByBuild=42"));
    EXPECT_TRUE(run.has("PROBE history-live-snapshot-loads-as-a-config: OK (sources=3)"));
    EXPECT_TRUE(
        run.has("PROBE history-live-import-mints-exactly-one-more-entry: OK (before=2 after=3)"));
    EXPECT_TRUE(run.has("PROBE history-live-import-entry-labeled-imported: OK"));
    EXPECT_TRUE(run.has("PROBE history-live-import-entry-carries-no-diff: OK"));
    EXPECT_TRUE(run.has("PROBE history-live-real-history-dir-untouched: OK "
                        "(existedBefore=true existsAfter=true)"));
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.back(), "HISTORY SNAPSHOT LIVE PROBE: OK");
    EXPECT_EQ(run.exits, std::vector<int>{0});
    EXPECT_EQ(run.finalValue, "control+option+7");
}

struct MintingLiveFaultCase {
    std::string name;
    MintingLiveFaults faults;
    std::vector<std::string> failedLines;
    std::string failures;
};

void PrintTo(const MintingLiveFaultCase& fault, std::ostream* out) {
    *out << fault.name;
}

class HistoryMintingLiveFaults : public testing::TestWithParam<MintingLiveFaultCase> {};

TEST_P(HistoryMintingLiveFaults, FailTheCriteriaThatNameThem) {
    const auto& fault = GetParam();
    const auto run = runMintingLiveLegs(fault.faults);
    for (const auto& line : fault.failedLines) {
        EXPECT_TRUE(run.has(line)) << line << "\n" << testing::PrintToString(run.lines);
    }
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.back(), "HISTORY SNAPSHOT LIVE PROBE: FAIL (" + fault.failures + ")");
    EXPECT_EQ(run.exits, std::vector<int>{1});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryMintingLiveFaults,
    testing::Values(
        MintingLiveFaultCase{
            "AVersionPerWrite",
            {.mintPerWrite = true},
            {"PROBE history-live-burst-mints-one-snapshot: FAIL (count=4)",
             "PROBE history-live-settled-gap-mints-a-second-snapshot: FAIL (count=5)"},
            "history-live-burst-mints-one-snapshot, "
            "history-live-settled-gap-mints-a-second-snapshot"},
        MintingLiveFaultCase{
            "AnImportKeptAsAnAutomaticVersion",
            {.importKeptAsAutomatic = true},
            {"PROBE history-live-import-mints-exactly-one-more-entry: FAIL (before=2 after=2)"},
            "history-live-import-mints-exactly-one-more-entry, "
            "history-live-import-entry-labeled-imported, "
            "history-live-import-entry-carries-no-diff"},
        // Nothing to load or import: both fail with their own reasons and the labels are not
        // judged on a missing entry.
        MintingLiveFaultCase{
            "AHistoryThatKeepsNothing",
            {.keepsNothing = true},
            {"PROBE history-live-burst-mints-one-snapshot: FAIL (count=0)",
             "PROBE history-live-directory-listing: [\"history-index.json\"]",
             "PROBE history-live-snapshot-loads-as-a-config: FAIL (no entry to load)",
             "PROBE history-live-import-mints-exactly-one-more-entry: FAIL (no snapshot "
             "file to import)"},
            "history-live-burst-mints-one-snapshot, "
            "history-live-settled-gap-mints-a-second-snapshot, "
            "history-live-snapshot-loads-as-a-config, "
            "history-live-import-mints-exactly-one-more-entry"},
        MintingLiveFaultCase{
            "AVersionFileThatDoesNotLoad",
            {.snapshotUnreadable = true},
            {"PROBE history-live-snapshot-loads-as-a-config: FAIL (failed to read or import "
             "snapshot-1.vorlanepreset)"},
            "history-live-snapshot-loads-as-a-config"}),
    [](const auto& info) { return info.param.name; });

TEST(HistoryMintingLiveFinish, ATouchedHistoryFolderFailsWithWhatChangedAndStillStepsBack) {
    test_support::RecordedOutput output;
    ProbeReport report(output.output());
    int stepsBack = 0;
    finishHistoryMintingLive(report, PriorStoreReading{true, "added=b.vorlanepreset", true, true},
                             [&stepsBack] { ++stepsBack; });
    const auto lines = output.lines();
    EXPECT_NE(std::ranges::find(lines, "PROBE history-live-real-history-dir-untouched: FAIL "
                                       "(existedBefore=true existsAfter=true "
                                       "change=added=b.vorlanepreset)"),
              lines.end())
        << testing::PrintToString(lines);
    EXPECT_EQ(lines.back(),
              "HISTORY SNAPSHOT LIVE PROBE: FAIL (history-live-real-history-dir-untouched)");
    EXPECT_EQ(stepsBack, 2);
}

} // namespace
} // namespace vorlane::probes
