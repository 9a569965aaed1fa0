// The gap funnel and the post-shift layout it is computed from.
#include "Hosting/Interaction/GapFunnel.h"

#include <algorithm>

namespace vorlane {

// Works out where a gap lies once the dragged item's section has opened up for it, and how far the
// pointer may stray before the gap is given up. Both funnel and gapInterval start from
// postShiftLayout, so whatever makes the layout absent makes them absent too. Nothing is kept
// between calls.
std::optional<GapFunnel::PostShiftLayout>
GapFunnel::postShiftLayout(std::int64_t ordinal, const ItemIdentity& dragged, double draggedExtent,
                           const std::vector<DropRepositionMapping::RenderedItem>& items,
                           double interItemGap) {
    const auto section = DropRepositionMapping::sectionItems(dragged, items);
    if (section.empty() || ordinal < 0) {
        return std::nullopt;
    }
    const auto placed =
        SplitRun::placements(ordinal, dragged, draggedExtent, section, interItemGap);
    const auto index = static_cast<std::size_t>(ordinal);
    // The ordinal indexes the placements directly, so the entry found there must be the slot
    // itself; a number past the end or one that lands on an item gives nothing.
    if (index >= placed.size() || !placed[index].element.isSlot() ||
        placed[index].end < placed[index].start) {
        return std::nullopt;
    }
    PostShiftLayout layout;
    layout.gap = ClosedInterval{placed[index].start, placed[index].end};
    if (index > 0) {
        layout.leadingNeighbour = placed[index - 1];
    }
    if (index + 1 < placed.size()) {
        layout.trailingNeighbour = placed[index + 1];
    }
    // Taken from the section's items, not from the placements, so the room made for the slot is
    // not counted.
    layout.sectionStart = section.front().mainStart;
    layout.sectionEnd = section.back().mainEnd;
    return layout;
}

std::optional<GapFunnel>
GapFunnel::funnel(std::int64_t ordinal, const ItemIdentity& dragged, double draggedExtent, double x,
                  const std::vector<DropRepositionMapping::RenderedItem>& items,
                  double interItemGap) {
    const auto layout = postShiftLayout(ordinal, dragged, draggedExtent, items, interItemGap);
    if (!layout) {
        return std::nullopt;
    }
    // A slot from 100 to 140 with neighbours ending at 92 and starting at 148 gives a corridor
    // from 92 to 148. The min and max keep the whole slot inside even when a neighbour overlaps
    // it.
    const double lower = layout->leadingNeighbour
                             ? std::min(layout->gap.lower, layout->leadingNeighbour->end)
                             : layout->sectionStart;
    const double upper = layout->trailingNeighbour
                             ? std::max(layout->gap.upper, layout->trailingNeighbour->start)
                             : layout->sectionEnd;
    // Both ends count as inside. The bounds can cross when a section edge stands in for a missing
    // neighbour: a lower bound of 180 against a section end of 150 gives no funnel.
    if (!(lower <= upper && lower <= x && x <= upper)) {
        return std::nullopt;
    }
    return GapFunnel{ordinal, ClosedInterval{lower, upper}};
}

std::optional<ClosedInterval>
GapFunnel::gapInterval(std::int64_t ordinal, const ItemIdentity& dragged, double draggedExtent,
                       const std::vector<DropRepositionMapping::RenderedItem>& items,
                       double interItemGap) {
    const auto layout = postShiftLayout(ordinal, dragged, draggedExtent, items, interItemGap);
    if (!layout) {
        return std::nullopt;
    }
    return layout->gap;
}

} // namespace vorlane
