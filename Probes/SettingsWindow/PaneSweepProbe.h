// The pane sweep: on the inert fixture bar with its built-in extensions loaded, every destination
// of the settings window is drawn where no window shows it (optionally as a picture), counted
// (sections, controls, label-column labels, widest label) and checked for a caption on every
// control row; every leaf of the sidebar must open onto a destination, and every built-in the bar
// asked to load must have activated. One synchronous pass that ends the process.
#pragma once

#include "Hosting/Settings/SettingsHostModel.h"
#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view paneSweepVariable = "VORLANE_PROBE_PANES";
inline constexpr std::string_view paneSweepDirVariable = "VORLANE_PROBE_PANES_DIR";

// The picture's file name of a destination: "pane-", the id lowercased with every space and then
// every "/" made "-", then ".png".
std::string paneSweepImageName(const std::string& destinationID);
// "<parent title> > <title>" for a subpage, else the title.
std::string paneSweepLabel(const SettingsRenderedDestination& destination);
// A leaf's title; a node with children as "Title[child, child]", depth first.
std::string describePaneSweepNode(const SettingsSidebarNode& node);
// The titles of the leaves, depth first, whose entry the model opens onto no destination; a node
// with children is not looked up itself.
std::vector<std::string> sidebarLeavesOpeningNothing(const SettingsHostModel::SidebarNodes& nodes,
                                                     const SettingsHostModel& model);
// "UNCAPTIONED: <pane> | <label>" for every row of the destination's sections, in order, whose
// control carries no caption (an empty caption is one).
std::vector<std::string> uncaptionedRowLines(const SettingsRenderedDestination& destination);

void runPaneSweepProbe(const ProbeRun& run);

} // namespace vorlane::probes
