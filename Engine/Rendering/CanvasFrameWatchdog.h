// Turns the media canvas's per-interval frame counts into one verdict: tripped once enough
// intervals in a row fell short, so that a canvas whose page stopped drawing can be suspended.
#pragma once

#include <cstdint>

namespace vorlane {

struct CanvasFrameWatchdogBudget {
    // The least number of frames one measuring interval must see.
    std::int64_t minimumFramesPerInterval = 0;
    // How many short intervals in a row trip the watchdog; 1 or less trips on the first.
    std::int64_t consecutiveMissesToTrip = 0;

    // Fewer frames than the minimum; exactly the minimum is no miss.
    bool isMiss(std::int64_t framesObserved) const {
        return framesObserved < minimumFramesPerInterval;
    }

    bool operator==(const CanvasFrameWatchdogBudget&) const = default;
};

struct CanvasFrameWatchdogAccumulator {
    std::int64_t consecutiveMisses = 0;
    bool isTripped = false;

    // Once tripped, nothing changes until reset(). A miss extends the run and trips at the
    // budget's count; an interval that is no miss ends the run.
    void record(std::int64_t framesObserved, const CanvasFrameWatchdogBudget& budget);
    void reset();

    bool operator==(const CanvasFrameWatchdogAccumulator&) const = default;
};

} // namespace vorlane
