// Reading the backdrop of an item view: sample grids, pixels of bitmaps, the colour behind a
// point, and the ink of a mark read from its drawing.
#include "Vorlane/ItemViews/BackdropStack.h"

#include "Engine/Rendering/Contrast.h"
#include "Vorlane/ItemViews/DrawingsAhead.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace vorlane {

// The last point of a row or column falls on the far edge because the step divides by n - 1: with
// n = 5 over a rect from 0 to 100, the values are 0, 25, 50, 75 and 100. The guard on n also keeps
// that divisor from being zero. The result holds at least one point, which reading() relies on.
std::vector<platform::Point> legibilitySamplePoints(int n, const platform::Rect& rect) {
    if (n < 2 || rect.isEmpty()) {
        return {platform::Point{rect.midX(), rect.midY()}};
    }
    std::vector<platform::Point> points;
    points.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    const double last = n - 1;
    for (int row = 0; row < n; ++row) {
        const double y = rect.minY() + rect.height() * row / last;
        for (int column = 0; column < n; ++column) {
            points.push_back({rect.minX() + rect.width() * column / last, y});
        }
    }
    return points;
}

// A bitmap whose pixel store is shorter than width times height is refused as a whole, so pixel()
// is not asked for an entry past the end. The cast makes the product a std::size_t, which an int
// product could overflow.
std::optional<CodableColor> bitmapPixelSample(const platform::Bitmap& bitmap, int x, int y) {
    if (x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height ||
        bitmap.pixels.size() < static_cast<std::size_t>(bitmap.width) * bitmap.height) {
        return std::nullopt;
    }
    const std::uint32_t argb = bitmap.pixel(x, y);
    const double alpha = platform::alphaOf(argb) / 255.0;
    // Undoes the premultiplication: a stored 64 with alpha 128 is 0.251 / 0.502, so 0.5. At alpha
    // 0 there is nothing to divide by and the stored value passes as it is. The cap at 1 catches a
    // channel stored higher than its alpha.
    const auto channel = [alpha](int value) {
        double component = value / 255.0;
        if (alpha > 0) {
            component /= alpha;
        }
        return std::min(component, 1.0);
    };
    return CodableColor{channel(platform::redOf(argb)), channel(platform::greenOf(argb)),
                        channel(platform::blueOf(argb)), alpha};
}

std::optional<CodableColor> sampleBitmapRegion(const platform::Bitmap& bitmap,
                                               platform::Point point, const platform::Rect& rect) {
    // Written as negated comparisons so that a NaN width or height also ends here.
    if (!(rect.width() > 0) || !(rect.height() > 0) || bitmap.isEmpty()) {
        return std::nullopt;
    }
    const double column = (point.x - rect.minX()) / rect.width() * bitmap.width;
    // Rows count down from maxY since y grows upward: in a rect 20 high shown by 40 rows, a point
    // 15 above minY lands on row (20 - 15) / 20 * 40 = 10.
    const double row = (rect.maxY() - point.y) / rect.height() * bitmap.height;
    // A point on the far edge gives a value equal to `count`, one past the last index, and is
    // pulled back to count - 1. Points outside the rect take the nearest edge pixel, and NaN takes
    // 0. The comparison is made in double, before the cast, because casting a value too large for
    // int is undefined.
    const auto clamped = [](double value, int count) {
        if (!(value > 0)) {
            return 0;
        }
        const double truncated = std::trunc(value);
        return truncated >= count - 1 ? count - 1 : static_cast<int>(truncated);
    };
    return bitmapPixelSample(bitmap, clamped(column, bitmap.width), clamped(row, bitmap.height));
}

std::optional<CodableColor> BackdropStack::colorAt(platform::Point point) const {
    // Bottom to top: 0 is the ground, 1 the item fill, 2 the overlay. Both loops below depend on
    // this order.
    std::optional<CodableColor> layers[3];
    std::optional<CodableColor> surfaceSample;
    if (surface) {
        surfaceSample = sampleBitmapRegion(*surface, point, surfaceRegion);
    }
    // The fallback stands in when no sample could be taken. A surface pixel that is partly
    // transparent is still a sample and keeps its alpha, so it may fail the opacity test below.
    layers[0] = surfaceSample ? *surfaceSample : fallbackGround;
    if (itemFill && itemFillFrame.contains(point)) {
        layers[1] = itemFill;
    }
    if (overlay && overlayFrame.contains(point)) {
        const auto sample = sampleBitmapRegion(*overlay, point, overlayFrame);
        // A fully transparent overlay pixel adds nothing, so its layer is left empty.
        if (sample && sample->alpha > 0) {
            layers[2] = sample;
        }
    }
    // The search goes from the top down because an opaque layer hides all beneath it. With an
    // opaque preview over the point, base is 2 and neither fill nor surface is mixed in.
    int base = -1;
    for (int index = 2; index >= 0; --index) {
        if (layers[index] && layers[index]->alpha >= 0.999) {
            base = index;
            break;
        }
    }
    if (base < 0) {
        return std::nullopt;
    }
    CodableColor current = *layers[base];
    bool laid = false;
    // Each remaining layer is laid over the result so far, so the order must stay upward. With an
    // opaque surface and an item fill of alpha 0.25, base is 0 and the fill goes over it at 0.25.
    for (int index = base + 1; index < 3; ++index) {
        if (!layers[index]) {
            continue;
        }
        const double alpha = std::clamp(layers[index]->alpha, 0.0, 1.0);
        current = Contrast::composited(*layers[index], current, alpha);
        laid = true;
    }
    if (!laid) {
        current.alpha = layers[base]->alpha;
    }
    return current;
}

std::optional<double> BackdropStack::surfaceLuminance() const {
    if (!surface) {
        return std::nullopt;
    }
    double total = 0;
    int read = 0;
    for (const auto& point : legibilitySamplePoints(5, surfaceRegion)) {
        if (const auto sample = sampleBitmapRegion(*surface, point, surfaceRegion)) {
            total += Contrast::relativeLuminance(*sample);
            ++read;
        }
    }
    if (read == 0) {
        return std::nullopt;
    }
    // Divides by the samples actually read, not by 25, so a point without a pixel does not pull
    // the mean toward black.
    return total / read;
}

BackdropReading BackdropStack::reading(const platform::Rect& region) const {
    std::optional<CodableColor> darkest;
    std::optional<CodableColor> lightest;
    double darkestLuminance = 0;
    double lightestLuminance = 0;
    for (const auto& point : legibilitySamplePoints(5, region)) {
        const auto color = colorAt(point);
        // One point without a colour makes the whole reading indeterminate; the extremes found so
        // far are dropped.
        if (!color) {
            return BackdropReading::indeterminate();
        }
        const double luminance = Contrast::relativeLuminance(*color);
        if (!darkest || luminance < darkestLuminance) {
            darkest = color;
            darkestLuminance = luminance;
        }
        if (!lightest || luminance > lightestLuminance) {
            lightest = color;
            lightestLuminance = luminance;
        }
    }
    // Both are set here: the grid has at least one point, and the first coloured point fills both.
    return BackdropReading::measured(*darkest, *lightest);
}

namespace {

// A reading of a kept drawing's mark.
struct KeptInk {
    platform::Rect bounds;
    double floor = 0;
    // None is an answer too: the drawing was read with these bounds and this floor and showed no
    // mark.
    std::optional<MarkInk> ink;
};

// A drawing kept ahead, what it was drawn of and the readings made of it.
struct DrawingAhead {
    // The look, the sublayer and the scale together are the key. The view itself is not part of
    // it, so another view with equal layer values gets the same drawing.
    platform::LayerState look;
    platform::LayerState sublayer;
    double scale = 1;
    std::shared_ptr<const platform::Bitmap> drawing;
    // Weak, so an entry does not prolong its owner's life. Once the owner is gone, drawingKeptFor
    // passes the entry over and the next keepDrawingAhead erases it.
    std::weak_ptr<const void> lifetime;
    std::vector<KeptInk> inks;
};

// The bytes of drawings kept ahead: the oldest go first.
constexpr std::size_t keptDrawingAheadBytes = 4 * 1024 * 1024;

// One store for the whole process, in the order of keeping, oldest at the front. It has no lock,
// so its callers must share a thread.
std::vector<DrawingAhead>& drawingsAhead() {
    static std::vector<DrawingAhead> kept;
    return kept;
}

// A layer's values as a drawing of it alone shows them: its place among its siblings left out.
platform::LayerState withoutPlace(platform::LayerState state) {
    // Without this, two views that look alike at different places in their parents would not
    // match.
    state.frame.origin = {};
    state.translation = {};
    return state;
}

// The layer and its one sublayer as drawn, for a view that draws exactly that.
std::optional<std::pair<platform::LayerState, platform::LayerState>>
drawnLooks(const platform::View& view) {
    // The key covers one sublayer and nothing deeper. A view with more layers is turned away,
    // because a change in a layer outside the key would go unnoticed and an outdated drawing would
    // be given out. The sublayer keeps its place, which shows in the drawing.
    const auto& sublayers = view.layer()->sublayers();
    if (sublayers.size() != 1 || !sublayers.front()->sublayers().empty()) {
        return std::nullopt;
    }
    return std::pair{withoutPlace(view.layer()->presentation()), sublayers.front()->presentation()};
}

} // namespace

// Returns the drawing as now shared, or null when it was not kept: the view has another layer
// shape, the owner is already gone, or the drawing alone exceeds the limit. The bitmap is taken by
// value, so a caller that moved it in must use the returned pointer.
std::shared_ptr<const platform::Bitmap> keepDrawingAhead(const platform::View& view, double scale,
                                                         platform::Bitmap drawing,
                                                         std::weak_ptr<const void> lifetime) {
    auto& kept = drawingsAhead();
    std::erase_if(kept, [](const DrawingAhead& entry) { return entry.lifetime.expired(); });
    const auto looks = drawnLooks(view);
    if (!looks || lifetime.expired()) {
        return nullptr;
    }
    // An entry with the same key makes way for the new drawing, along with the ink readings made
    // from it.
    std::erase_if(kept, [&](const DrawingAhead& entry) {
        return entry.scale == scale && entry.look == looks->first &&
               entry.sublayer == looks->second;
    });
    const auto bytes = [](const DrawingAhead& entry) {
        return entry.drawing->pixels.size() * sizeof(std::uint32_t);
    };
    const std::size_t adding = drawing.pixels.size() * sizeof(std::uint32_t);
    // Tested before the eviction loop, so an oversized drawing does not empty the store for
    // nothing. One of 1024 x 1024 pixels at 4 bytes is exactly the limit and is still kept, at the
    // cost of the others.
    if (adding > keptDrawingAheadBytes) {
        return nullptr;
    }
    std::size_t held = 0;
    for (const DrawingAhead& entry : kept) {
        held += bytes(entry);
    }
    while (!kept.empty() && held + adding > keptDrawingAheadBytes) {
        held -= bytes(kept.front());
        kept.erase(kept.begin());
    }
    auto shared = std::make_shared<const platform::Bitmap>(std::move(drawing));
    kept.push_back(
        DrawingAhead{looks->first, looks->second, scale, shared, std::move(lifetime), {}});
    return shared;
}

std::shared_ptr<const platform::Bitmap> drawingKeptFor(const platform::View& view, double scale) {
    auto& kept = drawingsAhead();
    if (kept.empty()) {
        return nullptr;
    }
    const auto looks = drawnLooks(view);
    if (!looks) {
        return nullptr;
    }
    for (const DrawingAhead& entry : kept) {
        // The expiry is tested here as well, since dead entries are erased only when another
        // drawing is being kept.
        if (entry.scale == scale && !entry.lifetime.expired() && entry.look == looks->first &&
            entry.sublayer == looks->second) {
            return entry.drawing;
        }
    }
    return nullptr;
}

// Finds the entry by pointer, not by pixels, so it takes the very pointer that keepDrawingAhead or
// drawingKeptFor gave out. A drawing that is not in the store is read anew on each call.
std::optional<MarkInk>
markInkOfSharedDrawing(const std::shared_ptr<const platform::Bitmap>& drawing,
                       const platform::Rect& bounds, double floor) {
    for (DrawingAhead& entry : drawingsAhead()) {
        if (entry.drawing != drawing) {
            continue;
        }
        for (const KeptInk& read : entry.inks) {
            if (read.bounds == bounds && read.floor == floor) {
                return read.ink;
            }
        }
        auto ink = markInkOfDrawing(*drawing, bounds, floor);
        entry.inks.push_back(KeptInk{bounds, floor, ink});
        return ink;
    }
    return markInkOfDrawing(*drawing, bounds, floor);
}

std::shared_ptr<const platform::Bitmap> sharedDrawingOf(const platform::View& view) {
    const double scale = view.host() ? view.host()->backingScale() : 1.0;
    if (auto kept = drawingKeptFor(view, scale)) {
        return kept;
    }
    // A drawing made here goes to the caller alone and is not added to the store.
    return std::make_shared<const platform::Bitmap>(view.snapshot(view.bounds(), scale));
}

platform::Bitmap drawingOf(const platform::View& view) {
    return *sharedDrawingOf(view);
}

std::optional<MarkInk> markInkOfDrawing(const platform::Bitmap& drawing,
                                        const platform::Rect& bounds, double floor) {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alphaSum = 0;
    double highestAlpha = 0;
    std::optional<double> lowest;
    std::optional<double> highest;
    for (const auto& point : legibilitySamplePoints(12, bounds)) {
        const auto sample = sampleBitmapRegion(drawing, point, bounds);
        if (!sample || !(sample->alpha > 0)) {
            continue;
        }
        // Weighting by alpha keeps faint edge pixels from shifting the colour. A red sample of
        // alpha 1 and a black one of alpha 0.5 give red 1 / 1.5 = 0.667, with highestAlpha 1.
        red += sample->red * sample->alpha;
        green += sample->green * sample->alpha;
        blue += sample->blue * sample->alpha;
        alphaSum += sample->alpha;
        highestAlpha = std::max(highestAlpha, sample->alpha);
        // Samples below half opacity are left out of the mark's inner contrast, so soft edges do
        // not widen it. `lowest` and `highest` are set together, so testing one is enough further
        // down.
        if (sample->alpha >= 0.5) {
            const double luminance = Contrast::relativeLuminance(*sample);
            lowest = lowest ? std::min(*lowest, luminance) : luminance;
            highest = highest ? std::max(*highest, luminance) : luminance;
        }
    }
    if (!(alphaSum > 0)) {
        return std::nullopt;
    }
    MarkInk ink;
    ink.color = CodableColor{red / alphaSum, green / alphaSum, blue / alphaSum, highestAlpha};
    ink.floor = floor;
    // A mark holding both black and white gives 1.05 / 0.05 = 21. With no sample at least half
    // opaque, 1.0 stands for no contrast.
    ink.selfContrast = lowest ? (*highest + 0.05) / (*lowest + 0.05) : 1.0;
    return ink;
}

std::optional<MarkInk> markInk(const platform::View& view, double floor) {
    const platform::Rect bounds = view.bounds();
    if (bounds.isEmpty()) {
        return std::nullopt;
    }
    const auto drawing = sharedDrawingOf(view);
    if (drawing->isEmpty()) {
        return std::nullopt;
    }
    return markInkOfDrawing(*drawing, bounds, floor);
}

// The plate is laid at the fill's own alpha, not its colour's; the mark then goes over that result
// at its colour's alpha. Both are held to 0 through 1.
CodableColor seenThroughPlate(const std::optional<LegibilityFill>& fill,
                              const CodableColor& backdrop, const CodableColor& mark) {
    CodableColor base = backdrop;
    if (fill) {
        base = Contrast::composited(fill->color, backdrop, std::clamp(fill->alpha, 0.0, 1.0));
    }
    return Contrast::composited(mark, base, std::clamp(mark.alpha, 0.0, 1.0));
}

} // namespace vorlane
