// The bar's thickness from its items' cross extents, and the settled layout of a pass.
#include "Vorlane/Render/BarThickness.h"
#include "Vorlane/Render/SettledLayoutSolver.h"
#include "tests/Vorlane/Render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::iconItem;

// The leaves come in by value, so moving each one out of the loop empties this function's own copy
// and the caller's leaves stay whole. Children keep the order given, which lets a test reason
// about a box from the order of its arguments.
FlexBox boxOf(Axis direction, std::vector<Leaf> leaves) {
    FlexBox box;
    box.direction = direction;
    box.align = CrossAlign::center;
    for (auto& leaf : leaves) {
        box.children.push_back(FlexChild{0, FlexContent::leaf(std::move(leaf))});
    }
    return box;
}

class BarThicknessTest : public test_support::RenderFixture {};

TEST_F(BarThicknessTest, AnEmptyBarIsOneItemThickWithItsCrossPads) {
    // With no items, the thickness is one 36-point item plus a 4-point pad on both sides, 44 in
    // all.
    EXPECT_EQ(coordinator->barThickness(), 36 + 2 * 4);
    EXPECT_EQ(coordinator->thickness(coordinator->thicknessBoxes()), 36 + 2 * 4);
    // The config is changed on the live strategy with no refresh in between, so the next query has
    // to read the pad afresh: 36 + 2 × 5 = 46. An answer of 44 kept from the first query would
    // fail here.
    chromeStrategy->config.crossPad = 5;
    EXPECT_EQ(coordinator->barThickness(), 36 + 2 * 5);
}

TEST_F(BarThicknessTest, TheThickestItemAcrossTheBarDecidesAndGapsNeverDo) {
    const FlexBox icon = boxOf(Axis::row, {Leaf::image(ImageRef::asset("a"))});
    // A column of a 36-point image over a label: 36 + 14 tall.
    const FlexBox captioned =
        boxOf(Axis::column, {Leaf::image(ImageRef::asset("a")), Leaf::label("Abc")});
    EXPECT_EQ(coordinator->thickness({icon}), 44);
    // The result is the largest cross extent, not a sum: the icon is 36 across and the captioned
    // column 50, so the bar is 50 + 8 = 58 thick.
    EXPECT_EQ(coordinator->thickness({icon, captioned}), 36 + 14 + 8);
    // A small item across adds nothing.
    const FlexBox small = boxOf(Axis::row, {Leaf::label("x")});
    EXPECT_EQ(coordinator->thickness({icon, captioned, small}), 36 + 14 + 8);
    // The gap runs along the bar while thickness is measured across it, so four times the gap must
    // leave 58 unchanged.
    chromeStrategy->config.gapModifier = 4;
    EXPECT_EQ(coordinator->thickness({icon, captioned, small}), 36 + 14 + 8);
    // The cached maximum leaves out the two pads, 50 rather than 58, and the determinant is the
    // zero-based position of the deciding box in the list passed in, here the captioned one.
    EXPECT_EQ(coordinator->thicknessState().cache().currentMax, 50);
    EXPECT_EQ(coordinator->thicknessState().cache().determinant, 1);
}

TEST_F(BarThicknessTest, AVerticalBarCountsTheItemsNaturalWidths) {
    barHost->dockEdge = {Orientation::vertical, CrossSide::end};
    // A row of an image beside a 10-character label: 36 + 100 wide, 36 tall.
    const FlexBox wide =
        boxOf(Axis::row, {Leaf::image(ImageRef::asset("a")), Leaf::label("0123456789")});
    // On a vertical bar the cross axis runs horizontally, so the row counts with its width of 36 +
    // 100 = 136. Its height of 36 now lies along the bar and plays no part.
    EXPECT_EQ(coordinator->thickness({wide}), 136 + 8);
}

TEST_F(BarThicknessTest, AnImageWithItsOwnSizeIsMeasuredInsteadOfTakingTheItemSize) {
    const FlexBox sized = boxOf(Axis::row, {Leaf::image(ImageRef::asset("a"), 60)});
    EXPECT_EQ(coordinator->thickness({sized}), 60 + 8);
    // The counter is read after the sized image has been measured, so the difference checked below
    // belongs to the second query alone.
    const auto counted = measure->count();
    // An image without a size takes the item size, and its measurement is counted like any
    // other leaf's.
    EXPECT_EQ(coordinator->thickness({boxOf(Axis::row, {Leaf::image(ImageRef::asset("a"))})}),
              36 + 8);
    EXPECT_EQ(measure->count(), counted + 1);
}

TEST_F(BarThicknessTest, TheBarsThicknessFollowsABoxAppliedToOneOfItsViews) {
    source->setItems({iconItem("a", "window:a:1", ImageRef::asset("a")),
                      iconItem("b", "window:b:1", ImageRef::asset("b"))});
    ASSERT_TRUE(refresh());
    ASSERT_EQ(coordinator->itemViews().size(), 2u);
    EXPECT_EQ(coordinator->barThickness(), 36 + 8);
    // Asked again with nothing changed, the same answer.
    EXPECT_EQ(coordinator->barThickness(), 36 + 8);

    BoxItemView& view = *coordinator->itemViews()[1];
    // This is a copy, because applying another box to the view replaces the one it holds, and the
    // resting box is needed again to restore it.
    const ResolvedBox resting = *view.resolvedBox();
    // A column of the image over a label: 36 + 14 tall.
    ResolvedBox captioned = resting;
    captioned.box = boxOf(Axis::column, {Leaf::image(ImageRef::asset("b")), Leaf::label("Abc")});
    view.applyResolvedBox(captioned);
    EXPECT_EQ(coordinator->barThickness(), 36 + 14 + 8);
    view.applyResolvedBox(resting);
    // The thickness must also come back down from 58 to 44. A maximum that could only grow would
    // pass the check before this one and fail here.
    EXPECT_EQ(coordinator->barThickness(), 36 + 8);
}

class SettledLayoutTest : public test_support::RenderFixture {
protected:
    void showItems(int count) {
        std::vector<SourceItem> items;
        for (int i = 0; i < count; ++i) {
            items.push_back(iconItem("i" + std::to_string(i), "window:i:" + std::to_string(i),
                                     ImageRef::systemSymbol("macwindow")));
        }
        source->setItems(items);
        // A failed ASSERT returns from this helper only, not from the test that called it, so the
        // test body would go on with a bar that was not refreshed.
        ASSERT_TRUE(refresh());
    }
};

TEST_F(SettledLayoutTest, AnEmptyBarSettlesItsRestingCaches) {
    chromeStrategy->config.gapModifier = 1.5;
    // No items means no layout to return, yet the call still writes the resting values checked
    // below. Callers therefore cannot read an empty result as "nothing was stored".
    EXPECT_FALSE(SettledLayoutSolver::computeSettledLayout(*coordinator));
    const RenderCoordinator& state = *coordinator;
    EXPECT_EQ(state.settled().contentExtent(), 36 + 2 * 10);
    // The resting gap is the icon's pad of 36 × 2/9 = 8 times the modifier 1.5, so 12, compared
    // with a tolerance because 2/9 has no exact binary form.
    EXPECT_NEAR(*state.settled().gap(), 36 * 2.0 / 9.0 * 1.5, 1e-12);
    EXPECT_EQ(state.sizingOutcome().settledIconSide(), 36);
    EXPECT_FALSE(state.settled().layout());
}

TEST_F(SettledLayoutTest, ItemsThatFitArePlacedAtTheirDrawnWidths) {
    showItems(3);
    const auto layout = SettledLayoutSolver::computeSettledLayout(*coordinator);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->placementMains, (std::vector<double>{36, 36, 36}));
    EXPECT_EQ(layout->walkGap, 8);
    EXPECT_EQ(layout->walkPairGaps, (std::vector<double>{8, 8}));
    // Three icons take 108, the two gaps between them 16 and the two end pads 20, which makes 144.
    // Pair gaps number one fewer than the items.
    EXPECT_EQ(layout->contentExtent, 3 * 36 + 2 * 8 + 2 * 10);
    EXPECT_EQ(coordinator->settled().contentExtent(), layout->contentExtent);
}

TEST_F(SettledLayoutTest, AContainerIsPlacedAtItsGrantedBoxWhateverItsDrawnSize) {
    showItems(2);
    // The grant is set by hand after the refresh, so the settle has to take the size from the view
    // and not from its 36-point icon.
    coordinator->itemViews()[1]->grantedContainerBox = platform::Size{120, 40};
    const auto layout = SettledLayoutSolver::computeSettledLayout(*coordinator);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->placementSizes[1], (platform::Size{120, 40}));
    // Three sizes are passed for two views, and the result still has one entry for each view.
    const auto sizes = SettledLayoutSolver::containerFootprintSizes({{1, 1}, {2, 2}, {3, 3}},
                                                                    coordinator->itemViews());
    EXPECT_EQ(sizes.size(), 2u);
}

TEST_F(SettledLayoutTest, FoldedIndicesCollapseToTheirFoldHost) {
    showItems(7);
    // The first folded index stands for the whole fold: seven entries less three folded plus one
    // host leaves five. Index 3 keeps its place as the host, and index 6 moves up to position 4.
    const std::vector<std::int64_t> folded{3, 4, 5};
    EXPECT_EQ(
        SettledLayoutSolver::collapsingFoldedGrid(folded, std::vector<platform::Size>(7)).size(),
        5u);
    const auto views = SettledLayoutSolver::collapsingFoldedGrid(folded, coordinator->itemViews());
    ASSERT_EQ(views.size(), 5u);
    EXPECT_EQ(views[3], coordinator->itemViews()[3]);
    EXPECT_EQ(views[4], coordinator->itemViews()[6]);
}

TEST_F(SettledLayoutTest, TheOverflowScaleIsTakenAtTheFirstPositiveMain) {
    // The first pair is passed over because its natural main is 0 and would be a division by zero.
    // The next gives 30 / 40 = 0.75. With no positive main, or no drawn length to compare, the
    // scale stays 1.
    EXPECT_EQ(SettledLayoutSolver::overflowScale({0, 40, 20}, {0, 30, 15}), 0.75);
    EXPECT_EQ(SettledLayoutSolver::overflowScale({0, 0}, {0, 0}), 1);
    EXPECT_EQ(SettledLayoutSolver::overflowScale({10}, {}), 1);
}

TEST_F(SettledLayoutTest, ABarThatOverflowsByAFifthShrinksEverythingByOneFactor) {
    // 20 items at rest need 20 × 36 + 19 × 8 = 872 points.
    showItems(20);
    const double natural = 20 * 36 + 19 * 8;
    // The end pads are added on top because items cannot use them: 872 / 1.2 is about 726.7 for
    // the items, so the frame is about 746.7 wide. Without the 20 points the overflow would be
    // larger than a fifth.
    barHost->metrics.visibleFrame.size.width = natural / 1.2 + 2 * 10;
    const auto layout = SettledLayoutSolver::computeSettledLayout(*coordinator);
    ASSERT_TRUE(layout);
    // One factor of about 0.833 applies to icons, pair gaps and height alike: 36 becomes 30 and 8
    // becomes about 6.67.
    const double scale = 1 / 1.2;
    for (const double main : layout->placementMains) {
        EXPECT_NEAR(main, 36 * scale, 1e-9);
    }
    for (const double gap : layout->walkPairGaps) {
        EXPECT_NEAR(gap, 8 * scale, 1e-9);
    }
    EXPECT_NEAR(layout->placementSizes[0].height, 36 * scale, 1e-9);
    EXPECT_NEAR(layout->walkGap, 8 * scale, 1e-9);
    EXPECT_NEAR(layout->contentExtent, natural / 1.2 + 2 * 10, 1e-9);
    EXPECT_NEAR(*coordinator->sizingOutcome().settledIconSide(), 36 * scale, 1e-9);
}

TEST_F(SettledLayoutTest, AnOverflowingBarSettlesAtTheSameSideOnEveryLaterPass) {
    // 20 items at rest need 20 × 36 + 19 × 8 = 872 points; the bar may use a fifth less, so the
    // first pass condenses every view to 30 points.
    const double natural = 20 * 36 + 19 * 8;
    barHost->metrics.visibleFrame.size.width = natural / 1.2 + 2 * 10;
    std::vector<SourceItem> items;
    for (int i = 0; i < 20; ++i) {
        items.push_back(iconItem("i" + std::to_string(i), "window:i:" + std::to_string(i),
                                 ImageRef::systemSymbol("macwindow")));
    }
    source->setItems(items);
    ASSERT_TRUE(refresh());
    const double side = 36 / 1.2;
    ASSERT_NEAR(*coordinator->sizingOutcome().settledIconSide(), side, 1e-9);
    const RenderSpec original = items[10].render;
    // The rounds alternate between the folder and the original look. If a pass measured the views
    // at the 30 points they were already condensed to, instead of their natural 36, the side would
    // drift from round to round.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // One item's look changes, so the pass is dirty and solves the sizing again.
        items[10].render =
            round % 2 == 0 ? RenderSpec::icon(ImageRef::systemSymbol("folder")) : original;
        source->setItems(items);
        ASSERT_TRUE(refresh());
        EXPECT_NEAR(*coordinator->sizingOutcome().settledIconSide(), side, 1e-9);
        // A settle outside a pass measures the same items.
        const auto layout = SettledLayoutSolver::computeSettledLayout(*coordinator);
        ASSERT_TRUE(layout);
        for (const double main : layout->placementMains) {
            EXPECT_NEAR(main, side, 1e-9);
        }
        EXPECT_NEAR(*coordinator->sizingOutcome().settledIconSide(), side, 1e-9);
    }
}

} // namespace
} // namespace vorlane
