// The settled layout of a pass: the items sized for the length the bar may use, folded grids
// collapsed, everything condensed in one proportion when it still overflows, the sizing pushed
// into the views, and the result kept as the coordinator's settled layout.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Vorlane/Render/RenderRecords.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vorlane {

class BoxItemView;
class RenderCoordinator;

class SettledLayoutSolver final {
public:
    SettledLayoutSolver() = delete;

    // None for an empty bar, whose resting content extent, gap and icon side are kept instead.
    static std::optional<SettledLayout> computeSettledLayout(RenderCoordinator& coordinator);

    // The list without the folded indices but the first (the fold host); unchanged without any.
    // A bar torn down has no content extent until its next pass.
    static void forgetContentExtent(RenderCoordinator& coordinator);
    // How much longer the panel is than its items while files from outside hover over the bar:
    // the widest shift of the gap they open (nothing leaves the bar for it); 0 otherwise.
    static double outsideDropGrowth(const RenderCoordinator& coordinator);

    template <class T>
    static std::vector<T> collapsingFoldedGrid(const std::vector<std::int64_t>& folded,
                                               const std::vector<T>& list);
    // The condensed main of the first positive natural main over that natural main; 1 when none
    // is positive or the condensed list is too short.
    static double overflowScale(const std::vector<double>& naturalMains,
                                const std::vector<double>& condensedMains);
    // Pairwise up to the shorter list: a view's container size when it has one, else the drawn
    // size.
    static std::vector<platform::Size>
    containerFootprintSizes(const std::vector<platform::Size>& drawnSizes,
                            const std::vector<std::shared_ptr<BoxItemView>>& views);
};

} // namespace vorlane
