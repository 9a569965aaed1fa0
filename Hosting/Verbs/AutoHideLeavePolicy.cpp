// The auto-hide leave decision.
#include "Hosting/Verbs/AutoHideLeavePolicy.h"

namespace vorlane {

namespace AutoHideLeavePolicy {

std::pair<Decision, GateState> sample(bool pointerOverBar, bool pointerInsideHoldRegion,
                                      const GateState& state, double now, double linger) {
    // Tested first because a pointer over the bar can also be inside the hold region around it;
    // with the tests swapped, the answer there would be hold and the caller would not be told to
    // stop tracking.
    if (pointerOverBar) {
        return {Decision::standDown, GateState::idle()};
    }
    if (pointerInsideHoldRegion) {
        return {Decision::hold, GateState::idle()};
    }
    const auto advanced = DwellGate::advance(
        state, std::optional<HoldRegionDeparture>(HoldRegionDeparture::outsideHoldRegion), now,
        linger);
    const bool engaged = advanced.engaged == HoldRegionDeparture::outsideHoldRegion;
    // The advanced state goes back with hide as well, so a caller that samples again with it
    // continues from an engaged gate, not an idle one.
    return {engaged ? Decision::hide : Decision::counting, advanced};
}

} // namespace AutoHideLeavePolicy

namespace BackgroundCursor {

std::int32_t enable() {
    return 1000;
}

} // namespace BackgroundCursor

} // namespace vorlane
