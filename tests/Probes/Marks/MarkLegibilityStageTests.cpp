/*
 * Puts real item views on a legibility stage and checks its marks, its surface tone and what it
 * measures on its own render. A stage is built on one surface and can be given another through
 * resurface, which replaces its item views, so views fetched earlier no longer belong to it. One
 * test works without the stage: it takes a single label through snapshot, grid alignment and
 * measurement, because there the label's position can be set to fractions of a pixel.
 */
#include "Probes/Marks/MarkLegibilityStage.h"

#include "Engine/Rendering/Contrast.h"
#include "Platform/UI/Controls.h"
#include "Probes/Seam/ItemViewFacts.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::probes::marks {
namespace {

// The stage's item views lay out and draw their labels and pictures through the UI kit.
class MarkLegibilityStageTest : public vorlane::test_support::GuiTestSuite {};

// Keeps the stage's order, so comparing the result with a list checks order as well as names.
std::vector<std::string> namesOf(const std::vector<StageMark>& marks) {
    std::vector<std::string> names;
    for (const StageMark& mark : marks) {
        names.push_back(mark.name);
    }
    return names;
}

TEST_F(MarkLegibilityStageTest, SurfaceKindsNameThemselvesAndTellTheirTone) {
    struct Case {
        SurfaceKind surface;
        std::string name;
        std::optional<CodableColor> tone;
    };
    const CodableColor blue{0.1, 0.2, 0.8, 1};
    // Only solid and material surfaces report a tone. An image gives none even when made from the
    // same blue as the solid one, and the materials here share one dark grey whatever their name.
    const std::vector<Case> cases = {
        {SurfaceKind::systemFill(), "system-fill", std::nullopt},
        {SurfaceKind::solid(blue), "solid", blue},
        {SurfaceKind::image(blue), "image", std::nullopt},
        {SurfaceKind::material("frosted"), "material-frosted", CodableColor{0.12, 0.12, 0.12, 1}},
        {SurfaceKind::material("liquidGlass"), "material-liquidGlass",
         CodableColor{0.12, 0.12, 0.12, 1}},
        {SurfaceKind::material("no-surface"), "material-no-surface",
         CodableColor{0.12, 0.12, 0.12, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.surface.reportName(), c.name);
        EXPECT_EQ(surfaceToneOf(c.surface), c.tone);
    }
}

TEST_F(MarkLegibilityStageTest, TheArtworkCarriesContrastOfItsOwnInsideTransparentMargins) {
    const platform::Image icon = probeArtworkIcon();
    ASSERT_FALSE(icon.isNull());
    const platform::Bitmap& bitmap = icon.bitmap();
    EXPECT_EQ(platform::alphaOf(bitmap.pixel(0, 0)), 0);
    EXPECT_EQ(platform::alphaOf(bitmap.pixel(bitmap.width - 1, bitmap.height - 1)), 0);
    // Reads the red channel alone and repeats it for green and blue, so the result is a true
    // luminance only where the artwork is grey.
    const auto luminanceAt = [&bitmap](int x, int y) {
        const double c = platform::redOf(bitmap.pixel(x, y)) / 255.0;
        return Contrast::relativeLuminance({c, c, c, 1});
    };
    const int middle = bitmap.width / 2;
    // Compares points a quarter and three quarters of the way down the middle column, so the
    // artwork's contrast has to lie between its upper and lower parts.
    EXPECT_GE(Contrast::ratio(luminanceAt(middle, bitmap.height / 4),
                              luminanceAt(middle, bitmap.height * 3 / 4)),
              1.5);
}

TEST_F(MarkLegibilityStageTest, BuildsFourItemsAndTheirMarksOnAPanel) {
    MarkLegibilityStage stage(platform::AppearanceName::dark,
                              SurfaceKind::solid({0.93, 0.93, 0.93, 1}), true, 0.5);
    ASSERT_EQ(stage.items().size(), 4u);
    // Looks the item up in the stage on each call instead of keeping a view, since resurface swaps
    // the views.
    const auto factsOf = [&stage](std::size_t i) {
        return inspection::factsOf(stage.items()[i]->view());
    };
    EXPECT_EQ(factsOf(0).identity.token, "probe.legibility.labelled");
    EXPECT_EQ(factsOf(3).identity.token, "probe.legibility.artwork");
    // The artwork item stands 24 points past the captioned item's end.
    EXPECT_DOUBLE_EQ(factsOf(3).frame.minX(), factsOf(2).frame.maxX() + 24);
    EXPECT_TRUE(factsOf(1).keyboardFocused);
    EXPECT_EQ(namesOf(stage.marks()),
              (std::vector<std::string>{"label", "icon", "focus-ring", "caption"}));
    // The artwork marks have accessors of their own and are absent from the names above, so code
    // that walks marks() does not meet them.
    EXPECT_TRUE(stage.artworkMark());
    EXPECT_TRUE(stage.captionArtworkMark());
    EXPECT_EQ(stage.surfaceTone(), (CodableColor{0.93, 0.93, 0.93, 1}));

    // 376 + 56 + 4 = 436 to 480 - 4.
    const auto band = stage.freeSurfaceBand();
    ASSERT_TRUE(band);
    EXPECT_DOUBLE_EQ(band->minX(), 436);
    EXPECT_DOUBLE_EQ(band->maxX(), 476);
    EXPECT_DOUBLE_EQ(band->height(), 16);

    // A copy that shares ownership: the old views stay alive after resurface, so their superview
    // can still be asked for and a new view cannot reuse an old one's address.
    const std::vector<std::shared_ptr<driving::FixtureItemView>> before = stage.items();
    stage.resurface(SurfaceKind::systemFill(), 0.2);
    ASSERT_EQ(stage.items().size(), 4u);
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_NE(stage.items()[i], before[i]);
        // An old view left on the panel would still be drawn along with its replacement.
        EXPECT_EQ(before[i]->asView()->superview(), nullptr);
    }
    EXPECT_FALSE(stage.surfaceTone());
}

// A mark laid out at a fraction of a pixel is drawn there in the picture: its coverage must be
// drawn on the picture's own pixel grid, or its fully covered pixels land on the picture's
// partly covered ones and the ink reads as a blend of text and ground.
TEST_F(MarkLegibilityStageTest, AMarkOffThePixelGridIsReadOnThePicturesOwnPixels) {
    struct Case {
        const char* name;
        platform::Point origin;
        double scale;
    };
    const std::vector<Case> cases = {
        {"on whole points", {12, 9}, 1},
        {"half a point across", {12.5, 9}, 1},
        {"fractions both ways", {12.3, 8.6}, 1},
        {"fractions both ways at two pixels a point", {12.3, 8.6}, 2},
    };
    // Black at 0.85 over white: 0.15 of white shows through the fully covered pixels.
    const double ink = Contrast::relativeLuminance({0.15, 0.15, 0.15, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto container = std::make_shared<platform::View>(platform::Rect{{0, 0}, {96, 32}});
        container->layer()->setBackgroundColor(platform::SRGBColor{1, 1, 1, 1});
        auto label = std::make_shared<platform::Label>();
        label->setText("Caption");
        label->setTextColor({0, 0, 0, 0.85});
        label->setFrame({c.origin, label->fittingSize()});
        container->addSubview(label);
        container->layoutSubtreeIfNeeded();
        // The snapshot covers the container's whole bounds, so the label's frame, given in the
        // container's coordinates, can be used on the picture as it is.
        const SampleFrame picture{
            container->snapshot(container->bounds(), c.scale), container->bounds(), {1, 1, 1, 1}};
        const auto aligned = drawingOnPictureGrid(*label, label->frame(), picture);
        ASSERT_TRUE(aligned);
        // Widened to whole pixels, never narrowed.
        EXPECT_LE(aligned->rect.minX(), label->frame().minX());
        EXPECT_GE(aligned->rect.maxX(), label->frame().maxX());
        // The widening stays under one picture pixel. At one pixel a point, 12.3 moves out to 12;
        // at two, 12.3 is pixel 24.6 and moves out to 24, which is again 12 points, within the
        // half point allowed.
        EXPECT_GT(aligned->rect.minX(), label->frame().minX() - 1 / c.scale);
        // One drawing pixel for each picture pixel across the rectangle; any other width would
        // pair coverage with the wrong samples.
        EXPECT_DOUBLE_EQ(aligned->drawing.width, std::round(aligned->rect.width() * c.scale));
        const MarkMeasurement measured =
            measure(picture, {"caption", Contrast::textFloor, aligned->rect, aligned->drawing,
                              std::nullopt, std::nullopt});
        EXPECT_NEAR(measured.inkLuminance, ink, 0.002);
        EXPECT_NEAR(measured.surroundLuminance, 1.0, 0.002);
        // The ink's luminance is about 0.0196, so the expected ratio is 1.05 / 0.0696, or about
        // 15. A blend of text and ground would be lighter and bring it down.
        EXPECT_GT(measured.ratio, 14);
    }
}

TEST_F(MarkLegibilityStageTest, MeasuresEveryMarkOnItsOwnRender) {
    MarkLegibilityStage stage(platform::AppearanceName::light,
                              SurfaceKind::solid({0.12, 0.12, 0.12, 1}), true, 0.5);
    const auto frame = stage.render();
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->image.isEmpty());
    // No picture is handed in, so the stage measures on a render of its own.
    const std::vector<MarkMeasurement> measured = stage.measure(std::nullopt, "unused");
    // One measurement for each mark: a mark that could not be read has to show up as a ratio of 0
    // below, not go missing.
    ASSERT_EQ(measured.size(), stage.marks().size());
    for (const MarkMeasurement& mark : measured) {
        SCOPED_TRACE(mark.name);
        // Every mark was found in the picture: something was read.
        EXPECT_GT(mark.ratio, 0);
    }
    // A blank picture of one flat colour would count 1. The 8 is only the limit at which counting
    // stops.
    EXPECT_GE(stage.distinctLuminanceCount(8), 2);
}

} // namespace
} // namespace vorlane::probes::marks
