// The indicator height probe: where the placement rule puts the active mark across the bar for
// each edge and toward-centre setting, that the item views it measures draw it there, and the
// verdict line with its half-point tolerance and its every-case listing.
#include "Probes/Rendering/IndicatorHeightProbe.h"

#include "tests/Probes/ProbeTestSupport.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using probes::test_support::RecordedOutput;

class IndicatorHeightProbeTest : public vorlane::test_support::GuiTestSuite {};

// In case order: 46 (beyond the 44-point item, inside the 8-point band) for a positive
// direction, -6 for a negative one.
const std::vector<double> expectedInCaseOrder = {46, -6, -6, 46, 46, -6, -6, 46};

TEST_F(IndicatorHeightProbeTest, TheRulePutsTheMarkInTheBandOnTheSideItsEdgeAndFlagGive) {
    const auto& cases = indicatorHeightCases();
    ASSERT_EQ(cases.size(), expectedInCaseOrder.size());
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const auto& c = cases[index];
        EXPECT_EQ(expectedIndicatorCross(c.edge, c.towardCenter, 44), expectedInCaseOrder[index])
            << indicatorHeightCaseDetail(c, 0);
    }
    // Vertical / end behaves as horizontal / start.
    EXPECT_EQ(expectedIndicatorCross({Orientation::vertical, CrossSide::end}, true, 44),
              expectedIndicatorCross({Orientation::horizontal, CrossSide::start}, true, 44));
}

TEST_F(IndicatorHeightProbeTest, TheMeasuredItemsDrawTheirMarkWhereTheRuleSays) {
    const auto& cases = indicatorHeightCases();
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const auto& c = cases[index];
        EXPECT_EQ(measuredIndicatorCross(c.edge, c.towardCenter, 44), expectedInCaseOrder[index])
            << indicatorHeightCaseDetail(c, 0);
    }
}

TEST(IndicatorHeightOutcome, HalfAPointPassesAndAnythingMoreFailsTheWholeRun) {
    const auto& cases = indicatorHeightCases();
    struct Row {
        double worst;
        bool passed;
    };
    for (const Row row : {Row{0, true}, Row{0.5, true}, Row{0.5001, false}, Row{52, false},
                          Row{std::numeric_limits<double>::quiet_NaN(), false}}) {
        std::vector<double> deltas(cases.size(), 0.0);
        deltas[5] = row.worst;
        EXPECT_EQ(indicatorHeightOutcome(cases, deltas).passed, row.passed) << row.worst;
    }
    EXPECT_FALSE(indicatorHeightOutcome(cases, {0, 0}).passed) << "a case without a measure";
}

TEST(IndicatorHeightOutcome, TheLineListsEveryCaseInOrderWhateverTheVerdict) {
    const auto& cases = indicatorHeightCases();
    std::vector<double> deltas(cases.size(), 0.0);
    deltas[0] = 52;
    const std::string details =
        "horizontal/end/toward=true delta=52.0; horizontal/end/toward=false delta=0.0; "
        "horizontal/start/toward=true delta=0.0; horizontal/start/toward=false delta=0.0; "
        "vertical/start/toward=true delta=0.0; vertical/start/toward=false delta=0.0; "
        "vertical/end/toward=true delta=0.0; vertical/end/toward=false delta=0.0";
    EXPECT_EQ(indicatorHeightOutcome(cases, deltas).line, "FAIL INDICATOR-HEIGHT-1 " + details);
    deltas[0] = 0.25;
    EXPECT_EQ(indicatorHeightOutcome(cases, deltas).line,
              "OK INDICATOR-HEIGHT-1 horizontal/end/toward=true delta=0.25" +
                  details.substr(details.find(';')));
}

TEST_F(IndicatorHeightProbeTest, TheRunReportsEachCaseThenPassesWithStatusZero) {
    RecordedOutput recorded;
    ProbeRun run;
    run.output = recorded.output();
    runIndicatorHeightProbe(run);
    const auto lines = recorded.lines();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "PROBE the-mark-sits-at-its-cross-position-horizontal-end-toward-true: OK "
                        "(measured=46.0 expected=46.0)");
    EXPECT_EQ(lines[7], "PROBE the-mark-sits-at-its-cross-position-vertical-end-toward-false: OK "
                        "(measured=46.0 expected=46.0)");
    EXPECT_EQ(lines[8].rfind("OK INDICATOR-HEIGHT-1 horizontal/end/toward=true delta=0.0; ", 0),
              0u);
    EXPECT_EQ(recorded.exits, (std::vector<int>{0}));
}

} // namespace
} // namespace vorlane::probes
