// What each leg of the drag draft lifecycle probe decides from what it measured, and the detail it
// prints: kept apart from the driving so the rules can be held to their cases without a bar.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Engine/Resolution/ItemPlacement.h"
#include "Probes/Kit/DragProbeReadings.h"

#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {

struct DraftVerdict {
    bool passed = false;
    // The verdict line's detail.
    std::string detail;
    // The criterion line's: the values the verdict was judged on, without the fixture's group
    // tokens, which are new on every run.
    std::string judged;
};

// The identity of fixture window `name`: "probe.drag.<name>".
std::string draftWindowIdentity(const std::string& name);

// A member left its group and landed between a and b: the rendered order over the group, a, b and
// y alone is [group, a, y, b], and the group keeps [x, z] in that order. No group record: the
// members print as [] and the group is not intact.
DraftVerdict leaveLandVerdict(const std::vector<ItemIdentity>& rendered, const std::string& token,
                              const std::optional<std::vector<ItemIdentity>>& groupMembers);

struct CrossGroupAbortMeasures {
    // The working draft held y in the target group once the join was applied.
    bool drafted = false;
    bool rosterRestored = false;
    bool orderRestored = false;
    bool yStrayPin = false;
    // Every group's view shows the members it showed before the drag, in the same order.
    bool membersRestored = false;
    std::vector<ItemIdentity> orderAfter;
};
// Aborting left no trace, and there was something to abort: the join had drafted y into the
// target group.
DraftVerdict crossGroupAbortVerdict(const CrossGroupAbortMeasures& measures);

// The create draft held on every hover; no hovers is no pass.
DraftVerdict createHoldVerdict(const std::vector<bool>& materializedEachHover);

// Exactly one surface hidden, and it is y's.
DraftVerdict inGroupHideVerdict(const std::vector<ProbeMemberSurfaces::Surface>& surfaces,
                                const std::string& y);

// a is a listed member with its surface hidden, and no other member is hidden.
DraftVerdict joinHideVerdict(const MemberSurfaceState& a);

// a is a hidden member of the created group and b a visible one.
DraftVerdict createHideVerdict(const MemberSurfaceState& a, const MemberSurfaceState& b);

// y shows as a hidden member of the group it hovers, and no other member there is hidden. The
// target's surfaces print as identities, "(hidden)" after each hidden one, and the draft's groups
// through their descriptions.
DraftVerdict crossGroupJoinHideVerdict(const MemberSurfaceState& y,
                                       const std::vector<ProbeMemberSurfaces::Surface>& target,
                                       const std::vector<std::string>& draftedGroups);

struct CancelRevertMeasures {
    bool migratedWhileCrossing = false;
    // The working draft's top-level order differed from its seed's while crossing.
    bool draftOrderChanged = false;
    std::vector<ItemIdentity> orderWhileCrossing;
    std::vector<ItemIdentity> orderBefore;
    std::vector<ItemIdentity> orderAfter;
    std::optional<ItemPlacement> placementBefore;
    std::optional<ItemPlacement> placementAfter;
};
// The cancelled drag restored the order, after the crossing had moved it in the draft (a drag
// that never changed the order proves nothing), and left the dragged identity's placement as it
// found it.
// `pinName` names the dragged identity in the placement keys ("p" prints " pPinAfter=" and
// " pPinBefore=").
DraftVerdict cancelRevertVerdict(const CancelRevertMeasures& measures, const std::string& pinName);

} // namespace vorlane::probes
