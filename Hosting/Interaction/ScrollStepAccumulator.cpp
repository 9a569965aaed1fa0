// Scroll deltas into steps.
#include "Hosting/Interaction/ScrollStepAccumulator.h"

#include "Platform/Numbers/Clamp.h"

#include <cmath>

namespace vorlane {

namespace {

// An event never carries more than this many ticks; beyond it a delta is no gesture anyone made,
// and the count must stay a number the steps can be made from.
constexpr double maximumTicksPerEvent = 1000.0;

std::int64_t wholeTicks(double whole) {
    return static_cast<std::int64_t>(
        platform::clampToBand(whole, -maximumTicksPerEvent, maximumTicksPerEvent));
}

} // namespace

ScrollStepAccumulator::ScrollStepAccumulator(std::int64_t sensitivity)
    : sensitivity_(platform::clampToBand(sensitivity, sensitivityMinimum, sensitivityMaximum)) {}

std::vector<GestureDirection> ScrollStepAccumulator::feed(double mainAxisDelta, bool isPrecise,
                                                          bool momentum) {
    if (momentum || !std::isfinite(mainAxisDelta)) {
        return {};
    }
    std::int64_t ticks = 0;
    if (isPrecise) {
        tickRemainder_ += mainAxisDelta;
        const double whole = std::trunc(tickRemainder_ / pointsPerTick);
        tickRemainder_ -= whole * pointsPerTick;
        ticks = wholeTicks(whole);
    } else {
        ticks = mainAxisDelta > 0.0 ? 1 : (mainAxisDelta < 0.0 ? -1 : 0);
    }
    if (ticks == 0) {
        return {};
    }
    stepRemainder_ += ticks;
    // Whole steps toward the sign of the remainder; what is left stays within one step.
    const std::int64_t whole = stepRemainder_ / sensitivity_;
    stepRemainder_ -= whole * sensitivity_;
    const auto direction = whole > 0 ? GestureDirection::mainEnd : GestureDirection::mainStart;
    return std::vector<GestureDirection>(static_cast<std::size_t>(whole > 0 ? whole : -whole),
                                         direction);
}

void ScrollStepAccumulator::reset() {
    tickRemainder_ = 0.0;
    stepRemainder_ = 0;
}

} // namespace vorlane
