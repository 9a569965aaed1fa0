// The tower panel: its window, the handle it shows as a sub-surface, its place against the bar,
// the rooms it reads from the screens, the content grace of late pictures and its cell views.
#include "Vorlane/Towers/HoverTower.h"
#include "Vorlane/Towers/HoverTowerSurface.h"

#include "Platform/UI/Renderer.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/ItemViews/DrawingsAhead.h"
#include "tests/Support/CapturedDebugLog.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"
#include "tests/Vorlane/Towers/TowerTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using platform::Rect;
using test_support::windowChild;

DockEdge edge(Orientation orientation, CrossSide side) {
    return DockEdge{orientation, side};
}

class HoverTowerTest : public test_support::GuiTestSuite {
protected:
    void SetUp() override {
        GuiTestSuite::SetUp();
        screens = std::make_shared<platform::SimulatedScreens>(std::vector<platform::Screen>{
            {Rect{{0, 0}, {1440, 900}}, Rect{{0, 0}, {1440, 900}}, 1, "primary"}});
        tower = HoverTower::make(std::make_shared<test_support::FixedTowerMeasurer>(),
                                 HoverTowerGeometry::defaults(), screens, executor);
    }
    void TearDown() override {
        tower.reset();
        executor.runUntilIdle();
        GuiTestSuite::TearDown();
    }

    // A window child whose picture is still on its way: a blank placeholder, not the icon.
    static TowerChild deferredChild(const std::string& token) {
        TowerChild child = windowChild(token, "Notes");
        child.image = test_support::solidImage(8, 0x00000000u);
        child.deferredContent = true;
        return child;
    }

    std::optional<platform::Image> shownImage(std::size_t index) const {
        const auto imageView = tower->childViews().at(index)->imageView();
        return imageView ? imageView->image() : std::nullopt;
    }

    std::shared_ptr<platform::SimulatedScreens> screens;
    std::shared_ptr<HoverTower> tower;
};

TEST_F(HoverTowerTest, ThePanelFloatsOnEveryDesktopWithoutTakingFocusAndStartsOrderedOut) {
    const platform::PanelStyle& style = tower->panel().style();
    EXPECT_TRUE(style.nonActivating);
    EXPECT_EQ(style.level, platform::WindowLevel::floating);
    EXPECT_TRUE(style.onEveryDesktop);
    EXPECT_TRUE(style.ignoredByCycling);
    EXPECT_FALSE(style.opaque);
    EXPECT_TRUE(style.hasShadow);
    EXPECT_FALSE(style.isDock);
    EXPECT_FALSE(tower->panel().isVisible());
    // Capture width and two pads by two pads, the capture height and the title row.
    EXPECT_EQ(tower->panel().frame().size, (platform::Size{236, 186}));
    const auto& backdrop = tower->content()->layer()->model();
    EXPECT_EQ(backdrop.cornerRadius, 12);
    EXPECT_TRUE(backdrop.masksToBounds);
    ASSERT_TRUE(backdrop.backgroundColor);
    EXPECT_GT(backdrop.backgroundColor->alpha, 0.9);
    EXPECT_EQ(tower->content()->superview(), tower->panel().contentView().get());
}

TEST_F(HoverTowerTest, TheHandleStacksAcrossTheBarWithTheHeightOfOnePreviewRow) {
    struct Case {
        DockEdge edge;
        double previewScale;
        Orientation axis;
        double extent;
    };
    const std::vector<Case> cases{
        {edge(Orientation::horizontal, CrossSide::end), 1, Orientation::vertical, 170},
        {edge(Orientation::horizontal, CrossSide::start), 1, Orientation::vertical, 170},
        {edge(Orientation::vertical, CrossSide::start), 1, Orientation::horizontal, 170},
        {edge(Orientation::vertical, CrossSide::end), 1, Orientation::horizontal, 170},
        {edge(Orientation::horizontal, CrossSide::end), 1.5, Orientation::vertical, 245},
    };
    for (const Case& c : cases) {
        HoverTowerGeometry geometry;
        geometry.previewScale = c.previewScale;
        tower->geometry = geometry;
        tower->dockEdge = c.edge;
        tower->anchorScreenRect = Rect{{700, 0}, {40, 40}};
        const SubSurfaceHandle handle = tower->provisionSubSurface();
        EXPECT_EQ(handle, (SubSurfaceHandle{c.axis, c.extent})) << c.extent;
        tower->retractSubSurface();
    }
}

TEST_F(HoverTowerTest, ShowingStartsThePollAndHidingLeavesNoContentGracesOrTargets) {
    tower->anchorScreenRect = Rect{{700, 0}, {40, 40}};
    executor.advanceBy(1s);
    tower->provisionSubSurface();
    EXPECT_TRUE(tower->panel().isVisible());
    EXPECT_EQ(tower->panelShownAt(), executor.now());
    EXPECT_TRUE(tower->hoverPoll().isRunning());
    tower->presentGrid(
        {deferredChild("window:org.example.Notes:1"), deferredChild("window:org.example.Notes:2")});
    EXPECT_EQ(tower->pendingContentGraceCount(), 2u);
    EXPECT_EQ(tower->hoverPoll().targets().size(), 2u);

    tower->retractSubSurface();
    EXPECT_FALSE(tower->panel().isVisible());
    EXPECT_FALSE(tower->hoverPoll().isRunning());
    EXPECT_TRUE(tower->hoverPoll().targets().empty());
    EXPECT_EQ(tower->pendingContentGraceCount(), 0u);
    EXPECT_TRUE(tower->childViews().empty());
    EXPECT_TRUE(tower->renderedChildIdentities().empty());
    EXPECT_FALSE(tower->primaryColumnView());
    EXPECT_TRUE(tower->content()->subviews().empty());
    executor.runUntilIdle();
    EXPECT_FALSE(executor.nextDueTime().has_value());
}

TEST_F(HoverTowerTest, ThePanelStandsBarOffsetPastTheBarTowardTheScreensInsideAndFitsTheRoom) {
    struct Case {
        const char* name;
        DockEdge edge;
        Rect anchor;
        std::optional<Rect> bar;
        platform::Point origin;
        double alongRoom;
        double awayRoom;
    };
    const Orientation h = Orientation::horizontal;
    const Orientation v = Orientation::vertical;
    const std::vector<Case> cases{
        // The bottom 4 points above the bar's top, centred on the item.
        {"bottom",
         edge(h, CrossSide::end),
         {{700, 0}, {40, 40}},
         Rect{{0, 0}, {1440, 40}},
         {602, 44},
         1440,
         856},
        // The top 4 points below the bar's bottom.
        {"top",
         edge(h, CrossSide::start),
         {{700, 860}, {40, 40}},
         Rect{{0, 860}, {1440, 40}},
         {602, 670},
         1440,
         856},
        {"left",
         edge(v, CrossSide::start),
         {{0, 400}, {40, 40}},
         Rect{{0, 0}, {40, 900}},
         {44, 327},
         900,
         1396},
        // The right edge 4 points left of the bar.
        {"right",
         edge(v, CrossSide::end),
         {{1400, 400}, {40, 40}},
         Rect{{1400, 0}, {40, 900}},
         {1160, 327},
         900,
         1396},
        // Without the bar's frame the anchor stands in for it.
        {"no bar",
         edge(h, CrossSide::end),
         {{700, 10}, {40, 30}},
         std::nullopt,
         {602, 44},
         1440,
         856},
        // Kept on the screen at the item near its edge.
        {"at the edge",
         edge(h, CrossSide::end),
         {{0, 0}, {40, 40}},
         Rect{{0, 0}, {1440, 40}},
         {0, 44},
         1440,
         856},
    };
    for (const Case& c : cases) {
        tower->dockEdge = c.edge;
        tower->anchorScreenRect = c.anchor;
        tower->barScreenRect = c.bar;
        tower->positionPanel();
        EXPECT_EQ(tower->panel().frame(), (Rect{c.origin, {236, 186}})) << c.name;
        EXPECT_EQ(tower->roomAlongBar(), c.alongRoom) << c.name;
        EXPECT_EQ(tower->roomAwayFromBar(), c.awayRoom) << c.name;
    }
}

TEST_F(HoverTowerTest, TheScreenUnderTheItemCountsEvenWhileThePanelStandsOnAnother) {
    screens->setScreens(
        {{Rect{{0, 0}, {1440, 900}}, Rect{{0, 0}, {1440, 900}}, 1, "primary"},
         {Rect{{1440, 0}, {1920, 1080}}, Rect{{1440, 0}, {1920, 1050}}, 2, "wide"}});
    tower->dockEdge = edge(Orientation::horizontal, CrossSide::end);
    tower->anchorScreenRect = Rect{{2000, 0}, {40, 40}};
    tower->barScreenRect = Rect{{1440, 0}, {1920, 40}};
    ASSERT_LT(tower->panel().frame().maxX(), 1440);
    EXPECT_EQ(tower->targetVisibleFrame(), (Rect{{1440, 0}, {1920, 1050}}));
    EXPECT_EQ(tower->roomAlongBar(), 1920);
    EXPECT_EQ(tower->roomAwayFromBar(), 1006);

    // Without any screen there is no room, and nothing bounds the panel along the bar.
    screens->setScreens({});
    tower->anchorScreenRect = Rect{{-500, 0}, {40, 40}};
    tower->barScreenRect.reset();
    EXPECT_EQ(tower->roomAlongBar(), 0);
    EXPECT_EQ(tower->roomAwayFromBar(), 0);
    tower->positionPanel();
    EXPECT_EQ(tower->panel().frame().origin, (platform::Point{-598, 44}));
}

TEST_F(HoverTowerTest, ThePositionIsLoggedWithTheAlignmentName) {
    test_support::CapturedDebugLog log;
    tower->dockEdge = edge(Orientation::horizontal, CrossSide::end);
    tower->anchorScreenRect = Rect{{700, 0}, {40, 40}};
    tower->positionPanel();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0],
              "[vorlane] tower position: anchor=(700.0, 0.0, 40.0, 40.0) bar=(700.0, 0.0, 40.0, "
              "40.0) offset=4.0 align=center panel=(602.0, 44.0, 236.0, 186.0)");
}

TEST_F(HoverTowerTest, APictureArrivingWithinTheGraceReplacesThePlaceholderAndNoIconFollows) {
    const TowerChild child = deferredChild("window:org.example.Notes:1");
    tower->provisionSubSurface();
    tower->presentGrid({child});
    executor.advanceBy(100ms);
    const platform::Image picture = test_support::solidImage(8, 0xFF30C030u);
    tower->updateChildImage(picture, child.identity);
    EXPECT_TRUE(tower->hasContentArrived(child.identity));
    EXPECT_EQ(tower->pendingContentGraceCount(), 0u);
    executor.advanceBy(500ms);
    EXPECT_EQ(shownImage(0), picture);
}

TEST_F(HoverTowerTest, AnArrivingPictureCoversItsPreviewWithItsOwnProportions) {
    // A window of 1000 × 500 bounds whose picture shows 1000 × 400 of it (its frame left out):
    // placed by the bounds while it comes (300 × 150 over the 220 × 150 preview), then by the
    // picture (375 × 150), drawn from the preview's left edge.
    TowerChild child = deferredChild("window:org.example.Notes:1");
    child.sourceSize = platform::Size{1000, 500};
    tower->dockEdge = edge(Orientation::horizontal, CrossSide::end);
    tower->provisionSubSurface();
    tower->presentGrid({child});
    const auto imageView = tower->childViews().at(0)->imageView();
    ASSERT_TRUE(imageView);
    EXPECT_EQ(imageView->frame(), (Rect{{0, 0}, {300, 150}}));
    tower->updateChildImage(platform::Image(platform::Bitmap::blank(200, 80, 1)), child.identity);
    EXPECT_EQ(imageView->frame(), (Rect{{0, 0}, {375, 150}}));
    // A picture of the bounds' own proportions goes back to them.
    tower->updateChildImage(platform::Image(platform::Bitmap::blank(100, 50, 1)), child.identity);
    EXPECT_EQ(imageView->frame(), (Rect{{0, 0}, {300, 150}}));
}

TEST_F(HoverTowerTest, TheGraceCountsFromWhenThePanelShowed) {
    const TowerChild child = deferredChild("window:org.example.Notes:1");
    // Started 300 ms after the panel showed: no time is left, the icon comes at the first turn.
    tower->provisionSubSurface();
    executor.advanceBy(300ms);
    tower->presentGrid({child});
    EXPECT_NE(shownImage(0), child.appIcon);
    executor.runUntilIdle();
    EXPECT_EQ(shownImage(0), child.appIcon);
    EXPECT_EQ(tower->pendingContentGraceCount(), 0u);
    // A picture after the fallback still replaces the icon.
    const platform::Image picture = test_support::solidImage(8, 0xFF30C030u);
    tower->updateChildImage(picture, child.identity);
    EXPECT_EQ(shownImage(0), picture);

    // Started 100 ms after: 150 ms are left.
    tower->retractSubSurface();
    tower->provisionSubSurface();
    executor.advanceBy(100ms);
    tower->presentGrid({child});
    executor.advanceBy(149ms);
    EXPECT_NE(shownImage(0), child.appIcon);
    executor.advanceBy(1ms);
    EXPECT_EQ(shownImage(0), child.appIcon);
}

TEST_F(HoverTowerTest, AGraceStartedBeforeThePanelEverShowedWaitsTheWholeGrace) {
    const TowerChild child = deferredChild("window:org.example.Notes:1");
    executor.advanceBy(2s);
    tower->presentGrid({child});
    executor.advanceBy(249ms);
    EXPECT_NE(shownImage(0), child.appIcon);
    executor.advanceBy(1ms);
    EXPECT_EQ(shownImage(0), child.appIcon);
}

TEST_F(HoverTowerTest, APictureForAChildWithoutACellIsDropped) {
    tower->presentGrid({deferredChild("window:org.example.Notes:1")});
    const ItemIdentity stranger{"window:org.example.Notes:9"};
    tower->updateChildImage(test_support::solidImage(8, 0xFF30C030u), stranger);
    EXPECT_FALSE(tower->hasContentArrived(stranger));
    EXPECT_EQ(tower->pendingContentGraceCount(), 1u);
}

// A click lands on what a cell or row shows (its picture, its icon), not on the view of the cell
// itself; the panel's own event routing must still bring it to the cell.
TEST_F(HoverTowerTest, AClickOnTheShownPictureOfACellOrARowActivatesItsChild) {
    for (const bool list : {false, true}) {
        std::vector<std::string> activated;
        tower->onChildActivate = [&](const ItemIdentity& identity) {
            activated.push_back(identity.token);
        };
        const std::vector<TowerChild> children{windowChild("window:org.example.Notes:1", "One"),
                                               windowChild("window:org.example.Notes:2", "Two")};
        if (list) {
            tower->presentList(children);
        } else {
            tower->presentGrid(children);
        }
        const auto& views = list ? tower->primaryRowViews() : tower->childViews();
        ASSERT_EQ(views.size(), 2u) << (list ? "list" : "grid");
        const auto picture = views[1]->imageView();
        ASSERT_TRUE(picture);
        const auto bounds = picture->bounds();
        const platform::Point middle =
            picture->convertToWindow(platform::Point{bounds.midX(), bounds.midY()});
        platform::MouseRouter router(tower->panel().contentView());
        ASSERT_EQ(tower->panel().contentView()->hitTest(middle), picture.get());
        router.mouseDown({middle});
        router.mouseUp({middle});
        EXPECT_EQ(activated, std::vector<std::string>{"window:org.example.Notes:2"})
            << (list ? "list" : "grid");
    }
}

// The picture a cell will show at the next opening, drawn ahead, shows there exactly as a picture
// never drawn before would, and stands only for itself: the next opening after a newer capture
// shows the newer one.
TEST_F(HoverTowerTest, APictureDrawnAheadShowsAtTheNextOpeningAsOneNeverDrawnBefore) {
    // As large as a window's kept copy, and unlike each other on both halves.
    const auto picture = [](std::uint32_t left, std::uint32_t right) {
        platform::Bitmap bitmap = platform::Bitmap::blank(220, 150, 1);
        for (int y = 0; y < bitmap.height; ++y) {
            for (int x = 0; x < bitmap.width; ++x) {
                bitmap.setPixel(x, y, x < bitmap.width / 2 ? left : right);
            }
        }
        return platform::Image(std::move(bitmap));
    };
    const platform::Image first = picture(0xFF2060A0u, 0xFFE0E0E0u);
    const platform::Image newer = picture(0xFFC03030u, 0xFF30C030u);
    // The same pixels as the newer capture, never drawn and kept by nobody.
    const platform::Image alike = picture(0xFFC03030u, 0xFF30C030u);
    const auto firstCapture = std::make_shared<int>(1);
    const auto newerCapture = std::make_shared<int>(2);
    platform::Renderer::keepDrawingsOf(first, firstCapture);
    platform::Renderer::keepDrawingsOf(newer, newerCapture);
    TowerChild child = windowChild("window:org.example.Notes:1", "Notes");
    child.sourceSize = platform::Size{1000, 682};
    const auto opened = [&](const platform::Image& shown) {
        tower->retractSubSurface();
        tower->provisionSubSurface();
        TowerChild showing = child;
        showing.image = shown;
        tower->presentGrid({showing});
        return tower->panel().lastDrawn();
    };
    const platform::Bitmap withFirst = opened(first);
    tower->prepareNextChildImage(newer, child.identity);
    const platform::Bitmap withNewer = opened(newer);
    const platform::Bitmap withAlike = opened(alike);
    ASSERT_FALSE(withNewer.isEmpty());
    EXPECT_FALSE(withNewer == withFirst);
    EXPECT_TRUE(withNewer == withAlike);
}

// A picture drawn ahead is laid down at the next opening from the drawing kept of it: the first
// paint scales no picture again, wherever the cell puts the picture within a device pixel (the
// screens' and the windows' shapes below place it at whole, half and quarter points).
TEST_F(HoverTowerTest, APictureDrawnAheadIsNotScaledAgainAtTheNextOpening) {
    // As large as a window's kept copy, striped so that its scaling shows.
    const auto picture = [](std::uint32_t color) {
        platform::Bitmap bitmap = platform::Bitmap::blank(264, 165, 1);
        for (int y = 0; y < bitmap.height; ++y) {
            for (int x = 0; x < bitmap.width; ++x) {
                bitmap.setPixel(x, y, (x + y) % 7 == 0 ? 0xFFFFFFFFu : color);
            }
        }
        return platform::Image(std::move(bitmap));
    };
    struct Case {
        platform::Size screen;
        platform::Size window;
        int windows;
    };
    for (const Case& c : std::vector<Case>{{{1440, 900}, {1000, 682}, 3},
                                           {{1920, 1080}, {1280, 800}, 12},
                                           {{1920, 1080}, {800, 600}, 12},
                                           {{2560, 1440}, {1024, 768}, 6},
                                           {{1280, 1024}, {1920, 1080}, 7}}) {
        const auto wide =
            std::make_shared<platform::SimulatedScreens>(std::vector<platform::Screen>{
                {Rect{{0, 0}, c.screen}, Rect{{0, 0}, c.screen}, 1, "primary"}});
        const auto shaped = HoverTower::make(std::make_shared<test_support::FixedTowerMeasurer>(),
                                             HoverTowerGeometry::defaults(), wide, executor);
        // Alike in their pixels, so that what the cells draw over them reads them alike: only
        // the pictures themselves are new to the renderer at the second opening.
        const platform::Image first = picture(0xFF2060A0u);
        const platform::Image newer = picture(0xFF2060A0u);
        const auto firstCapture = std::make_shared<int>(1);
        const auto newerCapture = std::make_shared<int>(2);
        platform::Renderer::keepDrawingsOf(first, firstCapture);
        platform::Renderer::keepDrawingsOf(newer, newerCapture);
        std::vector<TowerChild> children;
        for (int index = 1; index <= c.windows; ++index) {
            TowerChild child =
                windowChild("window:org.example.Notes:" + std::to_string(index), "Notes");
            child.sourceSize = c.window;
            // One box for every cell, in the screen's shape, as the coordinator sizes them.
            child.thumbnailSize =
                HoverTowerGeometry::defaults().uniformCellBox(c.screen.width / c.screen.height);
            children.push_back(child);
        }
        const auto open = [&](const platform::Image& shown) {
            shaped->retractSubSurface();
            shaped->provisionSubSurface();
            std::vector<TowerChild> showing = children;
            for (auto& child : showing) {
                child.image = shown;
            }
            shaped->presentGrid(showing);
        };
        open(first);
        for (const auto& child : children) {
            shaped->prepareNextChildImage(newer, child.identity);
        }
        // Asked again, the renderer lets go of the drawings of pictures no one holds any more, so
        // that only what this opening draws anew can change what is kept.
        platform::Renderer::keepDrawingsOf(newer, newerCapture);
        const std::int64_t kept = platform::Renderer::keptLookBytes();
        open(newer);
        const std::string shape =
            std::to_string(c.windows) + " windows of " + std::to_string(int(c.window.width)) +
            " x " + std::to_string(int(c.window.height)) + " on a screen of " +
            std::to_string(int(c.screen.width)) + " x " + std::to_string(int(c.screen.height));
        EXPECT_EQ(platform::Renderer::keptLookBytes(), kept) << shape;
        // Laid down from what was kept, the pictures show as pictures never drawn before; and a
        // newer picture than the one drawn ahead shows itself, not the one drawn ahead.
        const platform::Bitmap fromKept = shaped->panel().lastDrawn();
        open(picture(0xFF2060A0u));
        EXPECT_TRUE(shaped->panel().lastDrawn() == fromKept) << shape;
        for (const auto& child : children) {
            shaped->prepareNextChildImage(newer, child.identity);
        }
        open(picture(0xFFC03030u));
        const platform::Bitmap changed = shaped->panel().lastDrawn();
        open(picture(0xFFC03030u));
        EXPECT_TRUE(shaped->panel().lastDrawn() == changed) << shape;
        EXPECT_FALSE(changed == fromKept) << shape;
        shaped->retractSubSurface();
    }
}

// The contrast reading of a preview drawn ahead stands in for the next opening's own reading
// only while the cell's preview is what it was drawn of: the caption over a picture reads as a
// tower that never drew ahead reads it, and a picture other than the one drawn ahead, or a cell
// laid out at another size, is read afresh.
TEST_F(HoverTowerTest, AReadingDrawnAheadStandsOnlyForThePictureItWasDrawnOf) {
    const auto picture = [](std::uint32_t color) {
        platform::Bitmap bitmap = platform::Bitmap::blank(264, 165, 1);
        for (int y = 0; y < bitmap.height; ++y) {
            for (int x = 0; x < bitmap.width; ++x) {
                bitmap.setPixel(x, y, color);
            }
        }
        return platform::Image(std::move(bitmap));
    };
    const auto wide = std::make_shared<platform::SimulatedScreens>(std::vector<platform::Screen>{
        {Rect{{0, 0}, {1920, 1080}}, Rect{{0, 0}, {1920, 1080}}, 1, "primary"}});
    const auto makeTower = [&] {
        return HoverTower::make(std::make_shared<test_support::FixedTowerMeasurer>(),
                                HoverTowerGeometry::defaults(), wide, executor);
    };
    TowerChild child = windowChild("window:org.example.Notes:1", "Notes");
    child.sourceSize = platform::Size{800, 600};
    child.thumbnailSize = HoverTowerGeometry::defaults().uniformCellBox(1920.0 / 1080.0);
    const auto open = [&](HoverTower& tower, const platform::Image& shown) {
        tower.retractSubSurface();
        tower.provisionSubSurface();
        TowerChild showing = child;
        showing.image = shown;
        tower.presentGrid({showing});
        return tower.panel().lastDrawn();
    };
    const auto reading = [&](HoverTower& tower) {
        const auto& clip = tower.childViews().at(0)->previewClipView();
        return clip ? drawingKeptFor(*clip, 1) : nullptr;
    };
    const platform::Image light = picture(0xFFF4F4F4u);
    const platform::Image dark = picture(0xFF101010u);
    const auto lightCapture = std::make_shared<int>(1);
    platform::Renderer::keepDrawingsOf(light, lightCapture);

    const auto ahead = makeTower();
    open(*ahead, dark);
    ASSERT_TRUE(ahead->childViews().at(0)->previewClipView());
    ahead->prepareNextChildImage(light, child.identity);
    const platform::Bitmap drawnAhead = open(*ahead, light);
    EXPECT_TRUE(reading(*ahead));

    const auto never = makeTower();
    EXPECT_TRUE(open(*never, picture(0xFFF4F4F4u)) == drawnAhead);
    EXPECT_FALSE(reading(*never));

    // Drawn ahead for the light picture, the next opening shows the dark one.
    ahead->prepareNextChildImage(light, child.identity);
    const platform::Bitmap other = open(*ahead, dark);
    EXPECT_FALSE(reading(*ahead));
    EXPECT_TRUE(open(*never, picture(0xFF101010u)) == other);
    EXPECT_FALSE(other == drawnAhead);
    // The picture arriving into a cell drawn ahead for it is read afresh too.
    ahead->prepareNextChildImage(light, child.identity);
    open(*ahead, light);
    ASSERT_TRUE(reading(*ahead));
    ahead->updateChildImage(dark, child.identity);
    EXPECT_FALSE(reading(*ahead));
    // Drawn ahead for a cell of one size, the next opening lays the cell out at another.
    ahead->prepareNextChildImage(light, child.identity);
    child.thumbnailSize = HoverTowerGeometry::defaults().uniformCellBox(4.0 / 3.0);
    const platform::Bitmap resized = open(*ahead, light);
    EXPECT_FALSE(reading(*ahead));
    EXPECT_TRUE(open(*never, picture(0xFFF4F4F4u)) == resized);
}

// The coordinator drives the panel through its surface: a list asked for there is drawn as rows,
// a grid as cells.
TEST_F(HoverTowerTest, TheSurfaceDrawsAListAsRowsAndAGridAsCells) {
    HoverTowerSurface surface(tower);
    const std::vector<TowerChild> children{windowChild("window:org.example.Notes:1", "One"),
                                           windowChild("window:org.example.Notes:2", "Two")};
    surface.presentList(children);
    EXPECT_EQ(tower->primaryRowViews().size(), 2u);
    EXPECT_TRUE(tower->childViews().empty());
    EXPECT_TRUE(surface.hasPrimaryRow(ItemIdentity{"window:org.example.Notes:2"}));

    surface.presentGrid(children);
    EXPECT_EQ(tower->childViews().size(), 2u);
}

TEST_F(HoverTowerTest, ACellCarriesItsChildsIdentifierAndAChipOnlyWhenTheWindowCanBeClosed) {
    std::vector<std::string> activated;
    std::vector<std::string> closed;
    tower->onChildActivate = [&](const ItemIdentity& identity) {
        activated.push_back(identity.token);
    };
    tower->onChildClose = [&](const ItemIdentity& identity) { closed.push_back(identity.token); };
    tower->presentGrid({windowChild("window:org.example.Notes:1", "One"),
                        windowChild("window:org.example.Notes:2", "Two", false)});
    ASSERT_EQ(tower->childViews().size(), 2u);
    const auto& closable = tower->childViews()[0];
    const auto& fixed = tower->childViews()[1];
    EXPECT_EQ(closable->accessibilityIdentifier(), "vorlane.child.window:org.example.Notes:1");
    EXPECT_EQ(fixed->accessibilityIdentifier(), "vorlane.child.window:org.example.Notes:2");
    ASSERT_TRUE(closable->closeButton());
    EXPECT_FALSE(fixed->closeButton());
    EXPECT_FALSE(fixed->parameters().onClose);
    EXPECT_FALSE(closable->parameters().closeButtonCentersInRow);
    EXPECT_TRUE(closable->parameters().hoverDrivenExternally);
    EXPECT_EQ(closable->parameters().hoverEffect, HoverEffect::standard);
    EXPECT_EQ(closable->parameters().fillCornerRadius, 6);
    EXPECT_EQ(closable->parameters().section, "primary");
    EXPECT_EQ(closable->parameters().badgeArrangement, BadgeArrangement::line);

    EXPECT_TRUE(closable->closeButton()->accessibilityPerformPress());
    closable->parameters().onClick(closable->identity());
    EXPECT_EQ(closed, std::vector<std::string>{"window:org.example.Notes:1"});
    EXPECT_EQ(activated, std::vector<std::string>{"window:org.example.Notes:1"});

    // A cell keeps no tower alive, and once the tower is gone its callbacks do nothing.
    const auto kept = closable;
    tower.reset();
    EXPECT_TRUE(kept->closeButton()->accessibilityPerformPress());
    EXPECT_EQ(closed.size(), 1u);
}

TEST_F(HoverTowerTest, ACellResolvesTheHeaderIconToTheApplicationIconEvenOverAWindowPicture) {
    TowerChild child = windowChild("window:org.example.Notes:1", "One");
    const platform::Image reshaped = test_support::solidImage(8, 0xFF101010u);
    const auto resolve = towerChildImageResolver(child);
    EXPECT_EQ(resolve(ImageRef::hostImage("tower-header-icon:window:org.example.Notes:1"))->image,
              child.appIcon);
    EXPECT_EQ(resolve(ImageRef::hostImage("window:org.example.Notes:1"))->image, child.image);
    EXPECT_EQ(resolve(ImageRef::asset("badge-art"))->image, child.image);
    child.reshapedImage = reshaped;
    EXPECT_EQ(towerChildImageResolver(child)(ImageRef::asset("badge-art"))->image, reshaped);
}

TEST_F(HoverTowerTest, AnEmptyGridStillClearsThePanelAndHasNoFirstColumn) {
    tower->presentGrid({windowChild("window:org.example.Notes:1", "One")});
    ASSERT_TRUE(tower->firstColumnCenter());
    test_support::CapturedDebugLog log;
    EXPECT_EQ(tower->presentGrid({}), 1);
    EXPECT_TRUE(tower->childViews().empty());
    EXPECT_FALSE(tower->firstColumnCenter());
    ASSERT_TRUE(tower->primaryColumnView());
    EXPECT_TRUE(tower->primaryColumnView()->subviews().empty());
    EXPECT_EQ(tower->content()->subviews().size(), 1u);
    bool reported = false;
    for (const auto& line : log.lines) {
        reported = reported || line.find("tower grid: fill=along children=0 ") != std::string::npos;
    }
    EXPECT_TRUE(reported);
}

} // namespace
} // namespace vorlane
