/*
 * Copies what one item view holds into plain values a check can keep after the view has changed,
 * translating the drag mark into the seam's own enum and leaving the picture to the drawing of
 * plain views in ItemReadings.
 */
#include "Probes/Seam/ItemViewFacts.h"

#include "Probes/Seam/ItemReadings.h"
#include "Vorlane/ItemViews/BoxItemView.h"

namespace vorlane::inspection {

namespace {

DropMark dropMarkOf(BoxItemView::DragMark mark) {
    switch (mark) {
    case BoxItemView::DragMark::none:
        return DropMark::none;
    case BoxItemView::DragMark::grouping:
        return DropMark::grouping;
    case BoxItemView::DragMark::takesDrop:
        return DropMark::takesDrop;
    case BoxItemView::DragMark::refusesDrop:
        return DropMark::refusesDrop;
    }
    // Reached only by a value outside the four enumerators; with no default case above, a compiler
    // can still warn when a new mark is left out of the switch.
    return DropMark::none;
}

} // namespace

ItemViewFacts factsOf(const BoxItemView& view) {
    ItemViewFacts facts;
    facts.identity = view.identity();
    facts.section = view.section();
    facts.capabilityKeys = view.capabilityKeys();
    facts.traits = view.traits();
    facts.frame = view.frame();
    facts.bounds = view.bounds();
    facts.inWindow = view.host() != nullptr;
    facts.grantedContainerBox = view.grantedContainerBox;
    facts.foldHostFootprint = view.foldHostFootprint;
    facts.declaredContainerFootprint = view.declaredContainerFootprint;
    facts.dropMark = dropMarkOf(view.dragMark());
    facts.active = view.isActive();
    facts.keyboardFocused = view.isKeyboardFocused();
    return facts;
}

std::optional<ResolvedBox> resolvedBoxOf(const BoxItemView& view) {
    return view.resolvedBox();
}

std::vector<CodableBadge> placedBadgesOf(const BoxItemView& view) {
    std::vector<CodableBadge> badges;
    for (const auto& placed : view.placedBadges()) {
        badges.push_back(placed.badge);
    }
    return badges;
}

platform::Bitmap drawingOf(const BoxItemView& view) {
    // The cast selects the overload for plain views; without it the call would pick this same
    // function again and recurse without end.
    return drawingOf(static_cast<const platform::View&>(view));
}

} // namespace vorlane::inspection
