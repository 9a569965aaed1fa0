// The pill check's own arithmetic: how a row's pill and text count (enclosing, paddings within
// 3 points, a cut-short row judged on its left edge, a row without a pill), and which row the
// picture shows selected.
#include "Probes/SettingsWindow/SearchResultSelectionPillProbe.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

// `pillRowDetail` both returns the row's text and adds the row to the tally it is handed, so each
// case checks the two results of one call.
TEST(SearchResultSelectionPillProbe, RowsCountByEnclosureAndPaddingWithinThreePoints) {
    struct Case {
        std::string name;
        PillRowMeasurement row;
        PillTally expected;
        std::string detail;
    };
    // Paddings are differences of edges: 18 - 10 = 8 on the left, 60 - 52 = 8 on the right. The
    // text drops fractions but the comparison keeps them: 4 against 7.5 prints as 4 and 7, yet is
    // unequal because the gap is 3.5. Enclosure and padding are judged apart: a pill ending 2
    // points before its text still has paddings 0.1 and -2, within 3 points, so only
    // `narrowerThanContent` rises. A cut-short row adds to `rightEdgeUnmeasured` and never to
    // `unequalPadding`; a row without a pill adds only to `rows` and `pillMissing`.
    const std::vector<Case> cases = {
        {"even",
         {"A", 10, 60, 18, 52, false},
         {1, 0, 0, 0, 0},
         "pillMinX=10 pillMaxX=60 contentMinX=18 contentMaxX=52 encloses=true leftPad=8 "
         "rightPad=8 equal=true"},
        {"paddings 4 and 7 are equal",
         {"A", 10, 61, 14, 54, false},
         {1, 0, 0, 0, 0},
         "pillMinX=10 pillMaxX=61 contentMinX=14 contentMaxX=54 encloses=true leftPad=4 "
         "rightPad=7 equal=true"},
        {"paddings 4 and 7.5 are not",
         {"A", 10, 61.5, 14, 54, false},
         {1, 0, 1, 0, 0},
         "pillMinX=10 pillMaxX=61 contentMinX=14 contentMaxX=54 encloses=true leftPad=4 "
         "rightPad=7 equal=false"},
        {"8 left, 14 right",
         {"A", 10, 74, 18, 60, false},
         {1, 0, 1, 0, 0},
         "pillMinX=10 pillMaxX=74 contentMinX=18 contentMaxX=60 encloses=true leftPad=8 "
         "rightPad=14 equal=false"},
        {"ends before the longer line",
         {"A", 7.9, 50, 8, 52, false},
         {1, 1, 0, 0, 0},
         "pillMinX=7 pillMaxX=50 contentMinX=8 contentMaxX=52 encloses=false leftPad=0 "
         "rightPad=-2 equal=true"},
        {"cut short",
         {"A", 20, 90, 18, 120, true},
         {1, 1, 0, 1, 0},
         "pillMinX=20 pillMaxX=90 contentMinX=18 contentMaxX=120 leftEncloses=false leftPad=-2 "
         "rightPad=unmeasured"},
        {"no pill",
         {"A", std::nullopt, std::nullopt, 18, 52, false},
         {1, 0, 0, 0, 1},
         "pill=NONE contentMinX=18 contentMaxX=52"},
    };
    for (const auto& c : cases) {
        // A new tally for each case keeps the counts of one row from adding to the next.
        PillTally tally;
        EXPECT_EQ(pillRowDetail(c.row, tally), c.detail) << c.name;
        EXPECT_EQ(tally.rows, c.expected.rows) << c.name;
        EXPECT_EQ(tally.narrowerThanContent, c.expected.narrowerThanContent) << c.name;
        EXPECT_EQ(tally.unequalPadding, c.expected.unequalPadding) << c.name;
        EXPECT_EQ(tally.rightEdgeUnmeasured, c.expected.rightEdgeUnmeasured) << c.name;
        EXPECT_EQ(tally.pillMissing, c.expected.pillMissing) << c.name;
    }
}

// The whole text has to be a number. A lone sign, a leading space or a trailing letter gives 0, so
// 0 can't be told from an absent value.
TEST(SearchResultSelectionPillProbe, PictureRowIsASignedDecimalOrZero) {
    struct Case {
        std::optional<std::string> value;
        long long row;
    };
    // Values outside the signed 64-bit range give 0 instead of the nearest limit:
    // 9223372036854775808 is one past the maximum and is refused, while the minimum itself is
    // accepted.
    const std::vector<Case> cases = {
        {std::nullopt, 0},
        {"", 0},
        {"+2", 2},
        {"2", 2},
        {"-1", -1},
        {"2a", 0},
        {"+", 0},
        {"-", 0},
        {" 2", 0},
        {"007", 7},
        {"99999999999999999999", 0},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", 0},
    };
    // The placeholder keeps an absent value apart from an empty one in a failure message.
    for (const auto& c : cases) {
        EXPECT_EQ(pillPictureRow(c.value), c.row) << c.value.value_or("<absent>");
    }
}

} // namespace
} // namespace vorlane::probes
