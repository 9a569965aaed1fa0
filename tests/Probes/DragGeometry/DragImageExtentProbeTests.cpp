// The drag image extent probe's judgements over values made by hand: the signed peak lift of
// each placement and hover effect, the badge source's tie-break, ink counted by pixel centre
// against a rectangle, pixel identity, and the seven cases on the views it builds.
#include "Probes/DragGeometry/DragImageExtentProbe.h"

#include "Engine/Look/BadgeLookDeclaration.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"

#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vorlane::probes {
namespace {

using Chrome = BundledChromeStrategyExtension;

SettingsBag chromeSettings(std::optional<std::string> effect,
                           std::optional<std::string> magnitude = std::nullopt) {
    SettingsBag bag;
    if (effect) {
        bag.values.emplace(std::string(Chrome::hoverEffectConfigKey), SettingsValue::text(*effect));
    }
    if (magnitude) {
        bag.values.emplace(std::string(Chrome::hoverRiseMagnitudeConfigKey),
                           SettingsValue::text(*magnitude));
    }
    return bag;
}

TEST(DragImageExtent, PeakLiftFollowsTheEffectAndThePlacement) {
    const double rise = Chrome::hoverRisePeakLift(std::string("50"), 48);
    ASSERT_GT(rise, 0);
    const struct {
        std::optional<std::string> effect;
        Orientation orientation;
        CrossSide side;
        double expected;
    } cases[] = {
        {"rise", Orientation::horizontal, CrossSide::end, rise},
        {"rise", Orientation::horizontal, CrossSide::start, -rise},
        {"rise", Orientation::vertical, CrossSide::start, rise},
        {"rise", Orientation::vertical, CrossSide::end, -rise},
        {std::nullopt, Orientation::horizontal, CrossSide::end, rise},
        {"something else", Orientation::horizontal, CrossSide::end, rise},
        {"none", Orientation::horizontal, CrossSide::end, 0},
        {"default", Orientation::vertical, CrossSide::start, 0},
        {"wash-only", Orientation::horizontal, CrossSide::start, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(
            dragImagePeakLift(chromeSettings(c.effect, "50"), 48, c.orientation, c.side),
            c.expected)
            << c.effect.value_or("(none)");
    }
}

TEST(DragImageExtent, TheHighestCountWinsAndTiesGoToTheFirstIdentifier) {
    EXPECT_EQ(highestNotificationCount({}), std::nullopt);
    EXPECT_EQ(highestNotificationCount({{"b.viewer", 3}, {"a.editor", 3}, {"c.mail", 2}}),
              (std::pair<std::string, std::int64_t>{"a.editor", 3}));
    EXPECT_EQ(highestNotificationCount({{"a.editor", 1}, {"z.mail", 9}}),
              (std::pair<std::string, std::int64_t>{"z.mail", 9}));
}

platform::Bitmap bitmapOf(int width, int height, std::vector<std::uint32_t> pixels) {
    platform::Bitmap bitmap = platform::Bitmap::blank(width, height, 1.0);
    bitmap.pixels = std::move(pixels);
    return bitmap;
}

TEST(DragImageExtent, InkIsCountedByPixelCentreAndAlphaAboveTheFloor) {
    // A 4 x 2 capture of (0,0,4,2): row 0 is the top (y 1.5), row 1 the bottom (y 0.5).
    const std::uint32_t ink = 0xFF000000u;
    const std::uint32_t floor = 0x05000000u; // alpha 5/255 is 0.0196: not ink
    const std::uint32_t faint = 0x06000000u; // 6/255 is ink
    const ExtentCapture capture{{{0, 0}, {4, 2}},
                                bitmapOf(4, 2, {ink, 0, faint, ink, floor, ink, 0, 0})};
    const platform::Rect leftHalf{{0, 0}, {2, 2}};
    EXPECT_EQ(inkInside(capture, leftHalf), 2);  // (0.5,1.5) and (1.5,0.5)
    EXPECT_EQ(inkOutside(capture, leftHalf), 2); // (2.5,1.5) and (3.5,1.5)
    const platform::Rect bottomRow{{0, 0}, {4, 1}};
    EXPECT_EQ(inkInside(capture, bottomRow), 1);
    EXPECT_EQ(inkOutside(capture, bottomRow), 3);
    EXPECT_EQ(inkOutside(ExtentCapture{{{0, 0}, {4, 2}}, platform::Bitmap{}}, leftHalf), 0);
}

TEST(DragImageExtent, BitmapsOfOtherSizesAreNeverIdentical) {
    const auto a = bitmapOf(2, 1, {1, 2});
    EXPECT_TRUE(pixelsIdentical(a, bitmapOf(2, 1, {1, 2})));
    EXPECT_FALSE(pixelsIdentical(a, bitmapOf(2, 1, {1, 3})));
    EXPECT_FALSE(pixelsIdentical(a, bitmapOf(1, 2, {1, 2})));
    EXPECT_EQ(formatDragRect({{-3.5, 0}, {48, 52.126}}), "(-3.50,0.00,48.00,52.13)");
}

DragImageExtentFixture fixtureWithBadge(double peakLift) {
    DragImageExtentFixture fixture;
    fixture.side = 48;
    fixture.crossPad = 4;
    fixture.peakLift = peakLift;
    fixture.badges = {CodableBadge(
        BadgeCorner{BadgeCorner::AxisEnd::end, BadgeCorner::AxisEnd::end}, false, "notifications",
        CodableBadge::Value::text("3"), BadgeLookDeclaration(BadgeLook::value))};
    fixture.live = true;
    fixture.source = "Fixture Editor count=3 badges=1";
    return fixture;
}

class DragImageExtentViews : public vorlane::test_support::GuiTestSuite {};

// The bar's corner badges stop just inside a resting item (the standard hover inset), so only
// the lift carries ink past the cell: every case holds, the unhovered and container ones because
// their drawn extents are their cells and nothing is drawn past them.
TEST_F(DragImageExtentViews, EveryCaseHoldsOnALiftedBadgedItem) {
    std::ostringstream out;
    const auto cases = measureDragImageCases(fixtureWithBadge(21.6), out, std::nullopt);
    ASSERT_EQ(cases.size(), 7u);
    for (const auto& c : cases) {
        EXPECT_TRUE(c.ok) << c.text;
    }
    EXPECT_NE(cases[1].text.find(" unhoveredLostInkPixels=0 unhoveredInkBeyondDrawn=0"),
              std::string::npos)
        << cases[1].text;
    EXPECT_NE(cases[6].text.find(" containerMemberInkPastCell=0 containerInkBeyondDrawn=0"),
              std::string::npos)
        << cases[6].text;
    EXPECT_TRUE(cases[0].text.starts_with("hoveredOK=true hoveredLift=21.60 ")) << cases[0].text;
    EXPECT_TRUE(cases[2].text.ends_with(" barePixelsIdentical=true")) << cases[2].text;
    EXPECT_EQ(out.str(), "");
}

TEST_F(DragImageExtentViews, WithoutALiftNothingReachesPastTheCell) {
    std::ostringstream out;
    const auto cases = measureDragImageCases(fixtureWithBadge(0), out, std::nullopt);
    ASSERT_EQ(cases.size(), 7u);
    EXPECT_FALSE(cases[0].ok) << cases[0].text;
    EXPECT_NE(cases[0].text.find(" unmeasured=[outsideInk]"), std::string::npos) << cases[0].text;
    EXPECT_FALSE(cases[3].ok) << cases[3].text;
    EXPECT_NE(cases[3].text.find(" farEdgeNegativeOrigin=false "), std::string::npos);
    // Bare needs no lift either way.
    EXPECT_TRUE(cases[2].ok) << cases[2].text;
}

} // namespace
} // namespace vorlane::probes
