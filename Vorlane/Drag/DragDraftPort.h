// What the draft operations of a drag reach outside the drag session, implemented by the bar
// controller over the services it owns: the drawn item views, the user-group store and its
// records overlay, the placement overrides of the resolution host, the gesture settle, the order
// pin and the saving of the bar state. Tests pass a recording double. Main thread only.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Engine/Resolution/ItemPlacement.h"
#include "Platform/Geometry/Geometry.h"
#include "Sources/Composition/UserGroupRecord.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorlane::drag {

// One item view as the last render pass left it.
struct DragItemViewFrame {
    ItemIdentity identity;
    std::string section;
    // In the coordinates of the view's superview: the bar host view for a top-level view, the
    // container for a member.
    platform::Rect frame;
    // A group container's member views (its subviews that are item views), in subview order.
    std::vector<DragItemViewFrame> members;
};

class DragDraftPort {
public:
    virtual ~DragDraftPort() = default;

    // ---- The drawn bar ----
    // The bar host view exists (the bar is built and not torn down).
    virtual bool hasContentContainer() const = 0;
    // Lays the bar host view out now, so the frames read next are the last pass's.
    virtual void layoutContentNow() = 0;
    // The top-level item views in bar order, with their members.
    virtual std::vector<DragItemViewFrame> topLevelItemViews() const = 0;
    // The bar's main axis runs vertically.
    virtual bool isVertical() const = 0;
    // The gap the last settled layout used between items; none before one settled.
    virtual std::optional<double> settledGap() const = 0;
    // The item size and gap modifier of the active chrome (the default chrome's without one).
    virtual double itemSize() const = 0;
    virtual double gapModifier() const = 0;

    // ---- User groups ----
    // The stored roster, never the overlay.
    virtual std::vector<UserGroupRecord> roster() const = 0;
    // Shows the records in place of the roster (none removes the overlay).
    virtual void setRecordsOverlay(std::optional<std::vector<UserGroupRecord>> records) = 0;
    virtual void saveGroup(const UserGroupRecord& record) = 0;
    virtual void removeGroup(const std::string& identityToken) = 0;

    // ---- Placement overrides (always without a context) ----
    // The source that owns the identity; none when no source does.
    virtual std::optional<std::string> sourceID(const ItemIdentity& identity) const = 0;
    virtual std::optional<ItemPlacement> placement(const std::string& sourceID,
                                                   const ItemIdentity& identity) const = 0;
    virtual void setPlacement(const ItemPlacement& placement, const std::string& sourceID,
                              const ItemIdentity& identity) = 0;
    virtual void removePlacement(const std::string& sourceID, const ItemIdentity& identity) = 0;

    // ---- The bar controller and the saves ----
    // The change becomes one step of the bar's gesture history once the bar settles.
    virtual void scheduleGestureSettle() = 0;
    // Asks for the bar state (user groups and every override) to be written once the refresh
    // that follows the drag has run: that refresh moves the kept applications' places to the
    // order the drag left, so a write before it would hold the order from before the drag.
    virtual void persistAfterRefresh() = 0;
    // Pins each identity at its ordinal within its section (the source from the hints, else the
    // owning source), and asks for a deferred state save.
    virtual void pinRenderedOrder(const std::vector<ItemIdentity>& order,
                                  const std::unordered_map<ItemIdentity, std::string>& hints) = 0;
};

} // namespace vorlane::drag
