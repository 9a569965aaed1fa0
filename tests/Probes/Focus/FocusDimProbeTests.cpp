#include "Probes/Focus/FocusDimProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

platform::Bitmap filled(int width, int height, std::uint32_t argb) {
    auto bitmap = platform::Bitmap::blank(width, height, 2);
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), argb);
    return bitmap;
}

TEST(FocusDimProbeTest, BrightnessIsTheMeanOfTheColourBytes) {
    EXPECT_EQ(focusDimBrightness(filled(2, 2, 0xff1e1e1e)), 30.0);
    auto mixed = filled(2, 1, 0xff000000);
    mixed.setPixel(1, 0, 0xffff0000);
    EXPECT_EQ(focusDimBrightness(mixed), 42.5);
    EXPECT_EQ(focusDimBrightness(platform::Bitmap{}), std::nullopt);
}

TEST(FocusDimProbeTest, AlphaMustMatchTheOpacityTheDecorationWrote) {
    EXPECT_EQ(focusDimAlphaReading(0.72, 0.72), (FocusCriterionReading{true, "alphaValue=0.72"}));
    EXPECT_TRUE(focusDimAlphaReading(0.7205, 0.72).passed);
    // An opacity applied only to the drawing leaves the alpha at 1.
    EXPECT_EQ(focusDimAlphaReading(1.0, 0.72), (FocusCriterionReading{false, "alphaValue=1.0"}));
    EXPECT_FALSE(focusDimAlphaReading(0.72, 1.0).passed);
}

TEST(FocusDimProbeTest, DarkerAndFloorAreJudgedOnTheSameDelta) {
    EXPECT_EQ(focusDimDarkerReading(180.7, 140.2),
              (FocusCriterionReading{true, "plain=180 concealed=140 delta=40"}));
    EXPECT_EQ(focusDimFloorReading(180.7, 140.2),
              (FocusCriterionReading{true, "delta=40 against a floor of 20"}));
    // Darker, but by less than the floor: only the floor fails.
    EXPECT_TRUE(focusDimDarkerReading(150, 135).passed);
    EXPECT_EQ(focusDimFloorReading(150, 135),
              (FocusCriterionReading{false, "delta=15 against a floor of 20"}));
    EXPECT_FALSE(focusDimDarkerReading(150, 150).passed);
    EXPECT_FALSE(focusDimFloorReading(150, 130.5).passed);
}

TEST(FocusDimProbeTest, EvidenceSetsTheTwoImagesApartOnTheGroundAtTheBottomEdge) {
    const auto plain = filled(4, 3, 0xffffffff);
    const auto concealed = filled(2, 2, 0xff808080);
    const auto composed = focusDimEvidence(plain, concealed);
    ASSERT_EQ(composed.width, 4 + 48 + 2);
    ASSERT_EQ(composed.height, 3);
    EXPECT_EQ(composed.pixel(0, 0), 0xffffffffu);
    EXPECT_EQ(composed.pixel(4, 0), 0xff1f1f1fu);
    // The shorter image sits on the bottom edge, the ground above it.
    EXPECT_EQ(composed.pixel(52, 0), 0xff1f1f1fu);
    EXPECT_EQ(composed.pixel(52, 1), 0xff808080u);
    EXPECT_EQ(composed.pixel(53, 2), 0xff808080u);
}

} // namespace
} // namespace vorlane::probes
