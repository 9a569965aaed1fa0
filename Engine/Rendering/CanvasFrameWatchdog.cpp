// Counting short intervals of the media canvas.
#include "Engine/Rendering/CanvasFrameWatchdog.h"

namespace vorlane {

// Counts misses in a row and latches the tripped state until a reset.
void CanvasFrameWatchdogAccumulator::record(std::int64_t framesObserved,
                                            const CanvasFrameWatchdogBudget& budget) {
    if (isTripped) {
        return;
    }
    if (budget.isMiss(framesObserved)) {
        ++consecutiveMisses;
        // Compared after counting: with a limit of 3, the third miss in a row trips, while a good
        // interval after two starts over.
        if (consecutiveMisses >= budget.consecutiveMissesToTrip) {
            isTripped = true;
        }
        return;
    }
    consecutiveMisses = 0;
}

void CanvasFrameWatchdogAccumulator::reset() {
    consecutiveMisses = 0;
    isTripped = false;
}

} // namespace vorlane
