// Pictures fitted to a stream's cell, resized to a strip's pixels, and drawn over each other
// the way a strip is composed from the background and the windows above it.
#include "Platform/Desktop/WindowCapture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorlane::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

CapturedImage picture(int width, int height, Bytes rgba) {
    return CapturedImage{width, height, std::move(rgba)};
}

CapturedImage filled(int width, int height, Bytes pixel) {
    CapturedImage image{width, height, {}};
    image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t at = 0; at < image.rgba.size(); ++at) {
        image.rgba[at] = pixel[at % 4];
    }
    return image;
}

TEST(PictureCompositionTest, AFittedPictureKeepsItsProportionsAndNeverGrows) {
    struct Case {
        int width;
        int height;
        int maxWidth;
        int maxHeight;
        int fittedWidth;
        int fittedHeight;
    };
    const std::vector<Case> cases{
        {800, 600, 200, 200, 200, 150}, {600, 800, 200, 200, 150, 200},
        {120, 90, 200, 200, 120, 90},   {800, 600, 800, 600, 800, 600},
        {1000, 2, 100, 100, 100, 1},    {300, 300, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        const auto fitted =
            fittedImage(filled(c.width, c.height, {9, 9, 9, 255}), c.maxWidth, c.maxHeight);
        EXPECT_EQ(fitted.width, c.fittedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(fitted.height, c.fittedHeight) << c.width << "x" << c.height;
        EXPECT_EQ(fitted.rgba.size(), static_cast<std::size_t>(c.fittedWidth * c.fittedHeight) * 4);
    }
}

TEST(PictureCompositionTest, ResizingShrinksByAveragingAndGrowsByRepeating) {
    const auto source = picture(2, 1, {10, 20, 30, 255, 50, 60, 70, 255});
    EXPECT_EQ(resizedImage(source, 2, 1), source);
    EXPECT_EQ(resizedImage(source, 1, 1), picture(1, 1, {30, 40, 50, 255}));
    EXPECT_EQ(resizedImage(source, 4, 2),
              picture(4, 2, {10, 20, 30, 255, 10, 20, 30, 255, 50, 60, 70, 255, 50, 60, 70, 255,
                             10, 20, 30, 255, 10, 20, 30, 255, 50, 60, 70, 255, 50, 60, 70, 255}));
}

TEST(PictureCompositionTest, DrawingOverBlendsPremultipliedAndClipsToTheTarget) {
    struct Case {
        const char* name;
        CapturedImage source;
        int x;
        int y;
        Bytes expected;
    };
    const Bytes background{200, 100, 0, 255};
    const std::vector<Case> cases{
        {"an opaque pixel replaces",
         filled(1, 1, {1, 2, 3, 255}),
         1,
         0,
         {200, 100, 0, 255, 1, 2, 3, 255, 200, 100, 0, 255}},
        {"a clear pixel leaves the target",
         filled(1, 1, {0, 0, 0, 0}),
         0,
         0,
         {200, 100, 0, 255, 200, 100, 0, 255, 200, 100, 0, 255}},
        {"half alpha keeps half the target",
         filled(1, 1, {40, 0, 60, 128}),
         2,
         0,
         {200, 100, 0, 255, 200, 100, 0, 255, 140, 50, 60, 255}},
        {"a source hanging over both ends is clipped",
         filled(5, 3, {7, 7, 7, 255}),
         -1,
         -1,
         {7, 7, 7, 255, 7, 7, 7, 255, 7, 7, 7, 255}},
        {"a source wholly outside draws nothing",
         filled(2, 2, {7, 7, 7, 255}),
         3,
         0,
         {200, 100, 0, 255, 200, 100, 0, 255, 200, 100, 0, 255}},
    };
    for (const Case& c : cases) {
        CapturedImage target = filled(3, 1, background);
        drawOver(target, c.source, c.x, c.y);
        EXPECT_EQ(target.rgba, c.expected) << c.name;
    }
}

} // namespace
} // namespace vorlane::platform
