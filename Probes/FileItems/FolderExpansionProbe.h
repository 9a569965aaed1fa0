// The folder expansion probe: a folder held on a one-application fixture bar, with two files
// written a little over a second apart, opens its hover tower by name ascending in a list; its
// own right-click menu carries the folder preference rows; sorting by date modified, descending,
// through its verbs puts the newer file first; the grid presentation still opens; the off
// presentation withdraws "expandable" but keeps "activate" and a rest opens nothing; and the
// folder with its choice is saved in the bar state, never in the configuration. The two files
// are named so that name order and date order disagree, so neither sort can pass for the other.
#pragma once

#include "Engine/Model/TextSet.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view folderExpansionVariable = "VORLANE_PROBE_FOLDER_EXPANSION";
inline constexpr std::string_view folderExpansionDirVariable = "VORLANE_PROBE_FOLDER_EXPANSION_DIR";
inline constexpr std::string_view folderExpansionFolderName = "vorlane-folder-expansion";
inline constexpr std::string_view folderExpansionTag = "FOLDER-EXPANSION-1";
inline constexpr int folderExpansionProbeNumber = 822;

// The probe's judgements over what it read, pure so they read the same on every stage.
namespace FolderExpansionChecks {

// The held folder's name, and its two files in the order they are written.
inline constexpr std::string_view heldFolderName = "Sorted";
inline constexpr std::string_view writtenFirstName = "aaa-written-first.txt";
inline constexpr std::string_view writtenSecondName = "zzz-written-second.txt";

struct Verdict {
    bool passed = false;
    std::string detail;

    bool operator==(const Verdict&) const = default;
};

// By name, ascending: the file written first, then the second.
std::vector<std::string> expectedDefaultOrder();
// By date modified, descending: the file written second, then the first.
std::vector<std::string> expectedNewestFirstOrder();

// "frame1-default-sort": the titles read exactly the default order.
Verdict defaultSort(const std::vector<std::string>& titles);
// "menu-reachable": the menu titles hold "Show as Grid", "Sort by Kind" and "Don't Open on Hover".
Verdict menuReachable(const std::vector<std::string>& titles);
// "frame3-date-modified-descending": the titles read exactly the newest-first order.
Verdict newestFirst(const std::vector<std::string>& titles);
// "frame2-grid-opens".
Verdict gridOpens(bool panelVisible);
// "frame4-off": the resolved item's keys lack "expandable" and hold "activate"; an item that did
// not resolve fails, read as vending "expandable" and no "activate".
Verdict offCapabilities(const std::optional<TextSet>& keys);
// "frame4-hover-opens-nothing".
Verdict offRestOpensNothing(bool panelVisible);

} // namespace FolderExpansionChecks

// The run on a stage of its own (the program's, or a test's on virtual time): it ends through the
// run's output, never by returning a verdict.
platform::Task<void> runFolderExpansion(ProbeRun run, ProbeBarStage stage);

// The probe's entry: starts the run on the launch's executor; the run ends the process.
void runFolderExpansionProbe(const ProbeRun& run);

} // namespace vorlane::probes
