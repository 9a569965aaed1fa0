// The release continuity probe.
#include "Probes/DragGeometry/ReleaseContinuityProbe.h"

#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/Screens.h"
#include "Probes/DragGeometry/ReleaseBlinkProbe.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"

#include <chrono>
#include <cmath>

namespace vorlane::probes {

namespace ReleaseContinuityChecks {

bool atReleaseRect(const std::optional<platform::Rect>& drawn,
                   const std::optional<platform::Rect>& origin) {
    return drawn && origin && std::abs(drawn->midX() - origin->midX()) <= centreTolerance &&
           std::abs(drawn->midY() - origin->midY()) <= centreTolerance;
}

std::string centreText(const platform::Rect& rect) {
    return std::to_string(static_cast<long long>(std::trunc(rect.midX()))) + "," +
           std::to_string(static_cast<long long>(std::trunc(rect.midY())));
}

std::string mouseUpNote(const std::optional<platform::Rect>& drawn,
                        const std::optional<platform::Rect>& origin) {
    return std::string("atMouseUp drawn=") + (drawn ? "true" : "false") +
           " atReleaseRect=" + (atReleaseRect(drawn, origin) ? "true" : "false") +
           " origin=" + (origin ? centreText(*origin) : std::string("none"));
}

std::string afterSettleNote(bool joinedAsMember, std::size_t members) {
    return std::string("afterSettle joinedAsMember=") + (joinedAsMember ? "true" : "false") +
           " members=" + std::to_string(members);
}

} // namespace ReleaseContinuityChecks

std::optional<platform::Rect> probeFlierRectInContainer(const BarController& controller,
                                                        const std::string& identity) {
    const auto screens = ProbeBarStage::program().screens;
    return screens ? inspection::settleFlierInContent(controller, identity, *screens)
                   : std::nullopt;
}

std::optional<platform::Rect> probeDrawnItemRect(const BarController& controller,
                                                 const std::string& identity) {
    if (const auto flier = probeFlierRectInContainer(controller, identity)) {
        return flier;
    }
    const bool vertical = probeBarIsVertical(controller);
    // The first in bar order: the least main-axis start, the stored order between equals.
    std::optional<inspection::ItemViewReading> topLevel;
    for (const auto& view : inspection::itemViews(controller)) {
        if (view.identity == identity &&
            (!topLevel ||
             probeMainMin(view.frame, vertical) < probeMainMin(topLevel->frame, vertical))) {
            topLevel = view;
        }
    }
    if (topLevel) {
        return topLevel->hidden ? std::nullopt : std::optional(topLevel->frame);
    }
    return inspection::shownMemberFrame(controller, identity);
}

namespace ReleaseContinuityChecks {

namespace {

using namespace std::chrono_literals;

platform::Task<void> runProbe(ProbeRun run) {
    ProbeReport report(run.output);
    std::vector<WindowInfo> records{makeDragProbeWindow("rc1", "One"),
                                    makeDragProbeWindow("rc2", "Two"),
                                    makeDragProbeWindow("rc3", "Three")};
    auto windows = probeWindowsOf(records);
    auto spaces = probeSpaceOf("probe.space", records);
    const auto bar = co_await makeProbeBarController(windows, spaces, false);
    const std::string first = "probe.drag.rc1";
    const std::string second = "probe.drag.rc2";
    const std::string third = "probe.drag.rc3";
    std::optional<std::string> group;
    if (bar) {
        const std::vector<ItemIdentity> members{ItemIdentity{first}, ItemIdentity{second}};
        driving::makeUserGroup(*bar, members);
        co_await refreshProbeBarUnlessDragging(bar);
        const auto& groups = inspection::userGroupRecords(*bar);
        if (!groups.empty()) {
            group = groups.front().identityToken;
        }
    }
    const auto groupView = group ? inspection::itemView(*bar, *group) : std::nullopt;
    const auto thirdView = bar ? inspection::itemView(*bar, third) : std::nullopt;
    if (!groupView || !thirdView) {
        finishDragProbe(report, run.output, tag, false, "the fixture group did not render", bar);
        co_return;
    }
    // A drop under no source would only measure how the bar refuses it.
    const auto drag = DropTargetDrag::of(bar, third, third);
    if (!drag) {
        finishDragProbe(report, run.output, tag, false, "the fixture group did not render", bar);
        co_return;
    }
    const platform::Point point{groupView->frame.midX(), groupView->frame.midY()};
    drag->holdAnchor();
    driving::markItemDragImageSize(*bar, thirdView->frame.size);
    drag->enter(point);
    co_await probePause(*run.executor, 150ms);
    drag->move(point);
    co_await probePause(*run.executor, 150ms);
    (void)drag->drop(point);

    // Read before anything else runs: what the very next frame would show.
    const auto drawn = probeDrawnItemRect(*bar, third);
    std::optional<platform::Rect> origin;
    if (const auto session = inspection::dragSession(*bar)) {
        const auto& origins = session->settleOrigins;
        if (const auto found = origins.find(ItemIdentity{third}); found != origins.end()) {
            origin = found->second;
        }
    }
    const std::string mouseUp = mouseUpNote(drawn, origin);

    drag->end(point);
    drag->releaseAnchor();
    drag->releaseImageSize();
    co_await probePause(*run.executor, 400ms);

    std::map<std::string, platform::Rect> members;
    inspection::readItemView(*bar, *group, [&](const BoxItemView& groupAfter) {
        members = inspection::memberFramesByIdentity(groupAfter);
    });
    const bool joined = !members.empty() && members.contains(third);
    const bool passed = atReleaseRect(drawn, origin) && joined;
    finishDragProbe(report, run.output, tag, passed,
                    mouseUp + "; " + afterSettleNote(joined, members.size()), bar);
}

} // namespace

} // namespace ReleaseContinuityChecks

void runReleaseContinuityProbe(const ProbeRun& probe) {
    using namespace ReleaseContinuityChecks;
    platform::spawn(*probe.executor, &runProbe, probe).detach();
}

} // namespace vorlane::probes
