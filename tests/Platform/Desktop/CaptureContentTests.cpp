// The content measure of a captured window: the opaque share of the sample grid and the luma
// variance of the opaque samples.
#include "Platform/Desktop/WindowCapture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorlane::platform {
namespace {

CapturedImage solid(int width, int height, std::uint8_t grey, std::uint8_t alpha) {
    CapturedImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t offset = 0; offset < image.rgba.size(); offset += 4) {
        image.rgba[offset] = grey;
        image.rgba[offset + 1] = grey;
        image.rgba[offset + 2] = grey;
        image.rgba[offset + 3] = alpha;
    }
    return image;
}

TEST(CaptureContentTest, ATransparentPictureIsNeitherOpaqueNorVaried) {
    const auto measure = measureCaptureContent(solid(100, 60, 0, 0));
    ASSERT_TRUE(measure.has_value());
    EXPECT_EQ(measure->opaqueFraction, 0.0);
    EXPECT_EQ(measure->lumaVariance, 0.0);
}

TEST(CaptureContentTest, AlphaCountsFromHalfAndLumaWeighsTheChannels) {
    EXPECT_EQ(measureCaptureContent(solid(40, 40, 200, 128))->opaqueFraction, 1.0);
    EXPECT_EQ(measureCaptureContent(solid(40, 40, 200, 127))->opaqueFraction, 0.0);

    // Left half pure red, right half pure blue: lumas 76.245 and 29.07, half the samples each.
    CapturedImage split;
    split.width = 64;
    split.height = 64;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool left = x < 32;
            split.rgba.insert(split.rgba.end(), {static_cast<std::uint8_t>(left ? 255 : 0), 0,
                                                 static_cast<std::uint8_t>(left ? 0 : 255), 255});
        }
    }
    const auto measure = measureCaptureContent(split);
    ASSERT_TRUE(measure.has_value());
    const double half = (0.299 * 255 - 0.114 * 255) / 2;
    EXPECT_NEAR(measure->lumaVariance, half * half, 1e-6);
}

TEST(CaptureContentTest, VarianceIsTakenOverTheOpaqueSamplesOnly) {
    // A 32 x 32 picture samples every pixel once: a quarter opaque grey 80, the rest
    // transparent white.
    CapturedImage image = solid(32, 32, 255, 0);
    for (std::size_t index = 0; index < 256; ++index) {
        image.rgba[index * 4] = 80;
        image.rgba[index * 4 + 1] = 80;
        image.rgba[index * 4 + 2] = 80;
        image.rgba[index * 4 + 3] = 255;
    }
    const auto measure = measureCaptureContent(image);
    ASSERT_TRUE(measure.has_value());
    EXPECT_DOUBLE_EQ(measure->opaqueFraction, 0.25);
    EXPECT_NEAR(measure->lumaVariance, 0.0, 1e-9);
}

TEST(CaptureContentTest, APictureTooSmallOrMalformedHasNoMeasure) {
    EXPECT_EQ(measureCaptureContent(solid(1, 50, 10, 255)), std::nullopt);
    EXPECT_EQ(measureCaptureContent(solid(50, 1, 10, 255)), std::nullopt);
    EXPECT_TRUE(measureCaptureContent(solid(2, 2, 10, 255)).has_value());
    auto cut = solid(10, 10, 10, 255);
    cut.rgba.pop_back();
    EXPECT_EQ(measureCaptureContent(cut), std::nullopt);
}

TEST(CaptureContentTest, RealContentIsAnySampleWithAlphaAcrossTheWholePicture) {
    struct Case {
        const char* name;
        int width;
        int height;
        // A pixel given alpha 1 on a transparent picture, when any.
        int x;
        int y;
        bool content;
    };
    const std::vector<Case> cases{
        {"transparent", 100, 80, -1, -1, false},
        {"2 x 2, one corner", 2, 2, 1, 1, true},
        {"far corner", 100, 80, 99, 79, true},
        {"near corner", 100, 80, 0, 0, true},
        {"far edge, sampled column", 301, 91, 300, 6 * 90 / 15, true},
        // Between two sample columns (20 and 40 of 301).
        {"between samples", 301, 91, 23, 0, false},
        {"one pixel wide", 1, 100, 0, 50, false},
        {"one pixel high", 100, 1, 50, 0, false},
    };
    for (const Case& c : cases) {
        auto image = solid(c.width, c.height, 0, 0);
        if (c.x >= 0) {
            image.rgba[(static_cast<std::size_t>(c.y) * static_cast<std::size_t>(c.width) +
                        static_cast<std::size_t>(c.x)) *
                           4 +
                       3] = 1;
        }
        EXPECT_EQ(hasRealContent(image), c.content) << c.name;
    }
    EXPECT_TRUE(hasRealContent(solid(40, 40, 0, 255)));
    auto cut = solid(10, 10, 10, 255);
    cut.rgba.pop_back();
    EXPECT_FALSE(hasRealContent(cut));
}

TEST(CaptureContentTest, TheMeasureSamplesBothEdges) {
    // Only the last row and the last column are opaque: 32 + 31 of the 1024 samples.
    auto image = solid(64, 64, 0, 0);
    for (int index = 0; index < 64; ++index) {
        image.rgba[(63 * 64 + static_cast<std::size_t>(index)) * 4 + 3] = 255;
        image.rgba[(static_cast<std::size_t>(index) * 64 + 63) * 4 + 3] = 255;
    }
    EXPECT_DOUBLE_EQ(measureCaptureContent(image)->opaqueFraction, 63.0 / 1024.0);
}

} // namespace
} // namespace vorlane::platform
