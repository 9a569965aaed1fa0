// What a full render pass costs with the overlap step: a fixture bar of N windows (80 unless the
// variable says otherwise), the step optionally off, one untimed pass and then three timed ones,
// each told to re-apply every item. A report, never a speed gate: a pass fails only when it did
// not re-apply all N items, and a pass a drag skipped leaves the run unmeasured.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view overlapPerfVariable = "VORLANE_PROBE_OVERLAP_PERF";
inline constexpr std::string_view overlapPerfItemsVariable = "VORLANE_PROBE_OVERLAP_PERF_ITEMS";
inline constexpr std::string_view overlapPerfDisableVariable =
    "VORLANE_PROBE_OVERLAP_PERF_DISABLE_OVERLAP";
inline constexpr std::string_view overlapPerfTag = "OVERLAP-PERF-1";

namespace OverlapPerfProbe {

inline constexpr int defaultItems = 80;
inline constexpr int maximumItems = 10000;

// The window count: a decimal integer (an optional leading + or -, digits only, within the
// 64-bit range) from 0 to 10000; anything else, absent or empty, 80.
int itemCount(const std::optional<std::string>& text);

struct TimedPass {
    double seconds = 0;
    std::int64_t reapplied = 0;
    bool skipped = false;
};
struct Verdict {
    int status = 0;
    std::string line;
};
// "OK OVERLAP-PERF-1 items=<n> elapsed=<d1> seconds/<d2> seconds/<d3> seconds
// reapplied=<a1>/<a2>/<a3>", with " short=<k>,..." (FAIL, 1) naming each pass that re-applied
// fewer than n, then " skipped=<k>,..." (UNMEASURED, 2) naming each pass a drag skipped.
Verdict verdict(int items, const std::vector<TimedPass>& passes);

} // namespace OverlapPerfProbe

void runOverlapPerfProbe(const ProbeRun& run);

} // namespace vorlane::probes
