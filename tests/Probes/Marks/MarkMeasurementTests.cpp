#include "Probes/Marks/MarkMeasurement.h"

#include "Engine/Rendering/Contrast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vorlane::probes::marks {
namespace {

using platform::Bitmap;
using platform::Rect;

// Sums of samples differ from the one luminance they repeat by a few units in the last place.
constexpr double tight = 1e-12;

std::uint32_t grey(int level, int alpha = 255) {
    const auto premultiplied = std::uint32_t(level * alpha / 255);
    return (std::uint32_t(alpha) << 24) | (premultiplied << 16) | (premultiplied << 8) |
           premultiplied;
}

// The luminance an opaque 8-bit grey level stands for.
double luminanceOf(int level) {
    const double c = level / 255.0;
    return Contrast::relativeLuminance({c, c, c, 1});
}

Bitmap painted(int width, int height, const std::function<std::uint32_t(int, int)>& paint,
               double scale = 1) {
    Bitmap bitmap = Bitmap::blank(width, height, scale);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bitmap.setPixel(x, y, paint(x, y));
        }
    }
    return bitmap;
}

SampleFrame frameOf(Bitmap image, CodableColor surface = {0, 0, 0, 1}) {
    const Rect bounds{{0, 0}, {double(image.width), double(image.height)}};
    return {std::move(image), bounds, surface};
}

bool within(int value, int from, int to) {
    return value >= from && value <= to;
}

// A 12 x 12 point mark view at (4, 4) of a 20 x 20 picture of grey 51: in the view's own drawing
// the glyph covers columns and rows 3 to 8, and the one-pixel outline around it (2 and 9) is its
// anti-aliased edge. The picture shows the glyph in its ink and the edge in a grey between.
struct GlyphCase {
    const char* name;
    int glyphAlpha;
    int edgeAlpha;
    int backgroundAlpha; // of the drawing outside the glyph and its edge
    int expectedInk;
    int expectedSurround;
    int expectedDropped;
};

TEST(MarkMeasurement, SortsAGlyphOnAFlatGroundIntoInkAndSurround) {
    const std::vector<GlyphCase> cases = {
        // 6 x 6 glyph pixels; the mark rectangle (the view grown by 2) holds 16 x 16 pixels.
        {"an opaque glyph with soft edges", 255, 128, 0, 36, 256 - 64, 64 - 36},
        // The threshold follows the drawing's own peak, so a translucent icon still has ink.
        {"a translucent glyph", 128, 64, 0, 36, 256 - 64, 64 - 36},
        // A drawing with no transparent pixel finds its surround in the 2-point margin alone.
        {"a drawing that covers its whole view", 255, 255, 255, 144, 256 - 144, 0},
    };
    const Rect view{{4, 4}, {12, 12}};
    for (const GlyphCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto alphaAt = [&c](int column, int row) {
            if (within(column, 3, 8) && within(row, 3, 8)) {
                return c.glyphAlpha;
            }
            if (within(column, 2, 9) && within(row, 2, 9)) {
                return c.edgeAlpha;
            }
            return c.backgroundAlpha;
        };
        const Bitmap coverage =
            painted(12, 12, [&](int x, int y) { return grey(0, alphaAt(x, y)); });
        // The view's first pixel row and column in the picture are 4 (its top at y 16 of 20).
        const SampleFrame frame = frameOf(painted(20, 20, [&](int x, int y) {
            if (!within(x, 4, 15) || !within(y, 4, 15)) {
                return grey(51);
            }
            const int alpha = alphaAt(x - 4, y - 4);
            if (alpha == c.glyphAlpha && alpha > 0) {
                return grey(255);
            }
            return alpha > 0 ? grey(150) : grey(51);
        }));
        const MarkGeometry mark{"label",     4.5, view, coverage, CodableColor{1, 1, 1, 1},
                                std::nullopt};

        const InkAndSurround sorted = inkAndSurround(frame, view.insetBy(-2, -2), view, coverage);
        EXPECT_EQ(int(sorted.ink.size()), c.expectedInk);
        EXPECT_EQ(int(sorted.surround.size()), c.expectedSurround);

        const MarkMeasurement measured = measure(frame, mark);
        EXPECT_EQ(measured.name, "label");
        EXPECT_NEAR(measured.floor, 4.5, tight);
        EXPECT_NEAR(measured.inkLuminance, 1.0, tight);
        EXPECT_NEAR(measured.surroundLuminance, luminanceOf(51), tight);
        EXPECT_NEAR(measured.ratio, 1.05 / (luminanceOf(51) + 0.05), tight);
        EXPECT_NEAR(measured.solvedInkLuminance, 1.0, tight);
        EXPECT_NEAR(measured.solvedAlpha, 0.0, tight);
        EXPECT_FALSE(measured.surfaceLuminance);

        const MarkSeparation counted = separation(frame, mark);
        EXPECT_EQ(counted.ink, c.expectedInk);
        EXPECT_EQ(counted.surround, c.expectedSurround);
        EXPECT_EQ(counted.dropped, c.expectedDropped);
        EXPECT_NEAR(counted.peakCoverage, c.glyphAlpha / 255.0, tight);
    }
}

// Without a usable drawing the whole mark rectangle is read: the surround is its most common
// luminance and the ink the mean of the one in fifty samples farthest from it (one at least).
struct FallbackCase {
    const char* name;
    int side;             // the mark rectangle's side in pixels (the view is 4 points smaller)
    std::vector<int> odd; // levels painted over the first pixels of the grey 51 ground
    std::optional<Bitmap> coverage;
    std::vector<int> expectedInk;
};

TEST(MarkMeasurement, FallsBackToTheFarthestSamplesOfTheMarkRectangle) {
    const std::vector<FallbackCase> cases = {
        {"49 samples, no drawing: the single farthest", 7, {255, 100}, std::nullopt, {255}},
        {"100 samples: the mean of the two farthest",
         10,
         {100, 255, 230},
         std::nullopt,
         {255, 230}},
        {"a drawing with no alpha anywhere", 7, {100, 230}, Bitmap::blank(3, 3, 1), {230}},
    };
    for (const FallbackCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SampleFrame frame = frameOf(painted(c.side, c.side, [&](int x, int y) {
            const auto index = std::size_t(y * c.side + x);
            return index < c.odd.size() ? grey(c.odd[index]) : grey(51);
        }));
        const double inner = c.side - 4.0;
        const MarkGeometry mark{"icon",
                                3,
                                Rect{{2, 2}, {inner, inner}},
                                c.coverage,
                                std::nullopt,
                                LegibilityFill{{0, 0, 0, 1}, 0.4}};
        double expectedInk = 0;
        for (const int level : c.expectedInk) {
            expectedInk += luminanceOf(level) / double(c.expectedInk.size());
        }
        const MarkMeasurement measured = measure(frame, mark);
        EXPECT_NEAR(measured.surroundLuminance, luminanceOf(51), tight);
        EXPECT_NEAR(measured.inkLuminance, expectedInk, tight);
        EXPECT_NEAR(measured.ratio, Contrast::ratio(expectedInk, luminanceOf(51)), tight);
        EXPECT_NEAR(measured.solvedInkLuminance, -1.0, tight);
        EXPECT_NEAR(measured.solvedAlpha, 0.4, tight);
    }
}

TEST(MarkMeasurement, AMarkWithNoPixelsUnderItFails) {
    const SampleFrame frame = frameOf(Bitmap::blank(0, 0, 1));
    const MarkMeasurement measured =
        measure(frame, {"label", 4.5, Rect{{2, 2}, {4, 4}}, std::nullopt, CodableColor{0, 0, 0, 1},
                        std::nullopt});
    EXPECT_EQ(measured.name, "label");
    EXPECT_NEAR(measured.floor, 4.5, tight);
    EXPECT_NEAR(measured.ratio, 0.0, tight);
    EXPECT_NEAR(measured.inkLuminance, 0.0, tight);
    EXPECT_NEAR(measured.solvedInkLuminance, 0.0, tight);
}

TEST(MarkMeasurement, ModalLuminanceTakesTheMeanOfTheFullestOfSixtyFourBuckets) {
    struct Case {
        const char* name;
        std::vector<double> samples;
        double expected;
    };
    std::vector<double> sixtyForty(60, 0.2);
    sixtyForty.insert(sixtyForty.end(), 40, 0.8);
    const std::vector<Case> cases = {
        {"no samples", {}, 0.0},
        {"a luminance of exactly 1 falls into bucket 63",
         {1.0, 63.5 / 64, 0.2},
         (1.0 + 63.5 / 64) / 2},
        {"60 at 0.2 against 40 at 0.8", sixtyForty, 0.2},
        {"the mean of one bucket's samples", {0.5, 0.51, 0.9}, 0.505},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(modalLuminance(c.samples), c.expected, tight);
    }
    std::vector<double> half(50, 0.2);
    half.insert(half.end(), 50, 0.8);
    const double tie = modalLuminance(half);
    EXPECT_TRUE(std::abs(tie - 0.2) < tight || std::abs(tie - 0.8) < tight) << tie;
}

TEST(MarkMeasurement, ExtremeMeanKeepsTheOrderOfEqualDistances) {
    EXPECT_NEAR(extremeMean({0.25, 0.75}, 0.5), 0.25, tight);
    EXPECT_NEAR(extremeMean({0.75, 0.25}, 0.5), 0.75, tight);
    EXPECT_NEAR(extremeMean({}, 0.5), 0.0, tight);
    std::vector<double> samples = {0.5, 0.9, 0.1, 0.45};
    sortByDistance(samples, 0.5);
    EXPECT_EQ(samples, (std::vector<double>{0.9, 0.1, 0.45, 0.5}));
}

// An item at (10, 10, 40, 20) of a 60 x 40 picture: its ring band runs 1 to 3 points above its
// top edge (pixel rows 7 and 8), the outer band 3 to 5 above (rows 5, 6), the inner band 1 below
// to 1 above (rows 9, 10), each over the middle half of the item (columns 20 to 39).
TEST(MarkMeasurement, ReadsTheFocusRingFromBandsAlongTheItemsTopEdge) {
    const Rect owner{{10, 10}, {40, 20}};
    const RingBands bands = ringBandRects(owner);
    EXPECT_EQ(bands.ring, (Rect{{20, 31}, {20, 2}}));
    EXPECT_EQ(bands.outer, (Rect{{20, 33}, {20, 2}}));
    EXPECT_EQ(bands.inner, (Rect{{20, 29}, {20, 2}}));

    const SampleFrame frame = frameOf(painted(60, 40, [](int x, int y) {
        return within(x, 20, 39) && within(y, 7, 8) ? grey(255) : grey(51);
    }));
    const InkAndSurround samples = ringBands(frame, owner);
    EXPECT_EQ(samples.ink, std::vector<double>(40, 1.0));
    EXPECT_EQ(samples.surround, std::vector<double>(80, luminanceOf(51)));

    const RingGeometry ring{"focus-ring", 3, owner, CodableColor{1, 1, 1, 1},
                            LegibilityFill{{0, 0, 0, 1}, 0.3}};
    const MarkMeasurement measured = measureRing(frame, ring);
    EXPECT_NEAR(measured.inkLuminance, 1.0, tight);
    EXPECT_NEAR(measured.surroundLuminance, luminanceOf(51), tight);
    EXPECT_NEAR(measured.ratio, 1.05 / (luminanceOf(51) + 0.05), tight);
    EXPECT_NEAR(measured.solvedInkLuminance, 1.0, tight);
    EXPECT_NEAR(measured.solvedAlpha, 0.3, tight);

    const MarkSeparation counted = separation(frame, ring);
    EXPECT_EQ(counted.ink, 40);
    EXPECT_EQ(counted.surround, 80);
    EXPECT_EQ(counted.dropped, 0);
    EXPECT_NEAR(counted.peakCoverage, 1.0, tight);

    // The bands of an item whose top edge lies below the picture hold nothing: a failed reading.
    const RingGeometry outside{"focus-ring", 3, Rect{{10, -60}, {40, 20}}, std::nullopt,
                               std::nullopt};
    EXPECT_NEAR(measureRing(frame, outside).ratio, 0.0, tight);
}

TEST(MarkMeasurement, BoundsTheSurroundUnderAPlateWhateverLiesBehind) {
    struct Case {
        const char* name;
        std::optional<LegibilityFill> plate;
        double darkest;
        double brightest;
        double fillAlpha;
    };
    const double grey02 = Contrast::relativeLuminance({0.2, 0.2, 0.2, 1});
    const double grey05 = Contrast::relativeLuminance({0.5, 0.5, 0.5, 1});
    const std::vector<Case> cases = {
        {"no plate", std::nullopt, 0, 1, 0},
        {"a plate of alpha 0 counts as none", LegibilityFill{{0.2, 0.2, 0.2, 1}, 0}, 0, 1, 0},
        {"an opaque plate shows only itself", LegibilityFill{{0.2, 0.2, 0.2, 1}, 1}, grey02, grey02,
         1},
        {"a half black plate", LegibilityFill{{0, 0, 0, 1}, 0.5}, 0, grey05, 0.5},
        {"an alpha above 1 mixes as 1, reads as read", LegibilityFill{{0.2, 0.2, 0.2, 1}, 1.4},
         grey02, grey02, 1.4},
        {"an alpha below 0 mixes as 0, reads as read", LegibilityFill{{0.2, 0.2, 0.2, 1}, -0.5}, 0,
         1, -0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SurroundBound bound = surroundBound("label", 4.5, {0, 0, 0, 1}, c.plate);
        EXPECT_EQ(bound.name, "label");
        EXPECT_NEAR(bound.floor, 4.5, tight);
        EXPECT_NEAR(bound.darkestSurround, c.darkest, tight);
        EXPECT_NEAR(bound.brightestSurround, c.brightest, tight);
        EXPECT_NEAR(bound.declaredInkLuminance, 0.0, tight);
        EXPECT_NEAR(bound.fillAlpha, c.fillAlpha, tight);
    }
}

TEST(MarkMeasurement, CountsDistinctLuminancesUpToItsLimit) {
    const Bitmap four = painted(4, 1, [](int x, int) { return grey(60 * x); });
    struct Case {
        const char* name;
        Bitmap image;
        int limit;
        int expected;
    };
    const std::vector<Case> cases = {
        {"one flat colour", painted(5, 5, [](int, int) { return grey(90); }), 8, 1},
        {"a bitmap without pixels", Bitmap::blank(0, 0, 1), 8, 0},
        {"a limit under 1", four, 0, 0},
        {"stops at its limit", four, 3, 3},
        {"four tones", four, 8, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SampleFrame frame = frameOf(c.image);
        EXPECT_EQ(distinctLuminances(frame, c.limit, frame.bounds), c.expected);
    }
}

TEST(MarkMeasurement, LaysTranslucentPixelsOverTheSurface) {
    const SampleFrame overWhite =
        frameOf(painted(2, 1, [](int x, int) { return x == 0 ? 0u : grey(0, 128); }), {1, 1, 1, 1});
    EXPECT_NEAR(compositedLuminance(overWhite, 0, 0), 1.0, tight);
    const double a = 128 / 255.0;
    EXPECT_NEAR(compositedLuminance(overWhite, 1, 0),
                Contrast::relativeLuminance({1 - a, 1 - a, 1 - a, 1}), tight);
}

TEST(MarkMeasurement, MapsRectanglesOntoPixelsRoundingHalvesAwayFromZero) {
    // 10 x 10 points at twice the pixels.
    SampleFrame frame{Bitmap::blank(20, 20, 2), Rect{{0, 0}, {10, 10}}, {0, 0, 0, 1}};
    const auto range = pixelRange(frame, Rect{{0.25, 0.25}, {1, 1}});
    ASSERT_TRUE(range);
    EXPECT_EQ(range->x0, 1);
    EXPECT_EQ(range->x1, 3);
    EXPECT_EQ(range->y0, 18);
    EXPECT_EQ(range->y1, 20);
    const auto clipped = pixelRange(frame, Rect{{-5, -5}, {30, 30}});
    ASSERT_TRUE(clipped);
    EXPECT_EQ(clipped->x0, 0);
    EXPECT_EQ(clipped->x1, 20);
    EXPECT_EQ(clipped->y0, 0);
    EXPECT_EQ(clipped->y1, 20);
    // A band always holds its first pixel; one that starts past the picture holds none.
    EXPECT_EQ(bandSamples(frame, Rect{{1, 1}, {0, 0}}).size(), 1u);
    EXPECT_TRUE(bandSamples(frame, Rect{{12, 1}, {2, 2}}).empty());
}

} // namespace
} // namespace vorlane::probes::marks
