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
#include "Probes/Kit/ProgramCoordinators.h"
#include "Probes/Kit/ProgramItemViews.h"
#include "Vorlane/Controller/BarDriving.h"
#include "Vorlane/Controller/BarInspection.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/RenderCoordinator.h"
#include "Vorlane/Render/SettleCourier.h"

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
    const auto render = programRenderOf(controller);
    if (!render) {
        return std::nullopt;
    }
    const auto& courier = render->settleCourier();
    if (!courier.flyingIdentity() || courier.flyingIdentity()->token != identity) {
        return std::nullopt;
    }
    const auto container = render->viewSet().contentContainer();
    const auto* window = container ? container->host() : nullptr;
    const auto screens = ProbeBarStage::program().screens;
    const auto screen =
        window && screens ? screens->screenOf(window->frameInScreen()) : std::nullopt;
    if (!screen) {
        return std::nullopt;
    }
    // The presented frame: mid-flight the model frame already stands at the landing place.
    const platform::Rect flier = courier.flier()->layer()->presentation().frame;
    const auto origin = container->convertFromScreen(platform::Point{
        flier.origin.x + screen->frame.origin.x, flier.origin.y + screen->frame.origin.y});
    if (!origin) {
        return std::nullopt;
    }
    return platform::Rect{*origin, flier.size};
}

std::optional<platform::Rect> probeDrawnItemRect(const BarController& controller,
                                                 const std::string& identity) {
    if (const auto flier = probeFlierRectInContainer(controller, identity)) {
        return flier;
    }
    const auto views = probeTopLevelViewObjects(controller);
    const bool vertical = probeBarIsVertical(controller);
    // The first in bar order: the least main-axis start, the stored order between equals.
    std::shared_ptr<BoxItemView> topLevel;
    for (const auto& view : views) {
        if (view->identity().token == identity &&
            (!topLevel ||
             probeMainMin(view->frame(), vertical) < probeMainMin(topLevel->frame(), vertical))) {
            topLevel = view;
        }
    }
    if (topLevel) {
        return topLevel->isHidden() ? std::nullopt : std::optional(topLevel->frame());
    }
    for (const auto& view : views) {
        if (!isGroupContainerView(*view)) {
            continue;
        }
        const auto members = itemViewsByIdentity(*view);
        const auto member = members.find(identity);
        if (member == members.end()) {
            continue;
        }
        if (member->second->isHidden() || view->isHidden() || !view->superview()) {
            return std::nullopt;
        }
        return view->superview()->convertFromWindow(view->convertToWindow(member->second->frame()));
    }
    return std::nullopt;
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
        bar->createUserGroup(members);
        co_await refreshProbeBarUnlessDragging(bar);
        const auto& groups = bar->readout().userGroupStore->records();
        if (!groups.empty()) {
            group = groups.front().identityToken;
        }
    }
    const auto groupView = group ? probeItemViewObject(*bar, *group) : nullptr;
    const auto thirdView = bar ? probeItemViewObject(*bar, third) : nullptr;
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
    const platform::Point point{groupView->frame().midX(), groupView->frame().midY()};
    drag->holdAnchor();
    driving::markItemDragImageSize(*bar, thirdView->frame().size);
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

    const auto groupAfter = probeItemViewObject(*bar, *group);
    const auto members = groupAfter ? itemViewsByIdentity(*groupAfter)
                                    : std::map<std::string, std::shared_ptr<BoxItemView>>{};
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
