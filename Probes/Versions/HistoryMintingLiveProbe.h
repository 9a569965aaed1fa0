// The history minting check on the running bar: over a scratch configuration and History
// folder, a burst of edits of the settings-undo shortcut made in one turn keeps exactly one
// retained version, one more edit after a settled gap keeps a second, the newest version's file
// loads as a configuration, importing that file keeps exactly one more version, labelled
// imported and with no diff, and the stores the check found at its start keep their bytes. It
// prints the History folder's names and every index entry, so a failed run can be read
// afterwards, and steps the two edits back at the end.
#pragma once

#include "Hosting/History/HistoryIndex.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Versions/HistoryLiveStores.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view historyMintingLiveVariable = "VORLANE_PROBE_HISTORY_LIVE";
// The wait after each action: longer than the settings' settle gap, after which an edit's step
// closes and its version is kept.
inline constexpr auto historyMintingLiveWait = std::chrono::milliseconds(700);
// The burst's values in order, then the value written after the gap.
inline constexpr std::string_view historyMintingBurst[] = {"control+option+1", "control+option+2",
                                                           "control+option+3", "control+option+4"};
inline constexpr std::string_view historyMintingGapValue = "control+option+9";

// What the check drives and reads of the bar. The program's answers go to the running bar's
// settings and preset coordinators and the redirected History folder.
struct HistoryMintingSteps {
    // Writes the settings-undo command's shortcut through the settings coordinator.
    std::function<void(const std::string& value)> writeShortcut;
    // One step back through the settings coordinator.
    std::function<void()> undo;
    std::function<HistoryIndex()> loadIndex;
    // The History folder's names, sorted; empty when it cannot be listed.
    std::function<std::vector<std::string>()> listHistoryFolder;
    // The number of sources of the configuration that the version's file imports as; nothing
    // when it does not read or import.
    std::function<std::optional<std::size_t>(const std::string& filename)> snapshotSources;
    // Imports the version's file as a shared file, keeping every part this bar has.
    std::function<void(const std::string& filename)> importSnapshot;
};

// The burst, the gap, the listing and entry lines, the load and the import, each criterion
// reported as it is measured, with the wait after every action.
platform::Task<void> runHistoryMintingLegs(HistoryMintingSteps steps, platform::Executor* executor,
                                           ProbeReport* report);

// The end of every run: the prior stores' two criteria, the two steps back over the edits
// (`stepBack` once for each), then the verdict line and its status.
void finishHistoryMintingLive(ProbeReport& report, const PriorStoreReading& prior,
                              const std::function<void()>& stepBack);

// One index entry as its information line prints it.
std::string historyIndexEntryLine(const HistoryEntry& entry);

// Runs the check beside the running bar and ends the process with its verdict.
void runHistoryMintingLiveProbe(const ProbeRun& run);

} // namespace vorlane::probes
