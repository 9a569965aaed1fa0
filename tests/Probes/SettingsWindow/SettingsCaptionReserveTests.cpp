// The caption reserve check's classification and lines apart from any pane: blank lines below
// the ink, the half-point allowance of a clipped caption, the order and cut of the finding lines
// and the panes that carry findings.
#include "Probes/SettingsWindow/SettingsCaptionReserveProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::probes::CaptionReserveChecks {
namespace {

// `ink` holds where the ink starts and ends within the reserved height, or nothing when none was
// found. `lines` is the count the caption needs at its settled width.
CaptionReading reading(std::string pane, double reserved, double lineHeight,
                       std::optional<std::pair<double, double>> ink, std::int64_t lines,
                       std::string text = "A caption") {
    return CaptionReading{std::move(pane), std::move(text), reserved, lineHeight, ink, lines};
}

// Only whole lines count: (26 - 13) / 13 is 1, while 25.9 leaves 12.9 points, which is less than a
// line and gives 0.
TEST(CaptionReserveClassification, AWholeBlankLineBelowTheInkIsOverReserved) {
    // Ink ends at 13; a line is 13 high.
    EXPECT_EQ(blankLines(reading("P", 26, 13, {{1, 13}}, 1)), 1);
    EXPECT_TRUE(overReserved(reading("P", 26, 13, {{1, 13}}, 1)));
    EXPECT_EQ(blankLines(reading("P", 25.9, 13, {{1, 13}}, 1)), 0);
    EXPECT_FALSE(overReserved(reading("P", 25.9, 13, {{1, 13}}, 1)));
    // Without ink there is no end to measure from, and without a line height nothing to divide by,
    // so neither is called over-reserved.
    EXPECT_FALSE(overReserved(reading("P", 26, 13, std::nullopt, 1))) << "no ink measured";
    EXPECT_FALSE(overReserved(reading("P", 26, 0, {{1, 13}}, 1))) << "no line height";
}

// The need is lines times line height: two lines of 13 need 26, so 25.5 is still allowed and
// 25.49, short by 0.51, is clipped. Ink plays no part, but a zero line height rules the finding
// out.
TEST(CaptionReserveClassification, LessThanItsLinesNeedByMoreThanHalfAPointIsClipped) {
    EXPECT_FALSE(clipped(reading("P", 25.5, 13, {{1, 13}}, 2))) << "exactly half a point short";
    EXPECT_TRUE(clipped(reading("P", 25.49, 13, {{1, 13}}, 2)));
    EXPECT_TRUE(clipped(reading("P", 13, 13, std::nullopt, 3))) << "clipped needs no ink";
    EXPECT_FALSE(clipped(reading("P", 0, 0, {{1, 13}}, 3))) << "no line height";
}

TEST(CaptionReserveReport, FindingsAreSortedByPaneAndAPaneCountsOnce) {
    const std::string longText(70, 'x');
    // Zeta leaves 39 - 13 = 26 points, two blank lines. Alpha's long text needs 26 and has 13.
    // Beta has room for its one line but no ink, so it is unmeasured, and Gamma yields no finding.
    const std::vector<CaptionReading> readings{
        reading("Zeta", 39, 13, {{1, 13}}, 1, "Two lines too many"),
        reading("Alpha", 13, 13, {{1, 12}}, 2, longText),
        reading("Alpha", 26, 13, {{1, 13}}, 1, "One blank line"),
        reading("Beta", 13, 13, std::nullopt, 1, "Faint"),
        reading("Gamma", 13, 13, {{1, 12}}, 1, "Fits"),
    };
    // The pane count is handed in and not derived from the readings, which name only four panes.
    const auto made = report(readings, 6);
    // Findings are grouped by kind, over-reserved, clipped, then unmeasured, and the over-reserved
    // ones show the sort by pane: Alpha precedes Zeta though it was read later. The 70-character
    // text is cut to 64.
    EXPECT_EQ(made.findings,
              (std::vector<std::string>{
                  "OVER_RESERVED: Alpha | blankLines=1 reserved=26 lineHeight=13 | One blank line",
                  "OVER_RESERVED: Zeta | blankLines=2 reserved=39 lineHeight=13 | Two lines too "
                  "many",
                  "CLIPPED: Alpha | linesAtSettledWidth=2 reserved=13 lineHeight=13 | " +
                      std::string(64, 'x'),
                  "UNMEASURED: Beta | no ink in the reserved rect | Faint"}));
    // Alpha carries two findings but counts once beside Zeta. Beta, only unmeasured, is not among
    // the panes carrying findings.
    EXPECT_EQ(made.summary, "CAPTION_RESERVE: panes=6 captions=5 overReserved=2 clipped=1 "
                            "panesCarrying=2 unmeasured=1");
}

// With no readings the pane count still appears, so the summary line keeps its shape.
TEST(CaptionReserveReport, NoCaptionsAtAllCountNothing) {
    const auto made = report({}, 3);
    EXPECT_TRUE(made.findings.empty());
    EXPECT_EQ(made.summary, "CAPTION_RESERVE: panes=3 captions=0 overReserved=0 clipped=0 "
                            "panesCarrying=0 unmeasured=0");
}

} // namespace
} // namespace vorlane::probes::CaptionReserveChecks
