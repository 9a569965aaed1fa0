// How dark and how light the bar's translucent surface can look where it is exposed: the
// extremes of what it was seen to show, pushed as far again as the ground beneath it may reach
// beyond what was observed there while sampling.
#pragma once

#include "Engine/Look/CodableColor.h"
#include "Engine/Rendering/BackdropReading.h"

#include <optional>
#include <vector>

namespace vorlane {

// One sample point: the colour beneath the bar there, and the colour the surface shows there.
struct SurfaceCompositeSample {
    CodableColor beneath;
    CodableColor shown;

    bool operator==(const SurfaceCompositeSample&) const = default;
};

struct SurfaceComposite {
    CodableColor darkest;
    CodableColor lightest;

    // The composite as the legibility plate solver reads a backdrop: measured, darkest first.
    BackdropReading reading() const { return BackdropReading::measured(darkest, lightest); }

    // None without samples or without palette. Otherwise the darkest and lightest shown colours
    // (by relative luminance, ties keeping the earlier sample, alpha included), moved per channel
    // by how far the palette reaches below, or above, the observed colours beneath, and clamped
    // to 0...1.
    static std::optional<SurfaceComposite> read(const std::vector<SurfaceCompositeSample>& exposed,
                                                const std::vector<CodableColor>& spanning);

    bool operator==(const SurfaceComposite&) const = default;
};

} // namespace vorlane
