// What the drag probes read off a fixture bar: the order its item views are drawn in along the
// main axis, the first view of an identity and the point a drag grabs it by, what a group's view
// shows of one member, the stored groups by token, and the texts their details print.
// Main thread only.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Engine/Resolution/ItemPlacement.h"
#include "Platform/Geometry/Geometry.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Sources/Composition/UserGroupRecord.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {
class BarController;
class BoxItemView;
} // namespace vorlane

namespace vorlane::probes {

// What one group view shows of one member.
struct MemberSurfaceState {
    bool isMember = false;
    // The member's own surface is hidden.
    bool suppressed = false;
    // Hidden surfaces of the other members (of every member when this one is not listed).
    int otherHidden = 0;

    bool operator==(const MemberSurfaceState&) const = default;
};

// The identities sorted stably by the main-axis start of their frames (y on a vertical bar,
// x otherwise); equal starts keep their order.
std::vector<ItemIdentity>
orderAlongMainAxis(const std::vector<std::pair<ItemIdentity, platform::Rect>>& frames,
                   bool vertical);
// The middle of the frame on both axes.
platform::Point dragPointOfFrame(const platform::Rect& frame, bool vertical);
// The reading of the member among a group view's surfaces.
MemberSurfaceState memberSurfaceStateOf(const std::vector<ProbeMemberSurfaces::Surface>& surfaces,
                                        const std::string& member);

// The bar's item views in the order they are drawn along its main axis.
std::vector<ItemIdentity> renderedOrder(const BarController& controller);
// The first item view of the render pass showing the identity; null when none does.
std::optional<ProbeItemView> probeItemView(const BarController& controller,
                                           const std::string& identity);
// The point a drag holds the view by, in the drop target's coordinates.
platform::Point itemCenter(const ProbeItemView& view, const BarController& controller);
// What the group's view shows of the member; nothing at all when the group has no view.
MemberSurfaceState memberSurfaceState(const BarController& controller, const std::string& group,
                                      const std::string& member);
// The placement the bar's overrides hold for the identity under the source, in no context.
std::optional<ItemPlacement> probeGlobalPlacement(BarController& controller,
                                                  const std::string& sourceID,
                                                  const std::string& identity);

// The token of the first record holding the member; none when no record does.
std::optional<std::string> groupHoldingMember(const std::vector<UserGroupRecord>& records,
                                              const std::string& member);
// Each record's token to its members' tokens, in member order.
std::map<std::string, std::vector<std::string>>
membersByGroupToken(const std::vector<UserGroupRecord>& records);
// "<token>:<member>,<member>..." with no blanks.
std::string groupDescription(const std::string& token, const std::vector<ItemIdentity>& members);

// The identities' tokens as a list of quoted texts.
std::string identityListText(const std::vector<ItemIdentity>& identities);
// "[true, false, ...]"; "[]" when empty.
std::string truthListText(const std::vector<bool>& values);
// The placement's case and its values ("pinned(2)", "after(\"<token>\")", "start"...), or "nil".
std::string placementText(const std::optional<ItemPlacement>& placement);

} // namespace vorlane::probes
