// The render invariant probe.
#include "Probes/Drag/RenderInvariantProbe.h"

#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace vorlane::probes {

namespace RenderInvariantChecks {

int hoverMoves(HoverVariant variant) {
    switch (variant) {
    case HoverVariant::pastNeighbour:
        return 3;
    case HoverVariant::onCentreFour:
    case HoverVariant::beforeNeighbour:
        return 4;
    case HoverVariant::onCentreFive:
        return 5;
    case HoverVariant::exit:
        return 1;
    }
    return 0;
}

platform::Point hoverTarget(HoverVariant variant, const platform::Rect& target,
                            platform::Point start, bool vertical) {
    const double cross = probeCrossMid(target, vertical);
    switch (variant) {
    case HoverVariant::pastNeighbour:
        return probeAxisPoint(probeMainEnd(target, vertical) + 8, cross, vertical);
    case HoverVariant::beforeNeighbour:
        return probeAxisPoint(probeMainMin(target, vertical) - 4, cross, vertical);
    case HoverVariant::onCentreFour:
    case HoverVariant::onCentreFive:
        return probeViewCentre(target, vertical);
    case HoverVariant::exit:
        return start;
    }
    return start;
}

bool invariantHeld(const std::vector<LegResult>& legs) {
    return !legs.empty() && std::all_of(legs.begin(), legs.end(),
                                        [](const LegResult& leg) { return leg.second == 0; });
}

std::string legDetail(const std::vector<LegResult>& legs) {
    std::string text;
    for (const auto& [label, count] : legs) {
        text += (text.empty() ? "" : " ") + label + "=" + std::to_string(count);
    }
    return text;
}

} // namespace RenderInvariantChecks

namespace RenderInvariantChecks {

namespace {

using namespace std::chrono_literals;

std::optional<std::string> groupListing(const BarController& bar, const std::string& member) {
    for (const auto& record : inspection::userGroupRecords(bar)) {
        for (const auto& identity : record.memberIdentities) {
            if (identity.token == member) {
                return record.identityToken;
            }
        }
    }
    return std::nullopt;
}

struct RenderInvariantLeg {
    std::string label;
    HoverVariant variant;
    std::string anchor;
    std::string dragged;
    // Empty for the leg that leaves the bar.
    std::string target;
};

// One cancelled drag of `dragged` from the anchor's view; what the bar shows of it before the
// drag ends, or -1 when the leg cannot run (no source, no anchor or target view).
platform::Task<int> hoverItemReference(std::shared_ptr<BarController> bar, RenderInvariantLeg leg,
                                       platform::Executor* executor) {
    const auto drag = DropTargetDrag::of(bar, leg.anchor, leg.dragged);
    const auto anchorView = probeFirstItemView(*bar, leg.anchor);
    const bool exits = leg.variant == HoverVariant::exit;
    const auto targetView = exits ? std::nullopt : probeFirstItemView(*bar, leg.target);
    if (!drag || !anchorView || (!exits && !targetView)) {
        co_return -1;
    }
    const bool vertical = probeBarIsVertical(*bar);
    const auto start = probeViewCentre(anchorView->frame(), vertical);
    const auto target = hoverTarget(leg.variant, exits ? anchorView->frame() : targetView->frame(),
                                    start, vertical);
    drag->holdAnchor();
    drag->enter(start);
    co_await probePause(*executor, 120ms);
    for (int move = 0; move < hoverMoves(leg.variant); ++move) {
        drag->move(target);
        co_await probePause(*executor, 150ms);
    }
    if (exits) {
        drag->exit();
        co_await probePause(*executor, 300ms);
    }
    const int shown = probeVisibleRenderCount(*bar, leg.dragged);
    drag->end(target);
    drag->releaseAnchor();
    co_await probePause(*executor, 120ms);
    co_return shown;
}

platform::Task<void> driveRenderInvariant(ProbeRun run) {
    ProbeReport report(run.output);
    const std::string tag(criterion);
    std::vector<WindowInfo> records;
    for (const auto* name : {"x", "y", "z", "m", "n", "o", "a", "b"}) {
        std::string title(name);
        title[0] = static_cast<char>(title[0] - 'a' + 'A');
        records.push_back(makeDragProbeWindow(name, title));
    }
    auto windows = probeWindowsOf(records);
    auto spaces = probeSpaceOf("probe.space", records);
    const auto bar = co_await makeProbeBarController(windows, spaces, false);
    if (!bar) {
        finishDragProbe(report, run.output, tag, false, "fixture groups did not render", bar);
        co_return;
    }
    co_await writeGroupCreateDwellSetting(bar, "0");
    const auto group = [](std::initializer_list<const char*> names) {
        std::vector<ItemIdentity> members;
        for (const auto* name : names) {
            members.push_back(ItemIdentity{dragProbeIdentity(name)});
        }
        return members;
    };
    driving::makeUserGroup(*bar, group({"x", "y", "z"}));
    driving::makeUserGroup(*bar, group({"m", "n", "o"}));
    co_await refreshProbeBarUnlessDragging(bar);
    const auto g1 = groupListing(*bar, dragProbeIdentity("y"));
    const auto g2 = groupListing(*bar, dragProbeIdentity("m"));
    if (!g1 || !g2) {
        finishDragProbe(report, run.output, tag, false, "fixture groups did not render", bar);
        co_return;
    }
    const auto a = dragProbeIdentity("a");
    const auto b = dragProbeIdentity("b");
    const auto y = dragProbeIdentity("y");
    const std::vector<RenderInvariantLeg> legs{
        {"reorder", HoverVariant::pastNeighbour, a, a, b},
        {"join", HoverVariant::onCentreFour, a, a, *g1},
        {"create", HoverVariant::onCentreFive, a, a, b},
        {"ingroup", HoverVariant::onCentreFour, *g1, y, *g1},
        {"xgroup", HoverVariant::onCentreFour, *g1, y, *g2},
        {"leave-valid", HoverVariant::beforeNeighbour, *g1, y, b},
        {"limbo-offbar", HoverVariant::exit, *g1, y, ""},
    };
    std::vector<LegResult> results;
    for (const auto& leg : legs) {
        const int count = co_await hoverItemReference(bar, leg, run.executor);
        results.emplace_back(leg.label, count);
    }
    finishDragProbe(report, run.output, tag, invariantHeld(results), legDetail(results), bar);
}

} // namespace

} // namespace RenderInvariantChecks

void runRenderInvariantProbe(const ProbeRun& probe) {
    using namespace RenderInvariantChecks;
    platform::spawn(*probe.executor, &driveRenderInvariant, probe).detach();
}

} // namespace vorlane::probes
