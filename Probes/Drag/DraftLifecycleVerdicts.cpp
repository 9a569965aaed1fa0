// The verdicts of the drag draft lifecycle probe's legs.
#include "Probes/Drag/DraftLifecycleVerdicts.h"

#include "Probes/Stores/AssetMetadataProbe.h"

#include <algorithm>

namespace vorlane::probes {

namespace {

// A verdict whose detail names nothing that changes from run to run.
DraftVerdict steady(bool passed, std::string detail) {
    DraftVerdict verdict{passed, std::move(detail), {}};
    verdict.judged = verdict.detail;
    return verdict;
}

} // namespace

std::string draftWindowIdentity(const std::string& name) {
    return "probe.drag." + name;
}

DraftVerdict leaveLandVerdict(const std::vector<ItemIdentity>& rendered, const std::string& token,
                              const std::optional<std::vector<ItemIdentity>>& groupMembers) {
    const ItemIdentity group{token};
    const ItemIdentity a{draftWindowIdentity("a")};
    const ItemIdentity b{draftWindowIdentity("b")};
    const ItemIdentity y{draftWindowIdentity("y")};
    std::vector<ItemIdentity> order;
    std::copy_if(rendered.begin(), rendered.end(), std::back_inserter(order),
                 [&](const auto& identity) {
                     return identity == group || identity == a || identity == b || identity == y;
                 });
    const std::vector<ItemIdentity> kept{ItemIdentity{draftWindowIdentity("x")},
                                         ItemIdentity{draftWindowIdentity("z")}};
    const bool intact = groupMembers && *groupMembers == kept;
    const bool landed = order == std::vector<ItemIdentity>{group, a, y, b};
    return {landed && intact,
            "order=" + identityListText(order) + " groupMembers=" +
                identityListText(groupMembers.value_or(std::vector<ItemIdentity>{})) +
                " intact=" + truthText(intact),
            "landed=" + truthText(landed) + " intact=" + truthText(intact)};
}

DraftVerdict crossGroupAbortVerdict(const CrossGroupAbortMeasures& measures) {
    const std::string restored = "rosterRestored=" + truthText(measures.rosterRestored) +
                                 " orderRestored=" + truthText(measures.orderRestored) +
                                 " yStrayPin=" + truthText(measures.yStrayPin);
    const std::string drafted = " drafted=" + truthText(measures.drafted) +
                                " membersRestored=" + truthText(measures.membersRestored);
    return {measures.drafted && measures.rosterRestored && measures.orderRestored &&
                measures.membersRestored && !measures.yStrayPin,
            restored + " orderAfter=" + identityListText(measures.orderAfter) + drafted,
            restored + drafted};
}

DraftVerdict createHoldVerdict(const std::vector<bool>& materializedEachHover) {
    const bool held = !materializedEachHover.empty() &&
                      std::all_of(materializedEachHover.begin(), materializedEachHover.end(),
                                  [](bool formed) { return formed; });
    return steady(held, "materializedEachHover=" + truthListText(materializedEachHover));
}

DraftVerdict inGroupHideVerdict(const std::vector<ProbeMemberSurfaces::Surface>& surfaces,
                                const std::string& y) {
    std::vector<ProbeMemberSurfaces::Surface> hidden;
    std::copy_if(surfaces.begin(), surfaces.end(), std::back_inserter(hidden),
                 [](const auto& surface) { return surface.isHidden; });
    const bool hiddenIsY = hidden.size() == 1 && hidden.front().identity == y;
    return steady(hiddenIsY, "members=" + std::to_string(surfaces.size()) +
                                 " hiddenSurfaces=" + std::to_string(hidden.size()) +
                                 " hiddenIsY=" + truthText(hiddenIsY));
}

DraftVerdict joinHideVerdict(const MemberSurfaceState& a) {
    return steady(a.isMember && a.suppressed && a.otherHidden == 0,
                  "aIsMember=" + truthText(a.isMember) + " aSuppressed=" + truthText(a.suppressed) +
                      " otherHidden=" + std::to_string(a.otherHidden));
}

DraftVerdict createHideVerdict(const MemberSurfaceState& a, const MemberSurfaceState& b) {
    const bool bVisible = b.isMember && !b.suppressed;
    return steady(a.isMember && a.suppressed && bVisible,
                  "aIsMember=" + truthText(a.isMember) + " aSuppressed=" + truthText(a.suppressed) +
                      " bVisible=" + truthText(bVisible));
}

DraftVerdict crossGroupJoinHideVerdict(const MemberSurfaceState& y,
                                       const std::vector<ProbeMemberSurfaces::Surface>& target,
                                       const std::vector<std::string>& draftedGroups) {
    std::vector<std::string> targetMembers;
    for (const auto& surface : target) {
        targetMembers.push_back(surface.identity + (surface.isHidden ? "(hidden)" : ""));
    }
    const std::string judged = "yIsMember=" + truthText(y.isMember) +
                               " ySuppressed=" + truthText(y.suppressed) +
                               " otherHidden=" + std::to_string(y.otherHidden);
    return {y.isMember && y.suppressed && y.otherHidden == 0,
            judged + " targetMembers=" + quotedList(targetMembers) +
                " draftedGroups=" + quotedList(draftedGroups),
            judged};
}

DraftVerdict cancelRevertVerdict(const CancelRevertMeasures& measures, const std::string& pinName) {
    const bool restored = measures.orderAfter == measures.orderBefore;
    const bool placementKept = measures.placementAfter == measures.placementBefore;
    const std::string pins = " " + pinName + "PinAfter=" + placementText(measures.placementAfter) +
                             " " + pinName + "PinBefore=" + placementText(measures.placementBefore);
    const std::string changed = " draftOrderChanged=" + truthText(measures.draftOrderChanged);
    return {restored && measures.draftOrderChanged && placementKept,
            "migratedWhileCrossing=" + truthText(measures.migratedWhileCrossing) +
                " orderWhileCrossing=" + identityListText(measures.orderWhileCrossing) +
                " orderBefore=" + identityListText(measures.orderBefore) +
                " orderAfter=" + identityListText(measures.orderAfter) + pins + changed,
            "orderRestored=" + truthText(restored) + changed + pins};
}

} // namespace vorlane::probes
