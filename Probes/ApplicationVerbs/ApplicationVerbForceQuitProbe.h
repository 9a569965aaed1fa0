// The Force Quit row of the bar's item menus and the confirmation that guards it, against fresh
// instances of the fixture editor: a window item's menu carries Force Quit after Quit, set apart
// by a divider; declining the confirmation leaves the application running and accepting it ends
// the application, after which the menu carries neither row; an application group's menu is
// exactly Quit, a divider and Force Quit; a launcher's menu carries the whole verb block; and
// the refusal report never fires while every force quit succeeds. The menus are built as a right
// click builds them and their rows chosen as a click would; no menu or alert is shown.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view applicationVerbForceQuitVariable =
    "VORLANE_PROBE_APPLICATION_VERB_FORCE_QUIT";

// The judgements of the menus' titles (in menu order, a divider's title empty), pure so that
// they read the same on every stage.
namespace ForceQuitMenuChecks {

// A row titled "Force Quit", one titled "Quit", and the first "Quit" before the first
// "Force Quit".
bool carriesForceQuitAfterQuit(const std::vector<std::string>& titles);
// The title of the row right before the first "Force Quit" (empty for a divider); "n/a" when no
// row is titled "Force Quit" or it is the first row.
std::string rowBeforeForceQuit(const std::vector<std::string>& titles);
// The row right before the first "Force Quit" is a divider.
bool forceQuitIsDivided(const std::vector<std::string>& titles);
// Exactly "Quit", a divider, "Force Quit".
bool isQuitDividerForceQuit(const std::vector<std::string>& titles);
// Every one of the titles has a row, in any order.
bool carriesEvery(const std::vector<std::string>& titles, const std::vector<std::string>& wanted);
// Neither "Quit" nor "Force Quit" has a row.
bool carriesNoQuitRow(const std::vector<std::string>& titles);
// "fired=<flag> terminated=<flag>".
std::string pressDetail(bool fired, bool terminated);

} // namespace ForceQuitMenuChecks

// The probe's entry: starts the run on the main executor; the run ends the process.
void runApplicationVerbForceQuitProbe(const ProbeRun& run);

} // namespace vorlane::probes
