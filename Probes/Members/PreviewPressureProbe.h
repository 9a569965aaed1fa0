// A Space preview container takes part in the bar's compaction (PREVIEW-PRESSURE-1): 220 plain
// windows at home, each of its own application, shrink the bar's items, and the container over
// the away Space's three windows then holds its members shrunk below the item size, in one row,
// shorter along the bar than three full-size members 4 points apart. A bar configured without
// the Spaces source measures nothing. One verdict line.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view previewPressureVariable = "VORLANE_PROBE_PREVIEW_PRESSURE";

namespace PreviewPressureChecks {

inline constexpr std::string_view tag = "PREVIEW-PRESSURE-1";
inline constexpr std::string_view blindSpot = "synthetic-plain-run-one-window-per-app";

struct PressureReading {
    double itemSize = 0;
    // Each shrunk item's icon side, none where the table gives none.
    std::vector<std::optional<double>> sides;
    // The members' cross extents and cross origins, in member order.
    std::vector<double> memberCross;
    std::vector<double> memberCrossOrigins;
    double containerMain = 0;
    // The away windows the container shows.
    int awayWindows = 3;
};
struct PressureVerdict {
    bool pressureIsReal = false;
    bool membersCompacted = false;
    bool singleRow = false;
    bool belowUndegraded = false;
    double undegradedMain = 0;
    bool passed = false;
};
// itemSize x n + (n - 1) x 4 is the container at full size.
PressureVerdict judge(const PressureReading& reading);
std::string detail(const PressureReading& reading, const PressureVerdict& verdict);

} // namespace PreviewPressureChecks

// The probe's entry; the run ends the process.
void runPreviewPressureProbe(const ProbeRun& run);

} // namespace vorlane::probes
