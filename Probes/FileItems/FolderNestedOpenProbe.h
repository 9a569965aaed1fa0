// The folder nested open probe: a folder held on a two-application fixture bar holds "top.txt"
// and a folder "Nested" with two files. Under the hover tower's default "beside" mode a rest on
// "Nested" opens a second column beside the first, in the same panel, holding the nested files,
// while the first column keeps its rows and the panel grows; moving back onto "top.txt" closes
// it; the entry vends its own "activate" and no window verb. Under "in-place" a rest opens
// nothing and a click replaces the shown entries with the nested folder's. No window is raised
// on the way.
#pragma once

#include "Engine/Configuration/SettingsBag.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Model/TextSet.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view nestedOpenVariable = "VORLANE_PROBE_NESTED_OPEN";
inline constexpr std::string_view nestedOpenDirVariable = "VORLANE_PROBE_NESTED_OPEN_DIR";
inline constexpr std::string_view nestedOpenFolderName = "vorlane-nested-open";
inline constexpr std::string_view nestedOpenTag = "NESTED-OPEN-1";
inline constexpr int nestedOpenProbeNumber = 857;

// The probe's judgements over what it read, pure so they read the same on every stage.
namespace NestedOpenChecks {

inline constexpr std::string_view heldFolderName = "Held Folder";
inline constexpr std::string_view nestedFolderName = "Nested";
inline constexpr std::string_view topFileName = "top.txt";
inline constexpr std::string_view nestedOneName = "nested-one.txt";
inline constexpr std::string_view nestedTwoName = "nested-two.txt";

struct Verdict {
    bool passed = false;
    std::string detail;

    bool operator==(const Verdict&) const = default;
};

// How the hover tower's bag opens an entry with contents of its own: "beside" or "in-place".
std::string nestedOpenMode(const SettingsBag& bag);

// "default-is-beside" and "in-place-selectable".
Verdict defaultIsBeside(const std::string& mode);
Verdict inPlaceSelectable(const std::string& mode);
// "surface-opens": the panel shows and the titles hold "Nested".
Verdict surfaceOpens(bool panelVisible, const std::set<std::string>& titles);
// "beside-opens": the column came in time, anchored at the nested entry.
Verdict besideOpens(bool openedInTime, const std::optional<ItemIdentity>& anchor,
                    const ItemIdentity& nested, std::size_t rows);
// "beside-holds-the-entries": some row ends with each nested file's name.
Verdict besideHoldsTheEntries(const std::vector<std::string>& rows);
// "beside-keeps-what-was-shown": the first column's rows are the same, in the same order.
Verdict besideKeepsWhatWasShown(const std::vector<std::string>& before,
                                const std::vector<std::string>& after);
// "beside-is-one-surface": the panel shows, the sub-surface is open, the program shows the
// tower's panel exactly once and no panel more than before the rest.
Verdict besideIsOneSurface(bool panelVisible, bool coordinatorOpen, int towerPanelShown,
                           std::size_t panelsBefore, std::size_t panelsAfter);
// "beside-grows-the-panel": the panel is wider than before the rest.
Verdict besideGrowsThePanel(const platform::Rect& before, const platform::Rect& after);
// "beside-no-window" and "in-place-no-window": nothing was raised.
Verdict besideNoWindow(const std::vector<ItemIdentity>& raised);
Verdict inPlaceNoWindow(const std::vector<ItemIdentity>& raised);
// "beside-closes-on-move-back": no column is anchored after the move.
Verdict besideClosesOnMoveBack(const ItemIdentity& sibling,
                               const std::optional<ItemIdentity>& anchor);
// "beside-click-reaches-the-entrys-own-activate" and "beside-click-is-not-a-window-raise", over
// the nested entry's keys (none: the tower no longer holds it).
Verdict clickReachesOwnActivate(const std::optional<TextSet>& keys);
Verdict clickIsNotAWindowRaise(const std::optional<TextSet>& keys);
// "in-place-ignores-a-rest".
Verdict inPlaceIgnoresARest(const std::optional<ItemIdentity>& anchor);
// "in-place-replaces": the panel shows the nested files and no longer "top.txt".
Verdict inPlaceReplaces(bool panelVisible, const std::set<std::string>& titles);

// The first row identity that is not the nested entry's; none when every row is.
std::optional<std::string> siblingRow(const std::vector<std::string>& rows,
                                      const ItemIdentity& nested);

// The fixed text of what this probe cannot see.
std::string blindSpot();
// The verdict's detail: "failed=[a,b] display-asleep=<b> " and the blind spot.
std::string verdictDetail(const std::vector<std::string>& failed, bool displayAsleep);

} // namespace NestedOpenChecks

// The run on a stage of its own (the program's, or a test's on virtual time): it ends through the
// run's output, never by returning a verdict.
platform::Task<void> runFolderNestedOpen(ProbeRun run, ProbeBarStage stage);

// The probe's entry: starts the run on the launch's executor; the run ends the process.
void runFolderNestedOpenProbe(const ProbeRun& run);

} // namespace vorlane::probes
