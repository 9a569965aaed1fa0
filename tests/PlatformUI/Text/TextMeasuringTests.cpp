#include "Platform/UI/Controls.h"
#include "Platform/UI/Renderer.h"
#include "Platform/UI/Text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorlane::platform {
namespace {

class TextMeasuringTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Fonts::useBundledFont()) << "fonts-dejavu-core"; }
    void TearDown() override { Fonts::setSystemFamily({}); }
};

TEST_F(TextMeasuringTest, TheBundledFontIsTheSystemFontAndUnknownFamiliesAreAbsent) {
    EXPECT_EQ(Fonts::systemFont(11).family, "DejaVu Sans");
    EXPECT_EQ(Fonts::systemFont(11, fontweight::bold).weight, 700);
    EXPECT_TRUE(Fonts::named("DejaVu Sans", 12));
    EXPECT_FALSE(Fonts::named("No Such Family Anywhere", 12));
}

TEST_F(TextMeasuringTest, LargerSizesAreNeverNarrowerAndAlwaysTallerAndSizesArePixels) {
    const std::string text = "Safari Start Page";
    EXPECT_EQ(Fonts::textSize("", Fonts::systemFont(13)), (Size{0, 0}));
    Size previous{};
    for (double size : {10.0, 13.0, 17.0, 24.0}) {
        const Size s = Fonts::textSize(text, Fonts::systemFont(size));
        EXPECT_GE(s.width, previous.width) << size;
        EXPECT_GT(s.height, previous.height) << size;
        previous = s;
        const LineMetrics m = Fonts::lineMetrics(Fonts::systemFont(size));
        EXPECT_GT(m.ascent, 0.0);
        EXPECT_GT(m.descent, 0.0);
        EXPECT_DOUBLE_EQ(m.ascent + m.descent, s.height);
    }
    // A size is points drawn as pixels: twice the size is about twice the height, whatever the
    // screen's dots per inch (DejaVu's line is about 1.16 of its size).
    const double h13 = Fonts::textSize(text, Fonts::systemFont(13)).height;
    const double h26 = Fonts::textSize(text, Fonts::systemFont(26)).height;
    EXPECT_NEAR(h26, 2 * h13, 1.0);
    EXPECT_NEAR(h13, 13 * 1.16, 1.5);
    EXPECT_GT(Fonts::textSize(text, Fonts::systemFont(13, fontweight::bold)).width,
              Fonts::textSize(text, Fonts::systemFont(13)).width);
}

TEST_F(TextMeasuringTest, ALabelAtItsFittingWidthDrawsTheWholeTextAndNarrowerCutsIt) {
    const std::string text = "Safari Start Page";
    const Font font = Fonts::systemFont(Fonts::kSmallSystemFontSize);
    const Size fitting = Fonts::labelFittingSize(text, font);
    EXPECT_EQ(fitting.width, std::ceil(Fonts::textSize(text, font).width));

    auto draw = [&](double width) {
        Label label(Rect{{0, 0}, {width, fitting.height}});
        label.setFont(font);
        label.setText(text);
        return label.snapshot(Rect{{0, 0}, {fitting.width, fitting.height}}, 2.0);
    };
    const Bitmap wide = draw(fitting.width + 40);
    EXPECT_EQ(draw(fitting.width), wide) << "the fitting width clips nothing";
    EXPECT_NE(draw(fitting.width - 2), wide) << "two points less give way to an ellipsis";
}

// A line's measurement is kept for the next time it is measured, but only for the font it was
// measured in: the same text of the system family measures anew once that family changes.
TEST_F(TextMeasuringTest, AKeptMeasurementServesOnlyTheFontItWasMadeIn) {
    TextContent text;
    text.text = "Illicit filling";
    const Size sans = measureText(text);
    EXPECT_EQ(measureText(text), sans);
    Fonts::setSystemFamily("DejaVu Sans Mono");
    const Size mono = measureText(text);
    // Fifteen cells of a monospaced face against the narrow i's and l's of the proportional one.
    EXPECT_GT(mono.width, sans.width * 1.3);
    text.fontSize = 26;
    EXPECT_NEAR(measureText(text).width, 2 * mono.width, 1.5);
    text.text = "Illicit";
    EXPECT_LT(measureText(text).width, mono.width * 1.2);
}

} // namespace
} // namespace vorlane::platform
