// The probes the shell itself selects at launch: an ordered chain of environment variables, the
// first present one wins and its probe runs instead of the bar.
#pragma once

#include "Platform/Scheduling/Executor.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace vorlane::shell {

// Reads one variable of the environment; absent when it is not set. An empty value is present.
using Environment = std::function<std::optional<std::string>(const std::string& name)>;

// The running process's own environment.
Environment processEnvironment();

enum class ProbeRunMode {
    // Started on the main executor once start-up has returned.
    task,
    // Called at once; the probe ends the process with its verdict.
    synchronousEnds,
    // Called at once; the probe returns and leaves the process running for the work it queued.
    synchronousReturns,
};

struct LaunchProbeEntry {
    std::string_view variable;
    ProbeRunMode mode;
};

inline constexpr std::array<LaunchProbeEntry, 42> launchProbeChain = {{
    {"VORLANE_PROBE_LAUNCHING_MARK", ProbeRunMode::task},
    {"VORLANE_PROBE_UNRESPONSIVE_MARK", ProbeRunMode::task},
    {"VORLANE_PROBE_QUIT_FLUSH_RACE", ProbeRunMode::task},
    {"VORLANE_PROBE_DOC_DROP", ProbeRunMode::task},
    {"VORLANE_PROBE_DOCUMENT_HOLD", ProbeRunMode::task},
    {"VORLANE_PROBE_FOLDER_HOLD", ProbeRunMode::task},
    {"VORLANE_PROBE_NESTED_OPEN", ProbeRunMode::task},
    {"VORLANE_PROBE_LINK_HOLD", ProbeRunMode::task},
    {"VORLANE_PROBE_FOLDER_EXPANSION", ProbeRunMode::task},
    {"VORLANE_PROBE_FOLDER_LISTED_DRAG", ProbeRunMode::task},
    {"VORLANE_PROBE_FILE_DRAG_OUT", ProbeRunMode::task},
    {"VORLANE_PROBE_VOLUME_HOLD", ProbeRunMode::task},
    {"VORLANE_PROBE_METER_PLATE", ProbeRunMode::synchronousEnds},
    {"VORLANE_PROBE_STORAGE_SPLIT", ProbeRunMode::task},
    {"VORLANE_PROBE_STEP_COMMAND", ProbeRunMode::task},
    {"VORLANE_PROBE_HISTORY_STEP_SCRUB", ProbeRunMode::task},
    {"VORLANE_PROBE_HISTORY_STEP_LIST_DESYNC", ProbeRunMode::task},
    {"VORLANE_PROBE_HISTORY_STEP_WIRING", ProbeRunMode::synchronousEnds},
    {"VORLANE_PROBE_BAR_STEP", ProbeRunMode::task},
    {"VORLANE_PROBE_BAR_STEP_VISIBILITY", ProbeRunMode::task},
    {"VORLANE_PROBE_APPLICATION_MENU_ENTRIES", ProbeRunMode::task},
    {"VORLANE_PROBE_TRANSPORT_WINDOW_REACH", ProbeRunMode::task},
    {"VORLANE_PROBE_DOCK_ONLY_ROW_SURFACE", ProbeRunMode::task},
    {"VORLANE_PROBE_BY_APP_TRANSITION", ProbeRunMode::task},
    {"VORLANE_PROBE_GROUP_SINGLE_MEMBER_OUTLINE", ProbeRunMode::task},
    {"VORLANE_PROBE_NO_OVERRIDE", ProbeRunMode::task},
    {"VORLANE_PROBE_SHARED_EXPORT", ProbeRunMode::task},
    {"VORLANE_PROBE_MARK_PLATE", ProbeRunMode::synchronousReturns},
    {"VORLANE_PROBE_SEGMENT_CONTRAST", ProbeRunMode::synchronousEnds},
    {"VORLANE_PROBE_CAPTION_GROUND", ProbeRunMode::synchronousEnds},
    {"VORLANE_PROBE_IMPORT_REVIEW", ProbeRunMode::task},
    {"VORLANE_PROBE_PARTIAL_IMPORT", ProbeRunMode::task},
    {"VORLANE_PROBE_LOAD_STEP", ProbeRunMode::task},
    {"VORLANE_PROBE_PACKAGE_BOUNDS", ProbeRunMode::task},
    {"VORLANE_PROBE_WRITE_FAILURE", ProbeRunMode::task},
    {"VORLANE_PROBE_UNKNOWN_PART", ProbeRunMode::task},
    {"VORLANE_PROBE_CHOICE_LOAD", ProbeRunMode::task},
    {"VORLANE_PROBE_IMPORT_AUTHORITY", ProbeRunMode::task},
    {"VORLANE_PROBE_FILE_KIND", ProbeRunMode::task},
    {"VORLANE_PROBE_PART_OFFER", ProbeRunMode::task},
    {"VORLANE_PROBE_FILE_WORDS", ProbeRunMode::task},
    {"VORLANE_PROBE_PART_COVERAGE", ProbeRunMode::task},
}};

// The index of the first chain entry whose variable is present.
std::optional<std::size_t> selectLaunchProbe(const Environment& environment);

// Where a probe writes its verdict lines and how it ends the process.
struct ProbeOutput {
    std::ostream* out = nullptr;
    std::function<void(int status)> exitProcess;
};

// A probe's entry. None of the chain's probes is built yet: each entry reports that it measured
// nothing and ends the process with status 2.
void runLaunchProbe(const LaunchProbeEntry& entry, const ProbeOutput& output);

// Runs the chain: when a variable is present, starts (task mode, on the executor) or calls its
// probe and answers true; answers false when none is present.
bool runLaunchProbeChain(const Environment& environment, platform::Executor& executor,
                         ProbeOutput output);

} // namespace vorlane::shell
