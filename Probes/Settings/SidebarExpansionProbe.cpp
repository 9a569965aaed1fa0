/*
 * Builds a parent and child sidebar node by hand, has the parent opened and the outline reloaded
 * through one inspection call, and ends the process on the two expansion readings. The verdict
 * line and the exit status each test the same pair of readings, so their conditions have to change
 * together.
 */
#include "Probes/Settings/SidebarExpansionProbe.h"

#include "Engine/Configuration/DeclaredSettingsPaneRegistry.h"
#include "Hosting/Settings/SettingsHostModel.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarReadings.h"

#include <iostream>
#include <memory>
#include <string>

namespace vorlane::probes {

namespace {

constexpr std::string_view expansionDomainID = "probe.domain";
constexpr std::string_view expansionChildID = "probe.child";

} // namespace

// Before is tested as well as after, because a section that never opened proves nothing about a
// reload: before=false with after=true is a FAIL.
std::string sidebarExpansionVerdictLine(bool expandedBefore, bool expandedAfter) {
    if (expandedBefore && expandedAfter) {
        return "OK";
    }
    return "FAIL: expanded before=" + truthText(expandedBefore) +
           " after=" + truthText(expandedAfter);
}

void runSidebarExpansionProbe(const ProbeRun& run) {
    platform::assertMainThread("runSidebarExpansionProbe");
    ProbeReport report(run.output);
    std::cerr << "sidebar expansion-state probe: expanding a synthetic domain node, reloading, "
                 "checking it survived\n";

    using Entry = SettingsHostModel::Entry;
    using Kind = SettingsHostModel::EntryKind;
    // The child is made first because the nodes are const and the parent takes its children when
    // it is built.
    const auto child = std::make_shared<const SettingsSidebarNode>(
        Entry{std::string(expansionChildID), "Child",
              Kind::hostOwned(std::string(expansionChildID))},
        SettingsHostModel::SidebarNodes{});
    const auto domain = std::make_shared<const SettingsSidebarNode>(
        Entry{std::string(expansionDomainID), "Domain",
              Kind::hostOwned(std::string(expansionDomainID))},
        SettingsHostModel::SidebarNodes{child});
    // The model gets empty lists and no host pages; the node under test is handed to the reading
    // separately.
    const auto model = std::make_shared<const SettingsHostModel>(
        std::make_shared<const DeclaredSettingsPaneRegistry>(), std::vector<std::string>{},
        std::vector<std::string>{}, SettingsHostPages::none(), SettingsHostModel::SettingValue{});

    const auto reading = inspection::sidebarExpansionAcrossReload(
        model, SettingsHostModel::SidebarNodes{domain}, std::string(expansionDomainID));
    // No reading is a failure with status 1, not an unmeasured result.
    if (!reading) {
        report.endWith("FAIL: could not find the sidebar's outline view in its view hierarchy", 1);
        return;
    }
    report.fact("sidebar-expansion: readings before=" + truthText(reading->expandedBefore) +
                " after=" + truthText(reading->expandedAfter));
    const bool kept = reading->expandedBefore && reading->expandedAfter;
    report.endWith(sidebarExpansionVerdictLine(reading->expandedBefore, reading->expandedAfter),
                   kept ? 0 : 1);
}

} // namespace vorlane::probes
