// The tower's columns side by side: the primary column alone, or with the nested column of one
// of its rows beside it along the bar, the panel sized and placed around both so the primary
// column keeps the place it has alone.
#include "Vorlane/Towers/HoverTower.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"
#include "Strategies/Towers/TowerBesideColumnLayout.h"
#include "Vorlane/ItemViews/BoxItemView.h"

#include <algorithm>
#include <string>

namespace vorlane {
namespace {

std::string sizeText(platform::Size size) {
    return "(" + platform::formatDouble(size.width) + ", " + platform::formatDouble(size.height) +
           ")";
}

std::string frameText(const platform::Rect& rect) {
    return "(" + platform::formatDouble(rect.origin.x) + ", " +
           platform::formatDouble(rect.origin.y) + ", " + platform::formatDouble(rect.size.width) +
           ", " + platform::formatDouble(rect.size.height) + ")";
}

} // namespace

// Works from the stored column sizes, rows and anchor and computes every frame afresh, so it must
// run again after any of them changes. With no primary column it returns early and leaves the
// panel frame and the hover targets as they were.
void HoverTower::layoutColumns() {
    platform::assertMainThread("HoverTower.layoutColumns");
    if (!primaryColumnView_) {
        return;
    }
    const bool horizontal = dockEdge.orientation == Orientation::horizontal;
    // These three helpers map between screen axes and bar axes: for a horizontal bar along is x
    // and cross is y, for a vertical bar the two swap. The arithmetic below is then written once
    // for both.
    const auto along = [horizontal](platform::Size size) {
        return horizontal ? size.width : size.height;
    };
    const auto across = [horizontal](platform::Size size) {
        return horizontal ? size.height : size.width;
    };
    const auto point = [horizontal](double alongValue, double crossValue) {
        return horizontal ? platform::Point{alongValue, crossValue}
                          : platform::Point{crossValue, alongValue};
    };
    // Taken from the primary column's size alone, not from the combined size, so opening a second
    // column does not move the primary one along the bar.
    const double origin = primaryAlongOrigin();
    if (!besideColumnView_) {
        primaryColumnView_->setFrame({{0, 0}, primaryColumnSize_});
        placePanel(primaryColumnSize_, origin, 0);
    } else {
        // The gap is counted into the extent, so the same number serves as the width added to the
        // panel and as the primary column's shift when the other column goes before it.
        const double extent = geometry.contentPad + along(besideColumnSize_);
        const double panelAlong = along(primaryColumnSize_) + extent;
        const double panelCross = std::max(across(primaryColumnSize_), across(besideColumnSize_));
        const bool after = besideGoesAfter(origin, extent);
        const double shift = after ? 0 : extent;
        const std::optional<double> anchorEdge = anchorRowCrossEdge();
        primaryColumnView_->setFrame({point(shift, 0), primaryColumnSize_});
        // When the nested column goes first it starts at 0 and the gap falls between its end and
        // the shifted primary column, so no padding is added here.
        const double besideAlong = after ? along(primaryColumnSize_) + geometry.contentPad : 0;
        // The primary column sits at cross 0 of the panel, so the edge measured in its own
        // coordinates can be used as a panel coordinate without converting it.
        const double besideCross =
            TowerBesideColumnLayout::crossOrigin(panelCross, across(besideColumnSize_), anchorEdge);
        besideColumnView_->setFrame({point(besideAlong, besideCross), besideColumnSize_});
        const platform::Size size = horizontal ? platform::Size{panelAlong, panelCross}
                                               : platform::Size{panelCross, panelAlong};
        // With this fault planted the panel gets the primary column's size while both columns keep
        // the frames computed for the larger panel.
        placePanel(platform::plantedFault("beside-column-leaves-the-panel-size")
                       ? primaryColumnSize_
                       : size,
                   origin, shift);
    }
    // Built anew on each layout, so rows of a beside column that has been replaced are no longer
    // among the targets.
    std::vector<std::shared_ptr<BoxItemView>> targets = primaryRowViews_;
    targets.insert(targets.end(), besideRowViews_.begin(), besideRowViews_.end());
    hoverPoll_.setTargets(targets);
}

// Without a known visible frame an empty range is passed on, and the layout strategy decides
// without screen limits.
bool HoverTower::besideGoesAfter(double alongOrigin, double extent) const {
    const bool horizontal = dockEdge.orientation == Orientation::horizontal;
    std::optional<TowerBesideColumnLayout::AlongRange> visible;
    if (const auto frame = targetVisibleFrame()) {
        visible = horizontal ? TowerBesideColumnLayout::AlongRange{frame->minX(), frame->maxX()}
                             : TowerBesideColumnLayout::AlongRange{frame->minY(), frame->maxY()};
    }
    return TowerBesideColumnLayout::goesAfter(
        alongOrigin, horizontal ? primaryColumnSize_.width : primaryColumnSize_.height, extent,
        visible);
}

// Gives the anchor row's far edge in the primary column's coordinates: the largest y for a
// horizontal bar, the largest x for a vertical one. Empty when there is no anchor, no primary
// column, or no primary row with that identity.
std::optional<double> HoverTower::anchorRowCrossEdge() const {
    if (!besideAnchorIdentity_ || !primaryColumnView_) {
        return std::nullopt;
    }
    const auto row = std::find_if(primaryRowViews_.begin(), primaryRowViews_.end(),
                                  [this](const std::shared_ptr<BoxItemView>& view) {
                                      return view && view->identity() == *besideAnchorIdentity_;
                                  });
    if (row == primaryRowViews_.end()) {
        return std::nullopt;
    }
    platform::Rect frame = (*row)->frame();
    // A row need not be a direct child of the column: a scrolling list keeps its rows in the
    // scroll view's document. Its frame is then in that parent's coordinates and has to go through
    // window coordinates to reach the column's.
    if (const platform::View* parent = (*row)->superview();
        parent && parent != primaryColumnView_.get()) {
        frame = primaryColumnView_->convertFromWindow(parent->convertToWindow(frame));
    }
    return dockEdge.orientation == Orientation::horizontal ? frame.maxY() : frame.maxX();
}

// The origin passed in is where the primary column stands on the screen, and the shift is how far
// into the panel it sits. With origin 500 and shift 158 the panel starts at 342, and the primary
// column at 342 + 158 = 500 again.
void HoverTower::placePanel(platform::Size size, double alongOrigin, double shift) {
    const bool horizontal = dockEdge.orientation == Orientation::horizontal;
    const double along = alongOrigin - shift;
    const double cross = crossOrigin(size.width, size.height);
    const platform::Point origin =
        horizontal ? platform::Point{along, cross} : platform::Point{cross, along};
    panel_->setFrame({origin, size});
    content_->setFrame({{0, 0}, size});
    // The window's shape follows its new size on the display; no shadow is kept apart from it.
    if (panel_->isVisible()) {
        panel_->display();
    }
    if (platform::debugLogEnabled()) {
        platform::debugLog("tower columns: primary=" + sizeText(primaryColumnSize_) + " beside=" +
                           (besideColumnView_ ? sizeText(besideColumnSize_) : std::string("none")) +
                           " panel=" + frameText(panel_->frame()));
    }
}

bool HoverTower::installBesideColumn(const std::vector<TowerChild>& children, bool grid,
                                     const ItemIdentity& anchor) {
    platform::assertMainThread("HoverTower.installBesideColumn");
    const TowerGrid column = grid ? buildGrid(children) : makeListColumn(children);
    // The list builder has already put its strip into the content view, so only a view that is not
    // there yet is added.
    if (column.view && column.view->superview() != content_.get()) {
        content_->addSubview(column.view);
    }
    // The check comes after building, so a view that was just added has to be taken out again, or
    // it would stay in the content view with no field referring to it.
    if (!primaryColumnView_) {
        if (column.view) {
            column.view->removeFromSuperview();
        }
        return false;
    }
    // The comparison keeps a view that is being installed again from being removed right after it
    // was added.
    if (besideColumnView_ && besideColumnView_ != column.view) {
        besideColumnView_->removeFromSuperview();
    }
    // All four fields are set before the layout below, which reads the view, the size, the rows
    // and the anchor together.
    besideColumnView_ = column.view;
    besideRowViews_ = column.cells;
    besideColumnSize_ = column.size;
    besideAnchorIdentity_ = anchor;
    layoutColumns();
    content_->layoutSubtreeIfNeeded();
    return true;
}

} // namespace vorlane
