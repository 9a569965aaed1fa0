// Engages a candidate (the item, zone or region under the pointer) only once the same candidate
// has stayed put for a dwell time, and forgets it as soon as the candidate changes or vanishes.
// A pure step over a small state the caller keeps between samples.
#pragma once

#include <optional>

namespace vorlane {

namespace DwellGate {

// The dwell times a setting may choose, in the unit of the times given to advance().
inline constexpr double permittedDwellMinimum = 0.0;
inline constexpr double permittedDwellMaximum = 3.0;

template <class Candidate> struct State {
    // The candidate of the last sample.
    std::optional<Candidate> candidate;
    // When that candidate was first seen.
    std::optional<double> since;
    // The candidate that completed its dwell.
    std::optional<Candidate> engaged;

    static State idle() { return {}; }

    bool operator==(const State&) const = default;
};

// The next state for a sample: no candidate resets to idle; a sample of the engaged candidate
// leaves the state as it is (its first-seen time included); otherwise the clock runs on for the
// same candidate and restarts for a new one, and the candidate engages once now - since reaches
// the dwell (inclusive), so a dwell of 0 engages at the first sample.
template <class Candidate>
State<Candidate> advance(const State<Candidate>& state, const std::optional<Candidate>& candidate,
                         double now, double dwell) {
    if (!candidate) {
        return State<Candidate>::idle();
    }
    if (state.engaged && *state.engaged == *candidate) {
        return state;
    }
    const double since =
        state.candidate && *state.candidate == *candidate && state.since ? *state.since : now;
    const bool engages = now - since >= dwell;
    return State<Candidate>{candidate, since, engages ? candidate : std::nullopt};
}

} // namespace DwellGate

} // namespace vorlane
