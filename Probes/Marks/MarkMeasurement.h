// How the legibility checks read a mark's contrast from a picture of a staged bar: the mark's own
// drawing (its coverage) sorts the picture's pixels into ink, surround and edge; the ink is the
// mean of the ink pixels, the surround the most common luminance around the mark. When the
// coverage sorts nothing out, the whole mark rectangle is read instead, the surround as its most
// common luminance and the ink as the few pixels farthest from it. The keyboard focus ring is read
// from thin bands along its item's edge. Everything here works on plain values (a bitmap, the
// rectangles a stage hands over), so a table of synthetic pictures can check it.
#pragma once

#include "Engine/Look/CodableColor.h"
#include "Engine/Rendering/LegibilityFillSolver.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Bitmap.h"

#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes::marks {

// A picture of the stage's item container: `bounds` are the container's coordinates the picture
// covers (y grows upwards, pixel row 0 at the top), `surface` the colour transparent pixels are
// laid over.
struct SampleFrame {
    platform::Bitmap image;
    platform::Rect bounds;
    CodableColor surface{0, 0, 0, 1};
};

// The pixel columns [x0, x1) and rows [y0, y1) a rectangle of container coordinates covers.
struct PixelRange {
    int x0 = 0;
    int x1 = 0;
    int y0 = 0;
    int y1 = 0;
};

// The range of the rectangle: starts and ends rounded half away from zero, starts raised to 0 and
// ends lowered to the image's size; none for bounds without width or height or an empty image.
std::optional<PixelRange> pixelRange(const SampleFrame& frame, const platform::Rect& rect);

// The pixel, premultiplication undone, laid over the frame's surface at its own alpha, as a
// relative luminance.
double compositedLuminance(const SampleFrame& frame, int x, int y);

// The composited luminance of every pixel of the rectangle, row by row; the range always holds
// its first row and column. Empty for bounds without area or a range that starts past the image.
std::vector<double> bandSamples(const SampleFrame& frame, const platform::Rect& rect);

// The highest alpha (0 to 1) over all the bitmap's pixels; 0 for an empty one.
double peakCoverage(const platform::Bitmap& coverage);

// The mean of the most populated of 64 equal buckets (a luminance of 1 falls into the last);
// 0 for no samples. Of equally populated buckets the lowest wins.
double modalLuminance(const std::vector<double>& samples);

// Farthest from the reference first; equal distances keep their order.
void sortByDistance(std::vector<double>& samples, double reference);

// The mean of the samples farthest from the reference: one in fifty of them, at least one.
double extremeMean(std::vector<double> samples, double reference);

struct InkAndSurround {
    std::vector<double> ink;
    std::vector<double> surround;
};

// The pixels of `markRect` (container coordinates) sorted by the coverage of the mark's drawing
// over `viewRect`: at or above 0.999 of its peak they are ink, at 0 surround, between dropped.
// Both empty without a coverage image, without a peak, or for a rectangle that holds no pixel.
InkAndSurround inkAndSurround(const SampleFrame& frame, const platform::Rect& markRect,
                              const platform::Rect& viewRect,
                              const std::optional<platform::Bitmap>& coverage);

// How many distinct composited luminances the rectangle shows, counting no further than the
// limit; 0 for a limit under 1 or bounds without area.
int distinctLuminances(const SampleFrame& frame, int limit, const platform::Rect& rect);

// What one mark read: its ratio against its floor, and what the item view declared for it (its
// ink's luminance, -1 when that could not be read, and its plate's alpha, 0 without one).
struct MarkMeasurement {
    std::string name;
    double floor = 0;
    double ratio = 0;
    double inkLuminance = 0;
    double surroundLuminance = 0;
    double solvedInkLuminance = 0;
    double solvedAlpha = 0;
    // The bare surface beside the bar; only a screen capture sets it.
    std::optional<double> surfaceLuminance;
};

// A mark as the measurement sees it, in container coordinates. `viewRect` is the mark view's frame;
// the mark rectangle is that frame grown by 2 points. `coverage` is the view drawn alone over its
// bounds. `declaredInk` and `plate` are what the item view said it drew the mark in and under.
struct MarkGeometry {
    std::string name;
    double floor = 0;
    platform::Rect viewRect;
    std::optional<platform::Bitmap> coverage;
    std::optional<CodableColor> declaredInk;
    std::optional<LegibilityFill> plate;
};

// A focus ring as the measurement sees it: its item's frame in container coordinates, with the
// ring's declared colour and its fill.
struct RingGeometry {
    std::string name;
    double floor = 0;
    platform::Rect ownerRect;
    std::optional<CodableColor> declaredInk;
    std::optional<LegibilityFill> plate;
};

// The mark's name and floor with every number 0: a mark that could not be read.
MarkMeasurement failedMeasurement(const std::string& name, double floor);

MarkMeasurement measure(const SampleFrame& frame, const MarkGeometry& mark);

// The ring band (ink) 1 to 3 points past the item's top edge and the outer (3 to 5 past) and
// inner (1 inside to 1 past) bands around it, each half the item's width and centred on it.
struct RingBands {
    platform::Rect ring;
    platform::Rect outer;
    platform::Rect inner;
};
RingBands ringBandRects(const platform::Rect& ownerRect);
// The ring band's samples and the outer band's followed by the inner band's.
InkAndSurround ringBands(const SampleFrame& frame, const platform::Rect& ownerRect);

MarkMeasurement measureRing(const SampleFrame& frame, const RingGeometry& ring);

// How cleanly a mark's pixels sort: ink, surround, those of its band that were neither, and the
// peak alpha of its drawing.
struct MarkSeparation {
    int ink = 0;
    int surround = 0;
    int dropped = 0;
    double peakCoverage = 0;
};
MarkSeparation separation(const SampleFrame& frame, const MarkGeometry& mark);
MarkSeparation separation(const SampleFrame& frame, const RingGeometry& ring);

// The range the surround of a mark can take under its plate whatever lies behind (the plate over
// black, the plate over white), beside the luminance of the ink the item view declared.
struct SurroundBound {
    std::string name;
    double floor = 0;
    double darkestSurround = 0;
    double brightestSurround = 1;
    double declaredInkLuminance = 0;
    // As read, not clamped; 0 without a plate.
    double fillAlpha = 0;
};
SurroundBound surroundBound(const std::string& name, double floor, const CodableColor& declaredInk,
                            const std::optional<LegibilityFill>& plate);

} // namespace vorlane::probes::marks
