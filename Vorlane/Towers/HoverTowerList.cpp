// The tower's primary column in list form: one compact row per child in a strip.
#include "Vorlane/Towers/HoverTower.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Towers/MemberStripView.h"

namespace vorlane {

double HoverTower::presentList(const std::vector<TowerChild>& children) {
    platform::assertMainThread("HoverTower.presentList");
    clearContent();
    // List rows take no content grace and no picture updates: childViews stays empty.
    for (const TowerChild& child : children) {
        renderedChildIdentities_.push_back(child.identity);
    }
    const TowerGrid column = makeListColumn(children);
    installPrimaryColumn(column.view, column.cells, column.size);
    content_->layoutSubtreeIfNeeded();
    return 1;
}

TowerGrid HoverTower::makeListColumn(const std::vector<TowerChild>& children) {
    platform::assertMainThread("HoverTower.makeListColumn");
    auto strip = MemberStripView::make(measurer_, geometry);
    // Copied now: later changes of the tower's callbacks do not reach this strip.
    strip->onActivate = onChildActivate;
    strip->onDragOut = onChildDragOut;
    strip->onClose = onChildClose;
    content_->addSubview(strip);
    const platform::Size size = strip->build(children);
    return TowerGrid{strip, size, strip->rows, 1, std::nullopt};
}

} // namespace vorlane
