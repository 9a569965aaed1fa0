// The legs that edit the drag session's draft directly: a member leaves its group and lands at a
// top-level position, committed; a member moves into another group, aborted.
#include "Platform/Scheduling/MainThread.h"
#include "Probes/Drag/DraftLifecycleLeg.h"
#include "Probes/Drag/DraftLifecycleVerdicts.h"
#include "Probes/Kit/DragProbeReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Sources/Composition/UserGroupStore.h"
#include "Vorlane/Drag/DragSession.h"

#include <algorithm>
#include <map>

namespace vorlane::probes {

namespace {

bool holds(const std::vector<ItemIdentity>& members, const ItemIdentity& identity) {
    return std::find(members.begin(), members.end(), identity) != members.end();
}

// Whether the draft shows the member among the group's members.
bool draftedInto(const DragDraft& draft, const std::string& group, const ItemIdentity& member) {
    const auto groups = draft.groups();
    return std::any_of(groups.begin(), groups.end(), [&](const auto& entry) {
        return entry.first == group && holds(entry.second, member);
    });
}

// What each group's view shows, member by member, in the order of the groups' tokens.
std::map<std::string, std::vector<ProbeMemberSurfaces::Surface>>
shownMembers(const BarController& bar, const std::vector<UserGroupRecord>& groups) {
    std::map<std::string, std::vector<ProbeMemberSurfaces::Surface>> shown;
    for (const auto& group : groups) {
        const auto view = probeItemView(bar, group.identityToken);
        std::vector<ProbeMemberSurfaces::Surface> surfaces;
        if (view) {
            surfaces = ProbeMemberSurfaces::memberSurfaces(*view);
        }
        shown[group.identityToken] = std::move(surfaces);
    }
    return shown;
}

} // namespace

platform::Task<void> runLeaveLand(DraftLegRun leg) {
    platform::assertMainThread("DragDraftLifecycleProbe.runLeaveLand");
    constexpr std::string_view noGroup = "fixture group did not form";
    std::vector<std::string> names{"x", "y", "z", "a", "b"};
    const bool started = co_await startDraftLegBar(leg, std::move(names));
    if (!started) {
        failDraftLeg(*leg, noGroup);
        co_return;
    }
    auto& bar = *leg->bar;
    driving::makeUserGroup(bar, draftWindowIdentities({"x", "y", "z"}));
    co_await refreshDraftLegBar(leg);
    const auto records = draftLegStoredGroups(bar);
    if (records.empty()) {
        failDraftLeg(*leg, noGroup);
        co_return;
    }
    const std::string token = records.front().identityToken;
    const ItemIdentity y{draftWindowIdentity("y")};
    const ItemIdentity b{draftWindowIdentity("b")};
    seedProbeDragDraft(bar, y.token);
    const auto session = probeDragSession(bar);
    const auto seedOrder = session && session->seedDraft ? session->seedDraft->topLevelIdentities()
                                                         : std::vector<ItemIdentity>{};
    const auto landing = std::find(seedOrder.begin(), seedOrder.end(), b);
    if (landing == seedOrder.end()) {
        failDraftLeg(*leg, "seed captured no top-level order");
        co_return;
    }
    if (session->draft) {
        DragDraft next = *session->draft;
        next.leave(y, landing - seedOrder.begin());
        applyProbeDragDraftLive(bar, next);
    }
    commitProbeDragDraft(bar);
    co_await refreshDraftLegBar(leg);

    std::optional<std::vector<ItemIdentity>> members;
    for (const auto& record : draftLegStoredGroups(bar)) {
        if (record.identityToken == token) {
            members = record.memberIdentities;
            break;
        }
    }
    const auto verdict = leaveLandVerdict(renderedOrder(bar), token, members);
    finishDraftLeg(*leg, verdict);
}

platform::Task<void> runCrossGroupAbort(DraftLegRun leg) {
    platform::assertMainThread("DragDraftLifecycleProbe.runCrossGroupAbort");
    constexpr std::string_view noGroups = "fixture groups did not form";
    std::vector<std::string> names{"x", "y", "z", "m", "n", "o"};
    const bool started = co_await startDraftLegBar(leg, std::move(names));
    if (!started) {
        failDraftLeg(*leg, noGroups);
        co_return;
    }
    auto& bar = *leg->bar;
    driving::makeUserGroup(bar, draftWindowIdentities({"x", "y", "z"}));
    driving::makeUserGroup(bar, draftWindowIdentities({"m", "n", "o"}));
    co_await refreshDraftLegBar(leg);
    const auto recordsBefore = draftLegStoredGroups(bar);
    const ItemIdentity m{draftWindowIdentity("m")};
    const auto target =
        std::find_if(recordsBefore.begin(), recordsBefore.end(),
                     [&](const auto& record) { return holds(record.memberIdentities, m); });
    if (recordsBefore.size() != 2 || target == recordsBefore.end()) {
        failDraftLeg(*leg, noGroups);
        co_return;
    }
    const std::string targetToken = target->identityToken;
    const auto orderBefore = renderedOrder(bar);
    const auto membersBefore = shownMembers(bar, recordsBefore);
    const ItemIdentity y{draftWindowIdentity("y")};

    seedProbeDragDraft(bar, y.token);
    // The draft as each step left it.
    const auto liveDraft = [&bar]() -> std::optional<DragDraft> {
        const auto session = probeDragSession(bar);
        return session ? session->draft : std::nullopt;
    };
    if (const auto seeded = liveDraft()) {
        DragDraft next = *seeded;
        next.leave(y, 0);
        applyProbeDragDraftLive(bar, next);
    }
    CrossGroupAbortMeasures measures;
    std::optional<std::string> yHint;
    if (const auto left = liveDraft()) {
        DragDraft next = *left;
        next.join(y, targetToken, std::nullopt);
        applyProbeDragDraftLive(bar, next);
        const DragDraft live = liveDraft().value_or(DragDraft{});
        measures.drafted = draftedInto(live, targetToken, y);
        if (const auto hint = live.sourceHints.find(y); hint != live.sourceHints.end()) {
            yHint = hint->second;
        }
        revertProbeDragDraftLive(bar, live);
        clearProbeDragDraft(bar);
    }
    co_await refreshDraftLegBar(leg);

    measures.rosterRestored =
        membersByGroupToken(draftLegStoredGroups(bar)) == membersByGroupToken(recordsBefore);
    measures.orderAfter = renderedOrder(bar);
    measures.orderRestored = measures.orderAfter == orderBefore;
    measures.membersRestored = shownMembers(bar, recordsBefore) == membersBefore;
    measures.yStrayPin = yHint && probeGlobalPlacement(bar, *yHint, y.token).has_value();
    const auto verdict = crossGroupAbortVerdict(measures);
    finishDraftLeg(*leg, verdict);
}

} // namespace vorlane::probes
