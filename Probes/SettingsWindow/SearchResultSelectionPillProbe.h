// The search result selection pill check: on the inert fixture bar's settings model, a sidebar at
// its fitting width searched for "e" has each result row drawn before and after it is selected;
// along the row's middle line the columns that changed are the pill, which must enclose the row's
// text with paddings on its two sides within 3 points of each other. One synchronous pass that
// ends the process.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view searchPillVariable = "VORLANE_PROBE_SEARCH_PILL";
inline constexpr std::string_view searchPillDirVariable = "VORLANE_PROBE_SEARCH_PILL_DIR";
inline constexpr std::string_view searchPillRowVariable = "VORLANE_PROBE_SEARCH_PILL_ROW";

// One measured result row; x values in the sidebar's coordinates, in points.
struct PillRowMeasurement {
    std::string controlLabel;
    std::optional<double> pillMinX;
    std::optional<double> pillMaxX;
    double contentMinX = 0;
    double contentMaxX = 0;
    bool truncated = false;
};

// What the rows add up to.
struct PillTally {
    long long rows = 0;
    long long narrowerThanContent = 0;
    long long unequalPadding = 0;
    long long rightEdgeUnmeasured = 0;
    long long pillMissing = 0;
};

// The row's detail as its ROW line prints it (numbers truncated toward zero), its counts added
// to `tally`.
std::string pillRowDetail(const PillRowMeasurement& row, PillTally& tally);

// The row the picture shows selected: a signed decimal integer (an optional sign and one or more
// digits, nothing else, within 64 bits); 0 for an absent value or any other text.
long long pillPictureRow(const std::optional<std::string>& value);

void runSearchResultSelectionPillProbe(const ProbeRun& run);

} // namespace vorlane::probes
