// Small timing decisions of the bar surface: when the pointer has dwelled long enough in the
// reveal region to reveal a hidden bar, and whether a failed subscription of the window-reserve
// observer is tried again.
#pragma once

#include "Engine/Surface/DwellGate.h"

#include <cstdint>

namespace vorlane {

namespace RevealDwellGate {

enum class Candidate { insideRevealRegion };

// The dwell a reveal setting may take, in seconds.
inline constexpr double permittedDwellMinimum = 0.0;
inline constexpr double permittedDwellMaximum = 3.0;

// Leaving the region clears the candidate, so the dwell starts over on the next entry.
inline DwellGate::State<Candidate> advance(const DwellGate::State<Candidate>& state,
                                           bool insideRevealRegion, double now, double dwell) {
    return DwellGate::advance(
        state, insideRevealRegion ? std::optional(Candidate::insideRevealRegion) : std::nullopt,
        now, dwell);
}

} // namespace RevealDwellGate

namespace ReserveObserverSubscribeRetryDecision {

enum class NextAction { retry, giveUp };

inline NextAction next(std::int64_t attemptsSoFar, std::int64_t maxAttempts) {
    return attemptsSoFar >= maxAttempts ? NextAction::giveUp : NextAction::retry;
}

} // namespace ReserveObserverSubscribeRetryDecision

} // namespace vorlane
