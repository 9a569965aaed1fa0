// The region preview: what it paints (teal under accent, translucent fill and stroke, rounded
// or plain), that it never takes a click, and that it goes 1.5 s after the last show.
#include "Vorlane/Surface/RegionPreview.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/Panel.h"
#include "tests/Vorlane/Surface/SurfaceFixture.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

using platform::Rect;
using platform::SRGBColor;

class RegionPreviewTest : public test_support::SurfaceFixture {
protected:
    platform::Panel bar{platform::PanelStyle{}, Rect{{0, 0}, {800, 60}}};
};

TEST_F(RegionPreviewTest, PaintsTheTealRegionsUnderTheAccentOnesInViewCoordinates) {
    RegionPreview preview;
    EXPECT_FALSE(preview.panel().isVisible());
    EXPECT_TRUE(preview.panel().style().ignoresMouse);
    EXPECT_FALSE(preview.panel().style().opaque);
    EXPECT_FALSE(preview.panel().style().hasShadow);
    EXPECT_EQ(preview.panel().frame(), (Rect{{0, 0}, {1, 1}}));

    const Rect target{{100, 50}, {400, 200}};
    preview.show(target, {RegionPreviewRegion{Rect{{110, 60}, {50, 20}}, 8}},
                 {RegionPreviewRegion{Rect{{300, 100}, {40, 40}}, 0}}, bar.windowNumber());
    EXPECT_TRUE(preview.panel().isVisible());
    EXPECT_EQ(preview.panel().frame(), target);
    EXPECT_EQ(preview.paint()->screenOrigin(), (platform::Point{100, 50}));
    EXPECT_EQ(preview.paint()->frame(), (Rect{{0, 0}, {400, 200}}));
    ASSERT_EQ(preview.paint()->layers().size(), 2u);
    EXPECT_EQ(preview.paint()->layers()[0].color, RegionPreview::tealColor());
    EXPECT_EQ(preview.paint()->layers()[1].color, RegionPreview::accentColor());

    const auto& shapes = preview.paint()->subviews();
    ASSERT_EQ(shapes.size(), 2u);
    const auto& teal = shapes[0]->layer()->model();
    EXPECT_EQ(shapes[0]->frame(), (Rect{{10, 10}, {50, 20}}));
    const SRGBColor t = RegionPreview::tealColor();
    EXPECT_EQ(teal.backgroundColor, (SRGBColor{t.red, t.green, t.blue, 0.14}));
    EXPECT_EQ(teal.borderColor, (SRGBColor{t.red, t.green, t.blue, 0.9}));
    EXPECT_EQ(teal.borderWidth, 2.0);
    EXPECT_EQ(teal.cornerRadius, 8);
    EXPECT_EQ(shapes[1]->frame(), (Rect{{200, 50}, {40, 40}}));
    EXPECT_EQ(shapes[1]->layer()->model().cornerRadius, 0) << "a plain rectangle";

    // The drawing: the accent's stroke at the edge of its region, nothing outside any region.
    preview.panel().display();
    const auto& drawn = preview.panel().lastDrawn();
    EXPECT_EQ(platform::alphaOf(drawn.pixelAtPoint({5, 5})), 0);
    EXPECT_GT(platform::alphaOf(drawn.pixelAtPoint({200.5, 70})), 200);
    EXPECT_LT(platform::alphaOf(drawn.pixelAtPoint({220, 70})), 60);
}

TEST_F(RegionPreviewTest, ALayerWithoutRegionsPaintsNothingAndNoPointTakesAClick) {
    RegionPreview preview;
    preview.show(Rect{{0, 0}, {100, 100}}, {}, {RegionPreviewRegion{Rect{{0, 0}, {100, 100}}, 4}},
                 bar.windowNumber());
    EXPECT_EQ(preview.paint()->subviews().size(), 1u);
    EXPECT_EQ(preview.panel().contentView()->hitTest({50, 50}), preview.panel().contentView().get())
        << "the preview's own view answers no point";
    EXPECT_EQ(preview.paint()->hitTest({50, 50}), nullptr);
}

TEST_F(RegionPreviewTest, GoesOneAndAHalfSecondsAfterTheLastShow) {
    RegionPreview preview;
    const Rect target{{0, 0}, {100, 100}};
    preview.show(target, {}, {}, bar.windowNumber());
    executor.advanceBy(platform::seconds(1.0));
    EXPECT_TRUE(preview.panel().isVisible());
    preview.show(target, {}, {}, bar.windowNumber());
    executor.advanceBy(platform::seconds(1.0));
    EXPECT_TRUE(preview.panel().isVisible())
        << "two shows 1 s apart: up until 1.5 s after the second";
    executor.advanceBy(platform::seconds(0.49));
    EXPECT_TRUE(preview.panel().isVisible());
    executor.advanceBy(platform::seconds(0.02));
    EXPECT_FALSE(preview.panel().isVisible());
    EXPECT_FALSE(preview.hasPendingDismissal());

    preview.show(target, {}, {}, bar.windowNumber());
    preview.dismiss();
    EXPECT_FALSE(preview.panel().isVisible());
    EXPECT_FALSE(preview.hasPendingDismissal());
}

TEST_F(RegionPreviewTest, APendingDismissalDiesWithThePreview) {
    {
        RegionPreview preview;
        preview.show(Rect{{0, 0}, {10, 10}}, {}, {}, bar.windowNumber());
    }
    executor.advanceBy(platform::seconds(2));
    EXPECT_EQ(executor.pendingCount(), 0u);
}

} // namespace
} // namespace vorlane
