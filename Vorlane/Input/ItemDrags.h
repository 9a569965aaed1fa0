// The drags that start on the bar: a pressed bar item that moved past the click circle, and a
// cell dragged out of a hover tower. Each carries its item's reference (and, for a held document
// or folder whose source carries out, its file); the bar anchors its draft on the item or on the
// container of a member, a tower stays open while its cell flies, and each drag's end closes the
// bar's side of it (unpinning an item released off the bar that nobody took, letting the tower go
// unless the drop landed on it).
#pragma once

#include "Platform/UI/Drags.h"
#include "Platform/UI/Events.h"
#include "Vorlane/Input/DragEnd.h"
#include "Vorlane/Input/DragGeometry.h"
#include "Vorlane/Input/RouterContext.h"

#include <memory>
#include <optional>
#include <string>

namespace vorlane::input {

class BarItemDragSource;

// Main thread only.
class ItemDrags {
public:
    ItemDrags(RouterContext& context, DragGeometry& geometry, DragEnd& end)
        : context_(context), geometry_(geometry), dragEnd_(end) {}

    // ---- Item drag ----
    // Starts the drag of the item the view shows (a member under its container's source when no
    // source owns it); `pressOrigin` in window coordinates.
    void beginReorderDrag(const std::shared_ptr<platform::View>& view, platform::Point pressOrigin);
    // Once the drag of a bar item ended: the drag end, and the unpinning of an item released
    // off the bar that nobody took.
    void finishItemDrag(const std::string& sourceID, const ItemIdentity& identity,
                        unsigned operation, platform::Point screenEndPoint);
    // The reference of the item, with its file for a held document or folder that carries out;
    // none when the reference cannot be encoded.
    std::optional<platform::PasteboardItem>
    makeDragPasteboardItem(const std::string& sourceID, const ItemIdentity& identity) const;
    std::optional<std::string> fileURLForDrag(const ItemIdentity& identity) const;

    // ---- Tower-cell drag ----
    // The source of the drag of a tower cell in flight; kept for the length of the drag.
    std::shared_ptr<BarItemDragSource> towerChildDragSource;
    // Starts dragging the item a tower cell shows, with the payload of a bar item drag, and holds
    // the tower open while it flies; a cell whose item no source owns and that holds no document
    // or folder path starts none.
    void beginTowerChildDrag(const std::shared_ptr<platform::View>& cell,
                             const platform::MouseEvent& event);
    // The source a tower cell's item is dragged under: the one that owns it, else the document
    // or the folder source for a document or folder path; none otherwise.
    std::optional<std::string> towerChildSourceID(const ItemIdentity& identity) const;

private:
    // The drag of a tower cell ended at a point of the screen: the bar side of the drag ends and
    // the tower learns whether the drop landed inside it.
    void finishTowerChildDrag(platform::Point screenPoint);
    // Ends the tower's suspended dismissal; a drop outside it closes the tower.
    void resolveTowerChildDrag(bool inside);

    RouterContext& context_;
    DragGeometry& geometry_;
    DragEnd& dragEnd_;
};

} // namespace vorlane::input
