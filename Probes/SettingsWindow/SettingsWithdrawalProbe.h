// Turning an extension off takes exactly what it opened out of the settings sidebar, and turning
// it on again gives the sidebar back as it was: four built-ins are cycled one at a time over a
// settings model of the probe's own, each cycle judged by the sections that extension's own panes
// declared; then every sidebar row must open onto something. Pictures of the sidebar and of the
// Badges page go to the probe's folder; nothing is shown on screen.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlane {
class SettingsSidebarNode;
}

namespace vorlane::probes {

inline constexpr std::string_view withdrawalVariable = "VORLANE_PROBE_WITHDRAWAL";
inline constexpr std::string_view withdrawalFolderVariable = "VORLANE_PROBE_WITHDRAWAL_DIR";

// One string per row in pre-order: its title after two spaces per level of depth.
void withdrawalTitleOutline(const std::vector<std::shared_ptr<const SettingsSidebarNode>>& nodes,
                            int depth, std::vector<std::string>& into);

// The strings of `from` missing in `in`, each once, sorted.
std::vector<std::string> outlineMissing(const std::vector<std::string>& from,
                                        const std::vector<std::string>& in);

// Runs every step and ends the process (0 or 1). Main thread only.
void runSettingsWithdrawalProbe(const ProbeRun& run);

} // namespace vorlane::probes
