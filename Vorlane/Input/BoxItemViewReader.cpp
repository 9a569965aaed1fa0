// Reading and marking BoxItemViews for the router.
#include "Vorlane/Input/BoxItemViewReader.h"

namespace vorlane::input {

std::optional<ItemViewFacts> BoxItemViewReader::facts(const platform::View& view) const {
    const auto* item = dynamic_cast<const BoxItemView*>(&view);
    if (!item) {
        return std::nullopt;
    }
    ItemViewFacts facts;
    facts.identity = item->identity();
    facts.section = item->section();
    facts.capabilityKeys = item->capabilityKeys();
    facts.traits = item->traits();
    facts.isGroupContainer = item->grantedContainerBox.has_value() ||
                             item->foldHostFootprint.has_value() ||
                             item->declaredContainerFootprint.has_value();
    facts.carriesActiveMark = item->isActive();
    return facts;
}

DragMark BoxItemViewReader::dragMark(const platform::View& view) const {
    const auto* item = dynamic_cast<const BoxItemView*>(&view);
    if (!item) {
        return DragMark::none;
    }
    switch (item->dragMark()) {
    case BoxItemView::DragMark::none:
        return DragMark::none;
    case BoxItemView::DragMark::grouping:
        return DragMark::grouping;
    case BoxItemView::DragMark::takesDrop:
        return DragMark::takesDrop;
    case BoxItemView::DragMark::refusesDrop:
        return DragMark::refusesDrop;
    }
    return DragMark::none;
}

void BoxItemViewReader::setDragMark(platform::View& view, DragMark mark) {
    auto* item = dynamic_cast<BoxItemView*>(&view);
    if (!item) {
        return;
    }
    switch (mark) {
    case DragMark::none:
        item->setDragMark(BoxItemView::DragMark::none);
        break;
    case DragMark::grouping:
        item->setDragMark(BoxItemView::DragMark::grouping);
        break;
    case DragMark::takesDrop:
        item->setDragMark(BoxItemView::DragMark::takesDrop);
        break;
    case DragMark::refusesDrop:
        item->setDragMark(BoxItemView::DragMark::refusesDrop);
        break;
    }
}

} // namespace vorlane::input
