// The hover tower: one borderless, non-activating panel that floats beside the bar on every
// desktop and shows the children of the item the pointer rests on, as one primary column (a
// grid of preview cells or a list of rows) and, when a child opens one, a nested column beside
// it. It is the bar's sub-surface: the sub-surface coordinator shows and hides it, the tower
// coordinator gives it its geometry, anchor and edge before each opening and hands it the
// children. Its corners are cut by the window's shape where no compositing manager blends them.
#pragma once

#include "Engine/Layout/DockEdge.h"
#include "Engine/Layout/FlexBox.h"
#include "Engine/Layout/LeafExtents.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Rendering/ResolvedBox.h"
#include "Engine/Surface/SubSurfaceProvisioning.h"
#include "Hosting/Interaction/PreviewThumbnailLayout.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/Screens.h"
#include "Platform/UI/View.h"
#include "Strategies/Towers/HoverTowerGeometry.h"
#include "Vorlane/Towers/TowerChild.h"
#include "Vorlane/Towers/TowerHoverPoll.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vorlane {

class BoxItemView;

// A column of the tower as built: its view, its size, its cells or rows (the hover targets),
// the content scale applied and the centre of its first grid column along the bar (none for a
// list or an empty grid).
struct TowerGrid {
    std::shared_ptr<platform::View> view;
    platform::Size size;
    std::vector<std::shared_ptr<BoxItemView>> cells;
    double contentScale = 1;
    std::optional<double> firstColumnCenter;
};

// Main thread only.
class HoverTower final : public SubSurfaceProvisioning,
                         public std::enable_shared_from_this<HoverTower> {
public:
    // A preview's picture falls back to the application icon this long after the panel showed.
    static constexpr platform::Duration contentGrace = std::chrono::milliseconds(250);
    static constexpr double cornerRadius = 12;

    // What one grid cell shows and how big it is.
    struct CellPlan {
        TowerChild child;
        // The child's lowered box, its flex box replaced by the cell's own for composed looks.
        ResolvedBox box;
        // The preview area's height and width; none for a compact row.
        std::optional<double> imageSlot;
        std::optional<double> previewWidth;
        // Where the picture sits inside the preview area when cropped to an aspect.
        std::optional<platform::Rect> previewImageRect;
        // The caption drawn over the preview with the overlay header style.
        std::optional<FlexBox> overlayCaption;
        // Without the pad around the cell.
        platform::Size contentSize;
        // The part of contentSize that scales with the content scale (the preview).
        platform::Size scalableContent;
        // A one-line row of icon and title without a preview.
        bool isCompactRow = false;
    };

    // The tower with its panel ordered out, at the bottom edge, with no content. `screens` gives
    // the rooms and the visible range (the wiring hands screens whose visible frames leave out
    // the bar's own reservation); `executor` runs the content graces and the hover poll.
    static std::shared_ptr<HoverTower> make(std::shared_ptr<const LeafExtentResolving> measurer,
                                            const HoverTowerGeometry& geometry,
                                            std::shared_ptr<const platform::Screens> screens,
                                            platform::Executor& executor);
    HoverTower(std::shared_ptr<const LeafExtentResolving> measurer,
               const HoverTowerGeometry& geometry, std::shared_ptr<const platform::Screens> screens,
               platform::Executor& executor);
    ~HoverTower() override;
    HoverTower(const HoverTower&) = delete;
    HoverTower& operator=(const HoverTower&) = delete;

    // Set by the coordinator before each opening.
    HoverTowerGeometry geometry;
    platform::Rect anchorScreenRect = platform::Rect::zero();
    DockEdge dockEdge;
    std::optional<platform::Rect> barScreenRect;

    // Set once when the bar starts; the cells and rows reach them through the tower, held
    // weakly.
    std::function<void(const ItemIdentity&)> onChildActivate;
    std::function<void(BoxItemView&, const platform::MouseEvent&)> onChildDragOut;
    std::function<void(const ItemIdentity&)> onChildClose;

    // The sub-surface: positions the panel, brings it to the front without activating the
    // program, notes when it showed and starts the hover poll; the handle stacks across the bar
    // and has the height of one preview row.
    SubSurfaceHandle provisionSubSurface() override;
    // Stops the hover poll, clears the content and orders the panel out.
    void retractSubSurface() override;

    // Content. Installs a column as the primary one (taking a nested column down first) and lays
    // the columns out.
    void installPrimaryColumn(const std::shared_ptr<platform::View>& view,
                              const std::vector<std::shared_ptr<BoxItemView>>& rows,
                              platform::Size size);
    // Sizes and places the panel around the primary column (and the nested one beside it), then
    // gives the hover poll its targets.
    void layoutColumns();
    // Takes the nested column down.
    void closeBesideColumn();
    // Builds the children of `anchor`'s row as a grid or a list and shows them as the nested
    // column, replacing any other; nothing is shown (and false comes back) without a primary
    // column.
    bool installBesideColumn(const std::vector<TowerChild>& children, bool grid,
                             const ItemIdentity& anchor);
    // Whether a nested column `extent` long (its gap included) goes after the primary column
    // that starts at `alongOrigin` along the bar.
    bool besideGoesAfter(double alongOrigin, double extent) const;
    // The far edge across the bar of the nested column's anchor row, in the primary column's
    // coordinates; none without an anchor row or a primary column.
    std::optional<double> anchorRowCrossEdge() const;
    // Gives the panel its size, its along origin `alongOrigin - shift` and its place across the
    // bar, and the content view the whole panel.
    void placePanel(platform::Size size, double alongOrigin, double shift);
    // Cancels the content graces and removes every column and cell.
    void clearContent();
    // The view of one grid cell.
    std::shared_ptr<BoxItemView> makeCellView(const CellPlan& plan);
    // Shows the children as a grid and returns the content scale it applied (1 or less); the
    // children whose pictures are on their way start their content grace.
    double presentGrid(const std::vector<TowerChild>& children);

    // Shows the children as rows of a list; the content scale is always 1.
    double presentList(const std::vector<TowerChild>& children);
    // A list column inside the content view, with the tower's callbacks as they are now.
    TowerGrid makeListColumn(const std::vector<TowerChild>& children);

    // Cell plans and the grid.
    // What a child's cell shows and how big it is at content scale `scale`.
    CellPlan cellPlan(const TowerChild& child, double scale) const;
    // Where a cropped picture sits in its preview area, across and along the bar's axis.
    std::pair<PreviewBoxAlignment, PreviewBoxAlignment> previewAlignment() const;
    // The most lines the grid may have.
    std::int64_t lineCeiling(const std::vector<CellPlan>& plans) const;
    // The breadth of one line of the away fill.
    double awayLineBreadth(const std::vector<CellPlan>& plans) const;
    // Plans, scales, builds and lays out the cells of a grid column.
    TowerGrid buildGrid(const std::vector<TowerChild>& children);

    // Placement.
    // The visible frame of the first screen whose frame meets the anchor, else of the screen the
    // panel is on, else of the main screen.
    std::optional<platform::Rect> targetVisibleFrame() const;
    double roomAlongBar() const;
    double roomAwayFromBar() const;
    void positionPanel();
    double alongOrigin(double panelWidth, double panelHeight) const;
    double primaryAlongOrigin() const;

    // Content grace of a child whose picture is on its way: the application icon replaces the
    // placeholder when the picture has not come 250 ms after the panel showed.
    void startContentGrace(const ItemIdentity& identity, const platform::Image& appIcon);
    // A child's real picture arrived; one for an identity without a cell is dropped.
    void updateChildImage(const platform::Image& image, const ItemIdentity& identity);
    // Draws `image` apart as the child's cell, showing it at the next opening, will draw it: for
    // its contrast reading and where the panel lays it down, so that the renderer keeps both
    // scalings for the cell (while the picture's owner lets it keep them); nothing for an
    // identity without a cell.
    void prepareNextChildImage(const platform::Image& image, const ItemIdentity& identity);

    // What the panel holds now.
    platform::Panel& panel() const { return *panel_; }
    const std::shared_ptr<platform::View>& content() const { return content_; }
    TowerHoverPoll& hoverPoll() { return hoverPoll_; }
    const std::shared_ptr<const LeafExtentResolving>& measurer() const { return measurer_; }
    const std::vector<std::shared_ptr<BoxItemView>>& childViews() const { return childViews_; }
    const std::vector<ItemIdentity>& renderedChildIdentities() const {
        return renderedChildIdentities_;
    }
    std::optional<double> firstColumnCenter() const { return firstColumnCenter_; }
    const std::shared_ptr<platform::View>& primaryColumnView() const { return primaryColumnView_; }
    platform::Size primaryColumnSize() const { return primaryColumnSize_; }
    const std::vector<std::shared_ptr<BoxItemView>>& primaryRowViews() const {
        return primaryRowViews_;
    }
    const std::shared_ptr<platform::View>& besideColumnView() const { return besideColumnView_; }
    const std::vector<std::shared_ptr<BoxItemView>>& besideRowViews() const {
        return besideRowViews_;
    }
    platform::Size besideColumnSize() const { return besideColumnSize_; }
    const std::optional<ItemIdentity>& besideAnchorIdentity() const {
        return besideAnchorIdentity_;
    }
    std::optional<platform::MonotonicInstant> panelShownAt() const { return panelShownAt_; }
    std::size_t pendingContentGraceCount() const { return pendingContentGrace_.size(); }
    bool hasContentArrived(const ItemIdentity& identity) const {
        return contentArrived_.contains(identity);
    }

private:
    static platform::Task<void> runContentGrace(platform::Executor* executor,
                                                std::weak_ptr<HoverTower> tower,
                                                ItemIdentity identity, platform::Image appIcon,
                                                platform::Duration remaining);
    void contentGraceElapsed(const ItemIdentity& identity, const platform::Image& appIcon);
    std::shared_ptr<BoxItemView> firstChildView(const ItemIdentity& identity) const;
    // Where a picture of `pictureSize` lies in the child's cell, placed by its window's size;
    // none when the cell places no preview picture or the window's size is not known.
    std::optional<platform::Rect> placedPictureRect(const BoxItemView& view,
                                                    const ItemIdentity& identity,
                                                    platform::Size pictureSize) const;
    // Where a picture of that size sits in a preview area of that size, cropped to cover it,
    // for a window of that source size; none when the previews follow each window's own shape
    // or the source is unknown.
    std::optional<platform::Rect> pictureRect(platform::Size area,
                                              const std::optional<platform::Size>& source,
                                              platform::Size picture) const;
    // The bar's frame, or the anchor standing in for it.
    platform::Rect barRect() const;
    // Whether the tower opens towards higher coordinates across the bar.
    bool opensTowardHigher() const;
    double crossOrigin(double panelWidth, double panelHeight) const;
    void removeBesideColumn();

    std::shared_ptr<const LeafExtentResolving> measurer_;
    std::shared_ptr<const platform::Screens> screens_;
    platform::Executor* executor_;
    std::unique_ptr<platform::Panel> panel_;
    std::shared_ptr<platform::View> content_;
    TowerHoverPoll hoverPoll_;
    std::vector<std::shared_ptr<BoxItemView>> childViews_;
    std::vector<ItemIdentity> renderedChildIdentities_;
    std::optional<double> firstColumnCenter_;
    std::shared_ptr<platform::View> primaryColumnView_;
    platform::Size primaryColumnSize_;
    std::vector<std::shared_ptr<BoxItemView>> primaryRowViews_;
    std::shared_ptr<platform::View> besideColumnView_;
    std::vector<std::shared_ptr<BoxItemView>> besideRowViews_;
    platform::Size besideColumnSize_;
    std::optional<ItemIdentity> besideAnchorIdentity_;
    std::optional<platform::MonotonicInstant> panelShownAt_;
    std::unordered_map<ItemIdentity, platform::TaskHandle<void>> pendingContentGrace_;
    std::unordered_set<ItemIdentity> contentArrived_;
    // The window sizes of the grid's children, for placing the pictures that arrive later.
    std::unordered_map<ItemIdentity, std::optional<platform::Size>> childSourceSizes_;
};

} // namespace vorlane
