// The marks the bar draws between neighbouring items of different sections (the launchers and
// the running applications, say), so each section stays visibly its own. Placement calls it
// with the frames of each pass; the layers live in the content container's layer and their
// number follows the number of placed items.
#pragma once

#include "Hosting/Settings/SectionBoundaryRenderer.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/View.h"

#include <memory>
#include <vector>

namespace vorlane {

class BoxItemView;
class RenderCoordinator;

class SectionBoundaryMarks final {
public:
    SectionBoundaryMarks() = delete;

    // Draws one mark per pair of neighbouring views whose sections differ, in the gap between
    // their frames (origins rounded to whole points), with the style and thickness of the chrome
    // settings and the label colour at half strength. No frames remove every mark.
    static void place(RenderCoordinator& coordinator,
                      const std::vector<std::shared_ptr<BoxItemView>>& views,
                      const std::vector<platform::Rect>& frames, platform::View& container,
                      double crossExtent);

    // An item frame as placement hands it to the marks: its origin rounded to whole points,
    // halves away from zero, its size kept.
    static platform::Rect alignedFrame(const platform::Rect& frame);

    // The marks' container over `view`'s layer, for drawing marks outside a bar.
    static std::unique_ptr<SectionBoundaryContainer> container(platform::View& view);
    // The layer behind one mark of a pool that container() filled.
    static std::shared_ptr<platform::Layer> layerOf(const SectionBoundaryLayer& mark);

    // The coordinator's mark layers, one per gap, in bar order.
    static std::vector<std::shared_ptr<platform::Layer>>
    layers(const RenderCoordinator& coordinator);
};

} // namespace vorlane
