// The hover tower panel as its coordinator's port.
#include "Vorlane/Towers/HoverTowerSurface.h"

#include "Vorlane/ItemViews/BoxItemView.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vorlane {

// The check reads the member because the parameter is empty after the move. The other methods use
// the tower without testing it, so a null one has to be refused here.
HoverTowerSurface::HoverTowerSurface(std::shared_ptr<HoverTower> tower) : tower_(std::move(tower)) {
    if (!tower_) {
        throw std::invalid_argument("HoverTowerSurface needs a tower");
    }
}

// Only stores the four values and moves nothing: the tower reads them when it next computes a
// placement. Without a bar rectangle the tower measures from the anchor rectangle instead.
void HoverTowerSurface::setFrameOfReference(const HoverTowerGeometry& geometry,
                                            const platform::Rect& anchorScreenRect,
                                            const DockEdge& edge,
                                            const std::optional<platform::Rect>& barScreenRect) {
    tower_->geometry = geometry;
    tower_->anchorScreenRect = anchorScreenRect;
    tower_->dockEdge = edge;
    tower_->barScreenRect = barScreenRect;
}

bool HoverTowerSurface::isShown() const {
    return tower_->panel().isVisible();
}

platform::Rect HoverTowerSurface::frame() const {
    return tower_->panel().frame();
}

std::vector<ItemIdentity> HoverTowerSurface::renderedChildIdentities() const {
    return tower_->renderedChildIdentities();
}

double HoverTowerSurface::presentGrid(const std::vector<TowerChild>& children) {
    return tower_->presentGrid(children);
}

// Drops the tower's previous content first, and returns 1 however many children are given.
double HoverTowerSurface::presentList(const std::vector<TowerChild>& children) {
    return tower_->presentList(children);
}

// Has no effect for an identity without a child view, which includes every row of a tower in list
// form.
void HoverTowerSurface::updateChildImage(const platform::Image& image,
                                         const ItemIdentity& identity) {
    tower_->updateChildImage(image, identity);
}

// Draws the picture ahead of the next opening and leaves the shown one as it is. A null image or
// an unknown identity is ignored.
void HoverTowerSurface::prepareNextChildImage(const platform::Image& image,
                                              const ItemIdentity& identity) {
    tower_->prepareNextChildImage(image, identity);
}

void HoverTowerSurface::setCallbacks(Callbacks callbacks) {
    // A list strip copies these three when it is built, so a change here reaches only strips built
    // later. The hover callback below goes straight to the poll.
    tower_->onChildActivate = std::move(callbacks.activate);
    tower_->onChildDragOut = std::move(callbacks.dragOut);
    tower_->onChildClose = std::move(callbacks.close);
    tower_->hoverPoll().onHoveredRowChanged = std::move(callbacks.hoveredRowChanged);
}

// Looks at the primary column alone, so a row shown only in the beside column gives false.
bool HoverTowerSurface::hasPrimaryRow(const ItemIdentity& identity) const {
    const auto& rows = tower_->primaryRowViews();
    return std::any_of(rows.begin(), rows.end(),
                       [&identity](const auto& row) { return row && row->identity() == identity; });
}

// Keeps the order of the rows and leaves out null entries, so the result can be shorter than the
// row list.
std::vector<ItemIdentity> HoverTowerSurface::besideRowIdentities() const {
    std::vector<ItemIdentity> identities;
    for (const auto& row : tower_->besideRowViews()) {
        if (row) {
            identities.push_back(row->identity());
        }
    }
    return identities;
}

std::optional<ItemIdentity> HoverTowerSurface::besideAnchorIdentity() const {
    return tower_->besideAnchorIdentity();
}

bool HoverTowerSurface::presentBesideColumn(const std::vector<TowerChild>& children, bool grid,
                                            const ItemIdentity& anchor) {
    return tower_->installBesideColumn(children, grid, anchor);
}

void HoverTowerSurface::closeBesideColumn() {
    tower_->closeBesideColumn();
}

} // namespace vorlane
