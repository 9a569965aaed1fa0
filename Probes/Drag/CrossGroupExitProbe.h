// While one member of a three-member user group is dragged out of it and across another group,
// the bar never shows the dragged member, neither as a loose view nor as a cell of a group, and
// never shows an identity twice: just past the member's own group, over the other group where a
// join engages at once, and after a render refresh forced while the drag is in flight. At each of
// the three moments the drag must also still be under way with the member as its dragged item,
// and every other fixture window must be shown exactly once, so a bar that dropped the drag or
// drew nothing cannot pass. The drag goes through the bar's drop target and is never dropped.
#pragma once

#include "Hosting/Interaction/DragComposer.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view crossGroupExitVariable = "VORLANE_PROBE_CROSS_GROUP_EXIT";
inline constexpr std::string_view crossGroupExitTag = "XGROUP-1";

// One item view of the bar's item container as a sample sees it.
struct ContainerViewSighting {
    std::string identity;
    bool hidden = false;
    // The member views of a group; empty for any other view.
    std::vector<ProbeMemberSurfaces::Surface> cells;
    // The start of its frame along the bar.
    double mainOrigin = 0.0;
};

struct CrossGroupCounts {
    // Shown top-level views of the member plus the member's cells shown in groups that are shown.
    int memberVisible = 0;
    // Identities shown by two or more shown top-level views.
    int duplicateIdentities = 0;
    // The other fixtures not shown exactly once, each in their given order.
    std::vector<std::string> othersNotOnce;
};

CrossGroupCounts countCrossGroupSightings(const std::vector<ContainerViewSighting>& views,
                                          const std::string& member,
                                          const std::vector<std::string>& others);

// The dragged reference's identity, then " spacesTile=" and true or false.
std::string describeDraggedRef(const DragPhase::DraggedRef& ref);

struct CrossGroupSample {
    int memberVisible = 0;
    int duplicateIdentities = 0;
    // The drag was under way with the member as its dragged item.
    bool dragHeld = false;
    bool othersOnce = false;
    std::string summary;
    // Its lines, in order.
    std::vector<std::string> diagnostic;
};

// What the bar shows of the member at this moment; reads only.
CrossGroupSample sampleCrossGroupExit(const BarController& controller, const std::string& member,
                                      const std::vector<std::string>& others,
                                      const std::string& label);

// Whether every sample saw no shown member, no duplicate, the drag held and the others once.
bool crossGroupExitHolds(const std::vector<CrossGroupSample>& samples);
// "memberVisibleMax=<n> dupIdentitiesMax=<n> dragHeldEverySample=<b> othersOnceEverySample=<b>"
// then " | " and the summaries joined by " || ".
std::string crossGroupExitDetail(const std::vector<CrossGroupSample>& samples);

// The probe's entry: starts the run on the launch's executor; the run ends the process.
void runCrossGroupExitProbe(const ProbeRun& run);

} // namespace vorlane::probes
