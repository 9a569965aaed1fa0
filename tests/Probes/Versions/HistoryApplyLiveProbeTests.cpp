// The history apply check's legs on virtual time over a model of the preset coordinator: a
// sound bar passes every criterion, and each fault of the bar the legs are there to catch fails
// the criterion that names it (a double mint on commit, a preview that saves, a revert to the
// wrong state, overlapping calls that both come to nothing, a preview that keeps the preset
// name, a setup mint that keeps nothing).
#include "Platform/Scheduling/ManualExecutor.h"
#include "Probes/Versions/HistoryApplyLiveProbe.h"
#include "tests/Probes/ProbeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using platform::ManualExecutor;

struct ApplyLiveFaults {
    bool commitMintsTwice = false;
    bool previewSaves = false;
    // The revert shows the version last previewed instead of the state before the first.
    bool revertKeepsLastPreview = false;
    // A preview and a commit issued in one turn both come to nothing.
    bool overlapLosesBoth = false;
    bool previewKeepsPresetName = false;
    // The mint of the second shipped preset keeps nothing.
    bool secondMintFails = false;
};

// A preset coordinator reduced to the item size of its live configuration, its saved file and
// its retained versions.
class ApplyLiveModelBar {
public:
    ApplyLiveModelBar(ManualExecutor& executor, ApplyLiveFaults faults)
        : executor_(executor), faults_(faults) {}

    HistoryApplySteps steps() {
        HistoryApplySteps steps;
        steps.applyShippedPreset = [this](int index) {
            record("apply");
            static constexpr double sizes[] = {dockItemSize, startTaskbarItemSize,
                                               centredTaskbarItemSize};
            live_ = sizes[index];
            activeName_ = "preset" + std::to_string(index);
            saved_ = live_;
            return true;
        };
        steps.shippedPresetIdentifier = [](int index) {
            return std::string(index == 1 ? "keel" : "other");
        };
        steps.persist = [this] { saved_ = baseline_.value_or(live_); };
        steps.mint = [this]() -> std::optional<HistoryEntry> {
            if (faults_.secondMintFails && entries_.size() == 1) {
                return std::nullopt;
            }
            return mint(true);
        };
        steps.preview = [this](const HistoryEntry& entry) {
            record("preview");
            if (!baseline_) {
                baseline_ = live_;
            }
            lastPreview_ = sizes_.at(entry.id);
            applyLater(lastPreview_, false);
            if (!faults_.previewKeepsPresetName) {
                activeName_.reset();
            }
            if (faults_.previewSaves) {
                saved_ = lastPreview_;
            }
            return true;
        };
        steps.revertPreview = [this] {
            record("revert");
            if (baseline_) {
                applyLater(faults_.revertKeepsLastPreview ? lastPreview_ : *baseline_, false);
                baseline_.reset();
            }
        };
        steps.commit = [this](const HistoryEntry& entry) {
            record("commit");
            baseline_.reset();
            activeName_.reset();
            applyLater(sizes_.at(entry.id), true);
            return true;
        };
        steps.liveItemSize = [this] { return live_; };
        steps.activePresetName = [this] { return activeName_; };
        steps.loadIndex = [this] { return HistoryIndex{entries_}; };
        steps.readConfiguration = [this]() -> StoredBytes {
            if (!saved_) {
                return std::nullopt;
            }
            const std::string text = decimalText(*saved_);
            return std::vector<std::uint8_t>(text.begin(), text.end());
        };
        steps.persistedItemSize = [this] { return saved_; };
        return steps;
    }

    // The actions in order, each with its virtual time in milliseconds since the start.
    std::vector<std::pair<std::string, long long>> actions;

private:
    void record(const std::string& action) {
        actions.emplace_back(action, std::chrono::duration_cast<std::chrono::milliseconds>(
                                         executor_.now() - ManualExecutor::kStart)
                                         .count());
    }

    // As the coordinator's apply task: it lands on a later turn, and only the newest one does;
    // a commit's save and mint follow its apply.
    void applyLater(double size, bool commits) {
        const int generation = ++generation_;
        if (faults_.overlapLosesBoth && pending_ > 0) {
            lost_ = true;
        }
        ++pending_;
        executor_.post([this, generation, size, commits] {
            --pending_;
            if (lost_) {
                lost_ = pending_ > 0;
                return;
            }
            if (generation != generation_) {
                return;
            }
            live_ = size;
            if (commits) {
                saved_ = live_;
                (void)mint(true);
                if (faults_.commitMintsTwice) {
                    (void)mint(false);
                }
            }
        });
    }

    std::optional<HistoryEntry> mint(bool deduplicates) {
        if (deduplicates && !entries_.empty() && sizes_.at(entries_.back().id) == live_) {
            return std::nullopt;
        }
        HistoryEntry entry;
        entry.id = "V" + std::to_string(entries_.size());
        entry.filename = entry.id + ".vorlanepreset";
        entry.diffSummary = {"Item size"};
        sizes_[entry.id] = live_;
        entries_.push_back(entry);
        return entry;
    }

    ManualExecutor& executor_;
    ApplyLiveFaults faults_;
    double live_ = 40;
    std::optional<std::string> activeName_;
    std::optional<double> saved_;
    std::optional<double> baseline_;
    double lastPreview_ = 0;
    std::vector<HistoryEntry> entries_;
    std::map<std::string, double> sizes_;
    int generation_ = 0;
    int pending_ = 0;
    bool lost_ = false;
};

struct ApplyLiveRun {
    std::vector<std::string> lines;
    std::vector<int> exits;
    std::vector<std::pair<std::string, long long>> actions;

    bool has(const std::string& line) const {
        return std::ranges::find(lines, line) != lines.end();
    }
};

ApplyLiveRun runApplyLiveLegs(ApplyLiveFaults faults,
                              PriorStoreReading prior = {true, std::nullopt, true, true}) {
    ManualExecutor executor;
    platform::setMainExecutor(&executor);
    ApplyLiveModelBar bar(executor, faults);
    test_support::RecordedOutput output;
    ProbeReport report(output.output());
    auto legs = runHistoryApplyLegs(bar.steps(), &executor, &report);
    while (!legs.isReady() && executor.nextDueTime()) {
        executor.advanceTo(*executor.nextDueTime());
    }
    EXPECT_TRUE(legs.isReady());
    platform::setMainExecutor(nullptr);
    legs.result();
    finishHistoryApplyLive(report, prior);
    return ApplyLiveRun{output.lines(), output.exits, bar.actions};
}

TEST(HistoryApplyLiveLegs, ASoundBarPassesEveryCriterion) {
    const auto run = runApplyLiveLegs({});
    EXPECT_TRUE(run.has("PROBE history-apply-live-setup: OK (historyCountPre=2)"));
    EXPECT_TRUE(run.has("PROBE history-apply-live-preview-applies-live: OK (itemSize=44.0)"));
    EXPECT_TRUE(
        run.has("PROBE history-apply-live-reselect-preview-applies-live: OK (itemSize=32.0)"));
    EXPECT_TRUE(
        run.has("PROBE history-apply-live-revert-restores-pre-preview-state: OK (itemSize=36.0)"));
    EXPECT_TRUE(run.has(
        "PROBE history-apply-live-commit-persists-to-disk: OK (persistedItemSize=Optional(44.0))"));
    EXPECT_TRUE(run.has("PROBE history-apply-live-commit-mints-exactly-one-entry: OK (count=3)"));
    EXPECT_TRUE(run.has(
        "PROBE history-apply-live-committed-entry-carries-a-real-diff: OK (diff=[\"Item size\"])"));
    EXPECT_TRUE(run.has("PROBE history-apply-live-overlapping-calls-leave-only-the-later-effect: "
                        "OK (itemSize=44.0 startItemSize=32.0)"));
    EXPECT_TRUE(run.has("PROBE history-apply-live-real-config-untouched: OK"));
    EXPECT_TRUE(run.has("PROBE history-apply-live-real-history-dir-untouched: OK"));
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.back(), "HISTORY APPLY LIVE PROBE: OK");
    EXPECT_EQ(run.exits, std::vector<int>{0});
}

struct ApplyLiveFaultCase {
    std::string name;
    ApplyLiveFaults faults;
    // The criterion line the fault must fail, and the failure list the verdict names.
    std::string failedLine;
    std::string failures;
};

void PrintTo(const ApplyLiveFaultCase& fault, std::ostream* out) {
    *out << fault.name;
}

class HistoryApplyLiveFaults : public testing::TestWithParam<ApplyLiveFaultCase> {};

TEST_P(HistoryApplyLiveFaults, FailTheCriterionThatNamesThem) {
    const auto& fault = GetParam();
    const auto run = runApplyLiveLegs(fault.faults);
    EXPECT_TRUE(run.has(fault.failedLine)) << testing::PrintToString(run.lines);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.back(), "HISTORY APPLY LIVE PROBE: FAIL (" + fault.failures + ")");
    EXPECT_EQ(run.exits, std::vector<int>{1});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryApplyLiveFaults,
    testing::Values(
        ApplyLiveFaultCase{
            "CommitMintsTwice",
            {.commitMintsTwice = true},
            "PROBE history-apply-live-commit-mints-exactly-one-entry: FAIL (count=4)",
            "history-apply-live-commit-mints-exactly-one-entry, "
            "history-apply-live-commit-dedupes-unchanged-target, "
            "history-apply-live-overlapping-calls-mint-at-most-once"},
        ApplyLiveFaultCase{"PreviewSaves",
                           {.previewSaves = true},
                           "PROBE history-apply-live-preview-writes-no-byte: FAIL",
                           "history-apply-live-preview-writes-no-byte, "
                           "history-apply-live-revert-writes-no-byte"},
        ApplyLiveFaultCase{"RevertKeepsTheLastPreview",
                           {.revertKeepsLastPreview = true},
                           "PROBE history-apply-live-revert-restores-pre-preview-state: FAIL "
                           "(itemSize=32.0)",
                           "history-apply-live-revert-restores-pre-preview-state"},
        // Ending where the dedupe commit left the bar would pass; the leg starts from version
        // B shown, so a pair of calls that comes to nothing is seen.
        ApplyLiveFaultCase{
            "OverlappingCallsComeToNothing",
            {.overlapLosesBoth = true},
            "PROBE history-apply-live-overlapping-calls-leave-only-the-later-effect: FAIL "
            "(itemSize=32.0 startItemSize=32.0)",
            "history-apply-live-overlapping-calls-leave-only-the-later-effect"},
        ApplyLiveFaultCase{"PreviewKeepsThePresetName",
                           {.previewKeepsPresetName = true},
                           "PROBE history-apply-live-preview-clears-active-preset-name: FAIL "
                           "(name=preset2)",
                           "history-apply-live-preview-clears-active-preset-name"}),
    [](const auto& info) { return info.param.name; });

TEST(HistoryApplyLiveLegs, ASetupMintThatKeepsNothingEndsTheRunWithItsCriterion) {
    const auto run = runApplyLiveLegs({.secondMintFails = true});
    EXPECT_TRUE(run.has("PROBE history-apply-live-setup-mint-keel: FAIL (keel mint returned nil)"))
        << testing::PrintToString(run.lines);
    EXPECT_EQ(std::ranges::count_if(run.lines,
                                    [](const std::string& line) {
                                        return line.starts_with(
                                                   "PROBE history-apply-live-setup:") ||
                                               line.find("-preview-") != std::string::npos;
                                    }),
              0);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.back(),
              "HISTORY APPLY LIVE PROBE: FAIL (history-apply-live-setup-mint-keel)");
    EXPECT_EQ(run.exits, std::vector<int>{1});
}

TEST(HistoryApplyLiveLegs, ATouchedHistoryFolderFailsWithWhatChanged) {
    const auto run =
        runApplyLiveLegs({}, PriorStoreReading{true, "changed=a.vorlanepreset", true, true});
    EXPECT_TRUE(run.has("PROBE history-apply-live-real-history-dir-untouched: FAIL "
                        "(change=changed=a.vorlanepreset)"));
    EXPECT_EQ(run.lines.back(),
              "HISTORY APPLY LIVE PROBE: FAIL (history-apply-live-real-history-dir-untouched)");
}

// Every action waits for the bar's own work before the next, except the overlapping pair,
// which must be issued in one turn for the commit's apply to be the newer one.
TEST(HistoryApplyLiveLegs, OnlyTheOverlappingPairSharesATurn) {
    const auto run = runApplyLiveLegs({});
    ASSERT_GE(run.actions.size(), 2u);
    int sharedTurns = 0;
    for (std::size_t i = 1; i < run.actions.size(); ++i) {
        const auto gap = run.actions[i].second - run.actions[i - 1].second;
        if (gap == 0) {
            ++sharedTurns;
            EXPECT_EQ(run.actions[i - 1].first, "preview");
            EXPECT_EQ(run.actions[i].first, "commit");
            EXPECT_EQ(i, run.actions.size() - 1) << "the pair ends the legs";
        } else {
            EXPECT_GE(gap, historyApplyLiveWait.count()) << run.actions[i].first;
        }
    }
    EXPECT_EQ(sharedTurns, 1);
}

} // namespace
} // namespace vorlane::probes
