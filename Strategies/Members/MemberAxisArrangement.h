// The primitive every member layout is built from: members side by side in one line along the
// bar's axis, centred across it, and the move of a finished layout inside its container.
#pragma once

#include "Engine/Layout/DockEdge.h"
#include "Strategies/Members/MemberLayout.h"

#include <vector>

namespace vorlane {

class MemberAxisArrangement final {
public:
    MemberAxisArrangement() = delete;

    // Member i starts where the previous one ended plus the gap, centred across the line (the
    // offset rounded half away from zero), drawn at `scale` with z-order i. The total size is the
    // run without a trailing gap by the thickest member. No sizes: nothing, 0 by 0.
    static MemberLayout singleLine(const std::vector<platform::Size>& extents, DockEdge edge,
                                   double gap, double scale);
    // Every frame moved by mainBy along the bar's axis and crossBy across it; z-orders, scales and
    // the total size unchanged. Both 0: the layout as it is.
    static MemberLayout offsetWithinContainer(const MemberLayout& layout, double mainBy,
                                              double crossBy, DockEdge edge);
};

} // namespace vorlane
