// The "Keep on the bar" row, checked on a fixture bar showing a disposable editor's window: the
// running application's menu offers it and choosing it adds the application to the launchers;
// kept, the same place reads "Stop keeping it on the bar" with no mark; the application stays
// as a launcher once it quits and that launcher offers the counterpart row, which removes the
// pin and the launcher with it; a pin survives a second bar reading the same stored state; the
// row's setting turned off leaves neither row nor gap; and the pin reaches the bar-state file,
// never the configuration file.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view applicationKeepVariable = "VORLANE_PROBE_APPLICATION_KEEP";
inline constexpr std::string_view keepEvidenceVariable = "VORLANE_PROBE_KEEP_EVIDENCE_DIR";

inline constexpr std::string_view keepRowTitle = "Keep on the bar";
inline constexpr std::string_view unkeepRowTitle = "Stop keeping it on the bar";

// Whether the titles hold the one keep title and not the other.
bool offersOnly(const std::vector<std::string>& titles, std::string_view wanted,
                std::string_view unwanted);

// The row turned off left no gap: the titles without it equal the titles with it once every keep
// row is taken out (order and separators' empty titles included), and both menus hold as many
// separators.
bool leavesNoGap(const std::vector<std::string>& titlesOn,
                 const std::vector<std::string>& titlesOff, std::size_t separatorsOn,
                 std::size_t separatorsOff);

// Why a folder may not receive the evidence copies (their names are the stores' own, and
// whatever stands there is replaced): it is or lies inside the support folder or the launch's
// store root. Empty when it may.
std::string evidenceFolderRefusal(const std::filesystem::path& folder,
                                  const std::vector<std::filesystem::path>& protectedFolders);

// "OK APPLICATION-KEEP every driven criterion held. unmeasured: <entries or none>" or
// "FAIL APPLICATION-KEEP failed: <names joined by ", ">".
std::string applicationKeepVerdictLine(const std::vector<std::string>& failures,
                                       const std::vector<std::string>& unmeasured);

// The probe's entry: starts the run on the launch's executor; the run ends the process.
void runApplicationKeepProbe(const ProbeRun& run);

} // namespace vorlane::probes
