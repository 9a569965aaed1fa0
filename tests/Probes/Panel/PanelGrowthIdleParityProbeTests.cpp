// The panel growth idle parity probe's crop of a drawing and its tolerant comparison.
#include "Probes/Panel/PanelGrowthIdleParityProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

platform::Bitmap filled(int width, int height, std::uint32_t word) {
    auto bitmap = platform::Bitmap::blank(width, height, 1.0);
    for (auto& pixel : bitmap.pixels) {
        pixel = word;
    }
    return bitmap;
}

TEST(PanelGrowthIdleParity, TheCropCountsViewPointsUpFromTheBottom) {
    // A 4 x 6 view drawn at scale 2; the top 2 points (rows 0-3) are marked.
    auto whole = filled(8, 12, 0xFF000000);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            whole.setPixel(x, y, 0xFFFFFFFF);
        }
    }
    const auto top = PanelGrowthIdleParityProbe::crop(whole, {{0, 4}, {4, 2}}, {4, 6});
    ASSERT_TRUE(top);
    EXPECT_EQ(top->width, 8);
    EXPECT_EQ(top->height, 4);
    EXPECT_EQ(top->pixel(0, 0), 0xFFFFFFFFu);
    const auto bottom = PanelGrowthIdleParityProbe::crop(whole, {{0, 0}, {4, 4}}, {4, 6});
    ASSERT_TRUE(bottom);
    EXPECT_EQ(bottom->pixel(0, 0), 0xFF000000u);
    // Past the drawing, or under a pixel, there is nothing to cut.
    EXPECT_FALSE(PanelGrowthIdleParityProbe::crop(whole, {{1, 0}, {4, 4}}, {4, 6}));
    EXPECT_FALSE(PanelGrowthIdleParityProbe::crop(whole, {{0, 0}, {0.2, 4}}, {4, 6}));
}

TEST(PanelGrowthIdleParity, PicturesMatchWithinSixtyOnEveryChannel) {
    const auto base = filled(8, 8, 0xFF808080);
    struct Case {
        platform::Bitmap other;
        bool matches;
    };
    const std::vector<Case> cases{
        {filled(8, 8, 0xFF808080), true},
        // 0x80 + 60 = 0xBC still matches; 0xBD is one too far.
        {filled(8, 8, 0xFFBC8080), true},
        {filled(8, 8, 0xFFBD8080), false},
        {filled(8, 8, 0xC3808080), true},
        {filled(8, 8, 0xC2808080), false},
        // Sizes that differ never match.
        {filled(8, 4, 0xFF808080), false},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(PanelGrowthIdleParityProbe::matches(testCase.other, base), testCase.matches);
    }
    EXPECT_FALSE(PanelGrowthIdleParityProbe::matches(std::nullopt, base));
}

} // namespace
} // namespace vorlane::probes
