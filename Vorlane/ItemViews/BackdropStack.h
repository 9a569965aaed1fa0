// What lies behind one item view for one legibility pass, and the readings made of it: the bar
// surface's pixels around the view (or the colour assumed where they cannot be read), the item's
// own fill and, under a caption, the preview it sits on. Also the sampling that reads bitmaps and
// marks.
#pragma once

#include "Engine/Look/CodableColor.h"
#include "Engine/Rendering/BackdropReading.h"
#include "Engine/Rendering/LegibilityFillSolver.h"
#include "Engine/Rendering/MarkInk.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/View.h"

#include <memory>
#include <optional>
#include <vector>

namespace vorlane {

struct BackdropStack {
    // The bar surface behind the item, stretched over `surfaceRegion` whatever its pixel size.
    std::optional<platform::Bitmap> surface;
    // In the item view's own coordinates: its bounds grown by 5 points.
    platform::Rect surfaceRegion = platform::Rect::zero();
    std::optional<CodableColor> itemFill;
    platform::Rect itemFillFrame = platform::Rect::zero();
    // The preview under a caption, drawn over `overlayFrame`.
    // Shared with the drawings kept ahead, which it may be one of.
    std::shared_ptr<const platform::Bitmap> overlay;
    platform::Rect overlayFrame = platform::Rect::zero();
    // The view `overlay` is a drawing of (its bounds at its window's scale), so that the pass
    // reads that view's own mark from the same drawing.
    const platform::View* overlaySource = nullptr;
    // Stands for the surface wherever it cannot be read.
    CodableColor fallbackGround{0, 0, 0, 1};

    // The colour seen behind a point of the view: the surface (or the fallback ground), the item
    // fill where its frame holds the point, the overlay where it draws; laid over the highest
    // opaque one of them. None when none of them is opaque.
    std::optional<CodableColor> colorAt(platform::Point point) const;
    // The mean luminance of the surface over a 5 x 5 grid of its region; none without a surface
    // or without a single sample.
    std::optional<double> surfaceLuminance() const;
    // The darkest and lightest colours behind a 5 x 5 grid of the region (earlier points win
    // ties); indeterminate when a point has no colour.
    BackdropReading reading(const platform::Rect& region) const;
};

// An n x n grid over the rectangle, edges included, rows outermost; the centre alone when n is
// below 2 or the rectangle is empty.
std::vector<platform::Point> legibilitySamplePoints(int n, const platform::Rect& rect);

// One pixel, premultiplication undone, as sRGB components with its alpha; none outside the
// bitmap.
std::optional<CodableColor> bitmapPixelSample(const platform::Bitmap& bitmap, int x, int y);

// The pixel at a point of a bitmap that shows `rect` (its first row at the top of the rect);
// none for an empty rect or bitmap.
std::optional<CodableColor> sampleBitmapRegion(const platform::Bitmap& bitmap,
                                               platform::Point point, const platform::Rect& rect);

// A mark that is not text, read from its drawing over a 12 x 12 grid: its mean colour weighted
// by alpha, its highest alpha, and the contrast inside itself. None for a view with empty bounds
// or one that draws nothing.
std::optional<MarkInk> markInk(const platform::View& view, double floor);

// The same reading from a drawing already made of the view's bounds.
std::optional<MarkInk> markInkOfDrawing(const platform::Bitmap& drawing,
                                        const platform::Rect& bounds, double floor);

// What a mark of `mark` shows laid over its plate (if any) over `backdrop`; opaque.
CodableColor seenThroughPlate(const std::optional<LegibilityFill>& fill,
                              const CodableColor& backdrop, const CodableColor& mark);

// The view drawn over its bounds at its window's backing scale (1 outside a window).
platform::Bitmap drawingOf(const platform::View& view);
// The same drawing, shared rather than copied where it was drawn ahead and kept.
std::shared_ptr<const platform::Bitmap> sharedDrawingOf(const platform::View& view);

} // namespace vorlane
