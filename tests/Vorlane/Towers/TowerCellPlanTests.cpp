// The tower's cell plans and grid: what a cell shows and how big it is for each header style and
// kind of child, where a cropped picture sits, how far the previews shrink to fit the screen and
// how the cells are laid out.
#include "Vorlane/Towers/HoverTower.h"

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
using platform::Size;
using test_support::windowChild;

// Expected sizes are measured with the label the views use, so they follow the font in place of
// fixed numbers.
platform::Size titleSize(const std::string& title) {
    return BoxItemView::makeSingleLineLabel(title, BoxItemView::labelFont())->fittingSize();
}

// Every test starts with a tower docked to a 40 point bar on a 1440 × 900 screen, and changes its
// public geometry, dock edge or rectangles before asking for a plan or a grid. The tower is new
// for each test, so such changes do not carry over.
class TowerCellPlanTest : public test_support::GuiTestSuite {
protected:
    void SetUp() override {
        // The base set-up runs first, before the tower is made with the suite's executor.
        GuiTestSuite::SetUp();
        screens = std::make_shared<platform::SimulatedScreens>(std::vector<platform::Screen>{
            {Rect{{0, 0}, {1440, 900}}, Rect{{0, 0}, {1440, 900}}, 1, "primary"}});
        tower = HoverTower::make(std::make_shared<test_support::FixedTowerMeasurer>(),
                                 HoverTowerGeometry::defaults(), screens, executor);
        // The item's middle is at x = 720, the point on which panels are centred.
        tower->anchorScreenRect = Rect{{700, 0}, {40, 40}};
        tower->barScreenRect = Rect{{0, 0}, {1440, 40}};
    }
    void TearDown() override {
        // The order matters: the tower goes first, the work it left queued runs next, and only
        // then does the base suite take down what that work may use.
        tower.reset();
        executor.runUntilIdle();
        GuiTestSuite::TearDown();
    }

    // A window child with a preview of 100 × 60 at scale 1.
    static TowerChild smallChild(const std::string& title) {
        TowerChild child = windowChild("window:org.example.Notes:1", title);
        // This replaces the helper's own preview size, which comes out as 220 × 150 in the tests
        // that leave it alone.
        child.thumbnailSize = {100, 60};
        return child;
    }

    std::shared_ptr<platform::SimulatedScreens> screens;
    std::shared_ptr<HoverTower> tower;
};

// Overlay and stacked headers share the same preview of 100 × 60 and differ only in what surrounds
// it. Overlay adds nothing, while stacked adds height and, for a wide title, width. The scalable
// part is the preview alone in both styles.
TEST_F(TowerCellPlanTest, TheHeaderStyleDecidesTheCellsSizeAroundItsPreview) {
    struct Case {
        std::string title;
        HoverTowerHeaderStyle style;
    };
    const std::string longTitle = "A window title far too long to fit beside its header icon";
    const std::vector<Case> cases{
        {"Hi", HoverTowerHeaderStyle::overlay},
        {longTitle, HoverTowerHeaderStyle::overlay},
        {"Hi", HoverTowerHeaderStyle::stacked},
        {"Quarterly report draft", HoverTowerHeaderStyle::stacked},
        {longTitle, HoverTowerHeaderStyle::stacked},
        {"", HoverTowerHeaderStyle::stacked},
    };
    for (const Case& c : cases) {
        tower->geometry.headerStyle = c.style;
        const HoverTower::CellPlan plan = tower->cellPlan(smallChild(c.title), 1);
        // No title counts as no size at all. The stacked header is then 28 wide, less than the
        // preview's 100, and the icon sets its height: the cell is 100 × (60 + 8 + 16 + 2) = 100 ×
        // 86.
        const Size title = c.title.empty() ? Size{0, 0} : titleSize(c.title);
        EXPECT_EQ(plan.imageSlot, 60) << c.title;
        EXPECT_EQ(plan.previewWidth, 100) << c.title;
        EXPECT_EQ(plan.scalableContent, (Size{100, 60})) << c.title;
        EXPECT_FALSE(plan.isCompactRow) << c.title;
        if (c.style == HoverTowerHeaderStyle::overlay) {
            // Exactly the preview, with the caption drawn over it.
            EXPECT_EQ(plan.contentSize, (Size{100, 60})) << c.title;
            ASSERT_TRUE(plan.overlayCaption) << c.title;
        } else {
            // The header's width (title, pad, icon and 4) up to the capture width, and its
            // height (pad and the taller of icon and title) and 2 above the preview.
            const double header = std::min(220.0, title.width + 8 + 16 + 4);
            EXPECT_EQ(plan.contentSize,
                      (Size{std::max(100.0, header), 60 + 8 + std::max(16.0, title.height) + 2}))
                << c.title;
            EXPECT_FALSE(plan.overlayCaption) << c.title;
        }
    }
    // The long title reaches the capture width; the short one leaves the preview's width.
    tower->geometry.headerStyle = HoverTowerHeaderStyle::stacked;
    EXPECT_EQ(tower->cellPlan(smallChild(longTitle), 1).contentSize.width, 220);
    EXPECT_EQ(tower->cellPlan(smallChild("Hi"), 1).contentSize.width, 100);
}

TEST_F(TowerCellPlanTest, AnIconFallbackIsACompactRowWithAnIconNeverSmallerThanTwelve) {
    struct Case {
        double titleRow;
        Size expected;
    };
    // Without a title: the icon and 6 wide, the icon high; the icon is the title row less 4.
    const std::vector<Case> cases{{20, {22, 16}}, {16, {18, 12}}, {10, {18, 12}}, {30, {32, 26}}};
    // A title row of 20 gives an icon of 16 and a cell of 22 × 16. One of 10 would give an icon of
    // 6, which is raised to 12, so it ends at 18 × 12 just like a title row of 16.
    for (const Case& c : cases) {
        tower->geometry.titleRow = c.titleRow;
        TowerChild child = smallChild("");
        // The flag outweighs the preview size set by smallChild: the 100 × 60 appears nowhere in
        // the plan.
        child.isIconFallback = true;
        const HoverTower::CellPlan plan = tower->cellPlan(child, 1);
        EXPECT_TRUE(plan.isCompactRow) << c.titleRow;
        EXPECT_EQ(plan.contentSize, c.expected) << c.titleRow;
        // Nothing in a compact row is scalable, which is why shrinking a grid's previews leaves
        // these rows as they are.
        EXPECT_EQ(plan.scalableContent, (Size{0, 0})) << c.titleRow;
        EXPECT_FALSE(plan.imageSlot) << c.titleRow;
        EXPECT_FALSE(plan.previewWidth) << c.titleRow;
    }
}

TEST_F(TowerCellPlanTest, ALookThatIsNotComposedKeepsItsBoxAndAddsTheTitleRow) {
    TowerChild child = smallChild("");
    child.render = RenderSpec::icon(ImageRef::asset("editor"), std::string("Editor"));
    const HoverTower::CellPlan plan = tower->cellPlan(child, 0.5);
    // The scale of 0.5 halves the look's box from 100 × 60 to 50 × 30, but the title row of 20 is
    // added afterwards at full height. Scaling the sum would give 40 instead of 50.
    EXPECT_EQ(plan.contentSize, (Size{50, 30 + 20}));
    EXPECT_EQ(plan.scalableContent, (Size{50, 30}));
    EXPECT_FALSE(plan.overlayCaption);
    EXPECT_EQ(plan.box.box.children.size(), 2u);
}

// To cover the preview, the picture takes the larger of 220 / 1000 and 150 / 500, so 0.3, and
// becomes 300 × 150. That is 80 too wide, and the alignment decides how the excess is split: 0 at
// the start, -40 centred, -80 at the end.
TEST_F(TowerCellPlanTest, ACroppedPictureCoversThePreviewAndSitsByThePreviewAlignment) {
    struct Case {
        Orientation bar;
        HoverTowerAlignment alignment;
        double x;
    };
    // A 1000 × 500 window covers a 220 × 150 preview at 300 × 150.
    const std::vector<Case> cases{
        {Orientation::horizontal, HoverTowerAlignment::start, 0},
        {Orientation::horizontal, HoverTowerAlignment::center, -40},
        {Orientation::horizontal, HoverTowerAlignment::centerFirstColumn, -40},
        {Orientation::horizontal, HoverTowerAlignment::end, -80},
        {Orientation::vertical, HoverTowerAlignment::start, -40},
        {Orientation::vertical, HoverTowerAlignment::end, -40},
    };
    for (const Case& c : cases) {
        tower->dockEdge = DockEdge{c.bar, CrossSide::end};
        tower->geometry.previewAlignment = c.alignment;
        TowerChild child = windowChild("window:org.example.Notes:1", "Notes");
        child.sourceSize = Size{1000, 500};
        // The bitmap is 2 to 1 like the window's bounds, so picture and bounds ask for the same
        // rectangle here.
        child.image = platform::Image(platform::Bitmap::blank(100, 50, 1));
        const auto plan = tower->cellPlan(child, 1);
        // The rectangle is optional and is read just below, so a missing one must end the test
        // here.
        ASSERT_TRUE(plan.previewImageRect);
        EXPECT_EQ(plan.previewImageRect->size, (Size{300, 150}));
        EXPECT_EQ(plan.previewImageRect->origin.x, c.x) << rawValue(c.alignment);
    }
    // A picture of less than the window's bounds (its own area inside a frame) covers the
    // preview with its own proportions: 1000 × 400 at the bounds' scale, 375 × 150 in the
    // preview; one still to come is placed by the bounds until it arrives.
    tower->dockEdge = DockEdge{Orientation::horizontal, CrossSide::end};
    tower->geometry.previewAlignment = HoverTowerAlignment::start;
    {
        TowerChild framed = windowChild("window:org.example.Notes:1", "Notes");
        framed.sourceSize = Size{1000, 500};
        // At 2.5 to 1 this picture is flatter than its window. Covering the preview's height takes
        // 150 / 400 = 0.375, and 1000 × 0.375 = 375; the start alignment keeps x at 0.
        framed.image = platform::Image(platform::Bitmap::blank(100, 40, 1));
        EXPECT_EQ(tower->cellPlan(framed, 1).previewImageRect, (Rect{{0, 0}, {375, 150}}));
        // While the content is deferred, the picture at hand does not count, and the window's 2 to
        // 1 bounds give 300 × 150 again.
        framed.deferredContent = true;
        EXPECT_EQ(tower->cellPlan(framed, 1).previewImageRect, (Rect{{0, 0}, {300, 150}}));
    }
    // The window's own shape ("auto") never crops; neither does a child without a source size.
    tower->geometry.previewAspect = HoverTowerPreviewAspect::automatic();
    TowerChild child = windowChild("window:org.example.Notes:1", "Notes");
    child.sourceSize = Size{1000, 500};
    EXPECT_FALSE(tower->cellPlan(child, 1).previewImageRect);
    tower->geometry.previewAspect = HoverTowerPreviewAspect::screen();
    // The screen aspect is restored first, so the missing source size is the only reason left for
    // there being no crop.
    child.sourceSize.reset();
    EXPECT_FALSE(tower->cellPlan(child, 1).previewImageRect);
}

TEST_F(TowerCellPlanTest, TheBodyIsTheChildsPictureTheIconOrTheLooksOwnImage) {
    // With the overlay style the caption is kept apart from the box, so the box's first child is
    // the body that bodyOf reads.
    tower->geometry.headerStyle = HoverTowerHeaderStyle::overlay;
    // The lambda returns the reference by value, which it must, because the plan it comes from
    // ends with the call.
    const auto bodyOf = [&](const TowerChild& child) {
        const auto plan = tower->cellPlan(child, 1);
        return plan.box.box.children.at(0).content.as<Leaf>()->as<Leaf::Image>()->image;
    };
    TowerChild child = windowChild("window:org.example.Notes:1", "Notes");
    EXPECT_EQ(bodyOf(child), ImageRef::hostImage("window:org.example.Notes:1"));
    child.image = child.appIcon;
    EXPECT_EQ(bodyOf(child), ImageRef::hostImage("tower-header-icon:window:org.example.Notes:1"));
    RenderAttributes own;
    own.image = ImageRef::asset("shaped");
    // The child's picture is still its application icon at this point, so the result also shows
    // the order: an image named by the look comes before both the icon and the window's picture.
    child.render = RenderSpec::composed(own);
    EXPECT_EQ(bodyOf(child), ImageRef::asset("shaped"));
}

TEST_F(TowerCellPlanTest, AGridTooLargeForTheScreenShrinksItsPreviewsButNotItsCompactRows) {
    std::vector<TowerChild> children;
    for (int i = 1; i <= 12; ++i) {
        children.push_back(windowChild("window:org.example.Notes:" + std::to_string(i), "N"));
    }
    TowerChild fallback = windowChild("app:org.example.Other", "Other");
    fallback.isIconFallback = true;
    // The compact row goes in last so that back() finds it and the loop over the shrunk previews
    // can stop one short of the end.
    children.push_back(fallback);

    // Room for every cell at full size: no shrinking.
    TowerGrid roomy = tower->buildGrid(children);
    // Six cells of 236 fit in 1440, so thirteen take at most three lines of 166, or 498 points of
    // the 856 available.
    EXPECT_EQ(roomy.contentScale, 1);
    EXPECT_EQ(roomy.cells.front()->parameters().previewWidth, 220);

    screens->setScreens({{Rect{{0, 0}, {800, 400}}, Rect{{0, 0}, {800, 400}}, 1, "small"}});
    // The item and the bar must move with the screen, since the room left for the grid is worked
    // out from them.
    tower->anchorScreenRect = Rect{{380, 0}, {40, 40}};
    tower->barScreenRect = Rect{{0, 0}, {800, 40}};
    TowerGrid shrunk = tower->buildGrid(children);
    // Only three full cells fit across 800, so the twelve windows would need four lines, 664
    // points high against 356 of room. The previews have to shrink, but not below 0.4.
    ASSERT_LT(shrunk.contentScale, 1);
    EXPECT_GE(shrunk.contentScale, 0.4);
    for (std::size_t i = 0; i + 1 < shrunk.cells.size(); ++i) {
        // Width and slot take the same factor, so a preview keeps its proportions. Both are
        // products of a fraction, hence the comparison that allows for rounding.
        EXPECT_DOUBLE_EQ(*shrunk.cells[i]->parameters().previewWidth, 220 * shrunk.contentScale);
        EXPECT_DOUBLE_EQ(*shrunk.cells[i]->parameters().imageSlot, 150 * shrunk.contentScale);
    }
    EXPECT_FALSE(shrunk.cells.back()->parameters().previewWidth);
    EXPECT_LE(shrunk.size.width, 800);
    // The room is the screen's 400 less the bar's 40 and the gap of 4.
    EXPECT_LE(shrunk.size.height, 356);

    // The away fill never shrinks.
    tower->geometry.gridFill = HoverTowerGridFill::away;
    // The small screen is still in place, so the fill alone accounts for the scale going back to
    // 1.
    TowerGrid away = tower->buildGrid(children);
    EXPECT_EQ(away.contentScale, 1);
    EXPECT_EQ(tower->lineCeiling({}), 8);
}

TEST_F(TowerCellPlanTest, CellsArePaddedAndLaidAlongTheBarWithTheFirstColumnsCentre) {
    // The capture has to exist before buildGrid runs, as the line is logged while the grid is
    // being built.
    test_support::CapturedDebugLog log;
    TowerGrid grid = tower->buildGrid({windowChild("window:org.example.Notes:1", "One"),
                                       windowChild("window:org.example.Notes:2", "Two"),
                                       windowChild("window:org.example.Notes:3", "Three")});
    // The room away from the bar is 900 - 40 - 4 = 856. Five lines of 166 take 830 of it and a
    // sixth would not fit, which agrees with the ceiling of 5; three cells need 708 of 1440 and
    // stay on one line.
    EXPECT_EQ(log.lines, std::vector<std::string>{
                             "[vorlane] tower grid: fill=along children=3 lines=1 ceiling=5 "
                             "scale=1.0 alongRoom=1440.0 awayRoom=856.0 panel=(708.0, 166.0)"});
    ASSERT_EQ(grid.cells.size(), 3u);
    // Padding adds 16 each way to the preview of 220 × 150, making cells of 236 × 166 that touch
    // without a gap.
    EXPECT_EQ(grid.size, (Size{3 * 236, 166}));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(grid.cells[i]->frame(), (Rect{{236.0 * double(i), 0}, {236, 166}}));
        EXPECT_EQ(grid.cells[i]->superview(), grid.view.get());
    }
    // Half of the first cell's 236, measured from the grid's own left edge and not from the
    // screen's.
    EXPECT_EQ(grid.firstColumnCenter, 118);
    EXPECT_EQ(grid.view->frame(), (Rect{{0, 0}, {3 * 236, 166}}));

    // On a vertical bar the first column's centre is taken along y.
    tower->dockEdge = DockEdge{Orientation::vertical, CrossSide::start};
    TowerGrid column = tower->buildGrid({windowChild("window:org.example.Notes:1", "One")});
    EXPECT_EQ(column.firstColumnCenter, column.cells[0]->frame().midY());
}

TEST_F(TowerCellPlanTest, ShowingAGridPlacesThePanelAroundItCentredOnTheItem) {
    tower->provisionSubSurface();
    const double scale = tower->presentGrid({windowChild("window:org.example.Notes:1", "One"),
                                             windowChild("window:org.example.Notes:2", "Two")});
    EXPECT_EQ(scale, 1);
    // Two cells are 472 wide, so the panel starts half of that, 236, to the left of the item's
    // middle at 720. It begins at y = 44, past the bar's 40 and the gap of 4.
    EXPECT_EQ(tower->panel().frame(), (Rect{{720 - 236, 44}, {472, 166}}));
    // The content fills the panel in the panel's own coordinates, so its origin is zero wherever
    // the panel stands on the screen.
    EXPECT_EQ(tower->content()->frame(), (Rect{{0, 0}, {472, 166}}));
    EXPECT_EQ(tower->renderedChildIdentities(),
              (std::vector<ItemIdentity>{{"window:org.example.Notes:1"},
                                         {"window:org.example.Notes:2"}}));
    EXPECT_EQ(tower->hoverPoll().targets().size(), 2u);
    // The panel is taken down while the tower still exists; TearDown then releases the tower and
    // runs what is left in the queue.
    tower->retractSubSurface();
}

} // namespace
} // namespace vorlane
