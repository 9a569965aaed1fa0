// The held folder probe: a folder dropped between the two fixture items is pinned by the folder
// source at the drop's place, draws as a bar item, is saved in the bar state and never in the
// configuration, and resting on it opens a tower of its entries on the bar's own surface (a
// nested folder beside, an empty folder as one placeholder, a large one bounded) without raising
// a window; a vanished folder shows as missing, the reveal setting takes "expandable" away and
// the source's own setting takes the item away and brings it back.
#pragma once

#include "Platform/Scheduling/Clock.h"
#include "Probes/Kit/ProbeRun.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view folderHoldVariable = "VORLANE_PROBE_FOLDER_HOLD";
inline constexpr std::string_view folderHoldDirVariable = "VORLANE_PROBE_FOLDER_HOLD_DIR";
inline constexpr std::string_view folderHoldTag = "FOLDER-HOLD-1";
inline constexpr int folderHoldProbeNumber = 821;

// The tower's entries and the beside column are waited for this long, looked at this often.
inline constexpr platform::Duration towerDeadline = std::chrono::milliseconds(1500);
inline constexpr platform::Duration towerPoll = std::chrono::milliseconds(15);

// How many files the bounded folder holds, and how many of them its reveal shows by default.
inline constexpr std::size_t manyFolderFileCount = 25;
inline constexpr std::int64_t defaultFolderBound = 15;

// The entries the probe builds in its fixture root, each removed (with all it holds) before the
// run builds it again; every other entry of the root stays.
std::vector<std::string> folderHoldFixtureEntries();

// The probe's entry: starts the run on the main executor; the run ends the process.
void runFolderHoldProbe(const ProbeRun& run);

} // namespace vorlane::probes
