// The sidebar pill check's own arithmetic: how an outline row's pill and label count (enclosing
// the label, room on the two sides within 3 points, a row with a disclosure arrow judged on
// enclosing alone, a row without a pill), the verdict the totals come to, and the snapshot's
// file name a row title may reach.
#include "Probes/Settings/SidebarSelectionPillProbe.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

bool sameTally(const SidebarPillTally& a, const SidebarPillTally& b) {
    return a.rows == b.rows && a.narrowerThanLabel == b.narrowerThanLabel &&
           a.unequalPadding == b.unequalPadding && a.leftPadUnmeasured == b.leftPadUnmeasured &&
           a.pillMissing == b.pillMissing;
}

TEST(SidebarSelectionPillProbe, RowsCountByEnclosureAndRoomWithinThreePoints) {
    struct Case {
        std::string name;
        SidebarPillRow row;
        SidebarPillTally expected;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"even",
         {"Bar", 0, false, 20, 78, 28, 70},
         {1, 0, 0, 0, 0},
         "ROW: Bar level=0 pillMinX=20 pillMaxX=78 labelMinX=28 labelMaxX=70 encloses=true "
         "leftPad=8 rightPad=8 equal=true [route=QWidget-render-raw]"},
        {"3 points apart is even",
         {"Bar", 1, false, 20, 78, 28, 73},
         {1, 0, 0, 0, 0},
         "ROW: Bar level=1 pillMinX=20 pillMaxX=78 labelMinX=28 labelMaxX=73 encloses=true "
         "leftPad=8 rightPad=5 equal=true [route=QWidget-render-raw]"},
        {"4 points wider on the left",
         {"Bar", 1, false, 16, 78, 28, 70},
         {1, 0, 1, 0, 0},
         "ROW: Bar level=1 pillMinX=16 pillMaxX=78 labelMinX=28 labelMaxX=70 encloses=true "
         "leftPad=12 rightPad=8 equal=false [route=QWidget-render-raw]"},
        {"8 left, 2 right",
         {"Bar", 0, false, 20, 72, 28, 70},
         {1, 0, 1, 0, 0},
         "ROW: Bar level=0 pillMinX=20 pillMaxX=72 labelMinX=28 labelMaxX=70 encloses=true "
         "leftPad=8 rightPad=2 equal=false [route=QWidget-render-raw]"},
        {"an arrow row's room is not compared",
         {"Items", 0, true, 10, 78, 28, 70},
         {1, 0, 0, 1, 0},
         "ROW: Items level=0 pillMinX=10 pillMaxX=78 labelMinX=28 labelMaxX=70 encloses=true "
         "rightPad=8 leftPad=unmeasured [route=QWidget-render-raw]"},
        {"an arrow row's label past its pill",
         {"Items", 0, true, 20, 69.5, 28, 70},
         {1, 1, 0, 1, 0},
         "ROW: Items level=0 pillMinX=20 pillMaxX=69 labelMinX=28 labelMaxX=70 encloses=false "
         "rightPad=0 leftPad=unmeasured [route=QWidget-render-raw]"},
        {"a label starting before its pill",
         {"Bar", 0, false, 28.5, 78, 28, 77},
         {1, 1, 0, 0, 0},
         "ROW: Bar level=0 pillMinX=28 pillMaxX=78 labelMinX=28 labelMaxX=77 encloses=false "
         "leftPad=0 rightPad=1 equal=true [route=QWidget-render-raw]"},
        {"no pill",
         {"Bar", 2, false, std::nullopt, std::nullopt, 28, 70},
         {1, 0, 0, 0, 1},
         "ROW: Bar level=2 pill=NONE labelMinX=28 labelMaxX=70 [route=QWidget-render-raw]"},
    };
    for (const auto& c : cases) {
        SidebarPillTally tally;
        EXPECT_EQ(sidebarPillRowLine(c.row, tally), c.line) << c.name;
        EXPECT_TRUE(sameTally(tally, c.expected)) << c.name;
    }
}

TEST(SidebarSelectionPillProbe, TheTotalsComeToTheirVerdict) {
    struct Case {
        std::string name;
        SidebarPillTally tally;
        std::string line;
        int status;
    };
    const std::vector<Case> cases = {
        {"no row measured",
         {0, 0, 0, 0, 0},
         "SIDEBAR PILL PROBE: UNMEASURED (no sidebar row could be measured)",
         2},
        {"every row even", {5, 0, 0, 2, 0}, "SIDEBAR PILL PROBE: OK", 0},
        {"some rows without a pill", {5, 0, 0, 2, 3}, "SIDEBAR PILL PROBE: OK", 0},
        {"no row drew a pill", {5, 0, 0, 0, 5}, "SIDEBAR PILL PROBE: FAIL", 1},
        {"one uneven row", {5, 0, 1, 0, 0}, "SIDEBAR PILL PROBE: FAIL", 1},
        {"one label past its pill", {5, 1, 0, 0, 0}, "SIDEBAR PILL PROBE: FAIL", 1},
    };
    for (const auto& c : cases) {
        const auto verdict = sidebarPillVerdict(c.tally);
        EXPECT_EQ(verdict.line, c.line) << c.name;
        EXPECT_EQ(verdict.status, c.status) << c.name;
    }
    EXPECT_EQ(sidebarPillTotalsLine({7, 1, 2, 3, 0}),
              "SIDEBAR PILL PROBE: rows=7 narrowerThanLabel=1 unequalPadding=2 "
              "leftPadUnmeasured=3");
}

TEST(SidebarSelectionPillProbe, ARowTitleReachesTheFileNameAsLettersDigitsAndDashes) {
    EXPECT_EQ(sidebarPillSnapshotName("Size and spacing"), "sidebar-size-and-spacing-selected.png");
    EXPECT_EQ(sidebarPillSnapshotName("../../etc/passwd"), "sidebar-etcpasswd-selected.png");
    EXPECT_EQ(sidebarPillSnapshotName("A\nB\tC 2-x"), "sidebar-abc-2-x-selected.png");
    EXPECT_EQ(sidebarPillSnapshotName("Caf\xc3\xa9"), "sidebar-caf-selected.png");
    EXPECT_EQ(sidebarPillSnapshotName(""), "sidebar--selected.png");
}

} // namespace
} // namespace vorlane::probes
