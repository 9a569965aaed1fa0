// When an auto-hidden bar that has come back slides away again: it stays while the pointer is on
// it or inside the hold region around it, and hides once the pointer has stayed outside the hold
// region for the linger time, timed by the dwell gate. The bar controller's leave tracker samples
// it while the bar is revealed. Also the numbers of one auto-hide profile, and the request to set
// the cursor while another application is active.
#pragma once

#include "Engine/Surface/DwellGate.h"

#include <cstdint>
#include <utility>

namespace vorlane {

// The one candidate the dwell gate times.
enum class HoldRegionDeparture { outsideHoldRegion };

struct AutoHideProfile {
    // Reach and band (points) of the hold region around the bar.
    double holdReach = 0.0;
    double holdBand = 0.0;
    // Seconds the pointer may stay outside the hold region before the bar hides.
    double linger = 0.0;
    // Seconds of the slide off and back.
    double slideDuration = 0.0;
    // The pointer's distance (points) to the edge at which the bar comes back.
    double revealDistance = 0.0;

    bool operator==(const AutoHideProfile&) const = default;
};

namespace AutoHideLeavePolicy {

enum class Decision {
    // The pointer is over the bar: stop tracking the leave.
    standDown,
    // Off the bar but inside the hold region: stay, the leave timer starts again.
    hold,
    // Outside the hold region, the linger not yet over.
    counting,
    // Outside the hold region for the linger: slide the bar away.
    hide,
};

using GateState = DwellGate::State<HoldRegionDeparture>;

// The first rule that applies: over the bar, standDown; inside the hold region, hold (both
// reset the gate, so the linger counts from the last time the pointer left the region);
// otherwise the gate advances with `now` (monotonic seconds) and the linger as its dwell, giving
// hide once it engages and counting before. The caller keeps the state for the next sample.
std::pair<Decision, GateState> sample(bool pointerOverBar, bool pointerInsideHoldRegion,
                                      const GateState& state, double now, double linger);

} // namespace AutoHideLeavePolicy

namespace BackgroundCursor {

// Asks the window server to let this program set the cursor while another application is
// active; 0 when it accepted. X11 has no such request (a program's own windows keep their cursor
// whoever is active), so this answers 1000, the status of a missing window-server function, and
// changes nothing; callers treat any status but 0 as "not available".
std::int32_t enable();

} // namespace BackgroundCursor

} // namespace vorlane
