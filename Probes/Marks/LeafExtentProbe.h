// The leaf extent check: the measurer that sizes the bar's label leaves must grow with the font,
// measure a real title as something and the empty text as nothing, give the same size in points
// at either backing scale, and agree with the one-line label that finally draws the text; a
// measurer that does not clips or misplaces captions. Five criteria over fresh measurers, in
// order, stopping at the first that fails: "OK", or "FAIL: " and its message. No bar, store or
// window.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Probes/Kit/ProbeRun.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view leafExtentVariable = "VORLANE_PROBE_LEAF";
// The long label and a short one: the fixture browser's start page and its name.
inline constexpr std::string_view leafLongLabel = "Fixture Browser Start Page";
inline constexpr std::string_view leafShortLabel = "Fixture Browser";
inline constexpr std::array<double, 4> leafMonotonicSizes = {10, 13, 17, 24};
// Points, for scale-linear and drawn-cell-width alike.
inline constexpr double leafTolerance = 1.0;

// The font label leaves are measured in: its family and point size, nothing else.
struct LeafFontChoice {
    std::string family;
    double pointSize = 0;
};
LeafFontChoice barLabelFont();

// "(120.0, 16.0)".
std::string leafSizeText(platform::Size size);

// The extent a measurer made for this one measurement gives the label leaf of `text` (a function
// of the scalar counts at 1.0).
platform::Size measureLabelLeaf(std::string_view text, const LeafFontChoice& font,
                                double backingScale);

// Each criterion: none when it holds, else its message.
std::optional<std::string> leafMonotonicCriterion(const LeafFontChoice& font);
std::optional<std::string> leafNonZeroCriterion(const LeafFontChoice& font);
std::optional<std::string> leafEmptyIsZeroCriterion(const LeafFontChoice& font);
std::optional<std::string> leafScaleLinearCriterion(const LeafFontChoice& font);
std::optional<std::string> leafDrawnCellWidthCriterion(const LeafFontChoice& font);

// The judgements on the readings, apart from the measuring: widths by size in order; the two
// scales' sizes; a measured width against a drawn one.
std::optional<std::string> leafMonotonicVerdict(const std::array<platform::Size, 4>& sizes);
std::optional<std::string> leafScaleLinearVerdict(platform::Size scaleOne, platform::Size scaleTwo);
std::optional<std::string> leafDrawnCellWidthVerdict(double measured, double drawn);

void runLeafExtentProbe(const ProbeRun& run);

} // namespace vorlane::probes
