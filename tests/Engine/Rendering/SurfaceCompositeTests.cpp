// The surface composite: extremes shown, widened by the reach of the palette beyond what was
// seen beneath, clamped, with the shown colours' alpha kept.
#include "Engine/Rendering/SurfaceComposite.h"
#include "tests/Engine/Rendering/ColourTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorlane {
namespace {

constexpr double kCompositeTolerance = 1e-12;

using test_support::grey;

void expectGrey(const CodableColor& colour, double value, double alpha = 1) {
    EXPECT_NEAR(colour.red, value, kCompositeTolerance);
    EXPECT_NEAR(colour.green, value, kCompositeTolerance);
    EXPECT_NEAR(colour.blue, value, kCompositeTolerance);
    EXPECT_EQ(colour.alpha, alpha);
}

TEST(SurfaceComposite, NothingToReadWithoutSamplesOrPalette) {
    EXPECT_EQ(SurfaceComposite::read({}, {grey(0.5)}), std::nullopt);
    EXPECT_EQ(SurfaceComposite::read({{grey(0.4), grey(0.5)}}, {}), std::nullopt);
}

TEST(SurfaceComposite, ThePaletteWidensTheShownExtremes) {
    // A palette no wider than what was seen beneath changes nothing.
    auto composite = SurfaceComposite::read({{grey(0.4), grey(0.5)}}, {grey(0.4)});
    ASSERT_TRUE(composite.has_value());
    expectGrey(composite->darkest, 0.5);
    expectGrey(composite->lightest, 0.5);

    // The ground may get 0.3 darker and 0.5 lighter than sampled: 0.5 - 0.3, 0.5 + 0.5 clamped.
    composite = SurfaceComposite::read({{grey(0.4), grey(0.5)}}, {grey(0.1), grey(0.9)});
    ASSERT_TRUE(composite.has_value());
    expectGrey(composite->darkest, 0.2);
    expectGrey(composite->lightest, 1.0);

    // A palette inside the range seen beneath widens nothing.
    composite =
        SurfaceComposite::read({{grey(0.2), grey(0.3)}, {grey(0.8), grey(0.6)}}, {grey(0.5)});
    ASSERT_TRUE(composite.has_value());
    expectGrey(composite->darkest, 0.3);
    expectGrey(composite->lightest, 0.6);
}

TEST(SurfaceComposite, ChannelsWidenSeparatelyAndClampAtBothEnds) {
    const std::vector<SurfaceCompositeSample> samples{
        {{0.5, 0.2, 0.5, 1}, {0.3, 0.3, 0.3, 1}},
    };
    // Red reaches 0.4 lower, green 0.9 higher, blue not at all.
    const auto composite =
        SurfaceComposite::read(samples, {{0.1, 0.2, 0.5, 1}, {0.5, 1.1, 0.5, 1}});
    ASSERT_TRUE(composite.has_value());
    EXPECT_EQ(composite->darkest.red, 0.0); // 0.3 - 0.4, clamped
    EXPECT_NEAR(composite->darkest.green, 0.3, kCompositeTolerance);
    EXPECT_NEAR(composite->lightest.green, 1.0, kCompositeTolerance); // 0.3 + 0.9, clamped
    EXPECT_NEAR(composite->lightest.red, 0.3, kCompositeTolerance);
    EXPECT_NEAR(composite->lightest.blue, 0.3, kCompositeTolerance);
}

TEST(SurfaceComposite, TiesKeepTheEarlierSampleAndAlphaComesWithTheShownColour) {
    // Equal luminance: the first sample is both extremes.
    const CodableColor first{0.5, 0.5, 0.5, 0.6};
    const CodableColor second{0.5, 0.5, 0.5, 0.9};
    auto composite = SurfaceComposite::read({{grey(0.5), first}, {grey(0.5), second}}, {grey(0.5)});
    ASSERT_TRUE(composite.has_value());
    EXPECT_EQ(composite->darkest, first);
    EXPECT_EQ(composite->lightest, first);

    // A later, darker sample with its own alpha becomes the darkest.
    composite = SurfaceComposite::read(
        {{grey(0.5), grey(0.5)}, {grey(0.5), grey(0.2, 0.6)}, {grey(0.5), grey(0.9, 0.8)}},
        {grey(0.5)});
    ASSERT_TRUE(composite.has_value());
    expectGrey(composite->darkest, 0.2, 0.6);
    expectGrey(composite->lightest, 0.9, 0.8);
    EXPECT_EQ(composite->reading(),
              BackdropReading::measured(composite->darkest, composite->lightest));
}

} // namespace
} // namespace vorlane
