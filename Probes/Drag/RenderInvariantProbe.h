// While a bar item is carried over the bar, the bar draws no view of it: no shown top-level view
// and no shown member cell bears the dragged item's identity. Seven cancelled drags cover an
// ungrouped item and a group member (past a neighbour, onto a group, onto an item to make a
// group, inside its own group, into another group, out to a bar position, off the bar), each
// counting what the bar shows of the dragged item mid-drag. One verdict line.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view renderInvariantVariable = "VORLANE_PROBE_RENDER_INVARIANT";

namespace RenderInvariantChecks {

inline constexpr std::string_view criterion = "RINV-1";

// Where a hover leg takes the pointer, and how often it moves there.
enum class HoverVariant {
    // 8 points beyond the target's far end, three moves.
    pastNeighbour,
    // The target's centre, four moves.
    onCentreFour,
    // The target's centre, five moves.
    onCentreFive,
    // 4 points before the target's near end, four moves.
    beforeNeighbour,
    // One move at the start point, then out of the bar.
    exit,
};

int hoverMoves(HoverVariant variant);
// The point the leg moves to, from the target's frame (the start point for the exit leg).
platform::Point hoverTarget(HoverVariant variant, const platform::Rect& target,
                            platform::Point start, bool vertical);

// A leg's label and what it counted; -1 when the leg could not run.
using LegResult = std::pair<std::string, int>;

// Every leg ran and none saw the dragged item drawn. A leg that could not run fails the
// criterion whatever the others measured.
bool invariantHeld(const std::vector<LegResult>& legs);
// "<label>=<count>" per leg, in order, joined by single spaces.
std::string legDetail(const std::vector<LegResult>& legs);

} // namespace RenderInvariantChecks

// The probe's entry; the run ends the process.
void runRenderInvariantProbe(const ProbeRun& run);

} // namespace vorlane::probes
