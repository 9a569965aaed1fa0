// The drag geometry probe.
#include "Probes/DragGeometry/DragGeometryProbe.h"

#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Drag/GroupLifecycleProbe.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace vorlane::probes {

namespace DragGeometryChecks {

namespace {

bool holds(const std::vector<std::string>& list, std::string_view identity) {
    return std::find(list.begin(), list.end(), identity) != list.end();
}

} // namespace

bool handlesFrame(std::string_view frame) {
    return frame == reorderFrame || frame == joinFrame || frame == memberFrame ||
           frame == inGroupFrame;
}

bool reorderPassed(const std::vector<std::string>& order) {
    return order == std::vector<std::string>{dragProbeIdentity("b"), dragProbeIdentity("c"),
                                             dragProbeIdentity("a"), dragProbeIdentity("d")};
}

std::string reorderDetail(const std::vector<std::string>& order) {
    const auto ordinal = probeOrdinalIn(order, dragProbeIdentity("a"));
    return "aOrdinal=" + (ordinal ? std::to_string(*ordinal) : std::string("-1")) +
           " order=" + probeQuotedList(order);
}

bool joinPassed(const std::vector<std::string>& members, bool aTopLevel) {
    return holds(members, dragProbeIdentity("a")) && !aTopLevel;
}

std::string joinDetail(const std::vector<std::string>& members, bool aTopLevel) {
    return "members=" + probeQuotedList(members) + " aTopLevel=" + truthText(aTopLevel);
}

bool memberPassed(const std::vector<std::string>& order, const std::vector<std::string>& members) {
    auto kept = members;
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    return kept == std::vector<std::string>{dragProbeIdentity("x"), dragProbeIdentity("z")} &&
           holds(order, dragProbeIdentity("y"));
}

std::string memberDetail(const std::vector<std::string>& order,
                         const std::vector<std::string>& members) {
    return "order=" + probeQuotedList(order) + " groupMembers=" + probeQuotedList(members);
}

bool inGroupPassed(std::optional<std::size_t> yIndex, double widthDelta) {
    return yIndex == std::optional<std::size_t>(0) && widthDelta <= 0.5;
}

std::string inGroupDetail(std::optional<std::size_t> yIndex, double widthDelta) {
    return "yIndex=" + probeOrdinalText(yIndex) +
           " widthDelta=" + platform::formatDouble(widthDelta);
}

} // namespace DragGeometryChecks

namespace DragGeometryChecks {

namespace {

constexpr std::string_view noItems = "fixture items did not render: ";
constexpr std::string_view noGroup = "fixture group did not render";
constexpr std::string_view groupVanished = "group vanished after in-group reorder";

std::vector<WindowInfo> windowsFor(std::string_view frame) {
    std::vector<std::string> names;
    if (frame == reorderFrame) {
        names = {"a", "b", "c", "d"};
    } else if (frame == joinFrame) {
        names = {"x", "y", "a"};
    } else if (frame == memberFrame) {
        names = {"x", "y", "z", "a", "b"};
    } else {
        names = {"x", "y", "z"};
    }
    std::vector<WindowInfo> records;
    for (const auto& name : names) {
        std::string title = name;
        std::transform(title.begin(), title.end(), title.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        records.push_back(makeDragProbeWindow(name, title));
    }
    return records;
}

std::optional<std::string> firstGroupToken(const BarController& bar) {
    const auto& records = inspection::userGroupRecords(bar);
    if (records.empty()) {
        return std::nullopt;
    }
    return records.front().identityToken;
}

// The members of the group stored under the token now; empty once the record is gone.
std::vector<std::string> groupMembers(const BarController& bar, const std::string& token) {
    std::vector<std::string> members;
    for (const auto& record : inspection::userGroupRecords(bar)) {
        if (record.identityToken == token) {
            for (const auto& member : record.memberIdentities) {
                members.push_back(member.token);
            }
            break;
        }
    }
    return members;
}

std::vector<std::string> storedViewIdentities(const BarController& bar) {
    std::vector<std::string> identities;
    for (const auto& view : probeTopLevelFrames(bar)) {
        identities.push_back(view.identity);
    }
    return identities;
}

std::vector<ItemIdentity> itemIdentities(std::initializer_list<std::string_view> names) {
    std::vector<ItemIdentity> identities;
    for (const auto name : names) {
        identities.push_back(ItemIdentity{dragProbeIdentity(name)});
    }
    return identities;
}

platform::Task<void> reorder(ProbeRun run, std::shared_ptr<BarController> bar,
                             ProbeReport* report) {
    const std::string tag(reorderFrame);
    const auto a = dragProbeIdentity("a");
    const auto aView = probeFirstItemView(*bar, a);
    const auto cView = probeFirstItemView(*bar, dragProbeIdentity("c"));
    const auto dView = probeFirstItemView(*bar, dragProbeIdentity("d"));
    if (!aView || !cView || !dView) {
        finishDragProbe(*report, run.output, tag, false,
                        std::string(noItems) + probeQuotedList(storedViewIdentities(*bar)), bar);
        co_return;
    }
    const bool vertical = probeBarIsVertical(*bar);
    const auto start = probeViewCentre(aView->frame(), vertical);
    const double gapMain =
        (probeMainEnd(cView->frame(), vertical) + probeMainMin(dView->frame(), vertical)) * 0.5;
    const auto gap = probeAxisPoint(gapMain, probeCrossMid(cView->frame(), vertical), vertical);
    std::vector<platform::Point> points{start, gap};
    (void)co_await simulateBarDrag(bar, a, a, std::move(points), true, *run.executor);
    co_await refreshProbeBarUnlessDragging(bar);
    const auto order = GroupLifecycleChecks::keepOnly(
        probeBarOrder(*bar),
        {a, dragProbeIdentity("b"), dragProbeIdentity("c"), dragProbeIdentity("d")});
    finishDragProbe(*report, run.output, tag, reorderPassed(order), reorderDetail(order), bar);
}

platform::Task<void> join(ProbeRun run, std::shared_ptr<BarController> bar, ProbeReport* report) {
    const std::string tag(joinFrame);
    co_await writeGroupCreateDwellSetting(bar, "0");
    driving::makeUserGroup(*bar, itemIdentities({"x", "y"}));
    co_await refreshProbeBarUnlessDragging(bar);
    const auto a = dragProbeIdentity("a");
    const auto aView = probeFirstItemView(*bar, a);
    const auto token = firstGroupToken(*bar);
    const auto groupView = token ? probeFirstItemView(*bar, *token) : std::nullopt;
    if (!aView || !groupView) {
        finishDragProbe(*report, run.output, tag, false, noGroup, bar);
        co_return;
    }
    const bool vertical = probeBarIsVertical(*bar);
    const auto start = probeViewCentre(aView->frame(), vertical);
    const auto onGroup = probeViewCentre(groupView->frame(), vertical);
    std::vector<platform::Point> points{start, onGroup, onGroup};
    (void)co_await simulateBarDrag(bar, a, a, std::move(points), true, *run.executor);
    co_await refreshProbeBarUnlessDragging(bar);
    const auto members = groupMembers(*bar, *token);
    const bool aTopLevel = probeFirstItemView(*bar, a).has_value();
    finishDragProbe(*report, run.output, tag, joinPassed(members, aTopLevel),
                    joinDetail(members, aTopLevel), bar);
}

platform::Task<void> member(ProbeRun run, std::shared_ptr<BarController> bar, ProbeReport* report) {
    const std::string tag(memberFrame);
    driving::makeUserGroup(*bar, itemIdentities({"x", "y", "z"}));
    co_await refreshProbeBarUnlessDragging(bar);
    const auto token = firstGroupToken(*bar);
    const auto groupView = token ? probeFirstItemView(*bar, *token) : std::nullopt;
    const auto aView = probeFirstItemView(*bar, dragProbeIdentity("a"));
    const auto bView = probeFirstItemView(*bar, dragProbeIdentity("b"));
    if (!groupView || !aView || !bView) {
        finishDragProbe(*report, run.output, tag, false, noGroup, bar);
        co_return;
    }
    const bool vertical = probeBarIsVertical(*bar);
    const auto start = probeViewCentre(groupView->frame(), vertical);
    // Two points before b's leading edge: the gap between a and b.
    const auto gap = probeAxisPoint(probeMainMin(bView->frame(), vertical) - 2,
                                    probeCrossMid(aView->frame(), vertical), vertical);
    std::vector<platform::Point> points{start, gap, gap};
    (void)co_await simulateBarDrag(bar, *token, dragProbeIdentity("y"), std::move(points), true,
                                   *run.executor);
    co_await refreshProbeBarUnlessDragging(bar);
    const auto order = probeBarOrder(*bar);
    const auto members = groupMembers(*bar, *token);
    finishDragProbe(*report, run.output, tag, memberPassed(order, members),
                    memberDetail(order, members), bar);
}

platform::Task<void> inGroup(ProbeRun run, std::shared_ptr<BarController> bar,
                             ProbeReport* report) {
    const std::string tag(inGroupFrame);
    driving::makeUserGroup(*bar, itemIdentities({"x", "y", "z"}));
    co_await refreshProbeBarUnlessDragging(bar);
    const auto token = firstGroupToken(*bar);
    const auto groupView = token ? probeFirstItemView(*bar, *token) : std::nullopt;
    if (!groupView) {
        finishDragProbe(*report, run.output, tag, false, noGroup, bar);
        co_return;
    }
    const bool vertical = probeBarIsVertical(*bar);
    const double widthBefore = probeMainLength(groupView->frame(), vertical);
    // Two points inside the group's leading edge.
    const auto edge = probeAxisPoint(probeMainMin(groupView->frame(), vertical) + 2,
                                     probeCrossMid(groupView->frame(), vertical), vertical);
    std::vector<platform::Point> points{edge, edge};
    (void)co_await simulateBarDrag(bar, *token, dragProbeIdentity("y"), std::move(points), true,
                                   *run.executor);
    co_await refreshProbeBarUnlessDragging(bar);
    const auto after = probeFirstItemView(*bar, *token);
    if (!after) {
        finishDragProbe(*report, run.output, tag, false, groupVanished, bar);
        co_return;
    }
    const double widthDelta = std::abs(probeMainLength(after->frame(), vertical) - widthBefore);
    const auto yIndex = probeOrdinalIn(groupMembers(*bar, *token), dragProbeIdentity("y"));
    finishDragProbe(*report, run.output, tag, inGroupPassed(yIndex, widthDelta),
                    inGroupDetail(yIndex, widthDelta), bar);
}

platform::Task<void> runDragGeometryFrame(ProbeRun run) {
    ProbeReport report(run.output);
    const std::string frame = run.frame.value_or("");
    if (!handlesFrame(frame)) {
        report.endWith("FAIL " + frame + " unknown frame", 1);
        co_return;
    }
    const auto records = windowsFor(frame);
    auto windows = probeWindowsOf(records);
    auto spaces = probeSpaceOf("probe.space", records);
    const auto bar = co_await makeProbeBarController(windows, spaces, false);
    if (!bar) {
        const std::string detail =
            frame == reorderFrame ? std::string(noItems) + "[]" : std::string(noGroup);
        finishDragProbe(report, run.output, frame, false, detail, bar);
        co_return;
    }
    if (frame == reorderFrame) {
        co_await reorder(run, bar, &report);
    } else if (frame == joinFrame) {
        co_await join(run, bar, &report);
    } else if (frame == memberFrame) {
        co_await member(run, bar, &report);
    } else {
        co_await inGroup(run, bar, &report);
    }
}

} // namespace

} // namespace DragGeometryChecks

void runDragGeometryProbe(const ProbeRun& probe) {
    using namespace DragGeometryChecks;
    platform::spawn(*probe.executor, &runDragGeometryFrame, probe).detach();
}

} // namespace vorlane::probes
