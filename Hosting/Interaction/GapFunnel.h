// The corridor that keeps a chosen gap open while the pointer wanders: from the trailing edge of
// the item before the gap to the leading edge of the item after it, as the section looks once
// the gap is open.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Hosting/Interaction/ClosedInterval.h"
#include "Hosting/Interaction/DropRepositionMapping.h"
#include "Hosting/Interaction/SplitRun.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vorlane {

struct GapFunnel {
    std::int64_t ordinal = 0;
    ClosedInterval corridor;

    bool operator==(const GapFunnel&) const = default;

    // The dragged item's section with the slot opened at `ordinal`: the slot and its neighbours.
    struct PostShiftLayout {
        ClosedInterval gap;
        std::optional<SplitRun::Placement> leadingNeighbour;
        std::optional<SplitRun::Placement> trailingNeighbour;
        // The section's extent as drawn, before any shift.
        double sectionStart = 0.0;
        double sectionEnd = 0.0;

        bool operator==(const PostShiftLayout&) const = default;
    };

    // Absent when the dragged item is not rendered, the ordinal opens no slot, or the slot would
    // run backwards (a negative extent).
    static std::optional<PostShiftLayout>
    postShiftLayout(std::int64_t ordinal, const ItemIdentity& dragged, double draggedExtent,
                    const std::vector<DropRepositionMapping::RenderedItem>& items,
                    double interItemGap);

    // The funnel of the gap at `ordinal` when the pointer lies inside its corridor.
    static std::optional<GapFunnel>
    funnel(std::int64_t ordinal, const ItemIdentity& dragged, double draggedExtent, double x,
           const std::vector<DropRepositionMapping::RenderedItem>& items, double interItemGap);

    // The opened gap alone.
    static std::optional<ClosedInterval>
    gapInterval(std::int64_t ordinal, const ItemIdentity& dragged, double draggedExtent,
                const std::vector<DropRepositionMapping::RenderedItem>& items, double interItemGap);
};

} // namespace vorlane
