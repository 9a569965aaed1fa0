// The panel reserve claim live probe: on a fixture bar of six windows with the rise hover
// effect, the panel covers the bar alone at idle, claims a reserve as deep as the lifted items'
// drawn geometry needs the moment the pointer rests on an item, grows by exactly that reserve on
// its inner side, runs a release check and gives the whole reserve back within 320 ms of the
// pointer leaving, claims it again on the next hover, and claims a deeper one at a larger rise.
#pragma once

#include "Engine/Layout/DockEdge.h"
#include "Platform/Geometry/Geometry.h"
#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view panelReserveClaimLiveVariable =
    "VORLANE_PROBE_PANEL_RESERVE_CLAIM_LIVE";
inline constexpr std::string_view panelReserveClaimLiveTag = "PANEL-RESERVE-CLAIM-LIVE-1";

namespace PanelReserveClaimLiveProbe {

// The bar's own frame grown by a positive reserve on its inner side: leftward on a right bar,
// downward on a top bar, in width or height on a left or bottom one.
platform::Rect expectedGrownFrame(const platform::Rect& current, double reserve,
                                  const DockEdge& edge);
// +1 on the left and bottom edges, -1 on the right and top ones: the lift's sign across the bar.
double outwardSign(const DockEdge& edge);

struct Reading {
    double idleReserve = 0;
    bool idleCoversTheBarAlone = false;
    double hoverReserve = 0;
    double expected = 0;
    bool grewByItsOwnReserve = false;
    bool releasedReserve = false;
    bool returnedToIdleFrame = false;
    bool reclaimed = false;
    double fullMagnitudeReserve = 0;
    double fullExpected = 0;
    platform::Rect idleFrame;
    platform::Rect grownFrame;
    platform::Rect target;
    double thickness = 0;
    double itemSize = 0;
    double reserveBeforeSettle = 0;
    std::int64_t releaseChecks = 0;
};

// A reserve within 1.5 points of its expectation, and above 0.
bool depthMatches(double reserve, double expected);
bool deeperAtFullMagnitude(const Reading& reading);
bool passes(const Reading& reading);
// The facts in their order, each key followed by its value, one blank between.
std::string facts(const Reading& reading);

} // namespace PanelReserveClaimLiveProbe

// Starts the probe's task, which ends the process.
void runPanelReserveClaimLiveProbe(const ProbeRun& run);

} // namespace vorlane::probes
