// Turns a stream of scroll deltas into discrete steps along the bar: fine (precise) deltas
// become wheel-equivalent ticks of 12 points, a configurable number of ticks makes one step, and
// momentum after the fingers lift adds nothing. The scroll router keeps one on the main thread.
#pragma once

#include "Engine/Surface/GestureDirection.h"

#include <cstdint>
#include <vector>

namespace vorlane {

class ScrollStepAccumulator {
public:
    static constexpr std::int64_t sensitivityMinimum = 1;
    static constexpr std::int64_t sensitivityMaximum = 5;
    static constexpr std::int64_t defaultSensitivity = 1;
    static constexpr double pointsPerTick = 12.0;

    // Clamps the sensitivity to 1...5; both remainders start at zero.
    explicit ScrollStepAccumulator(std::int64_t sensitivity = defaultSensitivity);

    // The steps this event makes, in order: mainEnd for positive deltas, mainStart for negative
    // ones. Momentum gives none and changes nothing. A precise delta adds to the point remainder
    // and makes a tick per whole 12 points either way. A wheel event is one tick in the direction
    // of its sign, whatever its size (a fast wheel's +3 lines included), so one notch never steps
    // through several windows; the event translation already gathers a fine wheel's fractions
    // into whole notches.
    std::vector<GestureDirection> feed(double mainAxisDelta, bool isPrecise, bool momentum);
    // Drops what has gathered; the sensitivity stays.
    void reset();

    std::int64_t sensitivity() const { return sensitivity_; }
    double tickRemainder() const { return tickRemainder_; }
    std::int64_t stepRemainder() const { return stepRemainder_; }

private:
    std::int64_t sensitivity_;
    double tickRemainder_ = 0.0;
    std::int64_t stepRemainder_ = 0;
};

} // namespace vorlane
