// What a check may read of the bar's groups, their members and the hover tower: the members a
// group keeps and draws, their views as handles, the tower's entries and rows, and the
// extensions' state the grouped sources follow. Values taken when asked for. Main thread only.
#pragma once

#include "Engine/Layout/LeafExtents.h"
#include "Engine/Loading/ActivationStatus.h"
#include "Engine/Look/CodableColor.h"
#include "Engine/Look/RenderOverride.h"
#include "Engine/Model/ContextKey.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Resolution/SourceItem.h"
#include "Engine/Trust/Classification.h"
#include "Platform/Geometry/Color.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Bitmap.h"
#include "Probes/Seam/ItemReadings.h"
#include "Vorlane/Render/RenderRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vorlane {

class BarController;
class BoxItemView;

namespace inspection {

// The program's hover tower as it stands: the entries it lists, the rows its columns draw and its
// panel; none on a bar whose towers are of another kind.
struct TowerReading {
    // The entries the open tower lists (none while it is closed), by identity.
    std::unordered_map<ItemIdentity, SourceItem> entries;
    // The identities of the entries in the order the tower drew them.
    std::vector<ItemIdentity> drawnEntries;
    // The identities the rows of the primary column and of the beside column show, in row order.
    std::vector<ItemIdentity> primaryRows;
    std::vector<ItemIdentity> besideRows;
    // The entry the beside column opened from; none while no beside column is open.
    std::optional<ItemIdentity> besideAnchor;
    bool panelVisible = false;
    platform::Rect panelFrame;
    // The panel's window number, as platform::Panel::shownPanels() names a shown panel.
    std::uint64_t panelWindowNumber = 0;
    // The tower's surfaces count as open (one shown, or held open by a drag).
    bool surfacesOpen = false;
};
std::optional<TowerReading> tower(const BarController& bar);
// The tower panel's content laid out and drawn one pixel a point over the window background; none
// without the program's tower, or while either side of its content is 1 point or less.
std::optional<platform::Bitmap> towerPicture(const BarController& bar);
// The source a drag of the tower cell showing the identity goes under: the one that owns its
// item, else the document or folder source for a document or folder path; none otherwise.
std::optional<std::string> towerCellDragSource(const BarController& bar,
                                               const ItemIdentity& identity);

// Where the bar shows a member now, in the bar host view's coordinates: its view in the first
// top-level group container holding it; none when no container holds it, or when it or that
// container is hidden or out of the view tree.
std::optional<platform::Rect> shownMemberFrame(const BarController& bar,
                                               const std::string& identity);

// The items a hover tower shows for a group's members, made as the tower makes them over a
// desktop where no application runs: the tower item of one window of a member, the tile of a
// member without windows, and a copy of a group whose "expandable" vends its members as tower
// items.
SourceItem towerWindowItem(const SourceItem& window, const SourceItem& member);
SourceItem towerApplicationTile(const SourceItem& member);
SourceItem towerPassingWindowMembers(const SourceItem& group);
// The identities of the members the bar keeps for the group item `groupID` from the expansion
// it applied last; none while it keeps no expansion for that item.
std::optional<std::vector<std::string>> expandedGroupMembers(const BarController& bar,
                                                             std::string_view groupID);
// Whether the bar groups windows by application: the grouped half of the window source pair is
// the one the configuration picked.
bool groupsWindowsByApplication(const BarController& bar);
// Whether the extension runs with its contributions in place, and the status the bar's loader
// keeps for it (none before it was ever asked to load).
bool extensionLive(const BarController& bar, const std::string& id);
std::optional<ActivationStatus> extensionStatus(const BarController& bar, const std::string& id);
// The user's choice for the extension as the bar's user defaults record it; none while nothing is
// recorded.
std::optional<bool> extensionEnabledRecord(const BarController& bar, const std::string& id);

// The member views of a group as a check holds them: the handle of the first top-level item view
// showing the group, and each item view among its direct subviews, in subview order, with its
// identity; none when no top-level view shows the group.
struct MemberViewInstances {
    ViewInstance group;
    std::vector<std::pair<std::string, ViewInstance>> members;
};
std::optional<MemberViewInstances> memberViewInstancesOf(const BarController& bar,
                                                         std::string_view group);
// What a hit test of the view a top-level group view stands in meets at the centre of one of the
// group's member views (the member's frame centre, in the group view's coordinates, carried into
// that view's): whether a view was hit, the identity of the hit view when it is an item view, and
// whether the hit view is the member's view or stands inside it. None when no top-level view
// shows the group, the group view stands in no view, or no member view of it shows the member.
struct MemberCentreHitReading {
    bool hit = false;
    std::optional<std::string> hitItemIdentity;
    bool withinMember = false;
};
std::optional<MemberCentreHitReading>
memberCentreHit(const BarController& bar, std::string_view group, std::string_view member);
// The extent the render pass gives the first top-level item view showing the identity at the item
// size: as the view stands, or with its declared container footprint set to `declared` (none:
// cleared) for the measurement alone, the footprint it had put back after. None when no top-level
// view shows the identity.
std::optional<platform::Size> itemExtent(const BarController& bar, std::string_view identity,
                                         double itemSize);
std::optional<platform::Size>
itemExtentWithDeclaredFootprint(const BarController& bar, std::string_view identity,
                                double itemSize, std::optional<platform::Size> declared);
// Two item views made anew, as the render pass makes them, for the first item it drew, never
// added to the bar: whether the one made as a top-level bar item carries the active indicator
// band, and whether the one made as a member (at the seam inside a group) does; a view that
// could not be made reads none. None when the render pass drew no item.
struct FreshItemViewBands {
    std::optional<bool> topLevel;
    std::optional<bool> member;
};
std::optional<FreshItemViewBands> freshItemViewBands(const BarController& bar);
// The source items the render pass drew its top-level item views from, in bar order.
std::vector<SourceItem> drawnSourceItems(const BarController& bar);
// The bar's member step run over a host item view of the check's own (never one of the bar's):
// each member's view kept by identity or made by the bar's render pass as a member's view is
// made (each view it has to make counted in `constructions`, also one that comes out as none),
// added to the host in member order and placed at its arrangement moved by (dx, dy), and the
// host's other item views removed; the handles of the member views, in member order. Nothing on
// the bar changes; without the program's render pass the host is left as it was.
std::vector<ViewInstance> reconcileMembersOnHost(const BarController& bar, BoxItemView& host,
                                                 const std::vector<SourceItem>& members,
                                                 const std::vector<MemberArrangement>& arrangements,
                                                 int& constructions, double dx, double dy);
// The size of the view a drag of a group's member shows, made anew as the bar makes one for such
// a drag; none when no member list of the group holds the member or it draws nothing.
std::optional<platform::Size> memberDragViewSize(const BarController& bar, std::string_view group,
                                                 std::string_view member);

// The identities of the members the render pass draws for the top-level item it drew with that
// identity (its expanded members, less its minimized windows while those fold into the
// application), in order; none when it drew no such item.
std::optional<std::vector<std::string>> drawnMemberIdentities(const BarController& bar,
                                                              std::string_view identity);
// Whether one of the render pass's expanded member lists of the group with that identity holds an
// item of the member's identity, as a click or a tower finds a member; false without the
// program's render pass.
bool memberReachableInGroup(const BarController& bar, std::string_view group,
                            std::string_view member);

} // namespace inspection

} // namespace vorlane
