// What the input router reaches outside itself, each as a small interface implemented by whoever
// owns it: the stored settings and bindings, the bar as a whole, item lookups, the drawn item
// views, the menus' settings readings, the user's groups, the item views it hit-tests, the hover
// towers, the verb router and the focus cursor. Tests pass recording doubles.
#pragma once

#include "Engine/Commands/MenuContribution.h"
#include "Engine/Layout/Orientation.h"
#include "Engine/Layout/PhysicalEdge.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Model/TextSet.h"
#include "Engine/Resolution/MembershipMutableSource.h"
#include "Engine/Resolution/SourceItem.h"
#include "Engine/Surface/GestureDirection.h"
#include "Hosting/Interaction/InteractionBindings.h"
#include "Hosting/Interaction/ItemMenuRowVisibility.h"
#include "Hosting/Settings/SettingsStepPresentation.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/UI/View.h"
#include "Vorlane/Drag/DragDraftPort.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorlane {
class CustomizeItemInspectorController;
}

namespace vorlane::input {

// The border an item shows while a drag hovers it.
enum class DragMark { none, grouping, takesDrop, refusesDrop };

// What the router reads of one bar item view.
struct ItemViewFacts {
    ItemIdentity identity;
    std::string section;
    std::vector<std::string> capabilityKeys;
    TextSet traits;
    // It has a granted container box, a fold-host footprint or a declared container footprint;
    // its members are the item views among its subviews.
    bool isGroupContainer = false;
    // It carries the active-item mark now.
    bool carriesActiveMark = false;

    bool vends(std::string_view key) const;
};

// Tells item views from other views and reads and marks them. Main thread only.
class ItemViewReader {
public:
    virtual ~ItemViewReader() = default;
    // None for a view that is no item view.
    virtual std::optional<ItemViewFacts> facts(const platform::View& view) const = 0;
    virtual DragMark dragMark(const platform::View& view) const = 0;
    // Sets the mark and repaints the item's fill.
    virtual void setDragMark(platform::View& view, DragMark mark) = 0;
    // The hover look: fill and border, the scrolling caption and the close chip, switched on or
    // off at once.
    virtual bool isHovered(const platform::View& view) const = 0;
    virtual void setHovered(platform::View& view, bool hovered) = 0;
    // The member a container keeps in front of its siblings; setting it restacks the members.
    virtual std::optional<ItemIdentity>
    raisedMemberIdentity(const platform::View& container) const = 0;
    virtual void setRaisedMemberIdentity(platform::View& container,
                                         std::optional<ItemIdentity> member) = 0;
    // A member's hover lift across a bar of the orientation: it glides there when it changes.
    virtual void setHoverLift(platform::View& member, double lift, Orientation orientation) = 0;
};

// The stored settings the router reads: plain values by owner and key, and the interaction
// bindings. Main thread only.
class InputSettings {
public:
    virtual ~InputSettings() = default;
    // A stored setting as text (the settings store's reader of `owner`); none when never set.
    virtual std::optional<std::string> setting(const std::string& owner,
                                               const std::string& key) const = 0;
    // The stored interaction binding for the scope and vector, with the user group's override
    // for clicks on a member or chrome; none means "do nothing".
    virtual std::optional<InteractionAction>
    resolveInteractionAction(InteractionScope scope, InteractionVector vector,
                             const std::optional<std::string>& groupToken) = 0;
    // Scrolls step the other way: the user switched the natural scroll direction off.
    virtual bool invertsScrollDirection() const = 0;
};

// The bar as a whole: its edge, its grouping and its render pass. Main thread only.
class BarControl {
public:
    virtual ~BarControl() = default;
    // The bar's main axis runs vertically (a left or right edge).
    virtual bool isVertical() const = 0;
    // The screen edge the bar stands on.
    virtual PhysicalEdge edge() const = 0;
    // The bar groups windows by application.
    virtual bool groupedActive() const = 0;
    // One render pass; true when it ran.
    virtual platform::Task<bool> refresh() = 0;
};

// The items behind identities and applications. Main thread only.
class ItemLookup {
public:
    virtual ~ItemLookup() = default;
    // The item behind an identity, from the render coordinator's sources (members of expanded
    // groups included, searched under the container when one is given) or by resolving.
    virtual platform::Task<std::optional<SourceItem>>
    sourceItem(ItemIdentity identity, std::optional<ItemIdentity> container) = 0;
    // The resolution brought up to date, then the resolved item with the identity.
    virtual platform::Task<std::optional<SourceItem>> resolvedSourceItem(ItemIdentity identity) = 0;
    // The labels of the bar's items (and their members) that belong to the application.
    virtual platform::Task<std::set<std::string>>
    resolvedTitlesForBundleID(std::string bundleID) = 0;
};

// What the last render pass drew, and the window it is shown in. Main thread only.
class BarViews {
public:
    virtual ~BarViews() = default;
    // The render coordinator's content container (the bar host view); null before the bar is
    // built and after it is torn down.
    virtual std::shared_ptr<platform::View> contentContainer() const = 0;
    // The number of the window the container is shown in; none without one.
    virtual std::optional<std::uint64_t> contentWindowNumber() const = 0;
    // The top-level item views, in bar order.
    virtual std::vector<std::shared_ptr<platform::View>> itemViews() const = 0;
    // The member lists the render coordinator keeps for an expanded group container.
    virtual std::vector<std::vector<SourceItem>>
    expandedMemberLists(const ItemIdentity& container) = 0;
};

// The settings side of the menus: which rows show, the step controls, whether the application
// menu could be read, and the item look editor. Main thread only.
class MenuReadings {
public:
    virtual ~MenuReadings() = default;
    virtual ItemMenuRowVisibility itemMenuRowVisibility() const = 0;
    virtual void setApplicationMenuUnreadable(bool unreadable) = 0;
    // The step controls as the settings history and the live keymap present them now, for the
    // step-back and step-forward commands ("app.vorlane.settings.undo" and ".redo").
    virtual SettingsStepPresentation barStepPresentation() const = 0;
    // Opens the item look editor for an item its source owns.
    virtual void openCustomizeItem(const std::string& sourceID, const ItemIdentity& identity) = 0;
    // The open item look editor; none where the menus open none.
    virtual CustomizeItemInspectorController* customizeInspector() const { return nullptr; }
};

// The user's groups, read and changed from their menus. Main thread only.
class UserGroupEditing {
public:
    virtual ~UserGroupEditing() = default;
    virtual std::optional<std::string> userGroupName(const std::string& groupToken) const = 0;
    virtual void renameUserGroup(const std::string& groupToken, const std::string& name) = 0;
    virtual void ungroupUserGroup(const std::string& groupToken) = 0;
    // Removes the member; the follow-up, when there is one, finishes the removal later.
    virtual std::function<platform::Task<void>()>
    removeUserGroupMember(const std::string& groupToken, const std::string& memberToken) = 0;
};

// What the drag routing asks of the bar beyond its item views: the settled frames of the last
// placement, the placement pass a drag runs without resolving, the visibility of dragged views and
// the flight of a released item, the sources that take dropped files as members, the membership
// pins and the deferred save, and opening files with an application. Main thread only.
class DragHosting {
public:
    virtual ~DragHosting() = default;
    // One render pass, drag or not; true when it ran.
    virtual platform::Task<bool> renderRefresh() = 0;
    // The frame the last settled placement gave a top-level view (not the animated one); none for
    // a view that placement did not place.
    virtual std::optional<platform::Rect> basePlacedFrame(const ItemIdentity& identity) const = 0;
    // One placement pass of the item views now, with the drag's gap preview.
    virtual void placeItemViewsForDrag() = 0;
    // The dragged item views are hidden or shown as the drag state now says.
    virtual void resyncDraggedVisibility() = 0;
    // Ends a settle flight in progress and shows its item at once.
    virtual void endSettleFlight() = 0;
    // Puts the item's view at the rectangle (bar coordinates), unhidden and in front, and flies
    // it from there to its place.
    virtual void launchSettleFlight(const ItemIdentity& identity, platform::Rect origin) = 0;
    virtual std::vector<std::shared_ptr<MembershipMutableSource>>
    membershipMutableSources() const = 0;
    // Pins or unpins a member of a source in the global context.
    virtual void pinMember(const ItemIdentity& identity, const std::string& sourceID) = 0;
    virtual void unpinMember(const ItemIdentity& identity, const std::string& sourceID) = 0;
    // Asks for one deferred save of the configuration and the bar state; a request while one is
    // outstanding joins it.
    virtual void requestDeferredStateSave() = 0;
    // How many of the files (file URLs) the application opens.
    virtual std::int64_t openableCount(const std::vector<std::string>& fileURLs,
                                       const std::string& bundleID) const = 0;
    // Hands the files to the application; true when it took every one.
    virtual platform::Task<bool> openFiles(std::vector<std::string> fileURLs,
                                           std::string bundleID) = 0;
};

// What the overlap hover reads and sets beyond the item views: where the bar's panel stands, the
// pointer over the bar, the item raised above overlapping neighbours, whether a container's
// members overlap, the hover rise's lift, and the pointer feed of the media canvas behind the
// bar. Main thread only.
class OverlapHoverHost {
public:
    virtual ~OverlapHoverHost() = default;
    // The panel's frame on the screen (none without a panel), and whether it is slid off its
    // edge now: then the pointer is over none of its items.
    virtual std::optional<platform::Rect> panelFrame() const = 0;
    virtual bool panelSlidOffEdge() const = 0;
    // The pointer over the bar in the content container's coordinates, none when it is away; the
    // bar re-places its views when a hover rise follows the pointer.
    virtual void updateHoverFieldCursor(std::optional<platform::Point> cursor) = 0;
    // The bar's items overlap their neighbours now.
    virtual bool barOverlapActive() const = 0;
    // A hover rise is configured, and the signed lift of an item straight under the pointer (0
    // without one).
    virtual bool hasHoverRise() const = 0;
    virtual double hoverLiftDistance() const = 0;
    virtual std::optional<ItemIdentity> raisedOverlapIdentity() const = 0;
    // Stores the item and restacks the item views toward it.
    virtual void setRaisedOverlapIdentity(std::optional<ItemIdentity> identity) = 0;
    // The member frames of the container overlap one another now.
    virtual bool membersOverlap(const ItemIdentity& container) const = 0;
    virtual bool wantsPointerFeed() const = 0;
    // Where the pointer is for the canvas page: over the bar or not, and the page's point.
    virtual void feedCanvasPointer(bool overBar, double pageX, double pageY) = 0;
};

// Whoever owns each part the router reads, each held weakly: a part that is gone reads as empty
// and a change to it does nothing.
struct RouterHostPorts {
    std::weak_ptr<InputSettings> settings;
    std::weak_ptr<BarControl> bar;
    std::weak_ptr<ItemLookup> items;
    std::weak_ptr<BarViews> views;
    std::weak_ptr<MenuReadings> menus;
    std::weak_ptr<UserGroupEditing> userGroups;
    // The draft of a bar-item drag reaches the stores through this.
    std::weak_ptr<drag::DragDraftPort> drafts;
    std::weak_ptr<DragHosting> drags;
    std::weak_ptr<OverlapHoverHost> hover;
};

// Which source owns an item, and the menu contributions of the extensions: what the router reads
// of the resolution host.
class ItemOwnership {
public:
    virtual ~ItemOwnership() = default;
    // The source whose last poll gave an item with the identity; none when no source owns it.
    virtual std::optional<std::string> sourceID(const ItemIdentity& identity) const = 0;
    // The source the item's look (its Customize Item choices) is kept under: its own, else, for
    // a member shown inside a user group (`inUserGroup`) that no source lists, the one its look
    // is kept under there, chosen yet or not. None when neither is known, as this default answers
    // for an item without a source.
    virtual std::optional<std::string> lookSourceID(const ItemIdentity& identity,
                                                    bool inUserGroup) const {
        (void)inUserGroup;
        return sourceID(identity);
    }
    // The registered menu contributions, earliest first.
    virtual std::vector<std::shared_ptr<MenuContribution>> menuContributions() const = 0;
};

// The hover towers, as clicks and scrolls close them.
class TowerControl {
public:
    virtual ~TowerControl() = default;
    // The next hover must dwell again.
    virtual void clearWarm() = 0;
    // Closes an open tower unless its dismissal is suspended.
    virtual void dismissTowerIfOpen() = 0;
    // Activates a window of a tower (the group window menu's rows).
    virtual void activateChild(const ItemIdentity& identity) = 0;
    // Whether a shown tower's panel covers that point of the screen (bottom-left, y up): a
    // pointer there is over the tower, not over the bar the tower may overlap.
    virtual bool towerCovers(platform::Point screenLocation) const = 0;
};

// Carries out item verbs: the built-in handlers, the application verbs, otherwise the item's
// own capability. Main thread only.
class VerbInvoking {
public:
    virtual ~VerbInvoking() = default;
    // `item` none: the router finds the live item itself.
    virtual platform::Task<void> invoke(std::string verb, ItemIdentity identity,
                                        std::optional<SourceItem> item) = 0;
    // Absent until a force quit ran; then whether the last one succeeded.
    virtual std::optional<bool> lastForceQuitSucceeded() const = 0;
    // The row title and order of a capability key on an item.
    virtual std::string title(const std::string& key, const ItemIdentity& identity) const = 0;
    virtual std::int64_t baselineOrder(const std::string& key) const = 0;
    // Whether the key's row can be chosen now (Empty Trash only while the trash holds something).
    virtual bool rowEnabled(const std::string& key) const = 0;
};

// One slot the keyboard focus can move over.
struct FocusSlot {
    ItemIdentity identity;
    bool isFocusable = false;
    bool operator==(const FocusSlot&) const = default;
};

// The keyboard focus cursor over bar items, stepped by background scrolls.
class FocusStepping {
public:
    virtual ~FocusStepping() = default;
    // Places an unset cursor on the slot with `current` first, then moves one focusable slot in
    // the direction; the slot reached, or none.
    virtual std::optional<ItemIdentity> step(GestureDirection direction,
                                             const std::vector<FocusSlot>& slots,
                                             const std::optional<ItemIdentity>& current) = 0;
    virtual VerbInvoking& verbs() = 0;
};

} // namespace vorlane::input
