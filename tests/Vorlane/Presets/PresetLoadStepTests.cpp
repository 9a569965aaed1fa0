// A load as one undoable step: what the record applies, the step recorded once the apply task
// has finished (or none, when nothing changed), and the report handed back.
#include "tests/Vorlane/Presets/PresetTestSupport.h"

#include "tests/Support/CapturedDebugLog.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorlane {
namespace {

using test_support::CapturedDebugLog;
using test_support::PresetFixture;

// Builds review rows by hand for the record and report checks, and drives real applies through the
// fixture's coordinator for the rest. In those, a record made from a captured look goes in with
// applySnapshot, the work waits in the executor until runUntilIdle, and the host's recorded and
// steps lists show the outcome. The look must be captured before the apply, because the record has
// to hold what stood before the load.
SharedConfigImportReviewRow row(std::string id, bool isHere, int values,
                                std::optional<std::string> parent = std::nullopt) {
    SharedConfigImportReviewRow result;
    result.id = id;
    result.title = "Title " + id;
    result.parentTitle = std::move(parent);
    result.isHere = isHere;
    result.values.resize(static_cast<std::size_t>(values));
    return result;
}

class PresetLoadStep : public PresetFixture {
protected:
    // Starts from the live snapshot so that only the extension settings can differ, then replaces
    // that whole list with a single focus entry. Two calls with different levels therefore give
    // envelopes that differ in one value.
    PresetEnvelope envelopeSetting(std::int64_t level) const {
        PresetEnvelope envelope = coordinator->liveSnapshot();
        SettingsBag bag;
        bag.values.emplace("level", SettingsValue::integer(level));
        envelope.config.extensionSettings = {ExtensionSelection{builtin::focus, bag}};
        return envelope;
    }
};

TEST_F(PresetLoadStep, TheRecordAppliesTheKeptPartsOfThoseOffered) {
    const std::vector<SharedConfigImportReviewRow> rows{row("a", true, 2, "Group"),
                                                        row("b", true, 1), row("absent", false, 1),
                                                        row("empty", true, 0)};
    struct Case {
        std::set<std::string> kept;
        std::vector<std::string> titles;
        bool whole;
    };
    // Only "a" and "b" count as offered: "absent" is not here and "empty" has no values. Keeping
    // all four ids therefore still gives two titles and a whole load, while keeping "b" alone
    // takes one of two and is not whole.
    const std::vector<Case> cases{
        {{"a", "b"}, {"Group > Title a", "Title b"}, true},
        {{"a", "b", "absent", "empty"}, {"Group > Title a", "Title b"}, true},
        {{"b"}, {"Title b"}, false},
        {{}, {}, false},
        {{"absent", "empty"}, {}, false},
    };
    for (const auto& c : cases) {
        const auto record = PresetCoordinator::makeLoadRecord(rows, c.kept, {});
        const auto report = PresetCoordinator::makeLoadReport(record, {"app.test.skipped"});
        EXPECT_EQ(report.partTitles, c.titles);
        EXPECT_EQ(report.isWhole, c.whole) << c.titles.size();
        EXPECT_EQ(report.skippedExtensionIDs, std::vector<std::string>{"app.test.skipped"});
    }
    // Without a record there is nothing to name, yet the load counts as whole, unlike a record
    // whose kept set is empty.
    const auto withoutRecord = PresetCoordinator::makeLoadReport(std::nullopt, {});
    EXPECT_TRUE(withoutRecord.partTitles.empty());
    EXPECT_TRUE(withoutRecord.isWhole);
}

TEST_F(PresetLoadStep, ALoadThatChangesABagIsOneStepAfterTheEditStillOpen) {
    coordinator->applySnapshot(coordinator->liveSnapshot());
    executor.runUntilIdle();
    // Drops the steps left by the first apply, so the positions compared below belong to this load
    // alone.
    host->steps.clear();
    const auto record = PresetCoordinator::makeLoadRecord({}, {}, coordinator->captureLook());
    coordinator->applySnapshot(envelopeSetting(3), false, std::nullopt, record);
    EXPECT_TRUE(host->recorded.empty()) << "the step waits for the apply task";
    executor.runUntilIdle();
    ASSERT_EQ(host->recorded.size(), 1u);
    EXPECT_EQ(host->recorded.front().name, "the file you loaded");
    const auto settle = std::ranges::find(host->steps, "settle");
    EXPECT_NE(settle, host->steps.end());
    // A search that finds no "refresh" returns the end iterator, which "settle" can't be past, so
    // a missing refresh fails here too.
    EXPECT_GT(settle, std::ranges::find(host->steps, "refresh"))
        << "settled once the apply has refreshed the bar";
}

TEST_F(PresetLoadStep, ALoadThatChangesNothingLeavesNoStepAndSaysSo) {
    coordinator->applySnapshot(coordinator->liveSnapshot());
    executor.runUntilIdle();
    CapturedDebugLog log;
    const auto record = PresetCoordinator::makeLoadRecord({}, {}, coordinator->captureLook());
    coordinator->applySnapshot(coordinator->liveSnapshot(), false, std::nullopt, record);
    executor.runUntilIdle();
    EXPECT_TRUE(host->recorded.empty());
    EXPECT_NE(std::ranges::find(
                  log.lines, test_support::debugLine("load step skipped: the load left every value "
                                                     "where it stood")),
              log.lines.end());
}

TEST_F(PresetLoadStep, AnOvertakenLoadRecordsNoStep) {
    const auto record = PresetCoordinator::makeLoadRecord({}, {}, coordinator->captureLook());
    coordinator->applySnapshot(envelopeSetting(3), false, std::nullopt, record);
    // Queued before the executor has run, so the first load's apply task has not finished when
    // this one replaces it. This apply carries no record, so any step seen below could only come
    // from the overtaken load.
    coordinator->applySnapshot(envelopeSetting(4));
    executor.runUntilIdle();
    EXPECT_TRUE(host->recorded.empty());
}

} // namespace
} // namespace vorlane
