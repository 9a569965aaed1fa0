// The surface pixels behind item views, the strip of the screen the bar covers, and the pass run
// again on every item view when the composite under the bar changes.
#include "Vorlane/Render/SurfaceLegibility.h"

#include "Platform/Scheduling/MainThread.h"

#include <utility>
#include <vector>

namespace vorlane {

namespace {

// How far beyond its frame what the panel draws above its surface may reach: soft edges, marks
// and badges that overhang an item.
constexpr double coveredGrowth = 5.0;

// Where the item views stand on screen, grown as other content is. Their container draws nothing
// and spans the whole bar (as does the drop target inside it), so neither is left out of the
// reading; the item views are the bar's own icons, labels, plates and marks, and read as backdrop
// they kept a bar moved from a white strip onto a black one inked for the white. Their frames,
// not what they draw, are left out: a reading that re-inks them changes their plates and ink but
// not where they stand, so a still picture keeps the same samples from one reading to the next.
void coverItems(const platform::View& items, std::vector<platform::Rect>& covered) {
    if (items.isHidden()) {
        return;
    }
    for (const auto& item : items.subviews()) {
        if (item->isHidden() || !dynamic_cast<const BoxItemView*>(item.get())) {
            continue;
        }
        if (const auto frame =
                item->convertToScreen(item->bounds().insetBy(-coveredGrowth, -coveredGrowth))) {
            covered.push_back(*frame);
        }
    }
}

} // namespace

BarSurfaceCompositeReader& SurfaceLegibility::surfaceComposite(RenderCoordinator& coordinator) {
    if (!coordinator.surfaceComposite_) {
        const std::weak_ptr<RenderCoordinator> weak = coordinator.weak_from_this();
        const auto& deps = coordinator.dependencies();
        BarSurfaceCompositeReader::Inputs inputs;
        inputs.strip = [weak]() -> std::optional<BarSurfaceStrip> {
            const auto self = weak.lock();
            return self ? surfaceStrip(*self) : std::nullopt;
        };
        inputs.bundleID = deps.bundleID;
        inputs.onChange = [weak] {
            if (const auto self = weak.lock()) {
                reapplyLegibility(*self);
            }
        };
        inputs.capture = deps.screenCapture;
        inputs.ownWindows = deps.ownWindows;
        inputs.executor = deps.executor;
        coordinator.surfaceComposite_ = BarSurfaceCompositeReader::create(std::move(inputs));
    }
    return *coordinator.surfaceComposite_;
}

std::optional<platform::Bitmap>
SurfaceLegibility::surfacePixels(RenderCoordinator& coordinator,
                                 const platform::Rect& rectInWindow) {
    platform::assertMainThread("RenderCoordinator.surfacePixels");
    const auto& substrate = coordinator.dependencies().substrate;
    const auto content = substrate->contentContainerView();
    if (!content) {
        return std::nullopt;
    }
    if (auto own = substrate->backgroundPixels(content->convertFromWindow(rectInWindow))) {
        return own;
    }
    // An item view beside the surface stands over none of the strip the reader reads: one still
    // laid out for the edge before, judged again as the surface for the new edge goes in, would
    // otherwise start a reader that reads the screen for as long as the bar lives.
    if (const auto surface = substrate->surfaceContainerView();
        surface && !surface->convertToWindow(surface->bounds()).intersects(rectInWindow)) {
        return std::nullopt;
    }
    auto& reader = surfaceComposite(coordinator);
    reader.start();
    const auto& readAt = reader.readAt();
    if (readAt && coordinator.executor().now() - *readAt < freshness) {
        return reader.pixels();
    }
    return std::nullopt;
}

std::optional<BarSurfaceStrip>
SurfaceLegibility::surfaceStrip(const RenderCoordinator& coordinator) {
    const auto& substrate = coordinator.dependencies().substrate;
    const auto content = substrate->contentContainerView();
    const auto surface = substrate->surfaceContainerView();
    const auto host = coordinator.host();
    if (!content || !surface || !content->host() || !host) {
        return std::nullopt;
    }
    const PanelConcealment concealment = substrate->concealment();
    if (!substrate->isVisible() || concealment.isAlphaHidden || concealment.isSlidOffEdge) {
        return std::nullopt;
    }
    const auto onScreen = surface->convertToScreen(surface->bounds());
    if (!onScreen) {
        return std::nullopt;
    }
    BarSurfaceStrip strip;
    strip.onScreen = *onScreen;
    // The screen the panel stands on now, which the bar's laid-out screen may not be: with
    // another monitor made primary the bar can keep its frame and stand on the new one.
    strip.screenFrame = content->host()->screenFrame().value_or(host->screen().frame);
    strip.backingScale = content->host()->backingScale();
    strip.cornerShape = substrate->cornerShape();
    for (const auto& frame : substrate->framesAboveBackgroundSurface()) {
        if (const auto covered =
                content->convertToScreen(frame.insetBy(-coveredGrowth, -coveredGrowth))) {
            strip.covered.push_back(*covered);
        }
    }
    if (const auto items = substrate->itemContainerView()) {
        coverItems(*items, strip.covered);
    }
    strip.windowNumber = substrate->windowNumber();
    return strip;
}

void SurfaceLegibility::reapplyLegibility(RenderCoordinator& coordinator) {
    platform::assertMainThread("RenderCoordinator.reapplyLegibility");
    const auto content = coordinator.dependencies().substrate->contentContainerView();
    if (!content) {
        return;
    }
    for (const auto& view : itemViewsInSubtree(*content)) {
        view->applyLegibility();
    }
}

std::vector<std::shared_ptr<BoxItemView>>
SurfaceLegibility::itemViewsInSubtree(const platform::View& view) {
    std::vector<std::shared_ptr<BoxItemView>> found;
    for (const auto& subview : view.subviews()) {
        if (auto item = std::dynamic_pointer_cast<BoxItemView>(subview)) {
            found.push_back(std::move(item));
        }
        auto below = itemViewsInSubtree(*subview);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

BoxItemView::ReadBackgroundPixels
SurfaceLegibility::pixelSource(const RenderCoordinator& coordinator) {
    const std::weak_ptr<const RenderCoordinator> weak = coordinator.weak_from_this();
    return [weak](platform::Rect rect) -> std::optional<platform::Bitmap> {
        const auto self = std::const_pointer_cast<RenderCoordinator>(weak.lock());
        if (!self) {
            return std::nullopt;
        }
        return surfacePixels(*self, rect);
    };
}

} // namespace vorlane
