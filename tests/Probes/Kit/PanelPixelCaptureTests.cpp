// The bar's own pixels as probes picture them: drawn over the window background colour, the
// layer's own background put back, and written as a PNG.
#include "Probes/Kit/PanelPixelCapture.h"

#include "Engine/Geometry/ScreenMetrics.h"
#include "Engine/Layout/DockEdge.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/Images.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/View.h"
#include "Probes/Seam/BarDriving.h"
#include "tests/Vorlane/Surface/SurfaceFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace vorlane::probes {
namespace {

using platform::SRGBColor;

class PanelPixelCaptureTest : public vorlane::test_support::SurfaceFixture {
protected:
    // A bar panel of the check's own along the bottom of a 1440 x 900 screen.
    static driving::HeldPanel heldPanel() {
        const ScreenMetrics screen{platform::Rect{{0, 0}, {1440, 900}},
                                   platform::Rect{{0, 0}, {1440, 875}}};
        return driving::HeldPanel(DockEdge{Orientation::horizontal, CrossSide::end}, screen, 60);
    }
};

std::uint32_t opaqueWord(const SRGBColor& color) {
    const auto byte = [](double channel) { return std::uint32_t(channel * 255 + 0.5); };
    return 0xFF000000u | byte(color.red) << 16 | byte(color.green) << 8 | byte(color.blue);
}

TEST_F(PanelPixelCaptureTest, DrawsTheViewOverTheWindowBackgroundAndPutsItsOwnBackgroundBack) {
    auto view = std::make_shared<platform::View>(platform::Rect{{0, 0}, {20, 10}});
    const SRGBColor own{0.2, 0.4, 0.6, 0.5};
    view->layer()->setBackgroundColor(own);
    auto fill = std::make_shared<platform::View>(platform::Rect{{0, 0}, {10, 10}});
    fill->layer()->setBackgroundColor(SRGBColor{1, 0, 0, 1});
    view->addSubview(fill);

    const auto drawn = viewPixels(*view, 1);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->width, 20);
    EXPECT_EQ(drawn->height, 10);
    EXPECT_EQ(drawn->pixel(2, 5), 0xFFFF0000u) << "the bar's own drawing";
    const auto ground =
        platform::SystemAppearance::shared().color(platform::SystemColor::windowBackground);
    EXPECT_EQ(drawn->pixel(17, 5), opaqueWord(ground)) << "the opaque ground, not its own";
    EXPECT_EQ(view->layer()->model().backgroundColor, own);
    EXPECT_EQ(translucentPixelCount(PixelRep::fromBitmap(*drawn)), 0);

    view->layer()->setBackgroundColor(std::nullopt);
    ASSERT_TRUE(viewPixels(*view, 2));
    EXPECT_EQ(viewPixels(*view, 2)->width, 40);
    EXPECT_EQ(view->layer()->model().backgroundColor, std::nullopt);
}

TEST_F(PanelPixelCaptureTest, AViewWithoutWidthOrHeightGivesNothingAndLeavesItsLayerAlone) {
    const SRGBColor own{0.1, 0.2, 0.3, 1};
    for (const platform::Size size : {platform::Size{0, 10}, platform::Size{10, 0}}) {
        auto view = std::make_shared<platform::View>(platform::Rect{{0, 0}, size});
        view->layer()->setBackgroundColor(own);
        EXPECT_EQ(viewPixels(*view, 1), std::nullopt);
        EXPECT_EQ(view->layer()->model().backgroundColor, own);
    }
}

TEST_F(PanelPixelCaptureTest, ThePanelsOwnPixelsComeAsMeasurableBytesAndAsAPng) {
    const auto held = heldPanel();
    const auto bounds = held.contentBounds();
    ASSERT_GT(bounds.size.width, 0);
    ASSERT_GT(bounds.size.height, 0);
    const auto before = held.contentBackground();

    const auto rep = panelPixelsRep(held.panel());
    ASSERT_TRUE(rep);
    const double scale = held.backingScale();
    EXPECT_EQ(rep->pixelsWide, int(bounds.size.width * scale));
    EXPECT_EQ(rep->pixelsHigh, int(bounds.size.height * scale));
    EXPECT_EQ(held.contentBackground(), before);

    const auto png = ownPixelsPNG(held.panel());
    ASSERT_TRUE(png);
    const auto size = platform::Images::sizeOf(*png);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->pixelWidth, rep->pixelsWide);
    EXPECT_EQ(size->pixelHeight, rep->pixelsHigh);
    EXPECT_EQ(held.contentBackground(), before);
}

TEST_F(PanelPixelCaptureTest, TheSeeThroughCountReadsThePanelsOwnBackgroundPixels) {
    auto held = heldPanel();
    // A bare panel answers with its floor fill: opaque, until a clear tint takes it over.
    EXPECT_EQ(backgroundTranslucency(held.panel()), 0);
    held.tint(CodableColor{0, 0, 1, 0}, 1);
    EXPECT_EQ(backgroundTranslucency(held.panel()), 1);
}

TEST_F(PanelPixelCaptureTest, ASelfDrawnFillIsSampledAtItsMiddleAndTakenOutAgain) {
    const auto held = heldPanel();
    const auto subviewsBefore = held.contentSubviewCount();
    EXPECT_EQ(sampleSelfDrawnFill(held.panel(), CodableColor{0.05, 0.15, 0.95, 1}),
              (std::array<std::uint8_t, 3>{13, 38, 242}));
    EXPECT_EQ(held.contentSubviewCount(), subviewsBefore);
}

TEST_F(PanelPixelCaptureTest, OnlyAFillOfTheWindowBackgroundIsBeyondThePicturesReach) {
    const auto ground =
        platform::SystemAppearance::shared().color(platform::SystemColor::windowBackground);
    platform::View surface;
    EXPECT_EQ(unmeasurableReason(nullptr), std::nullopt);
    EXPECT_EQ(unmeasurableReason(&surface), std::nullopt) << "no fill";
    surface.layer()->setBackgroundColor(SRGBColor{1, 0, 0, 1});
    EXPECT_EQ(unmeasurableReason(&surface), std::nullopt);
    surface.layer()->setBackgroundColor(ground);
    EXPECT_EQ(unmeasurableReason(&surface),
              "fill aliases panelPixelsRep's own no-material backdrop by construction");
}

TEST_F(PanelPixelCaptureTest, AnEmptyBitmapHasNoPng) {
    EXPECT_EQ(platform::pngBytes(platform::Bitmap{}), std::nullopt);
    platform::Bitmap mismatched = platform::Bitmap::blank(2, 2, 1);
    mismatched.pixels.pop_back();
    EXPECT_EQ(platform::pngBytes(mismatched), std::nullopt);
}

} // namespace
} // namespace vorlane::probes
