// The settings window's list control, checked over list data of the probe's own: for each of
// five kinds of list (the section overview, compaction strategies, focus exclusions, installed
// extensions, saved groups) a short, a tall and, for extensions and groups, an empty list, each
// measured for its one table, its rows, its accessible name, its "Reset" button, its drags, its
// empty state and the eight rows it shows before it scrolls; then the extensions' and the saved
// groups' row menus driven as the list drives them. Also the picture of two extensions' row
// menus for a person to read. Nothing is shown on screen.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view settingsListVariable = "VORLANE_PROBE_SETTINGS_LIST";
inline constexpr std::string_view settingsListFolderVariable = "VORLANE_PROBE_SETTINGS_LIST_DIR";
inline constexpr std::string_view rowMenuImageVariable = "VORLANE_PROBE_EXT_ROW_MENU_IMAGE";
inline constexpr std::string_view rowMenuImageOutVariable = "VORLANE_PROBE_EXT_ROW_MENU_IMAGE_OUT";

// Whether a list of `rows` rows, drawn `rowHeight` + `rowSpacing` apart, is held to less than its
// whole height by a scroll area `scrollHeight` tall (by more than a point), and whether that is
// what eight visible rows at most call for.
struct ListCeiling {
    double unbounded = 0;
    bool capped = false;
    bool expected = false;
    bool holds() const { return capped == expected; }
};
ListCeiling listCeiling(int rows, double rowHeight, double rowSpacing, double scrollHeight);

// Both end the process (0 or 1; the picture also 2 for an output path it refuses). Main thread.
void runSettingsListControlProbe(const ProbeRun& run);
void runRowMenuImageProbe(const ProbeRun& run);

} // namespace vorlane::probes
