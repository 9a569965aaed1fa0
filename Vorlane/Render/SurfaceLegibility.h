// What the render coordinator tells its item views of what lies behind the bar: the panel's own
// background pixels when its surface can draw them, else the screen composite read under the bar
// while it is fresh (younger than 4 seconds on the monotonic clock). It tells the reader where the
// bar is and runs every item view's legibility pass again when the composite changes.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/View.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/BarSurfaceCompositeReader.h"
#include "Vorlane/Render/RenderCoordinator.h"

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace vorlane {

class SurfaceLegibility final {
public:
    SurfaceLegibility() = delete;

    // How long a reading of the screen is trusted.
    static constexpr std::chrono::seconds freshness{4};

    // The coordinator's reader, made on first use (not started).
    static BarSurfaceCompositeReader& surfaceComposite(RenderCoordinator& coordinator);
    // The bar surface behind a rectangle in window coordinates: the panel's own pixels, else
    // the fresh composite (starting the reader) when the rectangle meets the surface; none
    // otherwise.
    static std::optional<platform::Bitmap> surfacePixels(RenderCoordinator& coordinator,
                                                         const platform::Rect& rectInWindow);
    // Where the bar is on screen, with where its content and item views stand (grown by 5
    // points) as covered; none when it is not shown, hidden, slid off or not placed.
    static std::optional<BarSurfaceStrip> surfaceStrip(const RenderCoordinator& coordinator);
    // Runs the legibility pass of every item view in the panel, containers before members.
    static void reapplyLegibility(RenderCoordinator& coordinator);
    // Every item view below a view, depth first, each before those inside it.
    static std::vector<std::shared_ptr<BoxItemView>> itemViewsInSubtree(const platform::View& view);
    // The pixel source an item view is built with, holding the coordinator weakly.
    static BoxItemView::ReadBackgroundPixels pixelSource(const RenderCoordinator& coordinator);
};

} // namespace vorlane
