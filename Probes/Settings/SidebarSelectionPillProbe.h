// The sidebar selection pill check: on the inert fixture bar's settings model, the settings
// sidebar at its fitting width has each outline row drawn before and after it is selected; along
// the row's middle line the columns that changed are the pill, which must reach over the row's
// label, and on a row without a disclosure arrow leave room on its two sides within 3 points of
// each other. One synchronous pass that ends the process.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view sidebarPillVariable = "VORLANE_PROBE_SIDEBAR_PILL";
inline constexpr std::string_view sidebarPillDirVariable = "VORLANE_PROBE_SIDEBAR_PILL_DIR";
inline constexpr std::string_view sidebarPillRowVariable = "VORLANE_PROBE_SIDEBAR_PILL_ROW";

// One measured outline row; x values in the sidebar's coordinates, in points.
struct SidebarPillRow {
    std::string title;
    int level = 0;
    bool hasDisclosureTriangle = false;
    std::optional<double> pillMinX;
    std::optional<double> pillMaxX;
    double labelMinX = 0;
    double labelMaxX = 0;
};

// What the rows add up to.
struct SidebarPillTally {
    long long rows = 0;
    long long narrowerThanLabel = 0;
    long long unequalPadding = 0;
    long long leftPadUnmeasured = 0;
    long long pillMissing = 0;
};

// The row's ROW line (numbers truncated toward zero), its counts added to `tally`.
std::string sidebarPillRowLine(const SidebarPillRow& row, SidebarPillTally& tally);

// The totals line and the verdict the tally comes to: nothing measured is UNMEASURED (2); a
// selection that drew no pill on any row, a label reaching past its pill or unequal room is FAIL
// (1); else OK (0).
struct SidebarPillVerdict {
    std::string line;
    int status = 0;
};
std::string sidebarPillTotalsLine(const SidebarPillTally& tally);
SidebarPillVerdict sidebarPillVerdict(const SidebarPillTally& tally);

// The snapshot's file name for a row title: "sidebar-", the title in lower case with spaces as
// "-" and every character but letters, digits and "-" left out, then "-selected.png".
std::string sidebarPillSnapshotName(std::string_view title);

void runSidebarSelectionPillProbe(const ProbeRun& run);

} // namespace vorlane::probes
