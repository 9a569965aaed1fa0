// The bar as a drag over it reads it: the main axis, the settled slot frames of the top-level
// items, the gap between items, where the dragged item would open its gap, the kind of drag an
// update carries, the application item under the pointer that would take dragged files, and
// the draft operations over the host's port. A reader shared by the parts of the drag.
#pragma once

#include "Engine/Resolution/DropInfo.h"
#include "Hosting/Interaction/DragComposer.h"
#include "Platform/Scheduling/Task.h"
#include "Sources/Composition/UserGroupRecord.h"
#include "Vorlane/Drag/DragDraftOperations.h"
#include "Vorlane/Input/ItemHitTesting.h"
#include "Vorlane/Input/RouterContext.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane::input {

// What one drag event over the bar carries: its file URLs, the bar item it drags (at most one),
// its other URLs and the pointer in bar host coordinates.
struct DragUpdate {
    std::vector<std::string> files;
    std::vector<DroppedItemRef> items;
    std::vector<std::string> urls;
    platform::Point point;
};

// Main thread only.
class DragGeometry {
public:
    static constexpr std::string_view outsideDropSection = "primary";

    DragGeometry(RouterContext& context, const ItemHitTesting& hits)
        : context_(context), hits_(hits) {}

    // The coordinate along the bar's main axis.
    double mainAxis(platform::Point point) const;
    std::vector<UserGroupRecord> groupRecords() const;
    double chromeItemSize() const;
    // The settled gap, else the chrome's item size × 2/9 × gap modifier.
    double interItemGap() const;
    // The draft operations over the host's port; none once the bar is gone.
    std::optional<drag::DragDraftOperations> draftOperations();
    // The top-level item views with their settled frames along the main axis, in bar order.
    std::vector<DropRepositionMapping::RenderedItem> dragSlotFrames() const;
    std::int64_t
    dragOpenOrdinal(const ItemIdentity& dragged,
                    const std::vector<DropRepositionMapping::RenderedItem>& items) const;
    double draggedExtent(const ItemIdentity& dragged,
                         const std::vector<DropRepositionMapping::RenderedItem>& items) const;
    // The gap the drag opens with the pointer at p over the items.
    DropGapPreview::Layout
    gapPreview(const DropGapPreview::Drag& drag, double p,
               const std::vector<DropRepositionMapping::RenderedItem>& items) const;
    DropGapPreview::Drag classifyDrag(const DragUpdate& update) const;
    // The application item under the pointer and whether it opens the dragged files; none for
    // no payload, no item or an item that declares no application. Each item's verdict is kept
    // for the rest of the drag.
    std::optional<std::pair<std::shared_ptr<platform::View>, ApplicationFileDrop::Mark>>
    fileDropTarget(const DragUpdate& update);
    // The container holding a member view with the identity, and that view.
    std::optional<std::pair<std::shared_ptr<platform::View>, std::shared_ptr<platform::View>>>
    memberItemView(const ItemIdentity& identity) const;
    // A point of the screen in bar host coordinates; none without the bar host view or its
    // window.
    std::optional<platform::Point> barPoint(platform::Point screenPoint) const;
    // The top-level item view under a screen point of the bar (none while it is slid away).
    std::shared_ptr<platform::View> topLevelItemViewAtScreenPoint(platform::Point screen) const;
    // The identity of that view; none where no item stands.
    std::optional<ItemIdentity> itemIdentityAtScreenPoint(platform::Point screen) const;

    // Asks the host for a render pass, unless the router is gone (or, with onlyWhenIdle, a drag
    // is under way).
    static platform::Task<void> refreshAfterApply(std::weak_ptr<DragGeometry> geometry,
                                                  bool onlyWhenIdle);

private:
    RouterContext& context_;
    const ItemHitTesting& hits_;
};

} // namespace vorlane::input
