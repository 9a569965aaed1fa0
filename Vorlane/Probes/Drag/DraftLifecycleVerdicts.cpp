// The verdicts of the drag draft lifecycle probe's legs.
#include "Vorlane/Probes/Drag/DraftLifecycleVerdicts.h"

#include "Vorlane/Probes/Stores/AssetMetadataProbe.h"

#include <algorithm>

namespace vorlane::probes {

std::string draftWindowIdentity(const std::string& name) {
    // The same prefix is used for the rendered items and the group's kept members, so "a" is
    // compared as "probe.drag.a" throughout.
    return "probe.drag." + name;
}

DraftVerdict leaveLandVerdict(const std::vector<ItemIdentity>& rendered, const std::string& token,
                              const std::optional<std::vector<ItemIdentity>>& groupMembers) {
    // The group takes part in the rendered order as an item of its own, under its token.
    const ItemIdentity group{token};
    const ItemIdentity a{draftWindowIdentity("a")};
    const ItemIdentity b{draftWindowIdentity("b")};
    const ItemIdentity y{draftWindowIdentity("y")};
    std::vector<ItemIdentity> order;
    // Other rendered items are dropped before the comparison, so they cannot upset the verdict.
    // Duplicates are kept: an item rendered twice makes the list longer than the expected one and
    // fails.
    std::copy_if(rendered.begin(), rendered.end(), std::back_inserter(order),
                 [&](const auto& identity) {
                     return identity == group || identity == a || identity == b || identity == y;
                 });
    const std::vector<ItemIdentity> kept{ItemIdentity{draftWindowIdentity("x")},
                                         ItemIdentity{draftWindowIdentity("z")}};
    // An absent member list fails here, although the detail prints it just like an empty one;
    // intact=false is then the sign to look at. The order counts too, x before z.
    const bool intact = groupMembers && *groupMembers == kept;
    // y must have left the group and landed between a and b, directly among the bar's items. With
    // x also rendered, a row of group, a, y, x, b still passes, since x was filtered out above.
    const std::vector<ItemIdentity> landed{group, a, y, b};
    return {order == landed && intact,
            "order=" + identityListText(order) + " groupMembers=" +
                identityListText(groupMembers.value_or(std::vector<ItemIdentity>{})) +
                " intact=" + truthText(intact)};
}

DraftVerdict crossGroupAbortVerdict(const CrossGroupAbortMeasures& measures) {
    // A draft must have been formed at all, otherwise a drag that did nothing would leave
    // everything as it was and pass as restored. The order printed in the detail is evidence only;
    // the verdict rests on the flags.
    return {measures.drafted && measures.rosterRestored && measures.orderRestored &&
                measures.membersRestored && !measures.yStrayPin,
            "rosterRestored=" + truthText(measures.rosterRestored) + " orderRestored=" +
                truthText(measures.orderRestored) + " yStrayPin=" + truthText(measures.yStrayPin) +
                " orderAfter=" + identityListText(measures.orderAfter) +
                " drafted=" + truthText(measures.drafted) +
                " membersRestored=" + truthText(measures.membersRestored)};
}

DraftVerdict createHoldVerdict(const std::vector<bool>& materializedEachHover) {
    // all_of answers true for an empty list, so the emptiness test is what stops a run without a
    // single hover from passing. One hover without a formed group fails the whole leg: true,
    // false, true is not held.
    const bool held = !materializedEachHover.empty() &&
                      std::all_of(materializedEachHover.begin(), materializedEachHover.end(),
                                  [](bool formed) { return formed; });
    return {held, "materializedEachHover=" + truthListText(materializedEachHover)};
}

DraftVerdict inGroupHideVerdict(const std::vector<ProbeMemberSurfaces::Surface>& surfaces,
                                const std::string& y) {
    std::vector<ProbeMemberSurfaces::Surface> hidden;
    std::copy_if(surfaces.begin(), surfaces.end(), std::back_inserter(hidden),
                 [](const auto& surface) { return surface.isHidden; });
    // Exactly one surface may be hidden and it must be y. The size is tested first, which also
    // keeps front() from being called on an empty list. Two hidden surfaces fail even when y is
    // one of them.
    const bool hiddenIsY = hidden.size() == 1 && hidden.front().identity == y;
    return {hiddenIsY, "members=" + std::to_string(surfaces.size()) + " hiddenSurfaces=" +
                           std::to_string(hidden.size()) + " hiddenIsY=" + truthText(hiddenIsY)};
}

DraftVerdict joinHideVerdict(const MemberSurfaceState& a) {
    // Suppression alone is not enough: a must already be a member, and no other surface may be
    // hidden along with it.
    return {a.isMember && a.suppressed && a.otherHidden == 0,
            "aIsMember=" + truthText(a.isMember) + " aSuppressed=" + truthText(a.suppressed) +
                " otherHidden=" + std::to_string(a.otherHidden)};
}

DraftVerdict createHideVerdict(const MemberSurfaceState& a, const MemberSurfaceState& b) {
    // A b that is not a member counts as not visible, so the detail shows bVisible=false both for
    // a hidden b and for one that never joined. Unlike the join verdict, this one does not consult
    // otherHidden.
    const bool bVisible = b.isMember && !b.suppressed;
    return {a.isMember && a.suppressed && bVisible, "aIsMember=" + truthText(a.isMember) +
                                                        " aSuppressed=" + truthText(a.suppressed) +
                                                        " bVisible=" + truthText(bVisible)};
}

DraftVerdict crossGroupJoinHideVerdict(const MemberSurfaceState& y,
                                       const std::vector<ProbeMemberSurfaces::Surface>& target,
                                       const std::vector<std::string>& draftedGroups) {
    std::vector<std::string> targetMembers;
    for (const auto& surface : target) {
        // A hidden member is marked in its text, as in "probe.drag.x(hidden)". This list and the
        // drafted groups only explain the result; the verdict below rests on y's state alone.
        targetMembers.push_back(surface.identity + (surface.isHidden ? "(hidden)" : ""));
    }
    return {y.isMember && y.suppressed && y.otherHidden == 0,
            "yIsMember=" + truthText(y.isMember) + " ySuppressed=" + truthText(y.suppressed) +
                " otherHidden=" + std::to_string(y.otherHidden) + " targetMembers=" +
                quotedList(targetMembers) + " draftedGroups=" + quotedList(draftedGroups)};
}

DraftVerdict cancelRevertVerdict(const CancelRevertMeasures& measures, const std::string& pinName) {
    const bool restored = measures.orderAfter == measures.orderBefore;
    // The order must have changed while the drag was crossing. Without this, a drag that never
    // moved anything would have equal orders before and after and would pass as a revert.
    const bool crossed = measures.draftOrderChanged;
    const bool placementKept = measures.placementAfter == measures.placementBefore;
    // The pin name prefixes its two keys, so "y" prints yPinAfter= and yPinBefore=. Whether the
    // item migrated while crossing is printed but does not decide the verdict.
    return {restored && crossed && placementKept,
            "migratedWhileCrossing=" + truthText(measures.migratedWhileCrossing) +
                " orderWhileCrossing=" + identityListText(measures.orderWhileCrossing) +
                " orderBefore=" + identityListText(measures.orderBefore) +
                " orderAfter=" + identityListText(measures.orderAfter) + " " + pinName +
                "PinAfter=" + placementText(measures.placementAfter) + " " + pinName +
                "PinBefore=" + placementText(measures.placementBefore) +
                " draftOrderChanged=" + truthText(measures.draftOrderChanged)};
}

} // namespace vorlane::probes
