/*
 * Answers questions about a live bar by walking from its controller to the render coordinator, the
 * input router or the panel substrate and handing out values. The seam functions make the first
 * two walks through downcasts, so a bar wired with other implementations yields null, which the
 * readers turn into an empty list, no value or false. Readings of item views are built by
 * readingOf, which recurses into containers. Two of the picture functions briefly change the
 * panel's content in order to draw it and undo that before returning.
 */
#include "Vorlane/Controller/BarInspection.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/Layer.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/BarSeamParts.h"
#include "Vorlane/Controller/RenderCoordinatorAdapter.h"
#include "Vorlane/Controller/RouterInputRouting.h"
#include "Vorlane/Input/BarDragDestinationView.h"
#include "Vorlane/Input/InputRouter.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/RenderCoordinator.h"
#include "Vorlane/Render/RenderStages.h"
#include "Vorlane/Surface/BarPanelSubstrate.h"

namespace vorlane {

namespace seam {

// A null adapter and an adapter of another type end the same way, since dynamic_cast of a null
// pointer is null.
std::shared_ptr<RenderCoordinator> renderOf(const BarController& bar) {
    const auto* adapter = dynamic_cast<RenderCoordinatorAdapter*>(bar.renderCoordinator().get());
    return adapter ? adapter->coordinator() : nullptr;
}

std::shared_ptr<input::InputRouter> routerOf(const BarController& bar) {
    const auto* routing = dynamic_cast<input::RouterInputRouting*>(bar.inputRouting().get());
    return routing ? routing->router() : nullptr;
}

// Null in three cases: no routing, a routing without a destination view, or a destination view of
// another type.
std::shared_ptr<input::BarDragDestinationView> dropTargetOf(const BarController& bar) {
    const auto& routing = bar.inputRouting();
    return routing ? std::dynamic_pointer_cast<input::BarDragDestinationView>(
                         routing->dragDestinationView())
                   : nullptr;
}

} // namespace seam

namespace inspection {

namespace {

// Returned by value, so a caller's loop holds its own shared owners: the views stay alive while
// they are read, even if the coordinator's list changes meanwhile.
std::vector<std::shared_ptr<BoxItemView>> topLevelViews(const BarController& bar) {
    const auto render = seam::renderOf(bar);
    return render ? render->itemViews() : std::vector<std::shared_ptr<BoxItemView>>{};
}

} // namespace

ItemViewReading readingOf(const BoxItemView& view) {
    // Any one of the three marks is enough. A view with none of them reports no members, even if
    // item views stand among its subviews.
    const bool container =
        view.grantedContainerBox || view.foldHostFootprint || view.declaredContainerFootprint;
    // Positional initialisation: the values must follow the field order of ItemViewReading.
    // Swapping its two bools or its two strings there would still compile and mix up the readings.
    ItemViewReading reading{view.identity().token, view.section(), view.frame(),
                            view.isHidden(),       container,      {}};
    if (container) {
        for (const auto& subview : view.subviews()) {
            // Subviews of other types are skipped and not searched further. A container holding a
            // plain view, item B and container C gives members B and C, with C's own members
            // nested inside it.
            if (const auto* member = dynamic_cast<const BoxItemView*>(subview.get())) {
                reading.members.push_back(readingOf(*member));
            }
        }
    }
    return reading;
}

std::vector<ItemViewReading> itemViews(const BarController& bar) {
    platform::assertMainThread("inspection.itemViews");
    std::vector<ItemViewReading> readings;
    for (const auto& view : topLevelViews(bar)) {
        readings.push_back(readingOf(*view));
    }
    return readings;
}

std::vector<ItemViewReading> containerItemViews(const BarController& bar) {
    platform::assertMainThread("inspection.containerItemViews");
    std::vector<ItemViewReading> readings;
    const auto render = seam::renderOf(bar);
    // The substrate comes from the coordinator's dependencies, not from bar.substrate(), so a bar
    // without a coordinator reads as empty here even when it has a panel.
    const auto& substrate = render ? render->dependencies().substrate : nullptr;
    const auto container = substrate ? substrate->itemContainerView() : nullptr;
    if (!container) {
        return readings;
    }
    for (const auto& subview : container->subviews()) {
        if (const auto* view = dynamic_cast<const BoxItemView*>(subview.get())) {
            readings.push_back(readingOf(*view));
        }
    }
    return readings;
}

// Capturing the local by reference works because readItemView calls back before it returns. The
// main-thread check is made there too.
std::optional<ItemViewReading> itemView(const BarController& bar, std::string_view identity) {
    std::optional<ItemViewReading> found;
    readItemView(bar, identity, [&](const BoxItemView& view) { found = readingOf(view); });
    return found;
}

bool readItemView(const BarController& bar, std::string_view identity,
                  const std::function<void(const BoxItemView&)>& read) {
    platform::assertMainThread("inspection.readItemView");
    for (const auto& view : topLevelViews(bar)) {
        // The first match ends the search, so `read` runs at most once even when several views
        // share the identity.
        if (view->identity().token == identity) {
            read(*view);
            return true;
        }
    }
    return false;
}

// Asks the router, whereas layout() takes its settled gap from the render coordinator; a bar may
// be able to answer one and not the other.
std::optional<double> interItemGap(const BarController& bar) {
    const auto router = seam::routerOf(bar);
    return router ? std::optional(router->interItemGap()) : std::nullopt;
}

std::optional<LayoutReading> layout(const BarController& bar) {
    platform::assertMainThread("inspection.layout");
    const auto render = seam::renderOf(bar);
    if (!render) {
        return std::nullopt;
    }
    LayoutReading reading;
    reading.chrome = render->currentChrome();
    reading.settledGap = render->settled().gap();
    reading.settledContentExtent = render->settled().contentExtent();
    for (const auto& [index, degradation] : render->sizingOutcome().degradations()) {
        // Degradations without an icon side leave no placeholder: sides 20, none and 16 give {20,
        // 16}, so a position in the list is not an item index.
        if (degradation.iconSide) {
            reading.degradedIconSides.push_back(*degradation.iconSide);
        }
    }
    // Without stages the availability keeps its default of 0.0, so zero does not prove that the
    // bar is out of room.
    if (const auto& stages = render->dependencies().stages) {
        reading.mainAxisAvailability = stages->mainAxisAvailability(*render);
    }
    return reading;
}

std::optional<drag::DragSession> dragSession(const BarController& bar) {
    platform::assertMainThread("inspection.dragSession");
    const auto router = seam::routerOf(bar);
    // The session is copied, so the result does not follow later changes to the drag.
    return router ? std::optional<drag::DragSession>(router->dragSession()) : std::nullopt;
}

bool dragMachineActive(const BarController& bar) {
    const auto router = seam::routerOf(bar);
    return router && router->dragSession().machine.isActive();
}

std::optional<platform::Size> dragImageSize(const BarController& bar) {
    const auto router = seam::routerOf(bar);
    // The router's member is itself optional and passes through as it is; a missing router and a
    // missing size look the same to the caller.
    return router ? router->dragImageSize : std::nullopt;
}

std::optional<platform::Rect> panelFrame(const BarController& bar) {
    const auto& substrate = bar.substrate();
    const auto panel = substrate ? substrate->barPanel() : nullptr;
    return panel ? std::optional(panel->currentFrame()) : std::nullopt;
}

std::optional<platform::Bitmap> panelPicture(const BarController& bar) {
    platform::assertMainThread("inspection.panelPicture");
    const auto& substrate = bar.substrate();
    const auto panel = substrate ? substrate->barPanel() : nullptr;
    return panel ? panelPicture(*panel) : std::nullopt;
}

// Kit and settings window

namespace {

// The panel's content view when it has an area to draw.
std::shared_ptr<platform::View> drawableContent(const BarPanelSubstrate& panel) {
    const auto content = panel.contentContainerView();
    if (!content) {
        return nullptr;
    }
    const platform::Rect bounds = content->bounds();
    // Both sides must be positive: bounds of 800 by 0 count as nothing to draw.
    return bounds.size.width > 0 && bounds.size.height > 0 ? content : nullptr;
}

double drawingScale(const BarPanelSubstrate& panel) {
    const double scale = panel.panel().backingScale();
    // A scale of zero or below becomes 1.0, so a snapshot is never asked for at a useless scale;
    // 2.0 stays 2.0.
    return scale > 0 ? scale : 1.0;
}

} // namespace

std::optional<platform::Bitmap> panelPicture(const BarPanelSubstrate& panel) {
    platform::assertMainThread("inspection.panelPicture");
    const auto content = panel.contentContainerView();
    if (!content) {
        return std::nullopt;
    }
    const platform::Rect bounds = content->bounds();
    // The negated comparisons also turn away NaN sizes, which `<= 0` would let through.
    if (!(bounds.size.width > 0) || !(bounds.size.height > 0)) {
        return std::nullopt;
    }
    // Drawn over the window background, as the panel shows over a desktop; the content's own
    // background is put back before the picture is handed out.
    auto& layer = *content->layer();
    const auto remembered = layer.model().backgroundColor;
    layer.setBackgroundColor(
        platform::SystemAppearance::shared().color(platform::SystemColor::windowBackground));
    platform::Bitmap drawn = content->snapshot(bounds, drawingScale(panel));
    // Must come before the emptiness test, so that the early return below also leaves the content
    // with its own background.
    layer.setBackgroundColor(remembered);
    if (drawn.isEmpty()) {
        return std::nullopt;
    }
    return drawn;
}

std::optional<platform::Bitmap> panelBackgroundPixels(const BarPanelSubstrate& panel) {
    platform::assertMainThread("inspection.panelBackgroundPixels");
    const auto content = drawableContent(panel);
    return content ? panel.backgroundPixels(content->bounds()) : std::nullopt;
}

std::optional<platform::Bitmap> selfDrawnFillPicture(const BarPanelSubstrate& panel,
                                                     platform::SRGBColor fill) {
    platform::assertMainThread("inspection.selfDrawnFillPicture");
    const auto content = drawableContent(panel);
    if (!content) {
        return std::nullopt;
    }
    auto surface = std::make_shared<SelfDrawnSurfaceView>(content->bounds());
    surface->layer()->setBackgroundColor(fill);
    content->addSubview(surface);
    platform::Bitmap drawn = surface->snapshot(surface->bounds(), drawingScale(panel));
    // Taken out before the result is judged, so both returns leave the content without the
    // surface.
    surface->removeFromSuperview();
    // A picture counts only with one pixel entry per position: 200 by 100 needs 20000. The sides
    // are tested first, so no negative value reaches the casts, and the casts keep the product in
    // std::size_t.
    if (drawn.width < 1 || drawn.height < 1 ||
        drawn.pixels.size() != std::size_t(drawn.width) * std::size_t(drawn.height)) {
        return std::nullopt;
    }
    return drawn;
}

// The count is shared by the whole process, so one action is measured as a difference: 41 before
// and 44 after means three evaluations.
std::int64_t overlapHoverEvaluations() {
    return input::InputRouter::overlapHoverEvaluations();
}

} // namespace inspection

} // namespace vorlane
