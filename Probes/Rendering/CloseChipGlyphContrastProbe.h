// The close chip of a tower's window cell, drawn at rest and hovered over white and over black,
// must show its glyph: the glyph (the chip pixel farthest in luminance from the chip's own
// backdrop) against that backdrop reaches a contrast of 3.0. Measuring against the surface next
// to the chip instead would let the dark backdrop stand in for an invisible glyph, so that ratio
// is only kept in the detail. One line per render, two summary lines, optional evidence and the
// verdict.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view closeGlyphVariable = "VORLANE_PROBE_CLOSE_GLYPH";
inline constexpr std::string_view closeGlyphEvidenceVariable = "VORLANE_PROBE_CLOSE_GLYPH_DIR";
inline constexpr double closeGlyphContrastFloor = 3.0;

// The luminance of one grid point of the render, in grid order, and whether it lies well inside
// the chip's circle (off its blended rim).
struct CloseChipSample {
    double luminance = 0;
    bool insideChip = false;
};

struct CloseChipContrast {
    // The glyph against the chip's backdrop: what is judged.
    double glyphRatio = 0;
    // The sample farthest from the ground next to the chip, against that ground.
    double groundRatio = 0;
};

// The backdrop is the median luminance of the samples inside the chip (the glyph covers only a
// few of them); the glyph is the first inside sample strictly farthest from it. None without a
// sample inside the chip.
std::optional<CloseChipContrast> closeChipContrast(double groundLuminance,
                                                   const std::vector<CloseChipSample>& samples);

// "ratio=<glyph ratio> floor=3.00 route=cacheDisplay-raw ground=<ground ratio>", two decimals.
std::string closeChipDetail(const CloseChipContrast& contrast);

void runCloseChipGlyphContrastProbe(const ProbeRun& run);

} // namespace vorlane::probes
