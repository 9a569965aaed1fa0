// The overlap disabled group probe.
#include "Probes/Hover/OverlapDisabledGroupProbe.h"

#include "Hosting/Interaction/CompactionStrategy.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Hover/HoverProbeKit.h"
#include "Probes/Hover/OverlapProbeKit.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarShapeReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/Seam/LentViewReadings.h"
#include "Probes/Seam/SettingsWindowPort.h"
#include "Probes/Seam/StagedSteps.h"

#include <algorithm>

namespace vorlane::probes {

namespace OverlapDisabledGroupProbe {

namespace {

// Gathers the windows of a fixture bar into one user group and compares the group's length with
// the compaction step on and then off. runDisabledGroup drives the sequence: footprintWithStep
// switches the step, renders and measures, memberFindings turns the member frames into spans for
// measureMembers, and holds gives the verdict. The member frames are read after both measurements,
// so they describe the bar as the last one left it, with the step off. Swapping the two
// measurements would make the findings describe the wrong state.
constexpr double groupTolerance = 0.5;

} // namespace

// The list is taken by value because it is sorted in place; comparing only adjacent members
// depends on that order. An empty list gives neither finding.
MemberFindings measureMembers(std::vector<Span> members) {
    std::sort(members.begin(), members.end(),
              [](const Span& a, const Span& b) { return a.start < b.start; });
    MemberFindings findings;
    findings.degenerate = std::any_of(members.begin(), members.end(), [](const Span& member) {
        return member.length <= groupTolerance;
    });
    // Writing the bound as index + 1 keeps an empty list from wrapping the unsigned size. With
    // starts 0 and 40, a first length of 40.4 is tolerated (40.4 is not above 40.5), while 41
    // counts as an overlap.
    for (std::size_t index = 0; index + 1 < members.size(); ++index) {
        if (members[index].start + members[index].length >
            members[index + 1].start + groupTolerance) {
            findings.overlap = true;
            break;
        }
    }
    return findings;
}

bool holds(double enabledFootprint, double disabledFootprint, const MemberFindings& findings) {
    // The growth must exceed the tolerance strictly: 300 against 300.5 fails, 300 against 301
    // passes. Two footprints of 0, from a group that could not be measured, fail as well.
    return !findings.overlap && !findings.degenerate &&
           enabledFootprint < disabledFootprint - groupTolerance;
}

} // namespace OverlapDisabledGroupProbe

namespace {

using namespace OverlapDisabledGroupProbe;

constexpr int groupWindowCount = 40;

// Stays 0 when the group's view is not read or reports no footprint. The size is placed at the
// origin only because mainAxisLength takes a rectangle.
double groupFootprint(const BarController& bar, const std::string& group) {
    double footprint = 0;
    inspection::readItemView(bar, group, [&](const BoxItemView& view) {
        if (const auto size = inspection::containerFootprintOf(view)) {
            footprint = inspection::mainAxisLength(bar, platform::Rect{{0, 0}, *size});
        }
    });
    return footprint;
}

// The step switched, then two passes that each re-apply every item; the group's footprint.
platform::Task<double> footprintWithStep(std::shared_ptr<BarController> bar, std::string group,
                                         bool enabled) {
    driving::setCompactionStepEnabled(*bar, std::string(OverlapCompactionStrategy::strategyID),
                                      enabled);
    for (int pass = 0; pass < 2; ++pass) {
        // The gate is forgotten inside the loop because each pass needs its own request to
        // re-apply the items.
        staging::forgetRenderGate(*bar);
        co_await refreshProbeBarUnlessDragging(bar);
    }
    co_return groupFootprint(*bar, group);
}

// Frames are projected onto the bar's main axis, so the same neighbour check serves horizontal and
// vertical bars.
MemberFindings memberFindings(const BarController& bar, const std::string& group) {
    std::vector<Span> spans;
    inspection::readItemView(bar, group, [&](const BoxItemView& view) {
        for (const auto& frame : inspection::childItemFrames(view)) {
            spans.push_back(
                {inspection::mainAxisMin(bar, frame), inspection::mainAxisLength(bar, frame)});
        }
    });
    return measureMembers(std::move(spans));
}

// The probe is taken by value so that the coroutine holds its own copy after
// runOverlapDisabledGroupProbe, which only has a reference, has returned.
platform::Task<void> runDisabledGroup(ProbeRun probe) {
    platform::assertMainThread("OverlapDisabledGroupProbe.run");
    ProbeReport report(probe.output);
    const std::string tag(overlapDisabledGroupTag);
    const auto fixture = co_await makeOverlapFixture("gm", "Member ", groupWindowCount);
    const auto bar = fixture.bar;
    if (!bar) {
        report.failEarly(tag, "no fixture bar could be built");
        co_return;
    }
    std::vector<ItemIdentity> members;
    for (const auto& window : fixture.windows->windows) {
        members.push_back(window.identity);
    }
    driving::makeUserGroup(*bar, members);
    co_await refreshProbeBarUnlessDragging(bar);
    co_await refreshProbeBarUnlessDragging(bar);
    const auto group = firstUserGroupIdentity(*bar);
    // Without a rendered group there is nothing to measure, so the run fails here and reports how
    // many item views the bar has instead.
    if (!group) {
        finishHoverProbe(report, probe.output, tag, false,
                         "fixture group did not render items=" +
                             std::to_string(inspection::itemViews(*bar).size()),
                         bar);
        co_return;
    }
    const double enabled = co_await footprintWithStep(bar, *group, true);
    const double disabled = co_await footprintWithStep(bar, *group, false);
    const auto findings = memberFindings(*bar, *group);
    finishHoverProbe(report, probe.output, tag, holds(enabled, disabled, findings),
                     "enabledFootprint=" + platform::formatDouble(enabled) +
                         " disabledFootprint=" + platform::formatDouble(disabled) +
                         " disabledOverlap=" + truthText(findings.overlap) +
                         " disabledDegenerate=" + truthText(findings.degenerate),
                     bar);
}

} // namespace

void runOverlapDisabledGroupProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &runDisabledGroup, probe).detach();
}

} // namespace vorlane::probes
