// The theme read cadence check's words: a leg's cost and drift by what it landed, the verdict of
// the reading against the ink crossover, and the final line's three outcomes.
#include "Probes/Settings/ThemeReadCadenceProbe.h"

#include "Engine/Rendering/Contrast.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

// The verdict comes from `themeVerdictOf` on the same two extremes, so the `verdicts=` and
// `verdictFlips=` texts expected below rest on the crossover that the first test checks. The
// leading 0.5 is the same for every landing, so no expected text differs because of it.
ThemeReadLanding landing(double darkest, double lightest) {
    return {0.5, darkest, lightest, themeVerdictOf(darkest, lightest)};
}

// Every case is built from the crossover constant rather than a literal, so the test keeps its
// meaning if the constant moves.
TEST(ThemeReadCadenceSummaryTest, TheVerdictTurnsAtTheInkCrossover) {
    const double crossover = Contrast::inkCrossover;
    EXPECT_EQ(themeVerdictOf(crossover - 0.01, crossover - 0.01), "dark");
    // A mean exactly on the crossover belongs to the light side.
    EXPECT_EQ(themeVerdictOf(crossover, crossover), "light");
    // The mean decides: a dark and a light extreme around the crossover.
    EXPECT_EQ(themeVerdictOf(0.0, 2 * crossover - 0.02), "dark");
    // The mean here is crossover + 0.01, and in the line above crossover - 0.01. The dark extreme
    // is 0.0 in both, so a rule that looked at one extreme alone could not satisfy both lines.
    EXPECT_EQ(themeVerdictOf(0.0, 2 * crossover + 0.02), "light");
}

// Durations go in as seconds and come out as milliseconds: 0.010 and 0.030 give avgMs=20.0 and
// worstMs=30.0. A leg with no pair, or with fewer than two landings, gets words instead of a zero,
// so that "not measured" can't be read as "no cost" or "no drift".
TEST(ThemeReadCadenceSummaryTest, ALegSaysWhatItLandedAndNothingMore) {
    struct Case {
        ThemeReadLeg leg;
        std::string summary;
    };
    // In the three-landing case the darkest values step by 0.25 and 0.20, the lightest by 0.02 and
    // 0.38, and the larger step of each is printed; first against last would give only 0.05 for
    // the darkest. The means 0.075, 0.21 and 0.30 read dark, light, light, which is one flip. In
    // the last case the lightest value falls, yet its delta prints as a positive 0.0100.
    const Case cases[] = {
        {{"still (image)", {}, {}, true},
         "still (image): displayAsleepAtStart=true cost=unmeasured (no capture pair landed) | "
         "drift: UNMEASURED (the reader never landed a single reading in 10s; see VORLANE_DEBUG "
         "for the absent cause, most commonly nothing-exposed when the item row covers the "
         "whole strip)"},
        {{"still (image)", {0.010, 0.030}, {landing(0.05, 0.05)}, false},
         "still (image): displayAsleepAtStart=false cost: n=2 avgMs=20.0 worstMs=30.0 | drift: "
         "landings=1, no second reading landed in 10s to compare against (a baseline, not a "
         "measured drift of 0)"},
        // Deltas between consecutive landings only: 0.05 -> 0.30 -> 0.10 for the darkest.
        {{"moving (video)",
          {0.0125},
          {landing(0.05, 0.10), landing(0.30, 0.12), landing(0.10, 0.50)},
          false},
         "moving (video): displayAsleepAtStart=false cost: n=1 avgMs=12.5 worstMs=12.5 | drift: "
         "landings=3 maxDarkestLuminanceDelta=0.2500 maxLightestLuminanceDelta=0.3800 "
         "verdictFlips=1 verdicts=dark,light,light"},
        {{"moving (video)", {0.004}, {landing(0.01, 0.02), landing(0.02, 0.01)}, false},
         "moving (video): displayAsleepAtStart=false cost: n=1 avgMs=4.0 worstMs=4.0 | drift: "
         "landings=2 maxDarkestLuminanceDelta=0.0100 maxLightestLuminanceDelta=0.0100 "
         "verdictFlips=0 verdicts=dark,dark"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(themeReadLegSummary(c.leg), c.summary);
    }
    // The first argument is the unhealthy state, so the printed `watchdogHealthy` is its inverse.
    EXPECT_EQ(themeWatchdogLine(false, 0, 30.0),
              "watchdogHealthy=true consecutiveMisses=0 budgetFPS=30.0");
    EXPECT_EQ(themeWatchdogLine(true, 4, 12.5),
              "watchdogHealthy=false consecutiveMisses=4 budgetFPS=12.5");
    // Absent values print as unknown and don't fall back to healthy or to 0 misses.
    EXPECT_EQ(themeWatchdogLine(std::nullopt, std::nullopt, 30.0),
              "watchdogHealthy=unknown consecutiveMisses=unknown budgetFPS=30.0");
}

// The status is 0 for OK, 1 for FAIL and 2 for UNMEASURED.
TEST(ThemeReadCadenceSummaryTest, ThePassNeedsALandedPairAndALandedReading) {
    const ThemeReadLeg nothing{"moving (video)", {}, {}, false};
    const ThemeReadLeg pairsOnly{"moving (video)", {0.01}, {}, false};
    const ThemeReadLeg readOnly{"still (image)", {}, {landing(0.2, 0.3)}, false};
    const ThemeReadLeg both{"still (image)", {0.01}, {landing(0.2, 0.3)}, false};
    struct Case {
        ThemeReadLeg moving, still;
        int status;
        std::string start;
    };
    // The missing pair is reported first: a reading without any pair is still a FAIL. The pair and
    // the reading may come from different legs, as when `pairsOnly` and `readOnly` together pass,
    // or both from the still leg while the moving one landed nothing.
    const Case cases[] = {
        {nothing, readOnly, 1,
         "FAIL THEME-READ-CADENCE neither leg landed a single capture pair, nothing measured"},
        {pairsOnly, pairsOnly, 2,
         "UNMEASURED THEME-READ-CADENCE unmeasured=every-leg reason=the surface composite reader "
         "never landed a reading"},
        {pairsOnly, readOnly, 0, "OK THEME-READ-CADENCE moving (video): "},
        {nothing, both, 0, "OK THEME-READ-CADENCE moving (video): "},
    };
    for (const auto& c : cases) {
        const auto verdict = themeReadVerdict(c.moving, c.still, "watchdogHealthy=true");
        EXPECT_EQ(verdict.status, c.status) << verdict.line;
        EXPECT_TRUE(verdict.line.starts_with(c.start)) << verdict.line;
    }
    // The full line is the moving summary, the still summary and the watchdog text, in that order,
    // joined by " || ".
    const auto passed = themeReadVerdict(pairsOnly, both, "watchdogHealthy=true");
    EXPECT_EQ(passed.line, "OK THEME-READ-CADENCE " + themeReadLegSummary(pairsOnly) + " || " +
                               themeReadLegSummary(both) + " || watchdogHealthy=true");
}

} // namespace
} // namespace vorlane::probes
