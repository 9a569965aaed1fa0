// Where an item's active-window mark sits across the bar, for every bar edge and both settings of
// the toward-centre flag: item views built in memory draw their mark, and each mark's position is
// compared with the placement rule worked out here on its own (no shared geometry code), so a
// fault in the item view's placement cannot hide behind the same fault in the expectation. No
// bar, store or screen is involved.
#pragma once

#include "Engine/Layout/DockEdge.h"
#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view indicatorHeightVariable = "VORLANE_PROBE_INDICATOR_HEIGHT";
inline constexpr std::string_view indicatorHeightTag = "INDICATOR-HEIGHT-1";
// The cross extent of every measured item, in points.
inline constexpr double indicatorHeightCrossExtent = 44;

struct IndicatorHeightCase {
    DockEdge edge;
    bool towardCenter = true;
};

// Horizontal/end, horizontal/start, vertical/start, vertical/end, each toward the centre then
// not.
const std::vector<IndicatorHeightCase>& indicatorHeightCases();

// The lower cross coordinate of the mark an active 80 × 44 item (44 × 80 on a vertical edge)
// draws with a dot band of thickness 8 on `edge`.
double measuredIndicatorCross(const DockEdge& edge, bool towardCenter, double crossExtent);
// Where the placement rule puts it: halfway between the icon's edge (the item's far side or 0
// for an item without icon) and the band's outer line, less half the 4-point mark.
double expectedIndicatorCross(const DockEdge& edge, bool towardCenter, double crossExtent);

// The criterion of one case: "the-mark-sits-at-its-cross-position-horizontal-end-toward-true".
std::string indicatorHeightCriterion(const IndicatorHeightCase& probeCase);
// "horizontal/end/toward=true delta=0.0".
std::string indicatorHeightCaseDetail(const IndicatorHeightCase& probeCase, double delta);

struct IndicatorHeightOutcome {
    bool passed = false;
    // "OK INDICATOR-HEIGHT-1 …" or "FAIL INDICATOR-HEIGHT-1 …" with every case's detail.
    std::string line;
};
// Every delta at most half a point passes; the line lists each case, in order, whatever the
// verdict. `deltas` holds one value per case.
IndicatorHeightOutcome indicatorHeightOutcome(const std::vector<IndicatorHeightCase>& cases,
                                              const std::vector<double>& deltas);

// The probe's entry: measures every case (one criterion line each), prints the verdict line and
// ends the process.
void runIndicatorHeightProbe(const ProbeRun& run);

} // namespace vorlane::probes
