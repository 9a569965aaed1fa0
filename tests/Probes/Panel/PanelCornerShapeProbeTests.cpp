// The panel corner shape probe's expected corners per edge and its verdict.
#include "Probes/Panel/PanelCornerShapeProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

// Checks how the corner shape probe turns a screen edge into a set of corner bits, how it prints
// such a set, and how it reduces five leg flags and a list of observations to a status and one
// line. The calls work on plain values, so the cases do not depend on each other.
TEST(PanelCornerShape, TheCornersAwayFromTheScreenEdgeStayRounded) {
    // The layer's corner bits: 1 min-x min-y, 2 max-x min-y, 4 min-x max-y, 8 max-x max-y (y up).
    const std::vector<std::pair<PhysicalEdge, std::int64_t>> cases{
        {PhysicalEdge::bottom, 12},
        {PhysicalEdge::top, 3},
        {PhysicalEdge::left, 10},
        {PhysicalEdge::right, 5},
    };
    // A bottom panel keeps its two max-y corners, 4 + 8 = 12; a left one keeps its max-x corners,
    // 2 + 8 = 10.
    for (const auto& [edge, expected] : cases) {
        EXPECT_EQ(PanelCornerShapeProbe::expectedCorners(edge), expected)
            << PanelCornerShapeProbe::edgeName(edge);
    }
    // All four bits, 1 + 2 + 4 + 8 = 15, print as a word; a partial set prints as its decimal sum.
    EXPECT_EQ(PanelCornerShapeProbe::cornerText(15), "all");
    EXPECT_EQ(PanelCornerShapeProbe::cornerText(12), "12");
}

TEST(PanelCornerShape, TheVerdictNamesTheFirstFailingLegAndCarriesEveryObservation) {
    const std::vector<std::string> observations{"edge=bottom", "A x", "B y"};
    auto verdict = PanelCornerShapeProbe::verdict({true, true, true, true, true}, observations);
    EXPECT_EQ(verdict.status, 0);
    EXPECT_EQ(verdict.line, "OK PANEL-CORNER-SHAPE the stored corner set and curve both reach "
                            "the live panel's own clip [edge=bottom | A x | B y]");
    // B and C both fail, and only B is named.
    verdict = PanelCornerShapeProbe::verdict({true, false, false, true, true}, observations);
    EXPECT_EQ(verdict.status, 1);
    EXPECT_EQ(verdict.line, "FAIL PANEL-CORNER-SHAPE leg B: the stored curve did not reach the "
                            "live layer [edge=bottom | A x | B y]");
    // With no observations the brackets are still printed, empty.
    verdict = PanelCornerShapeProbe::verdict({true, true, true, false, true}, {});
    EXPECT_EQ(verdict.line, "FAIL PANEL-CORNER-SHAPE leg D: a rounded panel is not clipping its "
                            "contents to its own shape []");
}

} // namespace
} // namespace vorlane::probes
