// The history step probes' judgements over hand-made readings, at the edges where a missing
// reading, a file that could not be read or a half-shown pair would otherwise slip through.
#include "Probes/Versions/HistoryStepCriteria.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes::history_step {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(HistoryStepFileBytes, BothUnreadableIsUnchangedAndExactlyOneUnreadableIsChanged) {
    struct Case {
        const char* label;
        FileBytes baseline;
        FileBytes now;
        bool unchanged;
    };
    const std::vector<Case> cases = {
        {"same bytes", Bytes{1, 2, 3}, Bytes{1, 2, 3}, true},
        {"one byte moved", Bytes{1, 2, 3}, Bytes{1, 2, 4}, false},
        {"grown", Bytes{1, 2}, Bytes{1, 2, 3}, false},
        {"both unreadable", std::nullopt, std::nullopt, true},
        {"unreadable before only", std::nullopt, Bytes{1}, false},
        {"unreadable after only", Bytes{1}, std::nullopt, false},
        // An empty file is a reading, not the absence of one.
        {"empty against unreadable", Bytes{}, std::nullopt, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fileUnchanged(c.baseline, c.now), c.unchanged) << c.label;
    }
}

TEST(HistoryStepSizes, AMissingReadingNeverMatchesNorDiffers) {
    EXPECT_TRUE(sameSize(32.0, 32.0));
    EXPECT_FALSE(sameSize(32.0, 32.5));
    EXPECT_FALSE(sameSize(std::nullopt, std::nullopt));
    EXPECT_FALSE(sameSize(32.0, std::nullopt));
    EXPECT_TRUE(differentSizes(32.0, 44.0));
    EXPECT_FALSE(differentSizes(32.0, 32.0));
    EXPECT_FALSE(differentSizes(std::nullopt, 44.0));

    const auto missing = wantGot(56.0, std::nullopt);
    EXPECT_FALSE(missing.passed);
    EXPECT_EQ(missing.detail, "want=56.0 got=nil");
    const auto held = wantGot(32.0, 32.0);
    EXPECT_TRUE(held.passed);
    EXPECT_EQ(held.detail, "want=32.0 got=32.0");
    EXPECT_EQ(sizeText(0.1), "0.1");
}

TEST(HistoryStepSizes, DistinctFixtureNeedsEveryReadingAndNoTwoEqual) {
    struct Case {
        const char* label;
        std::vector<LabelledSize> sizes;
        bool passed;
        std::string detail;
    };
    const std::vector<Case> cases = {
        {"three different",
         {{"berth", 32.0}, {"keel", 44.0}, {"spar", 56.0}},
         true,
         "berth=32.0 keel=44.0 spar=56.0"},
        {"first and last equal",
         {{"berth", 32.0}, {"keel", 44.0}, {"spar", 32.0}},
         false,
         "berth=32.0 keel=44.0 spar=32.0"},
        {"a reading missing",
         {{"berth", 32.0}, {"keel", std::nullopt}, {"spar", 56.0}},
         false,
         "berth=32.0 keel=nil spar=56.0"},
        {"two of the list's kind",
         {{"older", 32.0}, {"newer", 44.0}},
         true,
         "older=32.0 newer=44.0"},
    };
    for (const auto& c : cases) {
        const auto judged = distinctSizes(c.sizes);
        EXPECT_EQ(judged.passed, c.passed) << c.label;
        EXPECT_EQ(judged.detail, c.detail) << c.label;
    }
}

TEST(HistoryStepSizes, LiveDivergedOnlyAtTheOldestAndAwayFromTheNewest) {
    struct Case {
        const char* label;
        Size live;
        Size oldest;
        Size newest;
        bool passed;
    };
    const std::vector<Case> cases = {
        {"back at the oldest", 32.0, 32.0, 56.0, true},
        {"still at the newest", 56.0, 32.0, 56.0, false},
        {"somewhere else", 44.0, 32.0, 56.0, false},
        // A fixture whose ends coincide cannot show a first step back.
        {"the ends coincide", 32.0, 32.0, 32.0, false},
        {"no reading", std::nullopt, 32.0, 56.0, false},
    };
    for (const auto& c : cases) {
        const auto judged = liveDiverged(c.live, c.oldest, c.newest);
        EXPECT_EQ(judged.passed, c.passed) << c.label;
        EXPECT_EQ(judged.detail, "live=" + sizeText(c.live)) << c.label;
    }
}

TEST(HistoryStepCommitPair, HalfShownIsNeitherVisibleNorHidden) {
    struct Case {
        CommitPairState pair;
        bool visible;
        bool hidden;
    };
    const std::vector<Case> cases = {
        {{false, false}, true, false},
        {{true, true}, false, true},
        {{true, false}, false, false},
        {{false, true}, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(commitPairVisible(c.pair), c.visible) << commitPairText(c.pair);
        EXPECT_EQ(commitPairHidden(c.pair), c.hidden) << commitPairText(c.pair);
    }
    EXPECT_EQ(commitPairText({true, false}), "apply-hidden=true cancel-hidden=false");
}

HistoryEntry entry(std::string id, double seconds) {
    HistoryEntry made;
    made.id = std::move(id);
    made.filename = made.id + ".vorlanepreset";
    made.timestamp.secondsSinceReferenceDate = seconds;
    return made;
}

TEST(HistoryStepPreviewID, IsTheEntryAtThePositionAndNothingOutOfRange) {
    const std::vector<HistoryEntry> two = {entry("A", 10), entry("B", 20)};
    struct Case {
        const char* label;
        std::optional<std::vector<HistoryEntry>> entries;
        std::optional<std::int64_t> position;
        std::optional<std::string> id;
    };
    const std::vector<Case> cases = {
        {"first", two, 0, "A"},
        {"last", two, 1, "B"},
        {"past the end", two, 2, std::nullopt},
        {"negative", two, -1, std::nullopt},
        {"no position", two, std::nullopt, std::nullopt},
        {"no entries", std::nullopt, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        inspection::HistoryPreviewReading preview;
        preview.entries = c.entries;
        preview.position = c.position;
        EXPECT_EQ(currentPreviewID(preview), c.id) << c.label;
    }
    EXPECT_EQ(optionalDescription(std::string("A")), "Optional(\"A\")");
    EXPECT_EQ(optionalDescription(std::nullopt), "nil");
}

TEST(HistoryStepList, HighlightHoldsOnlyForTheOlderRowAlone) {
    struct Case {
        bool row0;
        bool row1;
        bool passed;
    };
    const std::vector<Case> cases = {
        {true, false, true}, {true, true, false}, {false, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        const auto judged = highlightFollowsHeaderStep(c.row0, c.row1);
        EXPECT_EQ(judged.passed, c.passed) << judged.detail;
    }
    EXPECT_TRUE(highlightFollowsHeaderStep(false, true).detail.ends_with("row0=false row1=true"));
}

TEST(HistoryStepList, ApplyTitleMustNameTheOlderVersionExactly) {
    const auto held = applyTitleFollowsHeaderStep("2026-01-02 10:05", "Apply 2026-01-02 10:05");
    EXPECT_TRUE(held.passed);
    EXPECT_EQ(held.detail, "want=\"Apply 2026-01-02 10:05\" got=\"Apply 2026-01-02 10:05\"");
    // The newer row's title, a bare title and a title that kept the list's stale row all fail.
    EXPECT_FALSE(applyTitleFollowsHeaderStep("2026-01-02 10:05", "Apply 2026-01-02 10:10").passed);
    EXPECT_FALSE(applyTitleFollowsHeaderStep("2026-01-02 10:05", "Apply").passed);
    EXPECT_FALSE(applyTitleFollowsHeaderStep("2026-01-02 10:05", "").passed);
}

TEST(HistoryStepList, BackdatingMovesOnlyTheNamedEntryAndTheReloadMustKeepIt) {
    const std::vector<HistoryEntry> two = {entry("A", 1000), entry("B", 1010)};
    const auto moved = backdated(two, "A", 300);
    ASSERT_EQ(moved.size(), 2U);
    EXPECT_EQ(moved[0].timestamp.secondsSinceReferenceDate, 700);
    EXPECT_EQ(moved[1], two[1]);
    EXPECT_EQ(backdated(two, "C", 300), two);

    EXPECT_TRUE(backdateKept(moved, "A"));
    // A rebuild gives every version a new id; a lost or extra entry is no patch either.
    EXPECT_FALSE(backdateKept({entry("X", 700), entry("Y", 1010)}, "A"));
    EXPECT_FALSE(backdateKept({entry("A", 700)}, "A"));
    EXPECT_FALSE(backdateKept({entry("A", 700), entry("B", 1010), entry("C", 1020)}, "A"));
}

} // namespace
} // namespace vorlane::probes::history_step
