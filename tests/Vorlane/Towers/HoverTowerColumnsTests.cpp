// The tower panel with a nested column beside its primary column: the side it takes along the
// bar, the panel growing toward lower coordinates when it goes before, its alignment with the
// anchor row, and what showing, replacing and closing it leave behind.
#include "Vorlane/Towers/HoverTower.h"

#include "Platform/Text/NumberText.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "tests/Support/CapturedDebugLog.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"
#include "tests/Vorlane/Towers/TowerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using platform::Rect;
using test_support::windowChild;

std::vector<TowerChild> children(const std::string& prefix, int count) {
    std::vector<TowerChild> list;
    for (int i = 1; i <= count; ++i) {
        list.push_back(windowChild(prefix + std::to_string(i), "Row " + std::to_string(i)));
    }
    return list;
}

// Screen coordinates grow upward here: the bar fills y 0 to 44 at the bottom of a 1440 × 900
// screen, so a view's maxY is its top and its minY its bottom. Tests show a primary column first,
// keep its frame as a baseline, and then compare the panel with it once a nested column is in.
class HoverTowerColumnsTest : public test_support::GuiTestSuite {
protected:
    void SetUp() override {
        GuiTestSuite::SetUp();
        screens = std::make_shared<platform::SimulatedScreens>(std::vector<platform::Screen>{
            {Rect{{0, 0}, {1440, 900}}, Rect{{0, 0}, {1440, 900}}, 1, "primary"}});
        tower = HoverTower::make(std::make_shared<test_support::FixedTowerMeasurer>(),
                                 HoverTowerGeometry::defaults(), screens, executor);
        tower->dockEdge = DockEdge{Orientation::horizontal, CrossSide::end};
        tower->barScreenRect = Rect{{0, 0}, {1440, 44}};
    }
    void TearDown() override {
        // The fixture lets go of the tower before draining the executor, so work still queued runs
        // without the fixture's hold on it and is finished before the base teardown.
        tower.reset();
        executor.runUntilIdle();
        GuiTestSuite::TearDown();
    }

    // Shows a primary list of `rows` rows for an item at `anchorX` and answers the panel's frame
    // with that column alone.
    Rect showPrimary(double anchorX, int rows = 4) {
        // The anchor goes in before the panel is shown and filled, because the panel's place is
        // computed from it. The frame comes back by value, so it stays a baseline when a nested
        // column later changes the panel.
        tower->anchorScreenRect = Rect{{anchorX, 0}, {44, 44}};
        tower->provisionSubSurface();
        tower->presentList(children("window:org.example.Files:", rows));
        return tower->panel().frame();
    }

    // The frame of a view in screen coordinates.
    static Rect onScreen(const platform::View& view) {
        // The conversion's result is dereferenced unchecked, so pass only views that currently sit
        // in a window.
        return *view.convertToScreen(view.bounds());
    }

    // Shared with the tower, so a test that calls setScreens changes the room the tower sees.
    std::shared_ptr<platform::SimulatedScreens> screens;
    std::shared_ptr<HoverTower> tower;
};

TEST_F(HoverTowerColumnsTest, ANestedColumnThatFitsGoesAfterThePrimaryColumn) {
    // With the item at 100 on a screen 1440 wide there is ample room toward higher x, so the panel
    // can grow without moving its origin.
    const Rect alone = showPrimary(100);
    const ItemIdentity anchor = tower->primaryRowViews().front()->identity();
    ASSERT_TRUE(tower->installBesideColumn(children("file:///a/", 2), false, anchor));
    const platform::Size primary = tower->primaryColumnSize();
    const platform::Size beside = tower->besideColumnSize();
    const double pad = tower->geometry.contentPad;
    const Rect panel = tower->panel().frame();
    EXPECT_EQ(panel.origin.x, alone.origin.x);
    EXPECT_EQ(panel.origin.y, alone.origin.y) << "the panel stays above the bar";
    // One pad separates the columns along the bar, while across the bar they share the space, so
    // the height is the larger of the two and not their sum.
    EXPECT_EQ(panel.size.width, primary.width + pad + beside.width);
    EXPECT_EQ(panel.size.height, std::max(primary.height, beside.height));
    EXPECT_EQ(tower->primaryColumnView()->frame().origin.x, 0);
    EXPECT_EQ(tower->besideColumnView()->frame().origin.x, primary.width + pad);
    EXPECT_EQ(tower->content()->frame(), (Rect{{0, 0}, panel.size}));
    EXPECT_EQ(tower->besideAnchorIdentity(), anchor);
}

TEST_F(HoverTowerColumnsTest, OneThatDoesNotFitGoesBeforeAndThePanelGrowsTowardLowerCoordinates) {
    // The item spans 1390 to 1434, which leaves 6 points to the screen's edge at 1440 and no room
    // for a column after the primary one.
    const Rect alone = showPrimary(1390);
    // Read before the install, which moves both the panel and the column inside it.
    const Rect primaryOnScreen = onScreen(*tower->primaryColumnView());
    ASSERT_TRUE(tower->installBesideColumn(children("file:///a/", 2), false,
                                           tower->primaryRowViews().front()->identity()));
    const double extent = tower->geometry.contentPad + tower->besideColumnSize().width;
    const Rect panel = tower->panel().frame();
    // The two shifts cancel out: the panel's origin drops by the extent while the primary column
    // moves up by the same extent inside it, so its screen position is unchanged.
    EXPECT_EQ(panel.origin.x, alone.origin.x - extent);
    EXPECT_EQ(tower->primaryColumnView()->frame().origin.x, extent);
    EXPECT_EQ(tower->besideColumnView()->frame().origin.x, 0);
    EXPECT_EQ(onScreen(*tower->primaryColumnView()).origin, primaryOnScreen.origin)
        << "the primary column keeps its place on screen";
}

TEST_F(HoverTowerColumnsTest, OneThatFitsOnNeitherSideGoesAfter) {
    // The narrow screen must be set before the primary column is shown, so that the baseline frame
    // is already placed against it.
    screens->setScreens({{Rect{{0, 0}, {300, 900}}, Rect{{0, 0}, {300, 900}}, 1, "primary"}});
    const Rect alone = showPrimary(20);
    ASSERT_TRUE(tower->installBesideColumn(children("file:///a/", 2), false,
                                           tower->primaryRowViews().front()->identity()));
    EXPECT_EQ(tower->panel().frame().origin.x, alone.origin.x);
    EXPECT_EQ(tower->besideColumnView()->frame().origin.x,
              tower->primaryColumnSize().width + tower->geometry.contentPad);
}

TEST_F(HoverTowerColumnsTest, OnAVerticalBarTheNestedColumnStandsAlongTheBarToo) {
    // Replaces the bottom bar from SetUp with one along the left edge, before anything is shown.
    // Along the bar now means y, so the pad and the second column add to the height instead of the
    // width.
    tower->dockEdge = DockEdge{Orientation::vertical, CrossSide::start};
    tower->barScreenRect = Rect{{0, 0}, {44, 900}};
    tower->anchorScreenRect = Rect{{0, 100}, {44, 44}};
    tower->provisionSubSurface();
    tower->presentList(children("window:org.example.Files:", 3));
    const Rect alone = tower->panel().frame();
    ASSERT_TRUE(tower->installBesideColumn(children("file:///a/", 2), false,
                                           tower->primaryRowViews().front()->identity()));
    const platform::Size primary = tower->primaryColumnSize();
    const double pad = tower->geometry.contentPad;
    const Rect panel = tower->panel().frame();
    EXPECT_EQ(panel.origin, alone.origin);
    EXPECT_EQ(panel.size.height, primary.height + pad + tower->besideColumnSize().height);
    EXPECT_EQ(tower->besideColumnView()->frame().origin.y, primary.height + pad);
    EXPECT_EQ(tower->primaryColumnView()->frame().origin.y, 0);
}

TEST_F(HoverTowerColumnsTest, TheNestedColumnsTopLinesUpWithItsAnchorRowsTop) {
    showPrimary(100, 5);
    const auto& rows = tower->primaryRowViews();
    ASSERT_EQ(rows.size(), 5u);
    struct Case {
        std::size_t row;
        int entries;
    };
    // A short column beside the second row, and one beside the last row longer than the rows
    // below that row's top, which the panel's bottom stops.
    for (const Case c : {Case{1, 1}, Case{4, 3}}) {
        SCOPED_TRACE(c.row);
        const auto row = rows[c.row];
        ASSERT_TRUE(
            tower->installBesideColumn(children("file:///a/", c.entries), false, row->identity()));
        // Both frames are read after the install, so they describe the same panel layout.
        const Rect rowOnScreen = onScreen(*row);
        const Rect besideOnScreen = onScreen(*tower->besideColumnView());
        const double height = tower->besideColumnSize().height;
        // The left side is the distance from the row's top down to the panel's bottom. If the
        // column fits in it, the tops line up; otherwise the column rests on the bottom and its
        // top stands higher than the row's.
        if (rowOnScreen.maxY() - tower->panel().frame().minY() >= height) {
            EXPECT_EQ(besideOnScreen.maxY(), rowOnScreen.maxY());
        } else {
            EXPECT_EQ(besideOnScreen.minY(), tower->panel().frame().minY());
        }
        EXPECT_GE(besideOnScreen.minY(), tower->panel().frame().minY());
    }
    // The tower still holds the loop's last column, so this has to come before the next install.
    // It proves that the else branch was really taken; without it the loop could pass on aligned
    // tops alone.
    EXPECT_LT(onScreen(*rows[4]).maxY() - tower->panel().frame().minY(),
              tower->besideColumnSize().height)
        << "the second case reaches the panel's bottom";

    // Without its anchor row among the primary rows the column sits at the panel's top.
    ASSERT_TRUE(tower->installBesideColumn(children("file:///a/", 1), false,
                                           ItemIdentity{"file:///not-a-row"}));
    // An unknown anchor is no failure: the install still answers true and only the alignment falls
    // back.
    EXPECT_EQ(onScreen(*tower->besideColumnView()).maxY(), tower->panel().frame().maxY());
}

TEST_F(HoverTowerColumnsTest, ANewColumnReplacesTheShownOneAndClosingRestoresThePanel) {
    const Rect alone = showPrimary(100);
    const auto& rows = tower->primaryRowViews();
    ASSERT_TRUE(tower->installBesideColumn(children("file:///a/", 2), false, rows[0]->identity()));
    // Holding the first column keeps it alive after its replacement, so its detachment can be
    // checked.
    const auto first = tower->besideColumnView();
    ASSERT_TRUE(tower->installBesideColumn(children("file:///b/", 3), true, rows[1]->identity()));
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(tower->besideColumnView()->superview(), tower->content().get());
    EXPECT_EQ(tower->besideRowViews().size(), 3u);
    EXPECT_EQ(tower->besideAnchorIdentity(), rows[1]->identity());
    // The poll tracks the primary rows, then the nested ones.
    const auto& targets = tower->hoverPoll().targets();
    // Four primary rows and three nested ones make 7 targets; the two rows of the replaced column
    // must not linger. The assertion also guards the call to back() below.
    ASSERT_EQ(targets.size(), rows.size() + 3);
    EXPECT_EQ(targets.back().view.lock()->identity().token, "file:///b/3");

    tower->closeBesideColumn();
    EXPECT_FALSE(tower->besideColumnView());
    EXPECT_FALSE(tower->besideAnchorIdentity());
    // Closing has to undo both the growth and any shift, so the whole frame is compared, and the
    // targets drop from 7 to 4.
    EXPECT_EQ(tower->panel().frame(), alone);
    EXPECT_EQ(tower->hoverPoll().targets().size(), rows.size());
}

TEST_F(HoverTowerColumnsTest, WithoutAPrimaryColumnNothingIsInstalled) {
    tower->anchorScreenRect = Rect{{100, 0}, {44, 44}};
    // Showing the panel alone creates no primary column; only presenting children does, and none
    // are presented here.
    tower->provisionSubSurface();
    EXPECT_FALSE(
        tower->installBesideColumn(children("file:///a/", 2), false, ItemIdentity{"file:///a"}));
    EXPECT_FALSE(tower->besideColumnView());
    EXPECT_TRUE(tower->content()->subviews().empty());
}

TEST_F(HoverTowerColumnsTest, ThePlacementLineNamesBothColumnsAndThePanel) {
    showPrimary(100, 2);
    // Capture starts after the primary column is shown, so the lines searched come from the
    // install alone.
    test_support::CapturedDebugLog log;
    tower->installBesideColumn(children("file:///a/", 1), false,
                               tower->primaryRowViews().front()->identity());
    const auto size = [](platform::Size s) {
        return "(" + platform::formatDouble(s.width) + ", " + platform::formatDouble(s.height) +
               ")";
    };
    // The expected text is built from the tower's state after the install, so the line must report
    // the final sizes and frame, not those of the primary column alone.
    const Rect panel = tower->panel().frame();
    const std::string expected =
        "[vorlane] tower columns: primary=" + size(tower->primaryColumnSize()) +
        " beside=" + size(tower->besideColumnSize()) + " panel=(" +
        platform::formatDouble(panel.origin.x) + ", " + platform::formatDouble(panel.origin.y) +
        ", " + platform::formatDouble(panel.size.width) + ", " +
        platform::formatDouble(panel.size.height) + ")";
    // The whole line must match, but it may stand anywhere among the captured ones, since placing
    // the panel can log lines of its own.
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), expected), log.lines.end()) << expected;
    // The expected text goes through formatDouble itself, so a lost fraction digit could vanish
    // from both sides unnoticed; this check pins it, as in "44.0, ".
    EXPECT_NE(expected.find(".0, "), std::string::npos) << "whole numbers keep a fraction digit";
}

} // namespace
} // namespace vorlane
