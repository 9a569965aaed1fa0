// The panel surface probes' pixel measures, over small pictures of known bytes in either pixel
// layout.
#include "Probes/Kit/PanelPixelMeasures.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace vorlane::probes {
namespace {

struct Rgba {
    std::uint8_t red, green, blue, alpha;
};

// Pixels in RGBA order, alpha last, or with the alpha byte leading.
PixelRep picture(int width, int height, const std::vector<Rgba>& pixels, bool alphaFirst = false) {
    PixelRep rep;
    rep.pixelsWide = width;
    rep.pixelsHigh = height;
    rep.bytesPerRow = width * 4;
    rep.alphaFirst = alphaFirst;
    for (const auto& pixel : pixels) {
        if (alphaFirst) {
            rep.data.insert(rep.data.end(), {pixel.alpha, pixel.red, pixel.green, pixel.blue});
        } else {
            rep.data.insert(rep.data.end(), {pixel.red, pixel.green, pixel.blue, pixel.alpha});
        }
    }
    return rep;
}

PixelRep uniform(int width, int height, Rgba pixel, bool alphaFirst = false) {
    return picture(width, height, std::vector<Rgba>(std::size_t(width * height), pixel),
                   alphaFirst);
}

TEST(PanelPixelMeasuresTest, SeeThroughPixelsAreThoseWhoseAlphaIsNotFull) {
    for (const bool alphaFirst : {false, true}) {
        const auto image =
            picture(3, 1, {{10, 10, 10, 255}, {5, 5, 5, 128}, {0, 0, 0, 0}}, alphaFirst);
        EXPECT_EQ(translucentPixelCount(image), 2) << alphaFirst;
    }
    // The colour bytes never count as alpha: a blue of 0 beside a full alpha is opaque.
    EXPECT_EQ(translucentPixelCount(uniform(2, 2, {1, 2, 0, 255}, true)), 0);
    EXPECT_EQ(translucentPixelCount(uniform(2, 2, {255, 2, 3, 254}, false)), 4);
}

TEST(PanelPixelMeasuresTest, APictureWithoutAlphaHasNoSeeThroughPixelsRatherThanNoCount) {
    auto image = uniform(2, 2, {0, 0, 0, 0});
    image.hasAlpha = false;
    EXPECT_EQ(translucentPixelCount(image), 0);
    image.data.clear(); // even a picture the other limits refuse
    EXPECT_EQ(translucentPixelCount(image), 0);
}

TEST(PanelPixelMeasuresTest, PicturesOutsideTheCommonLimitsAreNotMeasured) {
    const auto good = uniform(2, 2, {1, 2, 3, 255});
    std::vector<PixelRep> refused;
    auto wideSamples = good;
    wideSamples.bitsPerSample = 16;
    refused.push_back(wideSamples);
    auto planar = good;
    planar.planar = true;
    refused.push_back(planar);
    auto shortBytes = good;
    shortBytes.data.pop_back();
    refused.push_back(shortBytes);
    auto noBytes = good;
    noBytes.data.clear();
    refused.push_back(noBytes);
    for (const auto& image : refused) {
        EXPECT_EQ(translucentPixelCount(image), std::nullopt);
        EXPECT_EQ(distinguishablePixelCount(image, good), std::nullopt);
        EXPECT_EQ(distinguishablePixelCount(good, image), std::nullopt);
        EXPECT_EQ(meanChannelDistance(image, 0, 0, 0), std::nullopt);
        EXPECT_FALSE(imagesDistinguishable(image, good));
    }
    // Too few bits a pixel for each measure.
    PixelRep gray = good;
    gray.bitsPerPixel = 8;
    gray.bytesPerRow = 2;
    EXPECT_EQ(translucentPixelCount(gray), std::nullopt);
    PixelRep twoBytes = good;
    twoBytes.bitsPerPixel = 16;
    twoBytes.bytesPerRow = 4;
    twoBytes.data = {9, 255, 0, 255, 255, 254, 0, 0};
    EXPECT_EQ(translucentPixelCount(twoBytes), 2) << "alpha is the second byte here";
    EXPECT_EQ(distinguishablePixelCount(twoBytes, twoBytes), std::nullopt);
    EXPECT_EQ(meanChannelDistance(twoBytes, 0, 0, 0), std::nullopt);
}

TEST(PanelPixelMeasuresTest, PicturesAreDistinguishableFromAFifthOfPixelsDifferingByTen) {
    const Rgba base{100, 100, 100, 255};
    const struct {
        int differing;
        int by;
        bool distinguishable;
    } cases[] = {{2, 10, true}, {2, 9, false}, {1, 10, false}, {10, 200, true}, {0, 0, false}};
    for (const bool alphaFirst : {false, true}) {
        for (const auto& c : cases) {
            std::vector<Rgba> other(10, base);
            for (int index = 0; index < c.differing; ++index) {
                other[std::size_t(index)].blue = std::uint8_t(100 + c.by);
            }
            const auto a = uniform(5, 2, base, alphaFirst);
            const auto b = picture(5, 2, other, alphaFirst);
            EXPECT_EQ(distinguishablePixelCount(a, b), c.by >= 10 ? c.differing : 0);
            EXPECT_EQ(imagesDistinguishable(a, b), c.distinguishable)
                << c.differing << " by " << c.by << (alphaFirst ? " alpha first" : "");
        }
    }
}

TEST(PanelPixelMeasuresTest, ALeadingAlphaByteIsNoColourChannel) {
    // Same colours, alpha apart: nothing to tell apart once the alpha byte is skipped.
    const auto opaque = uniform(2, 2, {50, 60, 70, 255}, true);
    const auto faded = uniform(2, 2, {50, 60, 70, 200}, true);
    EXPECT_EQ(distinguishablePixelCount(opaque, faded), 0);
    EXPECT_EQ(meanChannelDistance(faded, 50, 60, 70), (std::array<double, 3>{0, 0, 0}));
}

TEST(PanelPixelMeasuresTest, PicturesOfDifferentSizesAreNeverDistinguishable) {
    const auto small = uniform(2, 2, {0, 0, 0, 255});
    const auto wide = uniform(4, 1, {255, 255, 255, 255});
    EXPECT_EQ(distinguishablePixelCount(small, wide), std::nullopt);
    EXPECT_FALSE(imagesDistinguishable(small, wide));
    EXPECT_FALSE(imagesDistinguishable(std::nullopt, small));
    EXPECT_FALSE(imagesDistinguishable(small, std::nullopt));
    const auto empty = uniform(0, 0, {0, 0, 0, 0});
    EXPECT_FALSE(imagesDistinguishable(empty, empty));
}

TEST(PanelPixelMeasuresTest, MeanChannelDistanceIsPerChannelFromTheTarget) {
    const auto [red, green, blue] = probeTintTarget;
    for (const bool alphaFirst : {false, true}) {
        const auto image = picture(2, 1, {{10, 40, 240, 255}, {16, 36, 244, 128}}, alphaFirst);
        EXPECT_EQ(meanChannelDistance(image, red, green, blue), (std::array<double, 3>{3, 2, 2}));
    }
    EXPECT_EQ(meanChannelDistance(uniform(0, 0, {0, 0, 0, 0}), 0, 0, 0), std::nullopt);
    EXPECT_EQ(probeTintTarget, (std::array<int, 3>{13, 38, 242}));
}

TEST(PanelPixelMeasuresTest, RowsArePaddedAsTheirBytesPerRowSays) {
    // Two pixels a row, four bytes of padding after each row.
    PixelRep padded = uniform(2, 2, {0, 0, 0, 255});
    padded.bytesPerRow = 12;
    padded.data = {0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9, 9, 0, 0, 0, 255, 0, 0, 0, 10};
    EXPECT_EQ(translucentPixelCount(padded), 1);
    EXPECT_EQ(meanChannelDistance(padded, 0, 0, 0), (std::array<double, 3>{0, 0, 0}));
}

TEST(PanelPixelMeasuresTest, TheKitsWordsAreReadAsRgbaWithAlphaLast) {
    platform::Bitmap bitmap = platform::Bitmap::blank(2, 1, 1);
    bitmap.setPixel(0, 0, 0x80112233);
    bitmap.setPixel(1, 0, 0xFF0D26F2);
    const auto rep = PixelRep::fromBitmap(bitmap);
    EXPECT_EQ(rep.data, (std::vector<std::uint8_t>{0x11, 0x22, 0x33, 0x80, 13, 38, 242, 255}));
    EXPECT_FALSE(rep.alphaFirst);
    EXPECT_EQ(translucentPixelCount(rep), 1);
    // Only the first pixel lies off the tint: 17 - 13, 38 - 34 and 242 - 51, halved.
    EXPECT_EQ(meanChannelDistance(rep, 13, 38, 242), (std::array<double, 3>{2, 2, 95.5}));

    const platform::CapturedImage captured{1, 1, {1, 2, 3, 4}};
    EXPECT_EQ(PixelRep::fromCapture(captured).data, captured.rgba);
    EXPECT_EQ(translucentPixelCount(PixelRep::fromCapture(captured)), 1);
}

TEST(PanelPixelMeasuresTest, TheCentrePixelIsTheOneAtTheIntegerHalves) {
    // 3 x 2: the middle is column 1 of row 1.
    std::vector<Rgba> pixels(6, Rgba{0, 0, 0, 255});
    pixels[4] = {12, 34, 56, 255};
    for (const bool alphaFirst : {false, true}) {
        EXPECT_EQ(centrePixelText(picture(3, 2, pixels, alphaFirst)), "(12,34,56)");
    }
    EXPECT_EQ(centrePixelText(std::nullopt), "unknown");
    EXPECT_EQ(centrePixelText(uniform(0, 0, {1, 2, 3, 255})), "unknown");
    auto cut = uniform(2, 2, {1, 2, 3, 255});
    cut.data.resize(8);
    EXPECT_EQ(centrePixelText(cut), "unknown");
}

TEST(PanelPixelMeasuresTest, TheMeasureLineSaysMeetsOrMissesWithItsDetailOnOneLine) {
    EXPECT_EQ(measureLineText("surface-conceals", true, "alpha=0 of 100"),
              "MEASURE surface-conceals: MEETS (alpha=0 of 100)");
    EXPECT_EQ(measureLineText("surface-conceals", false, "title\nOK forged"),
              "MEASURE surface-conceals: MISSES (title\\nOK forged)");
}

} // namespace
} // namespace vorlane::probes
