// The legs that drag out to another place and back and end there without a drop: a single item
// past the far end of the bar, and a whole group over another group. The bar must end as it began.
#include "Platform/Scheduling/MainThread.h"
#include "Probes/Drag/DraftLifecycleLeg.h"
#include "Probes/Drag/DraftLifecycleVerdicts.h"
#include "Probes/Kit/DragProbeReadings.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarShapeReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Vorlane/Drag/DragSession.h"

#include <chrono>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

constexpr platform::Duration draftCancelStepPause = 150ms;

// The leg's drag, fixed before it starts.
struct OutAndBack {
    std::string sourceID;
    std::string dragged;
    platform::Point origin;
    platform::Point crossing;
    platform::Size imageSize;
    // The placement key's name in the detail.
    std::string pinName;
};

std::optional<ItemPlacement> placementOf(BarController& bar, const OutAndBack& drag) {
    return probeGlobalPlacement(bar, drag.sourceID, drag.dragged);
}

// Enters at the origin, hovers three times at the crossing point, measures, hovers three times
// back at the origin and ends there; then reads the order and the placement the bar was left with.
platform::Task<void> driveOutAndBack(DraftLegRun leg, OutAndBack drag) {
    auto& bar = *leg->bar;
    CancelRevertMeasures measures;
    measures.orderBefore = renderedOrder(bar);
    measures.placementBefore = placementOf(bar, drag);
    enterDrag(*leg, drag.sourceID, drag.dragged, drag.dragged, drag.origin, drag.imageSize);
    co_await draftLegPause(leg, draftCancelStepPause);
    for (int hover = 0; hover < 3; ++hover) {
        moveDrag(*leg, drag.crossing);
        co_await draftLegPause(leg, draftCancelStepPause);
    }
    const auto session = probeDragSession(bar);
    measures.migratedWhileCrossing =
        session && session->draft && session->seedDraft && *session->draft != *session->seedDraft;
    measures.orderWhileCrossing = renderedOrder(bar);
    measures.draftOrderChanged =
        session && session->draft && session->seedDraft &&
        session->draft->topLevelIdentities() != session->seedDraft->topLevelIdentities();
    for (int hover = 0; hover < 3; ++hover) {
        moveDrag(*leg, drag.origin);
        co_await draftLegPause(leg, draftCancelStepPause);
    }
    endDrag(*leg, drag.origin, true);
    co_await draftLegPause(leg, 400ms);
    measures.orderAfter = renderedOrder(bar);
    measures.placementAfter = placementOf(bar, drag);
    const auto verdict = cancelRevertVerdict(measures, drag.pinName);
    finishDraftLeg(*leg, verdict);
}

} // namespace

platform::Task<void> runCancelRevert(DraftLegRun leg) {
    platform::assertMainThread("DragDraftLifecycleProbe.runCancelRevert");
    constexpr std::string_view fixturesMissing = "fixtures did not render";
    std::vector<std::string> names{"p", "q", "r", "s", "t"};
    const bool started = co_await startDraftLegBar(leg, std::move(names));
    if (!started) {
        failDraftLeg(*leg, fixturesMissing);
        co_return;
    }
    const auto& bar = *leg->bar;
    const std::string p = draftWindowIdentity("p");
    const auto pView = probeItemView(bar, p);
    const auto tView = probeItemView(bar, draftWindowIdentity("t"));
    const auto sourceID = probeSourceID(bar, p);
    if (!pView || !tView || !sourceID) {
        failDraftLeg(*leg, fixturesMissing);
        co_return;
    }
    const auto tFrame = tView->frame();
    const double past =
        inspection::mainAxisMin(bar, tFrame) + inspection::mainAxisLength(bar, tFrame) + 200;
    const bool vertical = inspection::barEdge(bar).orientation == Orientation::vertical;
    OutAndBack drag{*sourceID,
                    p,
                    itemCenter(*pView, bar),
                    vertical ? platform::Point{tFrame.midX(), past}
                             : platform::Point{past, tFrame.midY()},
                    pView->frame().size,
                    "p"};
    co_await driveOutAndBack(leg, std::move(drag));
}

platform::Task<void> runCancelRevertGroup(DraftLegRun leg) {
    platform::assertMainThread("DragDraftLifecycleProbe.runCancelRevertGroup");
    constexpr std::string_view groupsMissing = "fixture groups did not form";
    constexpr std::string_view groupsUndrawn = "fixture groups did not render";
    std::vector<std::string> names{"x", "y", "z", "m", "n", "o"};
    const bool started = co_await startDraftLegBar(leg, std::move(names));
    if (!started) {
        failDraftLeg(*leg, groupsMissing);
        co_return;
    }
    auto& bar = *leg->bar;
    std::vector<ItemIdentity> one;
    std::vector<ItemIdentity> two;
    for (const char* name : {"x", "y", "z"}) {
        one.push_back(ItemIdentity{draftWindowIdentity(name)});
    }
    for (const char* name : {"m", "n", "o"}) {
        two.push_back(ItemIdentity{draftWindowIdentity(name)});
    }
    driving::makeUserGroup(bar, one);
    driving::makeUserGroup(bar, two);
    co_await refreshDraftLegBar(leg);
    const auto records = inspection::userGroupRecords(bar);
    const auto groupOne = groupHoldingMember(records, draftWindowIdentity("x"));
    const auto groupTwo = groupHoldingMember(records, draftWindowIdentity("m"));
    if (!groupOne || !groupTwo) {
        failDraftLeg(*leg, groupsMissing);
        co_return;
    }
    const auto oneView = probeItemView(bar, *groupOne);
    const auto twoView = probeItemView(bar, *groupTwo);
    const auto sourceID = probeSourceID(bar, *groupOne);
    if (!oneView || !twoView || !sourceID) {
        failDraftLeg(*leg, groupsUndrawn);
        co_return;
    }
    OutAndBack drag{*sourceID,
                    *groupOne,
                    itemCenter(*oneView, bar),
                    itemCenter(*twoView, bar),
                    oneView->frame().size,
                    "g1"};
    co_await driveOutAndBack(leg, std::move(drag));
}

} // namespace vorlane::probes
