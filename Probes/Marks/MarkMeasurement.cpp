/*
 * Reads contrast out of a picture by turning container rectangles into pixel ranges, pixels into
 * luminances, and luminances into one ink and one surround value. The scale and range helpers feed
 * the samplers, and the samplers feed measure, which sorts by the mark's own drawing, and
 * measureRing, which sorts by position along the item's edge. In both, the surround is settled
 * before any ink that is picked by its distance from it. The separation functions repeat the same
 * sorting but report only counts, and surroundBound works from declared colours without a picture.
 * No state is kept between calls.
 */
#include "Probes/Marks/MarkMeasurement.h"

#include "Engine/Rendering/Contrast.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace vorlane::probes::marks {
namespace {

struct Scale {
    double x = 0;
    double y = 0;
};

std::optional<Scale> scaleOf(const SampleFrame& frame) {
    // The comparisons are negated so that a NaN extent is refused along with zero and negative
    // ones. The pixel count is checked too, because later reads by column and row rely on a full
    // buffer: a 100 by 50 image needs at least 5000 entries.
    if (!(frame.bounds.width() > 0) || !(frame.bounds.height() > 0) || frame.image.isEmpty() ||
        frame.image.pixels.size() < std::size_t(frame.image.width) * frame.image.height) {
        return std::nullopt;
    }
    // Pixels per point, kept apart for each axis: 480 pixels over 240 points give 2.
    return Scale{frame.image.width / frame.bounds.width(),
                 frame.image.height / frame.bounds.height()};
}

struct RawRange {
    int x0, x1, y0, y1;
};

// Rows count down from the top while y grows upwards, so the rectangle's top edge gives the first
// row. With bounds from y 0 to 100 at scale 2, a rectangle from y 20 to 30 covers rows 140 to 160.
// The result may lie outside the image; callers clamp it.
RawRange rawRange(const SampleFrame& frame, const Scale& scale, const platform::Rect& rect) {
    const auto& b = frame.bounds;
    return {int(std::round(scale.x * (rect.minX() - b.minX()))),
            int(std::round(scale.x * (rect.maxX() - b.minX()))),
            int(std::round(scale.y * (b.maxY() - rect.maxY()))),
            int(std::round(scale.y * (b.maxY() - rect.minY())))};
}

// The pixel's colour with premultiplication undone and its alpha, each 0 to 1.
CodableColor unpremultiplied(std::uint32_t argb) {
    const double alpha = platform::alphaOf(argb) / 255.0;
    const auto channel = [alpha](int value) {
        double component = value / 255.0;
        // A fully transparent pixel keeps its stored channels, since dividing by its alpha would
        // divide by zero.
        if (alpha > 0) {
            component /= alpha;
        }
        // A stored channel larger than the alpha would come out above 1, so it is capped. In the
        // usual case alpha 128 with red 64 gives 0.5.
        return std::min(component, 1.0);
    };
    return {channel(platform::redOf(argb)), channel(platform::greenOf(argb)),
            channel(platform::blueOf(argb)), alpha};
}

// The coverage of the mark's drawing at a point of the picture (0 outside the view rectangle).
// The point is a pixel's top-left corner, so a pixel lies inside the view when that corner is
// above the view's bottom edge and at or below its top edge. A view on the picture's pixel grid
// has its edges on pixel corners: a hair of tolerance keeps rounding in the sums from moving a
// corner across an edge or a column.
double coverageAt(const platform::Bitmap& coverage, const platform::Rect& view,
                  platform::Point point) {
    constexpr double hair = 1e-6;
    if (!(view.width() > 0) || !(view.height() > 0) || coverage.isEmpty() ||
        point.x < view.minX() - hair || point.x >= view.maxX() - hair ||
        point.y <= view.minY() + hair || point.y > view.maxY() + hair) {
        return 0;
    }
    const double u = (point.x - view.minX()) / view.width();
    const double v = (view.maxY() - point.y) / view.height();
    // The hair is added before the cut to an integer, so a product of 6.9999999 reads column 7 and
    // not 6. The clamp catches points that the tolerance above let through just past an edge.
    const int column = std::clamp(int(u * coverage.width + hair), 0, coverage.width - 1);
    const int row = std::clamp(int(v * coverage.height + hair), 0, coverage.height - 1);
    return platform::alphaOf(coverage.pixel(column, row)) / 255.0;
}

double mean(const std::vector<double>& samples) {
    if (samples.empty()) {
        return 0;
    }
    double sum = 0;
    for (const double sample : samples) {
        sum += sample;
    }
    return sum / double(samples.size());
}

double declaredLuminance(const std::optional<CodableColor>& ink) {
    // No real luminance is negative, so -1 cannot be mistaken for black ink, which is 0.
    return ink ? Contrast::relativeLuminance(*ink) : -1.0;
}

platform::Rect markRectOf(const MarkGeometry& mark) {
    // A negative inset grows the rectangle: a 20 by 10 view is read as 24 by 14. The extra margin
    // lies outside the view, where coverage is 0, so even a drawing that fills its view has
    // surround pixels.
    return mark.viewRect.insetBy(-2, -2);
}

} // namespace

std::optional<PixelRange> pixelRange(const SampleFrame& frame, const platform::Rect& rect) {
    const auto scale = scaleOf(frame);
    if (!scale) {
        return std::nullopt;
    }
    const RawRange raw = rawRange(frame, *scale, rect);
    // Each end is clamped on its own, so a rectangle beyond the image yields a start at or past
    // its end. Loops over such a range do not run, and inkAndSurround tests for it.
    return PixelRange{std::max(raw.x0, 0), std::min(raw.x1, frame.image.width), std::max(raw.y0, 0),
                      std::min(raw.y1, frame.image.height)};
}

double compositedLuminance(const SampleFrame& frame, int x, int y) {
    // There is no range check here; the callers in this file pass columns and rows already clamped
    // to the image.
    const CodableColor pixel = unpremultiplied(frame.image.pixel(x, y));
    const double a = std::clamp(pixel.alpha, 0.0, 1.0);
    // Mixing happens on the colour components, before the luminance is taken. White at alpha 0.5
    // over a black surface becomes a 0.5 grey. The surface's own alpha plays no part.
    const auto mix = [a](double top, double bottom) { return top * a + bottom * (1 - a); };
    return Contrast::relativeLuminance({mix(pixel.red, frame.surface.red),
                                        mix(pixel.green, frame.surface.green),
                                        mix(pixel.blue, frame.surface.blue), 1});
}

std::vector<double> bandSamples(const SampleFrame& frame, const platform::Rect& rect) {
    const auto scale = scaleOf(frame);
    if (!scale) {
        return {};
    }
    RawRange raw = rawRange(frame, *scale, rect);
    const int x0 = std::max(raw.x0, 0);
    const int y0 = std::max(raw.y0, 0);
    // A band thinner than a pixel can round to nothing, so it is widened to one column: edges at
    // 10.1 and 10.4 both round to 10 and become columns 10 to 11.
    int x1 = raw.x1 <= x0 ? x0 + 1 : raw.x1;
    int y1 = raw.y1 <= y0 ? y0 + 1 : raw.y1;
    // Lowering the ends after the widening keeps a start past the image empty: with a width of
    // 200, a start at 200 gets an end of 201, which drops back to 200.
    x1 = std::min(x1, frame.image.width);
    y1 = std::min(y1, frame.image.height);
    std::vector<double> samples;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            samples.push_back(compositedLuminance(frame, x, y));
        }
    }
    return samples;
}

double peakCoverage(const platform::Bitmap& coverage) {
    int peak = 0;
    for (const std::uint32_t argb : coverage.pixels) {
        peak = std::max(peak, platform::alphaOf(argb));
    }
    return peak / 255.0;
}

double modalLuminance(const std::vector<double>& samples) {
    if (samples.empty()) {
        return 0;
    }
    std::array<int, 64> counts{};
    std::array<double, 64> sums{};
    for (const double sample : samples) {
        // Each bucket is 1/64 wide, so 0.5 falls into bucket 32. The clamp brings a luminance of
        // 1, which would be bucket 64, back to 63.
        const int bucket = std::clamp(int(sample * 64), 0, 63);
        ++counts[std::size_t(bucket)];
        sums[std::size_t(bucket)] += sample;
    }
    // max_element returns the first of equal maxima, which settles ties towards the darker bucket.
    // With at least one sample the winner's count is at least 1, so the division holds.
    const auto winner =
        std::size_t(std::max_element(counts.begin(), counts.end()) - counts.begin());
    return sums[winner] / counts[winner];
}

void sortByDistance(std::vector<double>& samples, double reference) {
    std::stable_sort(samples.begin(), samples.end(), [reference](double a, double b) {
        return std::abs(a - reference) > std::abs(b - reference);
    });
}

double extremeMean(std::vector<double> samples, double reference) {
    if (samples.empty()) {
        return 0;
    }
    // The samples came in by value, so sorting them leaves the caller's list in its order.
    sortByDistance(samples, reference);
    // Up to 99 samples give one pick, 100 give two and 250 give five. The lower limit of 1 keeps
    // the divisor from being 0.
    const std::size_t k = samples.size() < 50 ? 1 : samples.size() / 50;
    double sum = 0;
    for (std::size_t i = 0; i < k; ++i) {
        sum += samples[i];
    }
    return sum / double(k);
}

InkAndSurround inkAndSurround(const SampleFrame& frame, const platform::Rect& markRect,
                              const platform::Rect& viewRect,
                              const std::optional<platform::Bitmap>& coverage) {
    const auto scale = scaleOf(frame);
    if (!coverage || !scale) {
        return {};
    }
    const double peak = peakCoverage(*coverage);
    if (!(peak > 0)) {
        return {};
    }
    const auto range = pixelRange(frame, markRect);
    if (!range || range->x1 <= range->x0 || range->y1 <= range->y0) {
        return {};
    }
    // Taken relative to the peak, so a translucent mark still has ink: a peak of 0.5 sets the
    // threshold at 0.4995. Alpha moves in steps of 1/255, so only pixels at the peak value itself
    // get through.
    const double threshold = 0.999 * peak;
    InkAndSurround sorted;
    for (int y = range->y0; y < range->y1; ++y) {
        for (int x = range->x0; x < range->x1; ++x) {
            // The reverse of rawRange's mapping, giving the pixel's top-left corner: with bounds
            // up to y 100 and scale 2, row 140 is at y 30.
            const platform::Point point{frame.bounds.minX() + x / scale->x,
                                        frame.bounds.maxY() - y / scale->y};
            const double covered = coverageAt(*coverage, viewRect, point);
            const double luminance = compositedLuminance(frame, x, y);
            // A partly covered pixel blends mark and background and would pull either value
            // towards the other, so it joins neither list.
            if (covered >= threshold) {
                sorted.ink.push_back(luminance);
            } else if (covered <= 0) {
                sorted.surround.push_back(luminance);
            }
        }
    }
    return sorted;
}

int distinctLuminances(const SampleFrame& frame, int limit, const platform::Rect& rect) {
    if (limit < 1) {
        return 0;
    }
    const auto range = pixelRange(frame, rect);
    if (!range) {
        return 0;
    }
    // Luminances are compared exactly, so different colours that share one luminance count once.
    std::set<double> seen;
    for (int y = range->y0; y < range->y1; ++y) {
        for (int x = range->x0; x < range->x1; ++x) {
            seen.insert(compositedLuminance(frame, x, y));
            if (int(seen.size()) >= limit) {
                return limit;
            }
        }
    }
    return int(seen.size());
}

MarkMeasurement failedMeasurement(const std::string& name, double floor) {
    MarkMeasurement failed;
    failed.name = name;
    failed.floor = floor;
    return failed;
}

MarkMeasurement measure(const SampleFrame& frame, const MarkGeometry& mark) {
    const platform::Rect markRect = markRectOf(mark);
    const InkAndSurround sorted = inkAndSurround(frame, markRect, mark.viewRect, mark.coverage);
    MarkMeasurement measured = failedMeasurement(mark.name, mark.floor);
    // Both lists must hold something; if either is empty, both values come from the whole
    // rectangle, so that ink and surround are never read by different methods.
    if (!sorted.ink.empty() && !sorted.surround.empty()) {
        measured.inkLuminance = mean(sorted.ink);
        measured.surroundLuminance = modalLuminance(sorted.surround);
    } else {
        const std::vector<double> samples = bandSamples(frame, markRect);
        if (samples.empty()) {
            return measured;
        }
        measured.surroundLuminance = modalLuminance(samples);
        // The surround has to be known first, because the ink here is whatever lies farthest from
        // it.
        measured.inkLuminance = extremeMean(samples, measured.surroundLuminance);
    }
    measured.ratio = Contrast::ratio(measured.inkLuminance, measured.surroundLuminance);
    // The declared ink and plate are carried along for comparison and do not enter the ratio.
    measured.solvedInkLuminance = declaredLuminance(mark.declaredInk);
    measured.solvedAlpha = mark.plate ? mark.plate->alpha : 0.0;
    return measured;
}

// An item from x 20 to 220 with its top at y 80 gets bands from x 70 to 170: the ring at y 81 to
// 83, the outer band at 83 to 85 and the inner one at 79 to 81. The values are listed in the order
// of the struct's fields.
RingBands ringBandRects(const platform::Rect& ownerRect) {
    const double width = ownerRect.width() / 2;
    const double x = ownerRect.midX() - ownerRect.width() / 4;
    const double top = ownerRect.maxY();
    return {platform::Rect{{x, top + 1}, {width, 2}}, platform::Rect{{x, top + 3}, {width, 2}},
            platform::Rect{{x, top - 1}, {width, 2}}};
}

InkAndSurround ringBands(const SampleFrame& frame, const platform::Rect& ownerRect) {
    const RingBands bands = ringBandRects(ownerRect);
    InkAndSurround samples;
    samples.ink = bandSamples(frame, bands.ring);
    samples.surround = bandSamples(frame, bands.outer);
    const std::vector<double> inner = bandSamples(frame, bands.inner);
    samples.surround.insert(samples.surround.end(), inner.begin(), inner.end());
    return samples;
}

MarkMeasurement measureRing(const SampleFrame& frame, const RingGeometry& ring) {
    const InkAndSurround samples = ringBands(frame, ring.ownerRect);
    MarkMeasurement measured = failedMeasurement(ring.name, ring.floor);
    if (samples.ink.empty() || samples.surround.empty()) {
        return measured;
    }
    measured.surroundLuminance = modalLuminance(samples.surround);
    // The ring has no coverage picture, so its band can hold pixels that are not ring. Taking the
    // farthest samples rather than the mean keeps those from diluting the ink.
    measured.inkLuminance = extremeMean(samples.ink, measured.surroundLuminance);
    measured.ratio = Contrast::ratio(measured.inkLuminance, measured.surroundLuminance);
    measured.solvedInkLuminance = declaredLuminance(ring.declaredInk);
    measured.solvedAlpha = ring.plate ? ring.plate->alpha : 0.0;
    return measured;
}

MarkSeparation separation(const SampleFrame& frame, const MarkGeometry& mark) {
    const platform::Rect markRect = markRectOf(mark);
    const InkAndSurround sorted = inkAndSurround(frame, markRect, mark.viewRect, mark.coverage);
    MarkSeparation counted;
    counted.ink = int(sorted.ink.size());
    counted.surround = int(sorted.surround.size());
    // Without usable coverage both counts are 0, and the whole band counts as dropped.
    counted.dropped =
        std::max(0, int(bandSamples(frame, markRect).size()) - counted.ink - counted.surround);
    counted.peakCoverage = mark.coverage ? peakCoverage(*mark.coverage) : 0.0;
    return counted;
}

MarkSeparation separation(const SampleFrame& frame, const RingGeometry& ring) {
    const InkAndSurround samples = ringBands(frame, ring.ownerRect);
    // Ring pixels are sorted by position alone, so none is dropped and the peak is a fixed 1.
    return {int(samples.ink.size()), int(samples.surround.size()), 0, 1.0};
}

SurroundBound surroundBound(const std::string& name, double floor, const CodableColor& declaredInk,
                            const std::optional<LegibilityFill>& plate) {
    SurroundBound bound;
    bound.name = name;
    bound.floor = floor;
    bound.declaredInkLuminance = Contrast::relativeLuminance(declaredInk);
    if (plate) {
        // Each channel of the mix rises with what lies behind, so black and white backdrops give
        // the two ends. A black plate at alpha 0.6 leaves black at the dark end and a 0.4 grey at
        // the bright end. Without a plate the struct's defaults of 0 and 1 stand, which is the
        // full range.
        const double a = std::clamp(plate->alpha, 0.0, 1.0);
        const CodableColor& c = plate->color;
        bound.darkestSurround =
            Contrast::relativeLuminance({c.red * a, c.green * a, c.blue * a, 1});
        bound.brightestSurround = Contrast::relativeLuminance(
            {c.red * a + (1 - a), c.green * a + (1 - a), c.blue * a + (1 - a), 1});
        bound.fillAlpha = plate->alpha;
    }
    return bound;
}

} // namespace vorlane::probes::marks
