// The hover tower's panel as its coordinator drives it: the frame of reference of an opening,
// the children it draws as a grid or a list, the pictures that arrive later, and the callbacks
// of its cells and of its hover poll. Showing and hiding go through the sub-surface coordinator,
// for which the panel is the sub-surface provider.
#pragma once

#include "Engine/Layout/DockEdge.h"
#include "Engine/Model/ItemIdentity.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/View.h"
#include "Strategies/Towers/HoverTowerGeometry.h"
#include "Vorlane/Towers/TowerChild.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vorlane {

class BoxItemView;

// Main thread only.
class TowerSurface {
public:
    struct Callbacks {
        // A cell was clicked.
        std::function<void(const ItemIdentity&)> activate;
        // A drag left a cell.
        std::function<void(BoxItemView&, const platform::MouseEvent&)> dragOut;
        // A cell's close chip was clicked.
        std::function<void(const ItemIdentity&)> close;
        // The row under the pointer changed (none: no row).
        std::function<void(const std::optional<ItemIdentity>&)> hoveredRowChanged;
    };

    virtual ~TowerSurface() = default;

    // What the next opening is placed against: the geometry in force, the item's frame, the
    // bar's edge and its revealed frame (the anchor stands in without one).
    virtual void setFrameOfReference(const HoverTowerGeometry& geometry,
                                     const platform::Rect& anchorScreenRect, const DockEdge& edge,
                                     const std::optional<platform::Rect>& barScreenRect) = 0;
    virtual bool isShown() const = 0;
    // In screen coordinates.
    virtual platform::Rect frame() const = 0;
    // The identities of the cells drawn now, in order.
    virtual std::vector<ItemIdentity> renderedChildIdentities() const = 0;
    // Draws the children and answers the content scale applied (1 or less).
    virtual double presentGrid(const std::vector<TowerChild>& children) = 0;
    virtual double presentList(const std::vector<TowerChild>& children) = 0;
    // A child's real picture has arrived; nothing for an identity without a cell.
    virtual void updateChildImage(const platform::Image& image, const ItemIdentity& identity) = 0;
    // The picture the child's cell will show at the next opening is known: a surface may draw it
    // ahead, after this paint, so that the next opening's first paint need not. Nothing by default.
    virtual void prepareNextChildImage(const platform::Image& /*image*/,
                                       const ItemIdentity& /*identity*/) {}
    virtual void setCallbacks(Callbacks callbacks) = 0;

    // The nested column beside a row of the primary column.
    // Whether a row or cell of the primary column has the identity.
    virtual bool hasPrimaryRow(const ItemIdentity& identity) const = 0;
    // The identities of the nested column's rows or cells; empty without one.
    virtual std::vector<ItemIdentity> besideRowIdentities() const = 0;
    // The primary row the nested column belongs to; none without one.
    virtual std::optional<ItemIdentity> besideAnchorIdentity() const = 0;
    // Shows the children beside `anchor`'s row as a grid or a list, replacing the nested column
    // shown; false, showing nothing, when there is no primary column.
    virtual bool presentBesideColumn(const std::vector<TowerChild>& children, bool grid,
                                     const ItemIdentity& anchor) = 0;
    virtual void closeBesideColumn() = 0;
};

} // namespace vorlane
