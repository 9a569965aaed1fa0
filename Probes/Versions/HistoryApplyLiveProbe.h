// The history apply check on the running bar: over a scratch configuration and History folder,
// two shipped presets are applied and kept as retained versions, a third is applied, and the
// versions are previewed, reselected, reverted and committed through the preset coordinator. A
// preview shows a version live without writing the configuration or keeping a version, a revert
// goes back to the state before the first preview, a commit applies, saves and keeps exactly
// one automatic version with a real diff, an unchanged commit keeps nothing, a preview and a
// commit issued together leave only the commit's effect, and the stores the check found at its
// start keep their bytes.
#pragma once

#include "Hosting/History/HistoryEntry.h"
#include "Hosting/History/HistoryIndex.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Versions/HistoryLiveStores.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view historyApplyLiveVariable = "VORLANE_PROBE_HISTORY_APPLY_LIVE";
// The wait after each action on the live bar: longer than an apply, its save and its mint take.
inline constexpr auto historyApplyLiveWait = std::chrono::milliseconds(700);

// The item sizes that tell the three shipped presets apart: the dock-like one (version A), the
// taskbar with icons at the start (version B) and the centred taskbar (the state before any
// preview).
inline constexpr double dockItemSize = 44;
inline constexpr double startTaskbarItemSize = 32;
inline constexpr double centredTaskbarItemSize = 36;

// What the check drives and reads of the bar. The program's answers go to the running bar's
// preset coordinator and the redirected stores.
struct HistoryApplySteps {
    // Applies the shipped preset of that index (0 dock-like, 1 start taskbar, 2 centred
    // taskbar) with saving on.
    std::function<bool(int preset)> applyShippedPreset;
    // The shipped preset's identifier, as the setup's mint criteria name it.
    std::function<std::string(int preset)> shippedPresetIdentifier;
    std::function<void()> persist;
    // An automatic retained version of the live configuration, deduplicated; nothing when none
    // was kept.
    std::function<std::optional<HistoryEntry>()> mint;
    std::function<bool(const HistoryEntry&)> preview;
    std::function<void()> revertPreview;
    std::function<bool(const HistoryEntry&)> commit;
    // The live configuration's item size.
    std::function<double()> liveItemSize;
    std::function<std::optional<std::string>()> activePresetName;
    std::function<HistoryIndex()> loadIndex;
    // The redirected configuration file's bytes, and the item size it imports with (nothing
    // when it does not read or import).
    std::function<StoredBytes()> readConfiguration;
    std::function<std::optional<double>()> persistedItemSize;
};

// The setup and the preview, reselect, revert, commit, dedupe and overlap legs, each criterion
// reported as it is measured, with the wait after every action. A setup mint that keeps nothing
// ends the legs at once with its criterion failed.
platform::Task<void> runHistoryApplyLegs(HistoryApplySteps steps, platform::Executor* executor,
                                         ProbeReport* report);

// The end of every run: the prior stores' two lines (no detail on a pass; what changed in the
// History folder on a failure), then the verdict line and its status.
void finishHistoryApplyLive(ProbeReport& report, const PriorStoreReading& prior);

// Runs the check beside the running bar and ends the process with its verdict.
void runHistoryApplyLiveProbe(const ProbeRun& run);

} // namespace vorlane::probes
