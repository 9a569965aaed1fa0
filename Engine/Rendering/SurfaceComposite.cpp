// Reading the surface composite from samples and the palette of the ground beneath.
#include "Engine/Rendering/SurfaceComposite.h"

#include "Engine/Rendering/Contrast.h"
#include "Platform/Numbers/Clamp.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace vorlane {

namespace {

using Channels = std::array<double, 3>;

// Estimates the two extremes by combining two views of the samples. Whole shown colours are ranked
// by luminance to pick a darkest and a lightest one, while the ground beneath and the palette are
// reduced to ranges per channel. Where the palette outreaches the observed ground, the difference
// shifts the picked colours. A range's red, green and blue bounds may come from different entries.
Channels channels(const CodableColor& colour) {
    return {colour.red, colour.green, colour.blue};
}

struct Span {
    Channels low;
    Channels high;
};

// Needs a non-empty list, because the first entry seeds both bounds; read returns early for empty
// ones.
template <class Colours, class Pick> Span spanOf(const Colours& colours, Pick pick) {
    Span span{channels(pick(colours.front())), channels(pick(colours.front()))};
    for (const auto& entry : colours) {
        const Channels c = channels(pick(entry));
        for (std::size_t i = 0; i < c.size(); ++i) {
            span.low[i] = std::min(span.low[i], c[i]);
            span.high[i] = std::max(span.high[i], c[i]);
        }
    }
    return span;
}

// The distances in `by` are not negative, so the sign alone decides between darkening and
// lightening; 0.1 darkened by 0.2 stops at 0.
CodableColor moved(const CodableColor& colour, const Channels& by, double sign) {
    const auto clamp = [](double value) { return platform::clampToBand(value, 0.0, 1.0); };
    return CodableColor{clamp(colour.red + sign * by[0]), clamp(colour.green + sign * by[1]),
                        clamp(colour.blue + sign * by[2]), colour.alpha};
}

} // namespace

std::optional<SurfaceComposite>
SurfaceComposite::read(const std::vector<SurfaceCompositeSample>& exposed,
                       const std::vector<CodableColor>& spanning) {
    if (exposed.empty() || spanning.empty()) {
        return std::nullopt;
    }
    const SurfaceCompositeSample* darkest = &exposed.front();
    const SurfaceCompositeSample* lightest = &exposed.front();
    double darkestLuminance = Contrast::relativeLuminance(darkest->shown);
    double lightestLuminance = darkestLuminance;
    // With a single sample both pointers stay on it, and only the shifts below can separate the
    // results.
    for (const auto& sample : exposed) {
        const double luminance = Contrast::relativeLuminance(sample.shown);
        if (luminance < darkestLuminance) {
            darkest = &sample;
            darkestLuminance = luminance;
        }
        if (luminance > lightestLuminance) {
            lightest = &sample;
            lightestLuminance = luminance;
        }
    }
    const Span beneath = spanOf(
        exposed, [](const SurfaceCompositeSample& s) -> const CodableColor& { return s.beneath; });
    const Span palette =
        spanOf(spanning, [](const CodableColor& c) -> const CodableColor& { return c; });
    Channels below{};
    Channels above{};
    for (std::size_t i = 0; i < below.size(); ++i) {
        // Observed red of 0.3 to 0.6 under a palette of 0.1 to 0.7 gives 0.2 below and 0.1 above.
        // The floor at 0 keeps a palette narrower than the observed ground from pulling the
        // extremes inwards.
        below[i] = std::max(beneath.low[i] - palette.low[i], 0.0);
        above[i] = std::max(palette.high[i] - beneath.high[i], 0.0);
    }
    return SurfaceComposite{moved(darkest->shown, below, -1), moved(lightest->shown, above, 1)};
}

} // namespace vorlane
