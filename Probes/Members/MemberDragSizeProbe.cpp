// The member drag full-size probe.
#include "Probes/Members/MemberDragSizeProbe.h"

#include "Engine/Configuration/SettingsValue.h"
#include "Engine/Configuration/SettingsWriter.h"
#include "Engine/Extensions/Identity.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/Seam/SettingsWriting.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"

#include <cmath>

namespace vorlane::probes {

namespace MemberDragSizeChecks {

namespace {

std::string sizeText(const platform::Size& size) {
    return "(" + platform::formatDouble(size.width) + ", " + platform::formatDouble(size.height) +
           ")";
}

} // namespace

// Only the width is compared, and strictly. Against a loose width of 48, a member 47.5 wide is not
// reduced, while one 47 wide is.
bool reductionIsReal(const DragSizeReading& reading) {
    return reading.memberSize.width < reading.looseSize.width - tolerance;
}

// Each side may differ in either direction, the bound included: for a loose item of 48 by 48, a
// drag view of 48.5 by 47.5 matches and one of 48.6 by 48 does not.
bool matchesLoose(const DragSizeReading& reading) {
    return std::abs(reading.dragSize.width - reading.looseSize.width) <= tolerance &&
           std::abs(reading.dragSize.height - reading.looseSize.height) <= tolerance;
}

// Kept apart from dragSizeDetail so that a run that got no drag view can still report the two
// sizes it has, without printing a drag size that was not measured.
std::string sizesDetail(const DragSizeReading& reading) {
    return "reductionIsReal=" + truthText(reductionIsReal(reading)) +
           " looseSize=" + sizeText(reading.looseSize) +
           " memberSize=" + sizeText(reading.memberSize);
}

std::string dragSizeDetail(const DragSizeReading& reading) {
    return sizesDetail(reading) + " dragSize=" + sizeText(reading.dragSize) +
           " matchesLoose=" + truthText(matchesLoose(reading));
}

namespace {

// The first window stays out of the group and supplies the reference size; the other two become
// its members.
std::vector<WindowInfo> fixtureWindows() {
    return {makeDragProbeWindow("loose", "LooseItem"), makeDragProbeWindow("x", "GroupMemberX"),
            makeDragProbeWindow("y", "GroupMemberY")};
}

platform::Task<void> measureDragSize(ProbeRun run) {
    platform::assertMainThread("MemberDragFullSizeProbe.run");
    ProbeReport report(run.output);
    const std::string tag = "MEMBER-DRAG-SIZE-1";
    const auto records = fixtureWindows();
    auto windows = probeWindowsOf(records);
    auto spaces = probeSpaceOf("probe.space", records);
    const auto bar = co_await makeProbeBarController(windows, spaces, false);
    const auto finish = [&](bool passed, const std::string& detail) {
        finishDragProbe(report, run.output, tag, passed, detail, bar);
    };
    if (!bar) {
        finish(false, "fixture group did not render items=0");
        co_return;
    }
    // Labels off, so the member's reduced size is its icon's alone.
    std::string key(BundledChromeStrategyExtension::showLabelsConfigKey);
    std::string owner = std::string(Identity::extensionNamespace) + ".chrome";
    // Written before the refreshes and before the group is made, so that the loose item and the
    // member are both measured under the same setting.
    co_await driving::writeSettingAsWindow(*bar, std::move(owner), std::move(key), "false");
    for (int step = 0; step < 2; ++step) {
        co_await refreshProbeBarUnlessDragging(bar);
    }
    const auto x = dragProbeIdentity("x");
    driving::makeUserGroup(*bar, {ItemIdentity{x}, ItemIdentity{dragProbeIdentity("y")}});
    for (int step = 0; step < 3; ++step) {
        co_await refreshProbeBarUnlessDragging(bar);
    }
    // Read after the group is made and refreshed, so the loose size and the member's size come
    // from the same state of the bar.
    const auto loose = inspection::itemView(*bar, dragProbeIdentity("loose"));
    const auto groups = inspection::userGroupRecords(*bar);
    const auto group =
        groups.empty() ? std::nullopt : inspection::itemView(*bar, groups.front().identityToken);
    if (!loose || !group) {
        finish(false, "fixture group did not render items=" +
                          std::to_string(inspection::itemViews(*bar).size()));
        co_return;
    }
    // Points into group->members, so it is valid only while the group reading lives; that is a
    // local of this coroutine and is not changed after the search.
    const inspection::ItemViewReading* member = nullptr;
    for (const auto& shown : group->members) {
        if (shown.identity == x) {
            member = &shown;
            break;
        }
    }
    // A group can have a view and yet show no member for x; this separates that case from the
    // group itself not rendering.
    if (!member) {
        finish(false, "member subview for x did not render");
        co_return;
    }
    DragSizeReading reading;
    reading.looseSize = loose->frame.size;
    reading.memberSize = member->frame.size;
    // The bar is asked for the drag view by the group's identity and the member's, and none is a
    // failure of its own. The reading's dragSize is still unset here, hence the shorter detail.
    const auto dragSize = inspection::memberDragViewSize(*bar, group->identity, x);
    if (!dragSize) {
        finish(false, "makeMemberDragView returned nil, " + sizesDetail(reading));
        co_return;
    }
    reading.dragSize = *dragSize;
    // Both must hold. If loose, member and drag sizes were all 48 wide, the drag view would match,
    // yet nothing would show that it was brought back from a reduced size.
    finish(reductionIsReal(reading) && matchesLoose(reading), dragSizeDetail(reading));
}

} // namespace

} // namespace MemberDragSizeChecks

void runMemberDragSizeProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &MemberDragSizeChecks::measureDragSize, probe).detach();
}

} // namespace vorlane::probes
