// The gap funnel of a reorder drag, one frame per launch. While an item is dragged along the bar
// the drag keeps the gap it will land in and the stretch of the main axis (the corridor) inside
// which the pointer keeps that gap, both derived from the geometry the drag seeded when it began.
// The hole the bar visibly opens is the seeded gap widened by one inter-item gap on each side,
// on three fixture bars (GAP-FUNNEL-GEOM-1); sweeping the corridor in 2-point steps keeps the
// gap, the draft order and every group target unchanged (GAP-FUNNEL-1); and the corridor never
// moves during the sweep and is exactly the one the seed yields at its middle
// (GAP-FUNNEL-SEED-1). Each frame also holds the configuration file unchanged.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view gapFunnelVariable = "VORLANE_PROBE_GAP_FUNNEL";

namespace DragGapFunnelProbe {

inline constexpr std::string_view geometryFrame = "GAP-FUNNEL-GEOM-1";
inline constexpr std::string_view corridorFrame = "GAP-FUNNEL-1";
inline constexpr std::string_view seedFrame = "GAP-FUNNEL-SEED-1";

// How far the hole's clearance on either side may differ from one inter-item gap.
inline constexpr double clearanceTolerance = 1.0;

// "[a..b]", both with two decimals.
std::string formatRange(double lower, double upper);
// "ordinal=<n>/" and the range text of the corridor.
std::string corridorText(std::int64_t ordinal, double lower, double upper);
// "[" then the elements, ", " between them, then "]"; sorted ascending first.
std::string listText(std::vector<std::int64_t> values);

// The index of the first view, neither first nor last of `count`, at least two places from the
// dragged one; none when there is no such view.
std::optional<std::size_t> crossTargetIndex(std::size_t count, std::size_t draggedIndex);

// Of the intervals (main-axis start and end of the shown views besides the dragged one), sorted
// by start, the widest space between neighbours (the first of equal widths) when it is wider than
// twice the bar's gap; none otherwise or with fewer than two intervals.
std::optional<std::pair<double, double>>
widestHole(std::vector<std::pair<double, double>> intervals, double gap);

struct GeometryReading {
    std::int64_t ordinal = 0;
    std::pair<double, double> derived;
    std::pair<double, double> hole;
    double gap = 0.0;
};
// Both clearances lie within the tolerance of one gap.
bool geometryPassed(const GeometryReading& reading);
// "<name>[ordinal=.. derived=[..] hole=[..] gap=.. clearance=../.. delta=../..]".
std::string geometryText(std::string_view name, const GeometryReading& reading);

} // namespace DragGapFunnelProbe

// The probe's entry for one of its frames; the run ends the process.
void runGapFunnelProbe(const ProbeRun& run);

} // namespace vorlane::probes
