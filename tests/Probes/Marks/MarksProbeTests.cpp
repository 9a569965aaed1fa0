// The mark checks' judgements apart from what they measure: the icon backing's density floor and
// pixel cap, the leaf extent criteria's verdicts with their tolerances, and the indicator
// appearance check's expected inks and detail.
#include "Probes/Marks/IconDensityProbe.h"
#include "Probes/Marks/IndicatorAppearanceProbe.h"
#include "Probes/Marks/LeafExtentProbe.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace vorlane::probes {
namespace {

TEST(IconBacking, TheFloorAndTheCapJudgeTheBackingAsIs) {
    struct Case {
        double points;
        int width;
        int height;
        std::optional<std::string> failure;
    };
    const Case cases[] = {
        {56, 112, 112, std::nullopt},
        {132, 264, 264, std::nullopt},
        {132, 264, 265, "FAIL: backing CGImage 264x265 exceeds the 264.0 render pixel cap"},
        {133, 266, 100, "FAIL: backing CGImage 266x100 exceeds the 264.0 render pixel cap"},
        {112, 112, 112,
         "FAIL: density (CGImage.width/size.width = 1.0) below the 2.0x retina floor"},
        // The floor comes first.
        {300, 300, 300,
         "FAIL: density (CGImage.width/size.width = 1.0) below the 2.0x retina floor"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(iconBackingFailure(c.points, c.width, c.height), c.failure)
            << c.points << " " << c.width << "x" << c.height;
    }
}

TEST(IconBacking, AWidthOfNoPointsIsBelowTheFloor) {
    EXPECT_TRUE(iconBackingFailure(0, 0, 0).has_value());
}

TEST(IconBacking, TheFullBleedFixtureFillsItsCanvasInOpaqueBlack) {
    const auto image = makeFullBleedImage(64);
    EXPECT_EQ(image.size(), (platform::Size{64, 64}));
    for (const auto pixel : image.bitmap().pixels) {
        ASSERT_EQ(pixel, 0xFF000000u);
    }
}

TEST(LeafVerdicts, MonotonicTestsWidthBeforeHeightAndWantsHeightsToGrow) {
    using platform::Size;
    EXPECT_EQ(leafMonotonicVerdict({Size{10, 12}, Size{13, 15}, Size{17, 19}, Size{24, 27}}),
              std::nullopt);
    // Equal widths pass.
    EXPECT_EQ(leafMonotonicVerdict({Size{10, 12}, Size{10, 15}, Size{17, 19}, Size{24, 27}}),
              std::nullopt);
    EXPECT_EQ(leafMonotonicVerdict({Size{10, 12}, Size{13, 12}, Size{17, 19}, Size{24, 27}}),
              "monotonic (height did not strictly increase at 13.0pt)");
    EXPECT_EQ(leafMonotonicVerdict({Size{10, 12}, Size{13, 15}, Size{12, 10}, Size{24, 27}}),
              "monotonic (width decreased at 17.0pt)");
}

TEST(LeafVerdicts, ScaleLinearAllowsOnePoint) {
    using platform::Size;
    EXPECT_EQ(leafScaleLinearVerdict(Size{120, 14}, Size{121, 14.5}), std::nullopt);
    EXPECT_EQ(leafScaleLinearVerdict(Size{120, 14}, Size{121.5, 14}),
              "scale-linear (scale 1 (120.0, 14.0) vs scale 2 (121.5, 14.0) differ beyond 1.0pt, "
              "the memo key likely omits backing scale)");
    EXPECT_TRUE(leafScaleLinearVerdict(Size{120, 14}, Size{240, 28}).has_value());
}

TEST(LeafVerdicts, DrawnCellWidthAllowsOnePoint) {
    EXPECT_EQ(leafDrawnCellWidthVerdict(120, 121), std::nullopt);
    EXPECT_EQ(leafDrawnCellWidthVerdict(120, 118.5),
              "drawn-cell-width (measured 120.0pt vs the drawn cell's 118.5pt differ beyond 1.0pt, "
              "the label tail would clip)");
}

TEST(IndicatorAppearance, TheRecessiveInkIsTheLabelColorAtHalfAlpha) {
    for (const auto appearance :
         {platform::AppearanceName::light, platform::AppearanceName::dark}) {
        const auto own = expectedMarkColor(appearance);
        const auto recessive = expectedRecessiveColor(appearance);
        EXPECT_EQ(recessive.red, own.red);
        EXPECT_EQ(recessive.green, own.green);
        EXPECT_EQ(recessive.blue, own.blue);
        EXPECT_EQ(recessive.alpha, 0.5);
    }
    EXPECT_NE(expectedMarkColor(platform::AppearanceName::light),
              expectedMarkColor(platform::AppearanceName::dark));
}

TEST(IndicatorAppearance, TheDetailNamesEachReading) {
    EXPECT_EQ(indicatorAppearanceDetail(platform::AppearanceName::dark,
                                        IndicatorAppearanceReading{true, true, false, true}),
              "dark:seed=true own=true member=false recessive=true");
    EXPECT_FALSE((IndicatorAppearanceReading{true, true, false, true}.passed()));
    EXPECT_TRUE((IndicatorAppearanceReading{true, true, true, true}.passed()));
}

} // namespace
} // namespace vorlane::probes
