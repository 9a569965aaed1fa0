// Switching window grouping off reaches the bar's item views: once grouping goes from on to off
// and the bar draws again, no view that stood for a group may be left on the bar. A render pass
// whose dirty gate missed the switch, or that found an old group view again where it stood,
// would leave one behind. The probe switches grouping on over two windows, checks that a group
// view shows, switches it off and reads the views again. One verdict line.
#pragma once

#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Seam/BarHandle.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view groupingSwitchVariable = "VORLANE_PROBE_GROUPING_SWITCH";
// The one application both fixture windows belong to.
inline constexpr std::string_view groupingSwitchFixtureOwner = "app.vorlane.probe.grouping";

namespace GroupingSwitchChecks {

inline constexpr std::string_view criterion = "GROUP-SWITCH-1";

// Whether any of the identities is a group's ("group:" at its start).
bool showsGroupView(const std::vector<std::string>& identities);

struct Reading {
    // A group view showed while grouping was on.
    bool groupedPrecondition = false;
    // A group view still shows after grouping went off.
    bool staleGroupViewAfterFlatSwitch = false;
    // The top-level identities after the switch back, in the render pass's order.
    std::vector<std::string> flatIdentities;
};

// The reading from the identities shown grouped and then flat.
Reading readingOf(const std::vector<std::string>& grouped, const std::vector<std::string>& flat);
// A group view showed grouped, and none is left flat.
bool passed(const Reading& reading);
// "groupedPrecondition=<b> staleGroupViewAfterFlatSwitch=<b> flatIdentities=["a", "b"]".
std::string detail(const Reading& reading);

} // namespace GroupingSwitchChecks

struct GroupingSwitchRun {
    // Null when no bar could be built; the stores are then already restored.
    std::shared_ptr<BarController> bar;
    GroupingSwitchChecks::Reading reading;
};

// Isolates the stores, builds and starts the bar over windows "a" and "b" of one application
// off screen (unless the stage allows on-screen running), then switches grouping on and off, each
// switch followed by a 300 ms wait and one render pass (none while a drag is in flight), reading
// the top-level views after each. The bar is left running for the caller to stop.
platform::Task<GroupingSwitchRun>
measureGroupingSwitch(ProbeBarStage stage = ProbeBarStage::program());

// The probe's entry; the run ends the process.
void runGroupingSwitchDirtyGateProbe(const ProbeRun& run);

} // namespace vorlane::probes
