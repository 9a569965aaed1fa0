// Where a minimized window's member sits inside its group, as the full-screen signifier's
// "minimized-window-placement" setting decides (MINIMIZED-FOLD): two fixture groups of overlap
// members on a fixture bar, the setting flipped back and forth, and six legs read through the
// render pass: the members it draws (all three where the minimized one keeps its place, the two
// others once it folds), the member list it keeps (still three), the folded member still
// reachable, a group of minimized members only never emptied, and the member views the group's
// item view really holds across a refresh (three, then two). Two pictures of the group's view go
// to the evidence folder. One verdict line.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view minimizedFoldVariable = "VORLANE_PROBE_MINIMIZED_FOLD";
inline constexpr std::string_view minimizedFoldFolderVariable = "VORLANE_PROBE_MINIMIZED_FOLD_DIR";

namespace MinimizedFoldChecks {

inline constexpr std::string_view tag = "MINIMIZED-FOLD";

struct Legs {
    bool legA = false;
    bool foldedDrawn = false;
    bool rawFound = false;
    int rawCount = 0;
    bool notReachable = true;
    bool legD = false;
    bool legE = false;
    int kept = 0;
    int folded = 0;
};
// Leg B wants the stored list at 3 beside the folded drawn list, leg F 3 kept views then 2.
bool legB(const Legs& legs);
bool legF(const Legs& legs);
bool passed(const Legs& legs);
// "legA(keeps-place-draws-3)=<b>; legB(folds-to-2,raw-stash=<n|-1>)=<b>; ...; images=<folder>".
std::string detail(const Legs& legs, const std::string& images);

} // namespace MinimizedFoldChecks

// The probe's entry; the run ends the process.
void runMinimizedFoldProbe(const ProbeRun& run);

} // namespace vorlane::probes
