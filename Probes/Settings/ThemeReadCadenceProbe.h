// The theme read cadence check, live on a real display: how long one theme reading's pair of
// strip captures takes, how many fresh and changed readings the bar's surface composite reader
// lands in ten seconds over a moving (video) and a still (image) background, how far the darkest
// and lightest luminance drift between them, how much of the strip the item row hides, and the
// canvas frame watchdog after five checks over the moving surface. Every figure is for a person
// to judge; the run passes once a capture pair landed and the reader landed a reading.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view themeReadCadenceTag = "THEME-READ-CADENCE";
// How long each surface's readings are watched, in whole seconds.
inline constexpr int themeReadWindowSeconds = 10;

// One fresh reading whose colors differ from the last one kept.
struct ThemeReadLanding {
    // Seconds from the start of the reading window.
    double at = 0;
    double darkestLuminance = 0;
    double lightestLuminance = 0;
    // "dark" or "light".
    std::string verdict;
};

// One surface's measurements.
struct ThemeReadLeg {
    std::string label;
    // Seconds, one for each pair whose two captures both landed.
    std::vector<double> pairCosts;
    std::vector<ThemeReadLanding> landings;
    bool displayAsleepAtStart = false;
};

// "dark" when the mean of the two luminances lies below the ink crossover, else "light".
std::string themeVerdictOf(double darkestLuminance, double lightestLuminance);

// The leg's label, "displayAsleepAtStart=", its cost part ("cost: n=%d avgMs=%.1f worstMs=%.1f"
// or the unmeasured text) and after " | " its drift part (by the number of landings: none, one,
// or the largest consecutive luminance deltas, the verdict flips and the verdicts).
std::string themeReadLegSummary(const ThemeReadLeg& leg);

// "watchdogHealthy=<b> consecutiveMisses=<n> budgetFPS=<fps>"; "unknown" for what could not be
// read.
std::string themeWatchdogLine(std::optional<bool> tripped, std::optional<long long> misses,
                              double budgetFPS);

// The final line and status: FAIL (1) when neither leg landed a capture pair, UNMEASURED (2) when
// the reader never landed a reading in either leg, else OK (0) with both summaries and the
// watchdog line.
struct ThemeReadVerdict {
    std::string line;
    int status = 1;
};
ThemeReadVerdict themeReadVerdict(const ThemeReadLeg& moving, const ThemeReadLeg& still,
                                  const std::string& watchdog);

// Starts the check as a task; it ends the process. Without the on-screen allowance it refuses at
// once (status 2), before anything is built. Main thread only.
void runThemeReadCadenceProbe(const ProbeRun& run);

} // namespace vorlane::probes
