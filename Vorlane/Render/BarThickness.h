// The bar's thickness: its size across its own axis, which follows from the chrome and the items.
// All item boxes are laid out in one flex box for the whole bar with the chrome's gap and cross
// pads, and the cross extent of that arrangement is the thickness.
#pragma once

#include "Engine/Layout/FlexBox.h"
#include "Engine/Rendering/ResolvedRenderDirtyGate.h"
#include "Platform/Geometry/Geometry.h"

#include <vector>

namespace vorlane {

class RenderCoordinator;

class BarThickness final {
public:
    BarThickness() = delete;

    // Of the boxes the item views show; the sample box when none shows one.
    static double barThickness(RenderCoordinator& coordinator);
    // The context the views' extent trackers measure leaves in at the chrome's item size.
    static LeafMeasuringContext measuringContext(const RenderCoordinator& coordinator);
    // The current source items lowered afresh; the sample box when none lowers.
    static std::vector<FlexBox> thicknessBoxes(RenderCoordinator& coordinator);
    // Seeds the thickness cache with each box's natural cross extent and answers the largest
    // plus twice the chrome's cross pad.
    static double thickness(RenderCoordinator& coordinator, const std::vector<FlexBox>& boxes);
    // Seeds the thickness cache with each natural size's cross extent and answers the cross
    // extent of a row of them with the chrome's gap and cross pads.
    static double thicknessOf(RenderCoordinator& coordinator,
                              const std::vector<platform::Size>& natural);
    // The box arranged with nothing available, its leaves measured as below.
    static platform::Size naturalExtent(const FlexBox& box, const RenderCoordinator& coordinator,
                                        double itemSize);
    // An image without a size fills the item size; any other leaf is measured along the bar's
    // axis through the counting measurer, a function taken at its full size.
    static platform::Size thicknessLeafExtent(const RenderCoordinator& coordinator,
                                              const Leaf& leaf, double itemSize);
};

} // namespace vorlane
