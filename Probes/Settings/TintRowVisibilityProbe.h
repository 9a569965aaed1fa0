// Whether the Background page's two tint rows ("Tint", "Tint Strength") are left out of the page
// under the solid color and drawn under another kind of background, and whether the page still
// opens without them when a tint is stored beside a solid pick; the page drawn through the
// settings window's own page builder over the inert fixture bar with its built-ins loaded.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <set>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view tintRowVisibilityVariable = "VORLANE_PROBE_TINT_ROW_VISIBILITY";
inline constexpr std::string_view tintRowVisibilityFolderVariable =
    "VORLANE_PROBE_TINT_ROW_VISIBILITY_DIR";

// Whether the labels hold neither tint row; both of them.
bool labelsLackBothTintRows(const std::set<std::string>& labels);
bool labelsHoldBothTintRows(const std::set<std::string>& labels);

// Checks and ends the process (0, 1, or 2 when its evidence folder is refused). Main thread.
void runTintRowVisibilityProbe(const ProbeRun& run);

} // namespace vorlane::probes
