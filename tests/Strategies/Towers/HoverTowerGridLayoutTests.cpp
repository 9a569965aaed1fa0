// The tower's layout arithmetic: balanced line partitions (with extents that cannot be
// balanced), both grid fills on both bar axes, the fitted content scale, the square line count,
// the list form and the hit test of its rows and close chips.
#include "Strategies/Towers/HoverTowerGridLayout.h"
#include "Strategies/Towers/TowerHoverProbe.h"
#include "Strategies/Towers/TowerListLayout.h"
#include "tests/Support/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vorlane {
namespace {

using Grid = HoverTowerGridLayout;
using Counts = std::vector<std::size_t>;
using platform::Point;
using platform::Rect;
using platform::Size;

using test_support::inf;
using test_support::nan;
constexpr double huge = std::numeric_limits<double>::max();

TEST(BalancedLinePartition, BalancesTheLinesTheGreedyFillNeeds) {
    struct Case {
        const char* name;
        std::vector<double> extents;
        std::int64_t capacity;
        double ceiling;
        Counts counts;
    };
    const std::vector<Case> cases = {
        {"full lines break early", {10, 10, 10, 10}, 3, 100, {2, 2}},
        {"every extent alone", {10, 10, 10}, 5, 15, {1, 1, 1}},
        {"no ceiling: full lines", std::vector<double>(10, 10), 4, 0, {4, 4, 2}},
        {"NaN ceiling: full lines", std::vector<double>(7, 10), 3, nan, {3, 3, 1}},
        {"ties go to the later break", {5, 5, 5, 5, 5}, 5, 15, {3, 2}},
        {"balance beats greedy", {30, 10, 10, 10, 40}, 5, 60, {3, 2}},
        {"everything fits", {10, 20, 30}, 5, 100, {3}},
        {"capacity below one counts as one", {10, 10, 10}, 0, 100, {1, 1, 1}},
        {"an infinite ceiling breaks only at capacity", {10, 10, 10, 10, 10}, 2, inf, {2, 2, 1}},
        {"nothing to place", {}, 3, 100, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Grid::balancedLinePartition(c.extents, c.capacity, c.ceiling), c.counts)
            << c.name;
    }
}

TEST(BalancedLinePartition, ExtentsThatCannotBeBalancedGetFullLinesInstead) {
    // A non-finite extent, or sums beyond the range of a double, never reach the balancing: the
    // split search would find no split to walk back through.
    EXPECT_EQ(Grid::balancedLinePartition({10, inf, 10}, 2, 100), (Counts{2, 1}));
    EXPECT_EQ(Grid::balancedLinePartition({nan, 10, 10, 10}, 3, 100), (Counts{3, 1}));
    EXPECT_EQ(Grid::balancedLinePartition({10, -inf}, 1, 100), (Counts{1, 1}));
    EXPECT_EQ(Grid::balancedLinePartition({-inf, 10, 10, 200}, 2, 100), (Counts{2, 2}));
    EXPECT_EQ(Grid::balancedLinePartition({huge, huge, huge}, 2, 100), (Counts{2, 1}));
}

TEST(TowerGridAway, StandsLinesSideBySideAlongAHorizontalBar) {
    const std::vector<Size> cells(3, Size{100, 50});
    const Grid layout =
        Grid::lay(cells, Orientation::horizontal, 120, 100, 2, HoverTowerAlignment::end);
    EXPECT_EQ(layout.lineCount, 2u);
    EXPECT_EQ(layout.panelSize, (Size{240, 100}));
    ASSERT_EQ(layout.cells.size(), 3u);
    EXPECT_EQ(layout.cells[0], (Grid::Cell{Rect{{10, 50}, {100, 50}}, 0, 0}));
    EXPECT_EQ(layout.cells[1], (Grid::Cell{Rect{{10, 0}, {100, 50}}, 0, 1}));
    // The short line, aligned to the end, starts 50 down from the top.
    EXPECT_EQ(layout.cells[2], (Grid::Cell{Rect{{130, 0}, {100, 50}}, 1, 0}));

    const Grid atStart =
        Grid::lay(cells, Orientation::horizontal, 120, 100, 2, HoverTowerAlignment::start);
    EXPECT_EQ(atStart.cells[2].frame.origin, (Point{130, 50}));
    const Grid centred = Grid::lay(cells, Orientation::horizontal, 120, 100, 2,
                                   HoverTowerAlignment::centerFirstColumn);
    EXPECT_EQ(centred.cells[2].frame.origin, (Point{130, 25}));
}

TEST(TowerGridAway, RunsLinesRightwardFromTheTopOfAVerticalBar) {
    const std::vector<Size> cells(3, Size{50, 100});
    const Grid layout =
        Grid::lay(cells, Orientation::vertical, 120, 100, 2, HoverTowerAlignment::start);
    EXPECT_EQ(layout.panelSize, (Size{100, 240}));
    EXPECT_EQ(layout.cells[0].frame, (Rect{{0, 130}, {50, 100}}));
    EXPECT_EQ(layout.cells[1].frame, (Rect{{50, 130}, {50, 100}}));
    EXPECT_EQ(layout.cells[2].frame, (Rect{{0, 10}, {50, 100}}));
    EXPECT_EQ(layout.cells[2].line, 1u);
}

TEST(TowerGridAway, NoCellsGiveAOneByOnePanel) {
    const Grid layout =
        Grid::lay({}, Orientation::horizontal, 120, 100, 2, HoverTowerAlignment::start);
    EXPECT_EQ(layout, (Grid{{}, Size{1, 1}, 0}));
    EXPECT_EQ(Grid::layAlongBar({}, Orientation::vertical, 100, 2, HoverTowerAlignment::start),
              (Grid{{}, Size{1, 1}, 0}));
}

TEST(TowerGridAlong, StacksLinesUpwardAwayFromAHorizontalBar) {
    const std::vector<Size> cells{{30, 20}, {60, 40}, {30, 10}};
    const Grid layout =
        Grid::layAlongBar(cells, Orientation::horizontal, 100, 2, HoverTowerAlignment::center);
    EXPECT_EQ(layout.lineCount, 2u);
    EXPECT_EQ(layout.panelSize, (Size{90, 50}));
    EXPECT_EQ(layout.cells[0], (Grid::Cell{Rect{{0, 10}, {30, 20}}, 0, 0}));
    EXPECT_EQ(layout.cells[1], (Grid::Cell{Rect{{30, 0}, {60, 40}}, 0, 1}));
    // The second line is 60 short: centred at 30, above the first line's 40.
    EXPECT_EQ(layout.cells[2], (Grid::Cell{Rect{{30, 40}, {30, 10}}, 1, 0}));
}

TEST(TowerGridAlong, ALineOneCellShortIsCentredByHalfACell) {
    const std::vector<Size> cells(5, Size{30, 30});
    const Grid layout =
        Grid::layAlongBar(cells, Orientation::horizontal, 100, 3, HoverTowerAlignment::center);
    EXPECT_EQ(layout.lineCount, 2u);
    EXPECT_EQ(layout.cells[3].frame.origin.x, 15);
    EXPECT_EQ(layout.cells[4].frame.origin.x, 45);
    EXPECT_EQ(layout.cells[0].frame.origin.x, 0);
    const Grid atEnd =
        Grid::layAlongBar(cells, Orientation::horizontal, 100, 3, HoverTowerAlignment::end);
    EXPECT_EQ(atEnd.cells[3].frame.origin.x, 30);
}

TEST(TowerGridAlong, StacksCellsFromTheTopAlongAVerticalBar) {
    const std::vector<Size> cells{{10, 30}, {20, 20}};
    const Grid layout =
        Grid::layAlongBar(cells, Orientation::vertical, 100, 2, HoverTowerAlignment::start);
    EXPECT_EQ(layout.panelSize, (Size{20, 50}));
    EXPECT_EQ(layout.cells[0].frame, (Rect{{5, 20}, {10, 30}}));
    EXPECT_EQ(layout.cells[1].frame, (Rect{{0, 0}, {20, 20}}));

    const Grid twoLines =
        Grid::layAlongBar(cells, Orientation::vertical, 100, 1, HoverTowerAlignment::start);
    EXPECT_EQ(twoLines.panelSize, (Size{30, 30}));
    EXPECT_EQ(twoLines.cells[1].frame, (Rect{{10, 10}, {20, 20}}));
}

TEST(TowerGridAlong, AnInfiniteCellIsPlacedWithoutBalancing) {
    const std::vector<Size> cells{{30, 30}, {inf, 30}, {30, 30}};
    const Grid layout =
        Grid::layAlongBar(cells, Orientation::horizontal, 100, 2, HoverTowerAlignment::center);
    EXPECT_EQ(layout.lineCount, 2u);
    EXPECT_EQ(layout.cells[2].line, 1u);
}

TEST(FittedContentScale, TriesOneThenStepsOfAFiftiethDownToTheFloor) {
    const std::vector<Size> fixed{{0, 0}};
    const std::vector<Size> scalable{{100, 100}};
    const auto fitted = [&](double line, double floor) {
        return Grid::fittedContentScale(fixed, scalable, Orientation::horizontal, line, 1000, 8,
                                        floor);
    };
    EXPECT_DOUBLE_EQ(fitted(500, 0.4), 1);
    EXPECT_DOUBLE_EQ(fitted(96, 0.4), 0.95);
    EXPECT_DOUBLE_EQ(fitted(45, 0.4), 0.45);
    EXPECT_DOUBLE_EQ(fitted(44, 0.4), 0.4);
    // Nothing fits: the floor.
    EXPECT_DOUBLE_EQ(fitted(10, 0.4), 0.4);
    // A floor of 1 or more is the only candidate, fitting or not.
    EXPECT_DOUBLE_EQ(fitted(500, 1.5), 1.5);
    EXPECT_DOUBLE_EQ(fitted(10, 1), 1);
    // A floor at or below zero ends the stepping at the last scale above zero.
    EXPECT_DOUBLE_EQ(fitted(4, 0), 0);
    EXPECT_DOUBLE_EQ(fitted(3, -1), -1);
    EXPECT_DOUBLE_EQ(fitted(3, -inf), -inf);
}

TEST(FittedContentScale, TheLinesMustAlsoStackWithinTheRoomAwayFromTheBar) {
    const std::vector<Size> fixed{{0, 20}, {0, 20}};
    const std::vector<Size> scalable{{100, 100}, {100, 100}};
    // One cell per line: two lines of 20 + 100s each must stack within 170.
    EXPECT_DOUBLE_EQ(
        Grid::fittedContentScale(fixed, scalable, Orientation::horizontal, 1000, 170, 1, 0.4),
        0.65);
    // On a vertical bar the heights run along it and the widths stack.
    EXPECT_DOUBLE_EQ(
        Grid::fittedContentScale(fixed, scalable, Orientation::vertical, 120, 1000, 1, 0.4), 1);
    EXPECT_DOUBLE_EQ(
        Grid::fittedContentScale(fixed, scalable, Orientation::vertical, 100, 1000, 2, 0.4), 0.8);
}

TEST(FittedContentScale, WithoutAnythingToScaleOrRoomTheScaleIsOne) {
    const std::vector<Size> one{{10, 10}};
    EXPECT_EQ(Grid::fittedContentScale({}, {}, Orientation::horizontal, 100, 100, 8, 0.4), 1);
    EXPECT_EQ(Grid::fittedContentScale(one, {}, Orientation::horizontal, 100, 100, 8, 0.4), 1);
    EXPECT_EQ(Grid::fittedContentScale({}, one, Orientation::horizontal, 100, 100, 8, 0.4), 1);
    EXPECT_EQ(Grid::fittedContentScale(one, one, Orientation::horizontal, 0, 100, 8, 0.4), 1);
    EXPECT_EQ(Grid::fittedContentScale(one, one, Orientation::horizontal, 100, nan, 8, 0.4), 1);
}

TEST(AutoLineCount, AimsForASquareWithinTheCeilingAndTheRoom) {
    EXPECT_EQ(
        Grid::autoLineCount(std::vector<Size>(9, Size{10, 10}), Orientation::horizontal, 0, 8), 3u);
    EXPECT_EQ(
        Grid::autoLineCount(std::vector<Size>(9, Size{20, 10}), Orientation::horizontal, 0, 8), 2u);
    EXPECT_EQ(Grid::autoLineCount(std::vector<Size>(9, Size{20, 10}), Orientation::vertical, 0, 8),
              4u);
    EXPECT_EQ(
        Grid::autoLineCount(std::vector<Size>(9, Size{10, 10}), Orientation::horizontal, 25, 8),
        2u);
    EXPECT_EQ(
        Grid::autoLineCount(std::vector<Size>(100, Size{10, 10}), Orientation::horizontal, 0, 8),
        8u);
    EXPECT_EQ(
        Grid::autoLineCount(std::vector<Size>(16, Size{10, 10}), Orientation::horizontal, 0, -3),
        1u);
    EXPECT_EQ(
        Grid::autoLineCount(std::vector<Size>(4, Size{10, 10}), Orientation::horizontal, 5, 8), 1u);
    EXPECT_EQ(Grid::autoLineCount({}, Orientation::horizontal, 0, 8), 1u);
    EXPECT_EQ(Grid::autoLineCount(std::vector<Size>(4, Size{0, 10}), Orientation::horizontal, 0, 8),
              1u);
    EXPECT_EQ(
        Grid::autoLineCount(std::vector<Size>(4, Size{inf, 10}), Orientation::horizontal, 0, 8),
        1u);
    EXPECT_EQ(
        Grid::autoLineCount(std::vector<Size>(4, Size{10, inf}), Orientation::horizontal, inf, 8),
        8u);
}

TEST(TowerListLayout, StacksRowsFromTheTopAndScrollsPastTheVisibleRows) {
    const TowerListLayout three = TowerListLayout::lay({80, 120, 60, 90, 100}, 30, 400, 3, 4);
    EXPECT_EQ(three.contentSize, (Size{120, 158}));
    EXPECT_EQ(three.visibleSize, (Size{120, 98}));
    EXPECT_TRUE(three.needsScroll);
    ASSERT_EQ(three.rows.size(), 5u);
    EXPECT_EQ(three.rows[0].frame, (Rect{{0, 124}, {120, 30}}));
    EXPECT_EQ(three.rows[4].frame, (Rect{{0, 4}, {120, 30}}));

    const TowerListLayout five = TowerListLayout::lay({80, 120, 60, 90, 100}, 30, 400, 5, 4);
    EXPECT_EQ(five.visibleSize, (Size{120, 158}));
    EXPECT_FALSE(five.needsScroll);
}

TEST(TowerListLayout, WidthAndPaddingAreBoundedAndEmptyListsAreOneByOne) {
    const TowerListLayout narrow = TowerListLayout::lay({300, 500}, 20, 250, 0, -6);
    EXPECT_EQ(narrow.contentSize, (Size{250, 40}));
    // At least one row stays visible.
    EXPECT_EQ(narrow.visibleSize, (Size{250, 20}));
    EXPECT_TRUE(narrow.needsScroll);
    EXPECT_EQ(narrow.rows[1].frame, (Rect{{0, 0}, {250, 20}}));

    EXPECT_EQ(TowerListLayout::lay({0.5}, 10, nan, 1, nan).contentSize, (Size{1, 10}));
    const TowerListLayout empty{{}, Size{1, 1}, Size{1, 1}, false};
    EXPECT_EQ(TowerListLayout::lay({}, 30, 400, 3, 4), empty);
    EXPECT_EQ(TowerListLayout::lay({100}, 0, 400, 3, 4), empty);
    EXPECT_EQ(TowerListLayout::lay({100}, nan, 400, 3, 4), empty);
}

TEST(TowerHoverProbe, FindsTheFirstRowAndItsChip) {
    const std::vector<TowerHoverRow> rows{
        {Rect{{0, 40}, {200, 30}}, Rect{{170, 45}, {20, 20}}},
        {Rect{{0, 10}, {200, 40}}, std::nullopt},
        {Rect{{0, 0}, {200, 10}}, Rect{{180, -20}, {20, 20}}},
    };
    EXPECT_EQ(TowerHoverProbe::hit(Point{180, 50}, rows), TowerHoverHit::chip(0));
    EXPECT_EQ(TowerHoverProbe::hit(Point{20, 50}, rows), TowerHoverHit::row(0));
    // Where the first two rows overlap the first wins.
    EXPECT_EQ(TowerHoverProbe::hit(Point{20, 45}, rows), TowerHoverHit::row(0));
    EXPECT_EQ(TowerHoverProbe::hit(Point{20, 30}, rows), TowerHoverHit::row(1));
    // A chip lying outside its row counts for nothing.
    EXPECT_EQ(TowerHoverProbe::hit(Point{190, -10}, rows), TowerHoverHit::none());
    EXPECT_EQ(TowerHoverProbe::hit(Point{250, 50}, rows), TowerHoverHit::none());
    // Frames are half-open: the top edge belongs to the row above.
    EXPECT_EQ(TowerHoverProbe::hit(Point{20, 70}, rows), TowerHoverHit::none());
    EXPECT_EQ(TowerHoverProbe::hit(Point{20, 40}, rows), TowerHoverHit::row(0));
}

} // namespace
} // namespace vorlane
