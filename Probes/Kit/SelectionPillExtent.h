// Where a selection pill lies on one row: the columns where the row drawn selected differs from
// the same row drawn unselected. The pill is the only thing selection adds under the label, so
// its ends are the first and last column that changed; anti-aliasing and the label's own color
// change too, but never past the pill.
#pragma once

#include "Platform/Geometry/Color.h"

#include <optional>
#include <span>
#include <string>

namespace vorlane::probes {

// How far a pixel's channel may move before the column counts as changed.
inline constexpr double selectionPillColorStep = 0.05;
// How far apart the pill's two paddings may be and still count as even.
inline constexpr double selectionPillPaddingTolerance = 3.0;

struct SelectionPillExtent {
    std::optional<double> minX;
    std::optional<double> maxX;
};

SelectionPillExtent selectionPillExtent(std::span<const platform::SRGBColor> unselected,
                                        std::span<const platform::SRGBColor> selected);

// A column or padding as the probes print it: whole points, cut toward zero.
std::string wholePointsText(double value);

} // namespace vorlane::probes
