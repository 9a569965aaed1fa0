// What the render coordinator tells its item views of the backdrop: the panel's own pixels when
// its surface draws them (and then no reader of the screen at all), else the composite of the
// screen under the bar, trusted for 4 seconds on the monotonic clock; where the bar is on screen;
// and the legibility pass run again on every item view, containers first, when it changes.
#include "Vorlane/Render/SurfaceLegibility.h"

#include "Engine/Rendering/Contrast.h"
#include "Hosting/Capture/ScreenStripCapture.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "tests/Vorlane/Render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using platform::Rect;

// The panel's window: along the bottom of a 1440 x 900 screen.
class BarWindow final : public platform::ViewHost {
public:
    Rect frameInScreen() const override { return {{0, 0}, {1440, 44}}; }
    double backingScale() const override { return 1.0; }
    void viewNeedsDisplay() override {}
};

platform::CapturedImage uniformPicture(std::uint8_t level) {
    platform::CapturedImage picture;
    picture.width = 144;
    picture.height = 4;
    for (int i = 0; i < picture.width * picture.height; ++i) {
        picture.rgba.insert(picture.rgba.end(), {level, level, level, 255});
    }
    return picture;
}

platform::Bitmap onePixel(std::uint32_t argb) {
    platform::Bitmap bitmap = platform::Bitmap::blank(1, 1, 1);
    bitmap.setPixel(0, 0, argb);
    return bitmap;
}

class SurfaceLegibilityTest : public test_support::RenderFixture {
protected:
    void SetUp() override {
        ::unsetenv(screen_strip::suppressionVariable);
        RenderFixture::SetUp();
        desktop = platform::SimulatedDesktop::create();
        desktop->setCaptureDisplays(
            std::vector<platform::CaptureDisplay>{platform::CaptureDisplay{3, 1440, 900}});
        desktop->setStripPicture(uniformPicture(255));
        barHost->metrics.frame = Rect{{0, 0}, {1440, 900}};
        substrate->content->setHost(&window);
        substrate->surface = std::make_shared<platform::View>(Rect{{0, 0}, {1440, 44}});
        substrate->content->addSubview(substrate->surface);
        substrate->visible = true;
        chromeStrategy->config.showsItemLabels = true;
        chromeStrategy->config.material = BarMaterial::solid(CodableColor{0, 0, 0, 1});
        coordinator.reset();
        build();
    }
    void TearDown() override {
        substrate->content->setHost(nullptr);
        ::unsetenv(screen_strip::suppressionVariable);
        RenderFixture::TearDown();
    }

    RenderCoordinatorDependencies dependencies() {
        auto d = RenderFixture::dependencies();
        d.screenCapture = desktop;
        return d;
    }
    void build() {
        leafMeasurer = std::make_shared<HostLeafMeasurer>(LeafFont{"Sans", 11}, 2, metrics);
        measure = std::make_shared<CountingLeafMeasurer>(leafMeasurer);
        coordinator = RenderCoordinator::create(dependencies());
        coordinator->setHost(barHost);
    }

    // Draws one titled item and lays the panel out, as drawing it would.
    void showItem() {
        source->setItems({test_support::iconItem("a", "window:a:1",
                                                 ImageRef::systemSymbol("macwindow"), "Title")});
        ASSERT_TRUE(refresh());
        ASSERT_EQ(coordinator->itemViews().size(), 1u);
        substrate->content->layoutSubtreeIfNeeded();
    }

    std::shared_ptr<platform::Label> label() const {
        for (const auto& leaf : coordinator->itemViews().front()->leafViews()) {
            if (auto found = std::dynamic_pointer_cast<platform::Label>(leaf)) {
                return found;
            }
        }
        return nullptr;
    }
    std::optional<platform::SRGBColor> labelInk() const {
        const auto found = label();
        return found ? std::optional(found->text().color) : std::nullopt;
    }

    BarWindow window;
    std::shared_ptr<platform::SimulatedDesktop> desktop;
};

const platform::SRGBColor lightInk =
    platform::systemColor(platform::SystemColor::label, platform::AppearanceName::dark);
const platform::SRGBColor darkInk =
    platform::systemColor(platform::SystemColor::label, platform::AppearanceName::light);

TEST_F(SurfaceLegibilityTest, ASurfaceThatDrawsItsOwnPixelsAnswersAndNoReaderIsMade) {
    substrate->ownPixels = onePixel(0xFFFFFFFFu);
    showItem();
    ASSERT_FALSE(substrate->pixelRequests.empty());
    // The item's bounds grown by 5 points, in the content view's coordinates.
    const auto& view = *coordinator->itemViews().front();
    EXPECT_EQ(substrate->pixelRequests.back(), view.convertToWindow(view.bounds().insetBy(-5, -5)));
    EXPECT_EQ(labelInk(), darkInk);
    EXPECT_EQ(coordinator->surfaceCompositeReader(), nullptr);
    executor.advanceBy(3s);
    EXPECT_TRUE(desktop->stripRequests().empty());
}

TEST_F(SurfaceLegibilityTest, ATranslucentBarReadsItsToneUntilTheFirstReadingReinksEveryItem) {
    showItem();
    // Until a reading exists the item reads the black tone of its material: light ink.
    ASSERT_NE(coordinator->surfaceCompositeReader(), nullptr);
    EXPECT_TRUE(coordinator->surfaceCompositeReader()->isPolling());
    EXPECT_EQ(labelInk(), lightInk);

    // The loop reads before it first sleeps; the white screen under the bar re-inks at once.
    executor.runUntilIdle();
    ASSERT_EQ(desktop->stripRequests().size(), 2u);
    EXPECT_EQ(desktop->stripRequests()[0].area, (Rect{{0, 856}, {1440, 44}}));
    EXPECT_EQ(labelInk(), darkInk);

    // An unchanged screen re-applies nothing: a hand-set ink stays until the composite moves.
    label()->setTextColor(platform::SRGBColor{1, 0, 0, 1});
    executor.advanceBy(1s);
    EXPECT_EQ(desktop->stripRequests().size(), 4u);
    EXPECT_EQ(labelInk(), (platform::SRGBColor{1, 0, 0, 1}));
    desktop->setStripPicture(uniformPicture(0));
    executor.advanceBy(1s);
    EXPECT_EQ(labelInk(), lightInk);
}

TEST_F(SurfaceLegibilityTest, AReadingIsTrustedForFourSecondsAfterCaptureStops) {
    showItem();
    executor.runUntilIdle();
    const Rect rect{{10, 2}, {40, 40}};
    ASSERT_TRUE(SurfaceLegibility::surfacePixels(*coordinator, rect));
    // Capture is turned off: the last good reading ages out 4 seconds after it was made.
    ::setenv(screen_strip::suppressionVariable, "1", 1);
    executor.advanceBy(3900ms);
    EXPECT_TRUE(SurfaceLegibility::surfacePixels(*coordinator, rect));
    executor.advanceBy(100ms);
    EXPECT_FALSE(SurfaceLegibility::surfacePixels(*coordinator, rect));
    // The items then read their tone again.
    SurfaceLegibility::reapplyLegibility(*coordinator);
    EXPECT_EQ(labelInk(), lightInk);
}

// An item view still laid out for the edge before, asked as the surface for the new edge goes in,
// stands beside the surface: the screen under the bar is not behind it, and once started the
// reader reads it for as long as the bar lives. One meeting the surface at all starts it.
TEST_F(SurfaceLegibilityTest, OnlyARectangleOnTheSurfaceStartsTheReader) {
    struct Case {
        const char* name;
        Rect rect;
        bool reads;
    };
    for (const Case& c :
         std::vector<Case>{{"beside it, as laid out along a side", {{-1, 465}, {46, 46}}, false},
                           {"past its end", {{1440, 0}, {46, 46}}, false},
                           {"over its end", {{1420, -1}, {46, 46}}, true},
                           {"on it", {{529, -1}, {46, 46}}, true}}) {
        SCOPED_TRACE(c.name);
        coordinator.reset();
        build();
        const auto before = desktop->stripRequests().size();
        EXPECT_FALSE(SurfaceLegibility::surfacePixels(*coordinator, c.rect));
        const auto& reader = coordinator->surfaceCompositeReader();
        EXPECT_EQ(reader && reader->isPolling(), c.reads);
        executor.runUntilIdle();
        EXPECT_EQ(desktop->stripRequests().size() > before, c.reads);
    }
}

TEST_F(SurfaceLegibilityTest, AHiddenOrSlidOffBarGivesNoStrip) {
    showItem();
    const auto strip = SurfaceLegibility::surfaceStrip(*coordinator);
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->onScreen, (Rect{{0, 0}, {1440, 44}}));
    EXPECT_EQ(strip->screenFrame, (Rect{{0, 0}, {1440, 900}}));

    substrate->above = {Rect{{20, 0}, {30, 44}}};
    const auto& item = *coordinator->itemViews().front();
    const auto itemOnScreen = item.convertToScreen(item.bounds().insetBy(-5, -5));
    ASSERT_TRUE(itemOnScreen);
    EXPECT_EQ(SurfaceLegibility::surfaceStrip(*coordinator)->covered,
              (std::vector<Rect>{Rect{{15, -5}, {40, 54}}, *itemOnScreen}));

    struct Case {
        const char* name;
        PanelConcealment concealment;
        bool visible;
    };
    for (const Case& c : std::vector<Case>{{"slid off", {false, false, true}, true},
                                           {"alpha hidden", {false, true, false}, true},
                                           {"not on screen", {false, false, false}, false}}) {
        substrate->concealed = c.concealment;
        substrate->visible = c.visible;
        EXPECT_FALSE(SurfaceLegibility::surfaceStrip(*coordinator)) << c.name;
    }
}

// A picture of the screen as shown: black, but for white columns where the item stands (its icon
// and a light plate, as the bar draws them). Each column of the picture is 10 points of the strip.
platform::CapturedImage blackButWhiteOver(const Rect& frame) {
    platform::CapturedImage picture = uniformPicture(0);
    const int first = static_cast<int>(std::ceil(frame.minX() / 10));
    const int last = static_cast<int>(std::floor(frame.maxX() / 10));
    for (int row = 0; row < picture.height; ++row) {
        for (int column = first; column < last; ++column) {
            const auto at = static_cast<std::size_t>(row * picture.width + column) * 4;
            std::fill_n(picture.rgba.begin() + static_cast<std::ptrdiff_t>(at), 3, 255);
        }
    }
    return picture;
}

// The bar's own items stand above the surface: read as what lies behind the bar, their light
// plates and icons kept a bar moved onto a black strip reading light, its labels and marks inked
// dark on the dark surface.
TEST_F(SurfaceLegibilityTest, WhatTheItemsDrawIsNoPartOfTheReadingOfTheStripBehindThem) {
    showItem();
    const auto& item = *coordinator->itemViews().front();
    const auto itemOnScreen = item.convertToScreen(item.bounds());
    ASSERT_TRUE(itemOnScreen);
    desktop->setStripPicture(blackButWhiteOver(*itemOnScreen));
    desktop->setStripPictureBeneath(uniformPicture(0));
    executor.runUntilIdle();
    const auto& composite = coordinator->surfaceCompositeReader()->composite();
    ASSERT_TRUE(composite);
    EXPECT_EQ(Contrast::relativeLuminance(composite->lightest), 0.0)
        << "the item's own white was read as the strip";
    EXPECT_EQ(labelInk(), lightInk);
    EXPECT_EQ(item.markAppearance, platform::AppearanceName::dark);
}

// Which samples are left out follows where the items stand, never what they draw: a reading
// re-inks them and changes their plates, and a still picture must keep the same samples. The
// container and the other views in it (the drop target spans the bar) leave the strip readable.
TEST_F(SurfaceLegibilityTest, TheStripLeavesOutWhereEachItemStandsNotWhatItDraws) {
    showItem();
    const auto item = coordinator->itemViews().front();
    const auto itemOnScreen = item->convertToScreen(item->bounds().insetBy(-5, -5));
    ASSERT_TRUE(itemOnScreen);
    const auto spanning = std::make_shared<platform::View>(substrate->container->bounds());
    substrate->container->addSubview(spanning);
    const auto before = SurfaceLegibility::surfaceStrip(*coordinator);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->covered, std::vector<Rect>{*itemOnScreen});

    label()->setTextColor(platform::SRGBColor{1, 0, 0, 1});
    label()->setHidden(true);
    item->layoutSubtreeIfNeeded();
    EXPECT_EQ(SurfaceLegibility::surfaceStrip(*coordinator)->covered, before->covered)
        << "what the item draws moved the samples left out";

    const auto points = BarSurfaceCompositeReader::stripSamplePoints(*before);
    const auto left = std::count_if(points.begin(), points.end(), [&](const auto& point) {
        return itemOnScreen->contains(point);
    });
    EXPECT_GT(left, 0);
    EXPECT_LT(left, static_cast<long>(points.size())) << "the surface beside the item stays read";

    item->setHidden(true);
    EXPECT_TRUE(SurfaceLegibility::surfaceStrip(*coordinator)->covered.empty());
    item->setHidden(false);
    substrate->container->setHidden(true);
    EXPECT_TRUE(SurfaceLegibility::surfaceStrip(*coordinator)->covered.empty());
}

TEST_F(SurfaceLegibilityTest, ItemViewsAreReachedDepthFirstEachBeforeItsMembers) {
    showItem();
    const auto outer = coordinator->itemViews().front();
    BoxItemView::Parameters p = outer->parameters();
    p.identity = ItemIdentity{"window:member:1"};
    const auto member = BoxItemView::make(p);
    outer->addSubview(member);
    const auto plain = std::make_shared<platform::View>();
    substrate->content->addSubview(plain);
    const auto views = SurfaceLegibility::itemViewsInSubtree(*substrate->content);
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0], outer);
    EXPECT_EQ(views[1], member);
}

TEST_F(SurfaceLegibilityTest, TheReaderEndsWithItsCoordinator) {
    showItem();
    executor.runUntilIdle();
    const std::weak_ptr<BarSurfaceCompositeReader> reader = coordinator->surfaceCompositeReader();
    coordinator.reset();
    EXPECT_TRUE(reader.expired());
    executor.advanceBy(5s);
    EXPECT_EQ(desktop->stripRequests().size(), 2u);
}

} // namespace
} // namespace vorlane
