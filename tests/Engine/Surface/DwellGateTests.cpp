// The dwell gate: a candidate engages once it stayed for the dwell (inclusive), an engaged one
// stays engaged with its first-seen time, a change restarts the clock and no candidate resets.
#include "Engine/Surface/DwellGate.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlane {
namespace {

using State = DwellGate::State<std::string>;

TEST(DwellGate, EngagesOnceTheCandidateStayedForTheDwell) {
    State state = DwellGate::advance(State::idle(), std::optional<std::string>("A"), 10.0, 0.5);
    EXPECT_EQ(state, (State{"A", 10.0, std::nullopt}));
    state = DwellGate::advance(state, std::optional<std::string>("A"), 10.4, 0.5);
    EXPECT_EQ(state, (State{"A", 10.0, std::nullopt}));
    state = DwellGate::advance(state, std::optional<std::string>("A"), 10.5, 0.5);
    EXPECT_EQ(state, (State{"A", 10.0, "A"}));
}

TEST(DwellGate, AnEngagedCandidateComesBackUnchanged) {
    const State engaged{"A", 10.0, "A"};
    EXPECT_EQ(DwellGate::advance(engaged, std::optional<std::string>("A"), 99.0, 0.5), engaged);
    // Even a state whose candidate moved on keeps itself while the engaged one is sampled.
    const State odd{"B", 3.0, "A"};
    EXPECT_EQ(DwellGate::advance(odd, std::optional<std::string>("A"), 4.0, 0.5), odd);
}

TEST(DwellGate, ANewCandidateRestartsTheClock) {
    const State engaged{"A", 10.0, "A"};
    EXPECT_EQ(DwellGate::advance(engaged, std::optional<std::string>("B"), 12.0, 0.5),
              (State{"B", 12.0, std::nullopt}));
    // A dwell of 0 engages at the first sample.
    EXPECT_EQ(DwellGate::advance(engaged, std::optional<std::string>("B"), 12.0, 0.0),
              (State{"B", 12.0, "B"}));
}

TEST(DwellGate, NoCandidateResetsToIdle) {
    EXPECT_EQ(DwellGate::advance(State{"A", 1.0, "A"}, std::optional<std::string>(), 5.0, 0.5),
              State::idle());
}

TEST(DwellGate, ACandidateWithoutAStartTimeStartsTheClockNow) {
    const State handMade{"A", std::nullopt, std::nullopt};
    EXPECT_EQ(DwellGate::advance(handMade, std::optional<std::string>("A"), 7.0, 0.5),
              (State{"A", 7.0, std::nullopt}));
}

TEST(DwellGate, AClockRunningBackwardsNeverEngages) {
    const State counting{"A", 10.0, std::nullopt};
    EXPECT_EQ(DwellGate::advance(counting, std::optional<std::string>("A"), 9.0, 0.0),
              (State{"A", 10.0, std::nullopt}));
}

} // namespace
} // namespace vorlane
