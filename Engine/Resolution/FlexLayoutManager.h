// The bar's layout manager: routes placed items into the declared sections and orders each
// section by placement (starts, indexed, ends, then pins merged at their positions, then items
// placed after or before another). It does no geometry.
#pragma once

#include "Engine/Resolution/LayoutManager.h"

#include <string_view>

namespace vorlane {

// The planted fault of the ordering: pinned items are left out of it, so they lose their slots
// and the bar.
inline constexpr std::string_view pinsIgnoredFault = "layout-pins-ignored";

// Keeps nothing between calls; main thread only.
class FlexLayoutManager final : public LayoutManager {
public:
    // An item whose placement names an undeclared section goes to the intake; items routed to an
    // intake that is not itself declared get no slot. Positions count from 0 within a section.
    std::vector<ResolvedSlot> resolve(const std::vector<PlacedItem>& items,
                                      const SectionModel& sections) override;
};

} // namespace vorlane
