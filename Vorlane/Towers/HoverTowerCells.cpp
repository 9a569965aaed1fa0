// The tower's grid: what each child's cell shows and how big it is, how many lines the grid may
// have, how far the previews shrink to fit the screen, and the cells laid out by the tower's
// grid layout.
#include "Vorlane/Towers/HoverTower.h"

#include "Engine/Rendering/RenderLowering.h"
#include "Hosting/Captions/CaptionedBoxComposer.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"
#include "Strategies/Towers/HoverTowerGridLayout.h"
#include "Vorlane/ItemViews/BoxItemView.h"

#include <algorithm>
#include <string>

namespace vorlane {

namespace {

// The size a title takes on one line in the label font; nothing for no title.
platform::Size titleExtent(const std::string& title) {
    // The zero size builds no label. In cellPlan it leaves the icon side alone to decide the
    // header height.
    if (title.empty()) {
        return {0, 0};
    }
    return BoxItemView::makeSingleLineLabel(title, BoxItemView::labelFont())->fittingSize();
}

// The picture a composed cell shows: the look's own image, unless it is absent or the child's
// own host image; then the application icon's header reference when the picture is the icon
// itself, else the child's picture.
ImageRef bodyImage(const TowerChild& child, const RenderAttributes& attributes) {
    if (attributes.image) {
        const auto* host = attributes.image->as<ImageRef::HostImage>();
        // A host image carrying the child's own token falls through to the checks below, so the
        // child's current picture decides. A host image with another token is returned as it is.
        if (!host || !(ItemIdentity{host->token} == child.identity)) {
            return *attributes.image;
        }
    }
    if (child.image == child.appIcon) {
        return towerHeaderIconRef(child.identity);
    }
    return ImageRef::hostImage(child.identity.token);
}

// Serves only the debug line in buildGrid. The return after the switch covers a value outside the
// enumerators.
std::string fillName(HoverTowerGridFill fill) {
    switch (fill) {
    case HoverTowerGridFill::along:
        return "along";
    case HoverTowerGridFill::away:
        return "away";
    case HoverTowerGridFill::automatic:
        return "auto";
    }
    return "along";
}

} // namespace

// Reads the child and the geometry and changes no state, so buildGrid can plan a child again at a
// smaller scale. Only the preview sides w and h take the scale; icon, title and pads keep their
// size.
HoverTower::CellPlan HoverTower::cellPlan(const TowerChild& child, double scale) const {
    const ResolvedBox lowered = RenderLowering::lowerToBox(
        child.render, ItemArrangement::defaultArrangement(), true, BadgeCornerSurvival::all(), {});
    const double w = scale * child.thumbnailSize.width;
    const double h = scale * child.thumbnailSize.height;
    const auto* composed = child.render.as<RenderSpec::Composed>();
    if (!composed) {
        // The title row is added outside the scalable part. A 200 by 120 thumbnail at scale 0.5
        // with a title row of 20 gives a content size of 100 by 80, of which 100 by 60 scales.
        return CellPlan{
            child,  lowered, h, w, std::nullopt, std::nullopt, {w, h + geometry.titleRow},
            {w, h}, false};
    }
    const RenderAttributes& attributes = composed->attributes;
    const ImageRef body = bodyImage(child, attributes);
    const std::string title = attributes.label.value_or("");
    const platform::Size titleSize = titleExtent(title);
    const double iconSide = geometry.headerIconSide();
    const double captionPad = geometry.captionPad();
    const double pad = geometry.contentPad;
    // Not multiplied by the content scale, so the limit on how far a title may widen a cell is the
    // same in both planning passes.
    const double captureWidth = geometry.maxCaptureSize.width * geometry.previewScale;
    ResolvedBox box = lowered;
    // With a scalable part of zero, the row comes out the same at every scale. An icon side of 16
    // and a title of 80 by 14 give 102 by 16, unless the capture width is smaller than 102.
    if (child.isIconFallback) {
        box.box = CaptionedBoxComposer::row(body, iconSide, title);
        return CellPlan{child,
                        std::move(box),
                        std::nullopt,
                        std::nullopt,
                        std::nullopt,
                        std::nullopt,
                        {std::min(captureWidth, titleSize.width + iconSide + 6),
                         std::max(iconSide, titleSize.height)},
                        {0, 0},
                        true};
    }
    const double headerHeight = pad + std::max(iconSide, titleSize.height);
    // A picture still to come is placed when it arrives, by its own size.
    const bool hasPicture = !child.deferredContent && !child.image.isNull();
    // While no picture is there, the source size stands in for it, which makes the proportions
    // step in pictureRect a no-op. The empty size is never used, because pictureRect returns early
    // without a source.
    const std::optional<platform::Rect> imageRect =
        pictureRect({w, h}, child.sourceSize,
                    hasPicture ? child.image.size() : child.sourceSize.value_or(platform::Size{}));
    const ImageRef headerIcon = towerHeaderIconRef(child.identity);
    if (geometry.headerStyle == HoverTowerHeaderStyle::stacked) {
        box.box = CaptionedBoxComposer::captioned(headerIcon, iconSide, title, body, captionPad);
        // A long title may widen the cell beyond its preview, but only up to the capture width,
        // and the cell is never narrower than the preview. With w 120, title 150, pad 8 and icon
        // 16 the title asks for 178; a capture width of 160 cuts that to 160.
        const double width =
            std::max(w, std::min(captureWidth, titleSize.width + pad + iconSide + 4));
        return CellPlan{
            child,  std::move(box), h, w, imageRect, std::nullopt, {width, h + headerHeight + 2},
            {w, h}, false};
    }
    // The caption lies over the picture, so it adds nothing to the size: the whole content scales
    // and a long title does not widen the cell.
    box.box = CaptionedBoxComposer::imageOnly(body);
    FlexBox overlay = CaptionedBoxComposer::caption(headerIcon, iconSide, title, captionPad);
    return CellPlan{child,  std::move(box), h,    w, imageRect, std::move(overlay),
                    {w, h}, {w, h},         false};
}

std::optional<platform::Rect> HoverTower::pictureRect(platform::Size area,
                                                      const std::optional<platform::Size>& source,
                                                      platform::Size picture) const {
    if (geometry.previewAspect.isAutomatic() || !source) {
        return std::nullopt;
    }
    // The window's bounds may hold more than its picture does (a window manager's frame around
    // a picture of the window's own area): the picture's proportions at the bounds' scale are
    // what it covers the area with, so it fills the rectangle it is drawn in.
    platform::Size shown = *source;
    // The test for positive sides keeps the divisions below defined; otherwise the source size is
    // used unchanged. For a source of 800 by 600 and a picture of 1600 by 1000 the scale is
    // min(0.5, 0.6), so the shown size is 800 by 500.
    if (picture.width > 0 && picture.height > 0 && source->width > 0 && source->height > 0) {
        const double scale =
            std::min(source->width / picture.width, source->height / picture.height);
        shown = {picture.width * scale, picture.height * scale};
    }
    const platform::Size cover = PreviewThumbnailLayout::covering(shown, area, area);
    const auto [horizontal, vertical] = previewAlignment();
    return PreviewThumbnailLayout::placed(cover, area, horizontal, vertical);
}

std::pair<PreviewBoxAlignment, PreviewBoxAlignment> HoverTower::previewAlignment() const {
    using A = PreviewBoxAlignment;
    // At a horizontal bar the setting picks the horizontal place and the vertical one stays at the
    // end. At a vertical bar the picture is centred horizontally and the setting picks the
    // vertical place with the ends swapped: start gives end, end gives start.
    const bool horizontal = dockEdge.orientation == Orientation::horizontal;
    switch (geometry.previewAlignment) {
    case HoverTowerAlignment::start:
        return horizontal ? std::pair{A::start, A::end} : std::pair{A::center, A::end};
    case HoverTowerAlignment::center:
    case HoverTowerAlignment::centerFirstColumn:
        return horizontal ? std::pair{A::center, A::end} : std::pair{A::center, A::center};
    case HoverTowerAlignment::end:
        return horizontal ? std::pair{A::end, A::end} : std::pair{A::center, A::start};
    }
    return {A::start, A::end};
}

std::int64_t HoverTower::lineCeiling(const std::vector<CellPlan>& plans) const {
    switch (geometry.gridFill) {
    case HoverTowerGridFill::along:
        return geometry.lineCap;
    case HoverTowerGridFill::away:
        return HoverTowerGridLayout::safetyLineCeiling;
    case HoverTowerGridFill::automatic:
        break;
    }
    // Automatic fill counts lines from the padded cell sizes. buildGrid calls this with the plans
    // at scale 1 and keeps the result, so a later shrink does not change the ceiling.
    const double pad = geometry.contentPad;
    std::vector<platform::Size> padded;
    padded.reserve(plans.size());
    for (const CellPlan& plan : plans) {
        padded.push_back({plan.contentSize.width + 2 * pad, plan.contentSize.height + 2 * pad});
    }
    return std::int64_t(HoverTowerGridLayout::autoLineCount(
        padded, dockEdge.orientation, roomAlongBar(), HoverTowerGridLayout::safetyLineCeiling));
}

// One breadth serves all lines: a width at a horizontal bar, a height at a vertical one. The upper
// limit is applied last and wins over the minimum. With a largest width of 90, pad 8, minimum 120
// and capture width 240 the result is min(max(106, 136), 256) = 136.
double HoverTower::awayLineBreadth(const std::vector<CellPlan>& plans) const {
    const double pad = geometry.contentPad;
    const bool horizontal = dockEdge.orientation == Orientation::horizontal;
    double largest = 0;
    for (const CellPlan& plan : plans) {
        largest = std::max(largest, horizontal ? plan.contentSize.width : plan.contentSize.height);
    }
    if (horizontal) {
        return std::min(std::max(largest + 2 * pad, geometry.minContentWidth + 2 * pad),
                        geometry.maxCaptureSize.width * geometry.previewScale + 2 * pad);
    }
    return std::min(std::max(largest + 2 * pad, geometry.titleRow + 2 * pad),
                    geometry.titleRow + geometry.maxCaptureSize.height * geometry.previewScale +
                        2 * pad);
}

TowerGrid HoverTower::buildGrid(const std::vector<TowerChild>& children) {
    platform::assertMainThread("HoverTower.buildGrid");
    const double pad = geometry.contentPad;
    const bool horizontal = dockEdge.orientation == Orientation::horizontal;
    const bool away = geometry.gridFill == HoverTowerGridFill::away;
    std::vector<CellPlan> plans;
    plans.reserve(children.size());
    for (const TowerChild& child : children) {
        plans.push_back(cellPlan(child, 1));
    }
    const std::int64_t ceiling = lineCeiling(plans);
    const double alongRoom = roomAlongBar();
    const double awayRoom = roomAwayFromBar();

    double scale = 1;
    double lineBreadth = 0;
    if (away) {
        // The away fill fits no scale, so its previews stay at scale 1.
        lineBreadth = awayLineBreadth(plans);
    } else {
        std::vector<platform::Size> fixed;
        std::vector<platform::Size> scalable;
        for (const CellPlan& plan : plans) {
            // Splits each cell into what keeps its size and what shrinks. A plain cell with a 200
            // by 120 preview, title row 20 and pad 8 gives a fixed part of 16 by 36 and a scalable
            // part of 200 by 120.
            fixed.push_back({plan.contentSize.width - plan.scalableContent.width + 2 * pad,
                             plan.contentSize.height - plan.scalableContent.height + 2 * pad});
            scalable.push_back(plan.scalableContent);
        }
        scale = HoverTowerGridLayout::fittedContentScale(fixed, scalable, dockEdge.orientation,
                                                         alongRoom, awayRoom, ceiling,
                                                         HoverTowerGridLayout::contentScaleFloor);
        if (scale < 1) {
            for (std::size_t i = 0; i < plans.size(); ++i) {
                // Planned afresh rather than multiplied, because titles and icons keep their size
                // and the picture's rectangle depends on the new preview area. Plans and children
                // share their index order.
                plans[i] = cellPlan(children[i], scale);
            }
        }
    }

    std::vector<std::shared_ptr<BoxItemView>> cells;
    std::vector<platform::Size> sizes;
    cells.reserve(plans.size());
    sizes.reserve(plans.size());
    for (const CellPlan& plan : plans) {
        cells.push_back(makeCellView(plan));
        const platform::Size content = plan.contentSize;
        // Across the line each cell takes the common breadth; in the other direction it keeps its
        // own padded size, with a minimum width at a vertical bar.
        if (away && !horizontal) {
            sizes.push_back(
                {std::max(geometry.minContentWidth, content.width) + 2 * pad, lineBreadth});
        } else if (away) {
            sizes.push_back({lineBreadth, content.height + 2 * pad});
        } else {
            sizes.push_back({content.width + 2 * pad, content.height + 2 * pad});
        }
    }
    const HoverTowerGridLayout layout =
        away ? HoverTowerGridLayout::lay(sizes, dockEdge.orientation, lineBreadth, awayRoom,
                                         ceiling, geometry.lineAlignment)
             : HoverTowerGridLayout::layAlongBar(sizes, dockEdge.orientation, alongRoom, ceiling,
                                                 geometry.lineAlignment);
    auto view = std::make_shared<platform::View>(platform::Rect{{0, 0}, layout.panelSize});
    // Cells and layout entries are paired by index, and the smaller count keeps the index inside
    // both lists.
    const std::size_t placed = std::min(cells.size(), layout.cells.size());
    for (std::size_t i = 0; i < placed; ++i) {
        cells[i]->setFrame(layout.cells[i].frame);
        view->addSubview(cells[i]);
    }
    // The check comes first so that the text is not put together when logging is off.
    if (platform::debugLogEnabled()) {
        platform::debugLog("tower grid: fill=" + fillName(geometry.gridFill) +
                           " children=" + std::to_string(cells.size()) +
                           " lines=" + std::to_string(layout.lineCount) + " ceiling=" +
                           std::to_string(ceiling) + " scale=" + platform::formatDouble(scale) +
                           " alongRoom=" + platform::formatDouble(alongRoom) +
                           " awayRoom=" + platform::formatDouble(awayRoom) + " panel=(" +
                           platform::formatDouble(layout.panelSize.width) + ", " +
                           platform::formatDouble(layout.panelSize.height) + ")");
    }
    std::optional<double> firstCenter;
    if (!cells.empty()) {
        // Read after the loop has set the frames and before the cells are moved into the result.
        // The centre is in the column's own coordinates: a first cell from x 0 to 216 gives 108.
        const platform::Rect first = cells.front()->frame();
        firstCenter = horizontal ? first.midX() : first.midY();
    }
    return TowerGrid{std::move(view), layout.panelSize, std::move(cells), scale, firstCenter};
}

double HoverTower::presentGrid(const std::vector<TowerChild>& children) {
    platform::assertMainThread("HoverTower.presentGrid");
    // Must come before the graces are started below, since it cancels the pending ones.
    clearContent();
    TowerGrid grid = buildGrid(children);
    // Copied, not moved, because installPrimaryColumn still needs the grid's own list.
    childViews_ = grid.cells;
    renderedChildIdentities_.clear();
    for (const auto& view : childViews_) {
        renderedChildIdentities_.push_back(view->identity());
    }
    firstColumnCenter_ = grid.firstColumnCenter;
    for (const TowerChild& child : children) {
        // When an identity occurs twice, the first source size stays, since emplace does not
        // overwrite.
        childSourceSizes_.emplace(child.identity, child.sourceSize);
    }
    installPrimaryColumn(grid.view, grid.cells, grid.size);
    content_->layoutSubtreeIfNeeded();
    for (const TowerChild& child : children) {
        if (child.deferredContent) {
            startContentGrace(child.identity, child.appIcon);
        }
    }
    return grid.contentScale;
}

} // namespace vorlane
