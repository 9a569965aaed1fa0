// The legs that hover a bar item through the bar's drop target and end the drag without a drop:
// a create draft held over its target, the dragged member hidden in its own group, an item
// joined to a group and to a created group shown as a hidden member, and a member hovered over
// another group shown hidden there.
#include "Platform/Scheduling/MainThread.h"
#include "Probes/Drag/DraftLifecycleLeg.h"
#include "Probes/Drag/DraftLifecycleVerdicts.h"
#include "Probes/Kit/DragProbeReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Sources/Composition/UserGroupStore.h"
#include "Vorlane/Drag/DragSession.h"

#include <algorithm>
#include <chrono>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

constexpr platform::Duration afterEnter = 120ms;
constexpr std::string_view fixturesMissing = "fixtures did not render";

// The first group of the working draft holding the member; none without a draft or such a group.
std::optional<std::string> draftGroupHolding(const BarController& bar, const std::string& member) {
    const auto session = probeDragSession(bar);
    if (!session || !session->draft) {
        return std::nullopt;
    }
    for (const auto& [token, members] : session->draft->groups()) {
        for (const auto& identity : members) {
            if (identity.token == member) {
                return token;
            }
        }
    }
    return std::nullopt;
}

std::vector<std::string> draftGroupDescriptions(const BarController& bar) {
    std::vector<std::string> descriptions;
    const auto session = probeDragSession(bar);
    if (session && session->draft) {
        for (const auto& [token, members] : session->draft->groups()) {
            descriptions.push_back(groupDescription(token, members));
        }
    }
    return descriptions;
}

} // namespace

platform::Task<void> runCreateHold(DraftLegRun leg) {
    platform::assertMainThread("DragDraftLifecycleProbe.runCreateHold");
    std::vector<std::string> names{"a", "b", "c"};
    const bool started = co_await startDraftLegBar(leg, std::move(names));
    if (!started) {
        failDraftLeg(*leg, fixturesMissing);
        co_return;
    }
    co_await writeZeroHolds(leg);
    const auto& bar = *leg->bar;
    const std::string a = draftWindowIdentity("a");
    const auto aView = probeItemView(bar, a);
    const auto bView = probeItemView(bar, draftWindowIdentity("b"));
    const auto sourceA = probeSourceID(bar, a);
    if (!aView || !bView || !sourceA) {
        failDraftLeg(*leg, fixturesMissing);
        co_return;
    }
    const auto pA = itemCenter(*aView, bar);
    const auto pB = itemCenter(*bView, bar);
    enterDrag(*leg, *sourceA, a, a, pA);
    co_await draftLegPause(leg, afterEnter);
    std::vector<bool> observations;
    for (int hover = 0; hover < 5; ++hover) {
        moveDrag(*leg, pB);
        co_await draftLegPause(leg, afterEnter);
        observations.push_back(draftGroupHolding(bar, a).has_value());
    }
    endDrag(*leg, pB, true);
    const auto verdict = createHoldVerdict(observations);
    finishDraftLeg(*leg, verdict);
}

platform::Task<void> runInGroupHide(DraftLegRun leg) {
    platform::assertMainThread("DragDraftLifecycleProbe.runInGroupHide");
    constexpr std::string_view groupMissing = "fixture group did not render";
    std::vector<std::string> names{"x", "y", "z"};
    const bool started = co_await startDraftLegBar(leg, std::move(names));
    if (!started) {
        failDraftLeg(*leg, groupMissing);
        co_return;
    }
    driving::makeUserGroup(*leg->bar, draftWindowIdentities({"x", "y", "z"}));
    co_await refreshDraftLegBar(leg);
    const auto& bar = *leg->bar;
    const auto records = draftLegStoredGroups(bar);
    if (records.empty()) {
        failDraftLeg(*leg, groupMissing);
        co_return;
    }
    const std::string token = records.front().identityToken;
    const auto groupView = probeItemView(bar, token);
    const auto sourceG = probeSourceID(bar, token);
    if (!groupView || !sourceG) {
        failDraftLeg(*leg, groupMissing);
        co_return;
    }
    const auto pG = itemCenter(*groupView, bar);
    const std::string y = draftWindowIdentity("y");
    enterDrag(*leg, *sourceG, y, token, pG);
    co_await draftLegPause(leg, afterEnter);
    moveDrag(*leg, pG);
    co_await draftLegPause(leg, 300ms);
    const auto hovered = probeItemView(bar, token);
    if (!hovered) {
        failDraftLeg(*leg, "group view gone mid-hover");
        co_return;
    }
    const auto surfaces = ProbeMemberSurfaces::memberSurfaces(*hovered);
    endDrag(*leg, pG, true);
    const auto verdict = inGroupHideVerdict(surfaces, y);
    finishDraftLeg(*leg, verdict);
}

platform::Task<void> runJoinHide(DraftLegRun leg) {
    platform::assertMainThread("DragDraftLifecycleProbe.runJoinHide");
    std::vector<std::string> names{"x", "y", "z", "a"};
    const bool started = co_await startDraftLegBar(leg, std::move(names));
    if (!started) {
        failDraftLeg(*leg, fixturesMissing);
        co_return;
    }
    co_await writeZeroHolds(leg);
    driving::makeUserGroup(*leg->bar, draftWindowIdentities({"x", "y", "z"}));
    co_await refreshDraftLegBar(leg);
    const auto& bar = *leg->bar;
    const auto records = draftLegStoredGroups(bar);
    if (records.empty()) {
        failDraftLeg(*leg, fixturesMissing);
        co_return;
    }
    const std::string token = records.front().identityToken;
    const std::string a = draftWindowIdentity("a");
    const auto groupView = probeItemView(bar, token);
    const auto aView = probeItemView(bar, a);
    if (!groupView || !aView) {
        failDraftLeg(*leg, fixturesMissing);
        co_return;
    }
    const auto pG = itemCenter(*groupView, bar);
    const auto pA = itemCenter(*aView, bar);
    // Without a source nothing is dragged, and the reading below finds a outside the group.
    if (const auto sourceA = probeSourceID(bar, a)) {
        enterDrag(*leg, *sourceA, a, a, pA);
        co_await draftLegPause(leg, afterEnter);
        for (int hover = 0; hover < 3; ++hover) {
            moveDrag(*leg, pG);
            co_await draftLegPause(leg, 150ms);
        }
    }
    const auto state = memberSurfaceState(bar, token, a);
    endDrag(*leg, pG, false);
    const auto verdict = joinHideVerdict(state);
    finishDraftLeg(*leg, verdict);
}

platform::Task<void> runCreateHide(DraftLegRun leg) {
    platform::assertMainThread("DragDraftLifecycleProbe.runCreateHide");
    std::vector<std::string> names{"a", "b", "c"};
    const bool started = co_await startDraftLegBar(leg, std::move(names));
    if (!started) {
        failDraftLeg(*leg, fixturesMissing);
        co_return;
    }
    co_await writeZeroHolds(leg);
    const auto& bar = *leg->bar;
    const std::string a = draftWindowIdentity("a");
    const std::string b = draftWindowIdentity("b");
    const auto aView = probeItemView(bar, a);
    const auto bView = probeItemView(bar, b);
    if (!aView || !bView) {
        failDraftLeg(*leg, fixturesMissing);
        co_return;
    }
    const auto pB = itemCenter(*bView, bar);
    const auto pA = itemCenter(*aView, bar);
    if (const auto sourceA = probeSourceID(bar, a)) {
        enterDrag(*leg, *sourceA, a, a, pA);
        co_await draftLegPause(leg, afterEnter);
        for (int hover = 0; hover < 3; ++hover) {
            moveDrag(*leg, pB);
            co_await draftLegPause(leg, 150ms);
        }
    }
    const auto token = draftGroupHolding(bar, a);
    if (!token) {
        endDrag(*leg, pB, false);
        failDraftLeg(*leg, "create draft did not form");
        co_return;
    }
    const auto stateA = memberSurfaceState(bar, *token, a);
    const auto stateB = memberSurfaceState(bar, *token, b);
    endDrag(*leg, pB, false);
    const auto verdict = createHideVerdict(stateA, stateB);
    finishDraftLeg(*leg, verdict);
}

platform::Task<void> runCrossGroupJoinHide(DraftLegRun leg) {
    platform::assertMainThread("DragDraftLifecycleProbe.runCrossGroupJoinHide");
    constexpr std::string_view groupsMissing = "fixture groups did not render";
    std::vector<std::string> names{"x", "y", "z", "m", "n", "o"};
    const bool started = co_await startDraftLegBar(leg, std::move(names));
    if (!started) {
        failDraftLeg(*leg, groupsMissing);
        co_return;
    }
    co_await writeZeroHolds(leg);
    driving::makeUserGroup(*leg->bar, draftWindowIdentities({"x", "y", "z"}));
    driving::makeUserGroup(*leg->bar, draftWindowIdentities({"m", "n", "o"}));
    co_await refreshDraftLegBar(leg);
    const auto& bar = *leg->bar;
    const std::string y = draftWindowIdentity("y");
    const auto records = draftLegStoredGroups(bar);
    const auto source = groupHoldingMember(records, y);
    const auto target = groupHoldingMember(records, draftWindowIdentity("m"));
    const auto sourceView = source ? probeItemView(bar, *source) : std::nullopt;
    const auto targetView = target ? probeItemView(bar, *target) : std::nullopt;
    if (!sourceView || !targetView) {
        failDraftLeg(*leg, groupsMissing);
        co_return;
    }
    const auto sourcePoint = itemCenter(*sourceView, bar);
    const auto targetPoint = itemCenter(*targetView, bar);
    if (const auto sourceID = probeSourceID(bar, *source)) {
        enterDrag(*leg, *sourceID, y, *source, sourcePoint);
        co_await draftLegPause(leg, afterEnter);
        for (int hover = 0; hover < 3; ++hover) {
            moveDrag(*leg, targetPoint);
            co_await draftLegPause(leg, 150ms);
        }
    }
    const auto state = memberSurfaceState(bar, *target, y);
    const auto hovered = probeItemView(bar, *target);
    const auto surfaces = hovered ? ProbeMemberSurfaces::memberSurfaces(*hovered)
                                  : std::vector<ProbeMemberSurfaces::Surface>{};
    const auto drafted = draftGroupDescriptions(bar);
    endDrag(*leg, targetPoint, false);
    const auto verdict = crossGroupJoinHideVerdict(state, surfaces, drafted);
    finishDraftLeg(*leg, verdict);
}

} // namespace vorlane::probes
