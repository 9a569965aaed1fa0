// The lifecycle full-cycle probe: fifteen built-in extension units switched off on a fixture bar,
// through the path the Extensions page uses, withdraw (neither an active row nor live
// contributions), switched on again come back live, and the extension list ends with as many rows
// as it began with and none twice. Pictures of the Extensions list and of the settings sidebar
// are left before, between and after the two passes.
#pragma once

#include "Hosting/Extensions/InstalledExtension.h"
#include "Probes/Kit/ProbeRun.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view lifecycleCycleVariable = "VORLANE_PROBE_LIFECYCLE_CYCLE";
inline constexpr std::string_view lifecycleCycleDirVariable = "VORLANE_PROBE_LIFECYCLE_CYCLE_DIR";
inline constexpr std::string_view lifecycleCycleTag = "lifecycle-cycle";

// The units the probe cycles, in order; the last is the grouped window source when grouping is
// active at the start, else the plain one.
std::vector<std::string> cyclableUnits(bool groupedActive);

// The cyclable units still running: an active row, or contributions still live.
std::set<std::string> activeCyclable(const std::vector<std::string>& cyclable,
                                     const std::vector<InstalledExtension>& rows,
                                     const std::function<bool(const std::string&)>& live);
// The cyclable units back: an active row and live contributions.
std::set<std::string> reactivatedCyclable(const std::vector<std::string>& cyclable,
                                          const std::vector<InstalledExtension>& rows,
                                          const std::function<bool(const std::string&)>& live);
// Whether no two rows share an identifier.
bool noDuplicateRows(const std::vector<InstalledExtension>& rows);

void runLifecycleCycleProbe(const ProbeRun& run);

} // namespace vorlane::probes
