// The member cross-axis centring probe.
#include "Probes/Members/MemberCrossCenterProbe.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/Seam/ItemViewFacts.h"
#include "Probes/Seam/LentViewReadings.h"

#include <algorithm>
#include <cmath>

namespace vorlane::probes {

namespace MemberCrossCenterChecks {

// Signed differences, in the order of the members, so the detail shows which way each one is off.
// With the container's middle at 20, members at 20.5 and 19 give 0.5 and -1. No members give an
// empty list.
std::vector<double> offsetsOf(const CrossReading& reading) {
    std::vector<double> offsets;
    for (const double mid : reading.memberCrossMids) {
        offsets.push_back(mid - reading.containerCrossMid);
    }
    return offsets;
}

// The bound is inclusive and works both ways: 0.5 and -0.5 pass, 0.6 does not. An empty list
// passes too, which is why measureCrossCentre checks the number of members before it asks this.
bool centered(const std::vector<double>& offsets) {
    return std::all_of(offsets.begin(), offsets.end(),
                       [](double offset) { return std::abs(offset) <= tolerance; });
}

// An item with no side is compared as itemSize < itemSize, which is false, so it can't count as
// pressure. With an item size of 48, the sides none, 48 and 40 give true through the last alone;
// an empty list gives false.
bool pressureIsReal(const std::vector<std::optional<double>>& iconSides, double itemSize) {
    return std::any_of(iconSides.begin(), iconSides.end(),
                       [itemSize](const auto& side) { return side.value_or(itemSize) < itemSize; });
}

namespace {

std::string numbers(const std::vector<double>& values) {
    std::string text = "[";
    for (std::size_t index = 0; index < values.size(); ++index) {
        text += (index == 0 ? "" : ", ") + platform::formatDouble(values[index]);
    }
    return text + "]";
}

} // namespace

std::string crossDetail(const CrossReading& reading) {
    const auto offsets = offsetsOf(reading);
    return "pressureIsReal=" + truthText(reading.pressureIsReal) +
           " containerCrossMid=" + platform::formatDouble(reading.containerCrossMid) +
           " memberCrossMids=" + numbers(reading.memberCrossMids) + " offsets=" + numbers(offsets) +
           " centered=" + truthText(centered(offsets));
}

namespace {

constexpr int plainWindows = 220;

// The run is taken by value because the coroutine outlives the call that spawns it; the copy stays
// in its frame across every co_await.
platform::Task<void> measureCrossCentre(ProbeRun run) {
    platform::assertMainThread("MemberCrossCenterProbe.run");
    ProbeReport report(run.output);
    const std::string tag = "MEMBER-CROSS-CENTER-1";
    std::vector<WindowInfo> records;
    for (int index = 0; index < plainWindows; ++index) {
        records.push_back(
            makeDragProbeWindow("p" + std::to_string(index), "Plain " + std::to_string(index)));
    }
    records.push_back(makeDragProbeWindow("x", "GroupMemberX"));
    records.push_back(makeDragProbeWindow("y", "GroupMemberY"));
    auto windows = probeWindowsOf(records);
    auto spaces = probeSpaceOf("probe.space", records);
    const auto bar = co_await makeProbeBarController(windows, spaces, false);
    // Captures by reference, which holds because the report, the tag and the bar live in this
    // coroutine's frame. Each path calls it once and then ends.
    const auto finish = [&](bool passed, const std::string& detail) {
        finishDragProbe(report, run.output, tag, passed, detail, bar);
    };
    if (!bar) {
        finish(false, "fixture group did not render items=0");
        co_return;
    }
    for (int step = 0; step < 2; ++step) {
        co_await refreshProbeBarUnlessDragging(bar);
    }
    CrossReading reading;
    // Without an active chrome the item size of a default ChromeConfig is what the icon sides are
    // held against.
    const auto chrome = inspection::activeChrome(*bar).value_or(ChromeConfig{});
    std::vector<std::optional<double>> sides;
    for (const auto& [index, degradation] : inspection::itemDegradations(*bar)) {
        sides.push_back(degradation.iconSide);
    }
    // Read before the group exists, so the pressure comes from the plain windows and the two later
    // members as loose items, not from anything grouping does to the sizes.
    reading.pressureIsReal = pressureIsReal(sides, chrome.itemSize);
    driving::makeUserGroup(
        *bar, {ItemIdentity{dragProbeIdentity("x")}, ItemIdentity{dragProbeIdentity("y")}});
    for (int step = 0; step < 3; ++step) {
        co_await refreshProbeBarUnlessDragging(bar);
    }
    const auto groups = inspection::userGroupRecords(*bar);
    // The records are checked for emptiness first, since front() on an empty list is undefined.
    const auto group =
        groups.empty() ? std::nullopt : inspection::itemView(*bar, groups.front().identityToken);
    if (!group) {
        finish(false, "fixture group did not render items=" +
                          std::to_string(inspection::itemViews(*bar).size()));
        co_return;
    }
    // The cross axis is x on a vertical bar and y on a horizontal one; container and members must
    // use the same one for their difference to mean anything.
    const bool vertical = inspection::isVertical(*bar);
    // Counted inside the callback: if the group's view is not read, the count stays 0 and the
    // check below fails the run.
    std::size_t members = 0;
    (void)inspection::readItemView(*bar, group->identity, [&](const BoxItemView& view) {
        const auto bounds = inspection::factsOf(view).bounds;
        reading.containerCrossMid = vertical ? bounds.midX() : bounds.midY();
        for (const auto& frame : inspection::childItemFrames(view)) {
            reading.memberCrossMids.push_back(vertical ? frame.midX() : frame.midY());
            ++members;
        }
    });
    if (members != 2) {
        finish(false, "expected 2 member subviews, got " + std::to_string(members));
        co_return;
    }
    // Centring alone is not enough: with full-size icons the members could sit in the middle
    // without the case under test having occurred.
    finish(reading.pressureIsReal && centered(offsetsOf(reading)), crossDetail(reading));
}

} // namespace

} // namespace MemberCrossCenterChecks

void runMemberCrossCenterProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &MemberCrossCenterChecks::measureCrossCentre, probe).detach();
}

} // namespace vorlane::probes
