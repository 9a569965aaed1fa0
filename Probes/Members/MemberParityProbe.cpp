// The member origin parity probe.
#include "Probes/Members/MemberParityProbe.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Members/MemberParityFixtures.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/Seam/ItemViewFacts.h"
#include "Probes/Seam/LentViewReadings.h"

#include <algorithm>
#include <limits>

namespace vorlane::probes {

namespace MemberParityChecks {

namespace {

// Slack in points for the live checks alone. Each edge gets it on its own side, so across a box 44
// points deep a group spanning -0.5 to 44.5 still counts as inside. The golden comparison takes no
// tolerance from here, so changing this value leaves it as it was.
constexpr double tolerance = 0.5;
// Has to agree with the spacing in the golden file: 44-point members 6 apart start at 0, 50 and
// 100.
constexpr double stripGap = 6;

std::string number(double value) {
    return platform::formatDouble(value);
}

std::string sizeText(const platform::Size& size) {
    return "(" + number(size.width) + ", " + number(size.height) + ")";
}

std::string rectText(const platform::Rect& rect) {
    return "(" + number(rect.minX()) + ", " + number(rect.minY()) + ", " + number(rect.width()) +
           ", " + number(rect.height()) + ")";
}

} // namespace

// An unreadable baseline ends the check before any layout is made, so that failure cannot be
// mistaken for drifted frames.
OriginVerdict originParity(const std::filesystem::path& golden) {
    const auto baseline = readMemberOriginBaseline(golden);
    if (!baseline) {
        return {false, "FAIL ORIGIN-PARITY could not read the golden oracle at " + golden.string()};
    }
    // The largest double as the extent keeps lack of room from shaping the frames, which leaves
    // member size and gap to decide them.
    const auto layout = MemberParityFixtures::stripArrangement(
        MemberParityFixtures::strip(), std::numeric_limits<double>::max(), stripGap);
    const auto comparison = compareMemberOrigins("strip", baseline->strip, layout.arrangements);
    return {comparison.passed,
            std::string(comparison.passed ? "OK" : "FAIL") + " ORIGIN-PARITY " + comparison.detail};
}

// The group's edges are compared with zero and with the size of the bar box, whose own origin is
// not used. The group frame must therefore be given in coordinates that start at the box's corner.
LiveVerdict judgeLive(const LiveGeometry& geometry) {
    LiveVerdict verdict;
    const auto& group = geometry.group;
    if (geometry.vertical) {
        // On a vertical bar x is the cross axis. How far the group reaches along y is not judged.
        verdict.insideBar =
            group.minX() >= -tolerance && group.maxX() <= geometry.barBox.width() + tolerance;
        // Strict and without slack: a 44 by 44 group fails, while one 44 wide and 94 high passes.
        verdict.alongAxis = group.height() > group.width();
    } else {
        verdict.insideBar =
            group.minY() >= -tolerance && group.maxY() <= geometry.barBox.height() + tolerance;
        verdict.alongAxis = group.width() > group.height();
    }
    // Member frames are in the group's own coordinates, so they are held against its bounds rather
    // than its frame in the bar. With no members this is true, and the count below is what rejects
    // that case.
    verdict.membersInside =
        std::all_of(geometry.members.begin(), geometry.members.end(), [&](const auto& member) {
            const auto& frame = member.second;
            return frame.minX() >= -tolerance && frame.minY() >= -tolerance &&
                   frame.maxX() <= geometry.groupBounds.width + tolerance &&
                   frame.maxY() <= geometry.groupBounds.height + tolerance;
        });
    // The declared footprint takes no part in the verdict; it appears in the detail text alone.
    verdict.passed = verdict.membersInside && verdict.alongAxis && geometry.members.size() == 2 &&
                     verdict.insideBar;
    return verdict;
}

std::string liveDetail(const LiveGeometry& geometry, const LiveVerdict& verdict) {
    std::string members;
    for (const auto& [identity, frame] : geometry.members) {
        members += (members.empty() ? "" : " ") + identity + "=(" + number(frame.minX()) + "," +
                   number(frame.minY()) + "," + number(frame.width()) + "x" +
                   number(frame.height()) + ")";
    }
    return "bar=" + sizeText(geometry.barBox.size) + " container=" + rectText(geometry.group) +
           " declared=" + sizeText(geometry.footprint) +
           " members=" + std::to_string(geometry.members.size()) + " [" + members + "] " +
           (geometry.vertical ? "verticalRun=" : "horizontalRun=") + truthText(verdict.alongAxis) +
           " insideBar=" + truthText(verdict.insideBar) +
           " membersInside=" + truthText(verdict.membersInside);
}

namespace {

// Groups x and y through the bar's driving calls, refreshes, then reads the first user group's
// view into a plain LiveGeometry, so judging and printing need no view.
platform::Task<void> liveGeometry(ProbeRun run) {
    ProbeReport report(run.output);
    const std::string tag = "LIVE-GEOM";
    const std::vector<WindowInfo> records{makeDragProbeWindow("x", "X"),
                                          makeDragProbeWindow("y", "Y")};
    auto windows = probeWindowsOf(records);
    auto spaces = probeSpaceOf("probe.space", records);
    const auto bar = co_await makeProbeBarController(windows, spaces, false);
    if (bar) {
        driving::makeUserGroup(
            *bar, {ItemIdentity{dragProbeIdentity("x")}, ItemIdentity{dragProbeIdentity("y")}});
        co_await refreshProbeBarUnlessDragging(bar);
    }
    // A null bar gives an empty list here, which skips the view reading and leaves found false.
    // The uses of the bar after the not-found return rely on that.
    const auto groups = bar ? inspection::userGroupRecords(*bar) : std::vector<UserGroupRecord>{};
    LiveGeometry geometry;
    bool found = false;
    if (!groups.empty()) {
        // The view is used within this callback only, so the frames and sizes needed later are
        // stored in geometry here.
        found = inspection::readItemView(
            *bar, groups.front().identityToken, [&](const BoxItemView& view) {
                geometry.group = inspection::readingOf(view).frame;
                geometry.groupBounds = inspection::factsOf(view).bounds.size;
                geometry.footprint =
                    inspection::containerFootprintOf(view).value_or(platform::Size{0, 0});
                inspection::readChildItemViews(view, [&](const BoxItemView& member) {
                    const auto reading = inspection::readingOf(member);
                    geometry.members.emplace_back(reading.identity, reading.frame);
                });
            });
    }
    if (!found) {
        finishDragProbe(report, run.output, tag, false, "fixture group did not render", bar);
        co_return;
    }
    geometry.vertical = inspection::isVertical(*bar);
    // Without a content container the box is zero, and a 44-point group then fails insideBar,
    // since 44 exceeds 0.5.
    geometry.barBox = inspection::contentContainerBounds(*bar).value_or(platform::Rect::zero());
    const auto verdict = judgeLive(geometry);
    finishDragProbe(report, run.output, tag, verdict.passed, liveDetail(geometry, verdict), bar);
}

// The frame name picks one check. The run ends with 0 for a pass, 1 for a failure and 2 for a name
// that matches neither; an absent frame becomes an empty name and takes that last path.
platform::Task<void> runFrame(ProbeRun run) {
    platform::assertMainThread("MemberOriginParityProbe.run");
    const std::string frame = run.frame.value_or("");
    if (frame == "ORIGIN-PARITY") {
        const auto verdict = originParity(MemberParityFixtures::goldenPath());
        ProbeReport(run.output).endWith(verdict.line, verdict.passed ? 0 : 1);
    } else if (frame == "LIVE-GEOM") {
        co_await liveGeometry(run);
    } else {
        ProbeReport(run.output)
            .endWith("UNMEASURED MEMBER-PARITY unmeasured=every-leg reason=no frame named " + frame,
                     2);
    }
}

} // namespace

} // namespace MemberParityChecks

// Returns without waiting for the check. The coroutine takes its ProbeRun by value, so it keeps
// its own copy after the caller's reference is gone.
void runMemberParityProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &MemberParityChecks::runFrame, probe).detach();
}

} // namespace vorlane::probes
