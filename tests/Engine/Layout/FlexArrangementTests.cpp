// One-line flex arrangement: gaps (per pair, around empty children), grow, justification, cross
// alignment and stretch, boxes without children, nested boxes at their natural size, leaf frames
// with label clamping, grids and two-lane plans.
#include "Engine/Layout/FlexArrangement.h"

#include "tests/Engine/Layout/FlexTestSupport.h"
#include "tests/Engine/Layout/GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using platform::Rect;
using platform::Size;
using test_support::rectNear;

using test_support::leafChild;

using test_support::boxChild;

FlexBox box(Axis direction, double gap, std::vector<double> grows = {}) {
    FlexBox result;
    result.direction = direction;
    result.gap = gap;
    for (const double grow : grows) {
        result.children.push_back(leafChild(Leaf::label(""), grow));
    }
    return result;
}

// Labels measured by a table of sizes by text; every call is counted by text.
struct LabelSizes {
    std::map<std::string, Size> sizes;
    std::map<std::string, int> calls;

    LeafExtent function() {
        return [this](const Leaf& leaf) {
            const auto* label = leaf.as<Leaf::Label>();
            if (!label) {
                return Size{16, 16};
            }
            ++calls[label->text];
            return sizes.at(label->text);
        };
    }
};

void expectFrames(const FlexArrangement& arranged, const std::vector<Rect>& expected,
                  const std::string& name) {
    ASSERT_EQ(arranged.frames.size(), expected.size()) << name;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(rectNear(arranged.frames[i], expected[i])) << name << " frame " << i;
    }
}

TEST(FlexArrangement, PlacesChildrenAlongTheMainAxis) {
    struct Case {
        const char* name;
        FlexBox box;
        double available;
        std::vector<Size> extents;
        std::optional<std::vector<double>> pairGaps;
        std::vector<Rect> frames;
        double mainExtent;
        double crossExtent;
    };
    FlexBox centredColumn = box(Axis::column, 0);
    centredColumn.align = CrossAlign::center;
    FlexBox endRow = box(Axis::row, 2);
    endRow.justify = MainAlign::end;
    FlexBox centredRow = box(Axis::row, 2);
    centredRow.justify = MainAlign::center;
    centredRow.align = CrossAlign::end;
    FlexBox padded = box(Axis::row, 4);
    padded.padding = FlexPadding{3, 5, 2, 1};
    FlexBox spaced = box(Axis::row, 0);
    spaced.justify = MainAlign::space;
    FlexBox stretched = box(Axis::row, 0);
    stretched.align = CrossAlign::stretch;
    FlexBox emptyPadded = box(Axis::row, 3);
    emptyPadded.padding = FlexPadding{4, 4, 1, 2};

    const std::vector<Case> cases{
        {"an empty child takes no gap, the next one does",
         box(Axis::row, 4),
         100,
         {{10, 5}, {0, 5}, {20, 5}},
         std::nullopt,
         {{{0, 0}, {10, 5}}, {{10, 0}, {0, 5}}, {{14, 0}, {20, 5}}},
         100,
         5},
        {"a centred column",
         centredColumn,
         25,
         {{10, 20}, {30, 5}},
         std::nullopt,
         {{{10, 0}, {10, 20}}, {{0, 20}, {30, 5}}},
         25,
         30},
        {"pair gaps are looked up by the later child, past an empty one",
         box(Axis::row, 4),
         100,
         {{10, 5}, {0, 5}, {20, 5}},
         std::vector<double>{7, 9},
         {{{0, 0}, {10, 5}}, {{10, 0}, {0, 5}}, {{19, 0}, {20, 5}}},
         100,
         5},
        {"fewer pair gaps than pairs fall back to the box's gap",
         box(Axis::row, 4),
         100,
         {{10, 5}, {10, 5}, {10, 5}},
         std::vector<double>{1},
         {{{0, 0}, {10, 5}}, {{11, 0}, {10, 5}}, {{25, 0}, {10, 5}}},
         100,
         5},
        {"a run longer than the space overflows and end justification moves nothing",
         endRow,
         30,
         {{20, 5}, {20, 5}},
         std::nullopt,
         {{{0, 0}, {20, 5}}, {{22, 0}, {20, 5}}},
         42,
         5},
        {"end justification moves the run by the whole free space",
         endRow,
         50,
         {{20, 5}, {20, 5}},
         std::nullopt,
         {{{8, 0}, {20, 5}}, {{30, 0}, {20, 5}}},
         50,
         5},
        {"centre justification and end alignment",
         centredRow,
         50,
         {{20, 5}, {20, 9}},
         std::nullopt,
         {{{4, 4}, {20, 5}}, {{26, 0}, {20, 9}}},
         50,
         9},
        {"padding opens the run and counts in both extents",
         padded,
         10,
         {{10, 6}, {10, 4}},
         std::nullopt,
         {{{3, 2}, {10, 6}}, {{17, 2}, {10, 4}}},
         32,
         9},
        {"space shares the free space between non-empty children",
         spaced,
         80,
         {{10, 5}, {0, 5}, {20, 5}, {20, 5}},
         std::nullopt,
         {{{0, 0}, {10, 5}}, {{10, 0}, {0, 5}}, {{25, 0}, {20, 5}}, {{60, 0}, {20, 5}}},
         80,
         5},
        {"space with one non-empty child leaves it at the start",
         spaced,
         80,
         {{0, 5}, {10, 5}},
         std::nullopt,
         {{{0, 0}, {0, 5}}, {{0, 0}, {10, 5}}},
         80,
         5},
        {"stretch gives every child the largest child's cross length",
         stretched,
         40,
         {{10, 5}, {10, 12}},
         std::nullopt,
         {{{0, 0}, {10, 12}}, {{10, 0}, {10, 12}}},
         40,
         12},
        {"no child extents and room beyond the padding",
         emptyPadded,
         50,
         {},
         std::nullopt,
         {},
         50,
         3},
        {"no child extents and less room than the padding",
         emptyPadded,
         5,
         {},
         std::nullopt,
         {},
         8,
         3},
    };
    for (const auto& test : cases) {
        const auto arranged = arrange(test.box, test.available, test.extents, test.pairGaps);
        expectFrames(arranged, test.frames, test.name);
        EXPECT_EQ(arranged.mainExtent, test.mainExtent) << test.name;
        EXPECT_EQ(arranged.crossExtent, test.crossExtent) << test.name;
    }
}

TEST(FlexArrangement, GrowingChildrenShareTheFreeSpaceAndJustifyIsIgnored) {
    // Grows 1 and 3 share 40 free points as 10 and 30; zero and negative grows take nothing.
    FlexBox growing = box(Axis::row, 0, {1, 0, 3, -2});
    growing.justify = MainAlign::end;
    const auto arranged = arrange(growing, 80, {{10, 5}, {10, 5}, {10, 5}, {10, 5}}, std::nullopt);
    expectFrames(arranged,
                 {{{0, 0}, {20, 5}}, {{20, 0}, {10, 5}}, {{30, 0}, {40, 5}}, {{70, 0}, {10, 5}}},
                 "grow");
    EXPECT_EQ(arranged.mainExtent, 80);

    // A child that was empty and grows still has no gap before it.
    const auto fromEmpty = arrange(box(Axis::row, 6, {0, 1}), 50, {{10, 5}, {0, 5}});
    expectFrames(fromEmpty, {{{0, 0}, {10, 5}}, {{10, 0}, {40, 5}}}, "grown from empty");
}

TEST(FlexArrangement, MeasuresNestedBoxesAtTheirNaturalSize) {
    // Inner column: two labels 20 × 10 and 30 × 6 with a gap of 2 and 1 point of padding all
    // round: natural 32 wide and 20 high.
    FlexBox inner = box(Axis::column, 2);
    inner.padding = FlexPadding{1, 1, 1, 1};
    inner.children = {leafChild(Leaf::label("a"), 5), leafChild(Leaf::label("b"))};
    FlexBox outer = box(Axis::row, 4);
    outer.align = CrossAlign::center;
    outer.children = {leafChild(Leaf::label("c")), boxChild(inner)};
    LabelSizes labels{{{"a", {20, 10}}, {"b", {30, 6}}, {"c", {8, 8}}}, {}};

    const auto arranged = arrange(outer, Size{200, 5}, labels.function());
    // The growing child of the inner box takes nothing at the natural size; the cross component
    // of the space offered plays no part.
    expectFrames(arranged, {{{0, 6}, {8, 8}}, {{12, 0}, {32, 20}}}, "nested");
    EXPECT_EQ(arranged.mainExtent, 200);
    EXPECT_EQ(arranged.crossExtent, 20);
    EXPECT_EQ(labels.calls["a"], 1);
}

TEST(FlexArrangement, LeafFramesArrangeNestedBoxesAgainAtTheirFrames) {
    // depth 0: "top"; depth 1: "mid"; depth 2: "deep".
    FlexBox deepest = box(Axis::row, 0);
    deepest.children = {leafChild(Leaf::label("deep"))};
    FlexBox middle = box(Axis::row, 0);
    middle.align = CrossAlign::stretch;
    middle.children = {leafChild(Leaf::label("mid")), boxChild(deepest)};
    FlexBox top = box(Axis::row, 0);
    top.children = {leafChild(Leaf::label("top")), boxChild(middle)};
    LabelSizes labels{{{"top", {10, 4}}, {"mid", {10, 4}}, {"deep", {10, 4}}}, {}};

    const auto frames = arrangedLeafFrames(top, Size{100, 10}, labels.function());
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_TRUE(rectNear(frames[0], {{0, 0}, {10, 4}}));
    EXPECT_TRUE(rectNear(frames[1], {{10, 0}, {10, 4}}));
    EXPECT_TRUE(rectNear(frames[2], {{20, 0}, {10, 4}}));
    // Once per arrangement that reaches the leaf: d + 1 times at depth d.
    EXPECT_EQ(labels.calls["top"], 1);
    EXPECT_EQ(labels.calls["mid"], 2);
    EXPECT_EQ(labels.calls["deep"], 3);
}

TEST(FlexArrangement, AGrowingNestedBoxHandsItsExtraRoomToItsGrowingChildren) {
    FlexBox inner = box(Axis::row, 0);
    inner.children = {leafChild(Leaf::label("a"), 1), leafChild(Leaf::label("b"))};
    FlexBox outer = box(Axis::row, 0);
    outer.children = {leafChild(Leaf::label("c")), boxChild(inner, 1)};
    LabelSizes labels{{{"a", {10, 4}}, {"b", {10, 4}}, {"c", {10, 4}}}, {}};

    // The nested box measures 20 long, grows to 90 in the parent, and its growing label takes
    // the extra 70 when it is arranged again at its frame.
    const auto frames = arrangedLeafFrames(outer, Size{100, 4}, labels.function());
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_TRUE(rectNear(frames[0], {{0, 0}, {10, 4}}));
    EXPECT_TRUE(rectNear(frames[1], {{10, 0}, {80, 4}}));
    EXPECT_TRUE(rectNear(frames[2], {{90, 0}, {10, 4}}));
}

TEST(FlexArrangement, LabelFramesAreCutAtTheAvailableMainExtent) {
    FlexBox row = box(Axis::row, 0);
    row.children = {leafChild(Leaf::label("x")), leafChild(Leaf::label("y")),
                    leafChild(Leaf::image(ImageRef::asset("i"))), boxChild(box(Axis::row, 0))};
    const std::vector<Rect> frames{
        {{60, 3}, {50, 10}}, {{90, 3}, {50, 10}}, {{60, 3}, {50, 10}}, {{60, 3}, {50, 10}}};
    const auto clamped = clampingLabelLeaves(frames, row, Size{80, 1});
    ASSERT_EQ(clamped.size(), 4u);
    EXPECT_TRUE(rectNear(clamped[0], {{60, 3}, {20, 10}}));
    EXPECT_TRUE(rectNear(clamped[1], {{90, 3}, {0, 10}}));
    // Images and nested boxes pass unchanged.
    EXPECT_EQ(clamped[2], frames[2]);
    EXPECT_EQ(clamped[3], frames[3]);

    // A column cuts along y.
    FlexBox column = box(Axis::column, 0);
    column.children = {leafChild(Leaf::label("x"))};
    const auto cut = clampingLabelLeaves({{{2, 30}, {10, 40}}}, column, Size{1, 50});
    EXPECT_TRUE(rectNear(cut[0], {{2, 30}, {10, 20}}));
}

TEST(FlexArrangement, FlattensLeavesDepthFirst) {
    FlexBox inner = box(Axis::row, 0);
    inner.children = {leafChild(Leaf::label("b")), leafChild(Leaf::label("c"))};
    FlexBox outer = box(Axis::row, 0);
    outer.children = {leafChild(Leaf::label("a")), boxChild(inner), boxChild(box(Axis::row, 0)),
                      leafChild(Leaf::label("d"))};
    const std::vector<Leaf> expected{Leaf::label("a"), Leaf::label("b"), Leaf::label("c"),
                                     Leaf::label("d")};
    EXPECT_EQ(flattenedLeaves(outer), expected);
}

TEST(FlexArrangement, GridBoxCutsCellsIntoCentredRows) {
    std::vector<Leaf> cells;
    for (const char* name : {"1", "2", "3", "4", "5"}) {
        cells.push_back(Leaf::label(name));
    }
    const FlexBox grid = gridBox(cells, 2, 3);
    EXPECT_EQ(grid.direction, Axis::column);
    EXPECT_EQ(grid.gap, 3);
    EXPECT_EQ(grid.align, CrossAlign::center);
    EXPECT_EQ(grid.justify, MainAlign::center);
    ASSERT_EQ(grid.children.size(), 3u);
    const std::size_t rowLengths[] = {2, 2, 1};
    for (std::size_t r = 0; r < 3; ++r) {
        const auto* row = grid.children[r].content.as<FlexBox>();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->direction, Axis::row);
        EXPECT_EQ(row->align, CrossAlign::center);
        EXPECT_EQ(row->justify, MainAlign::center);
        EXPECT_EQ(row->children.size(), rowLengths[r]);
    }
    EXPECT_EQ(flattenedLeaves(grid), cells);
    // Columns below 1 count as 1; no cells give no rows.
    EXPECT_EQ(gridBox(cells, 0, 0).children.size(), 5u);
    EXPECT_TRUE(gridBox({}, 3, 0).children.empty());
}

TEST(FlexArrangement, TwoLanePlans) {
    const struct {
        std::int64_t count;
        std::int64_t maxColumns;
        TwoLaneGridPlan expected;
    } cases[] = {
        {7, 3, {3, 5, 2}}, {6, 3, {3, 6, 0}}, {0, 3, {2, 0, 0}}, {-4, 3, {2, 0, 0}},
        {5, 9, {3, 5, 0}}, {5, 0, {1, 1, 4}}, {1, 1, {1, 1, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(twoLaneGridPlan(c.count, c.maxColumns), c.expected)
            << c.count << " cells, " << c.maxColumns << " columns";
    }
}

} // namespace
} // namespace vorlane
