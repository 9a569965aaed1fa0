// A cell dragged out of a hover tower: the drag carries the cell's item as a bar item drag does
// (its reference, and the file of a held document or folder), the tower stays open whatever the
// pointer does while it flies, and its end closes the bar's side of the drag and lets the tower
// go unless the drop landed on the tower itself.
#include "Vorlane/Input/ItemDrags.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Drags.h"
#include "Sources/Files/DocumentSource.h"
#include "Sources/Files/FolderSource.h"
#include "Vorlane/Input/BarItemDragSource.h"
#include "Vorlane/ItemViews/BoxItemView.h"

namespace vorlane::input {

namespace {

// The planted fault of a tower cell's drag source: only the owning source counts, so a listed
// document or folder that no source owns starts no drag.
constexpr std::string_view towerChildSourceResolverOnlyFault =
    "tower-child-drag-source-resolver-only";

// The rectangle the cell's item is drawn in (lifted by its hover), in the cell's bounds; the
// whole cell for a view that draws no item.
platform::Rect dragExtent(const platform::View& cell) {
    if (const auto* box = dynamic_cast<const BoxItemView*>(&cell)) {
        return box->drawnExtent();
    }
    return cell.bounds();
}

} // namespace

std::optional<std::string> ItemDrags::towerChildSourceID(const ItemIdentity& identity) const {
    if (auto owner = context_.services.resolution->sourceID(identity)) {
        return owner;
    }
    if (platform::plantedFault(towerChildSourceResolverOnlyFault)) {
        return std::nullopt;
    }
    if (DocumentSource::path(identity)) {
        return builtin::documentSource;
    }
    if (FolderSource::path(identity)) {
        return builtin::folderSource;
    }
    // A member of the item the tower is open for (a window of an application on a bar grouped by
    // application) travels under that item's source, as a member dragged off the bar does.
    const auto tower = context_.services.towerChildDrags;
    if (const auto parent = tower ? tower->openParentIdentity() : std::nullopt) {
        return context_.services.resolution->sourceID(*parent);
    }
    return std::nullopt;
}

void ItemDrags::beginTowerChildDrag(const std::shared_ptr<platform::View>& cell,
                                    const platform::MouseEvent&) {
    platform::assertMainThread("ItemDrags.beginTowerChildDrag");
    const auto facts = cell ? context_.viewFacts(cell.get()) : std::nullopt;
    if (!facts) {
        return;
    }
    const ItemIdentity& identity = facts->identity;
    const auto source = towerChildSourceID(identity);
    if (!source) {
        platform::debugLog([&] { return "tower drag skipped: no source owns " + identity.token; });
        return;
    }
    auto item = makeDragPasteboardItem(*source, identity);
    if (!item) {
        platform::debugLog("tower drag skipped: could not encode item ref");
        return;
    }
    // One drag at a time: a cell dragged while another drag flies would hold the tower open
    // with nothing left to end the hold.
    if (platform::DragController::shared().isDragging()) {
        return;
    }
    const auto tower = context_.services.towerChildDrags;
    if (const auto subSurfaces = tower ? tower->subSurfaces() : nullptr) {
        subSurfaces->dragBegan(true);
    }
    const platform::Rect extent = dragExtent(*cell);
    const double scale = cell->host() ? cell->host()->backingScale() : 2.0;
    platform::Image image(cell->snapshot(extent, scale));

    const std::weak_ptr<ItemDrags> weak = context_.weakly(*this);
    towerChildDragSource =
        std::make_shared<BarItemDragSource>([weak](unsigned, platform::Point screenPoint) {
            if (const auto self = weak.lock()) {
                self->finishTowerChildDrag(screenPoint);
            }
        });
    platform::debugLog(
        [&] { return "begin tower-child drag for " + identity.token + " under " + *source; });
    platform::DragController::shared().beginDraggingSession(cell, std::move(*item),
                                                            towerChildDragSource, std::move(image));
}

void ItemDrags::finishTowerChildDrag(platform::Point screenPoint) {
    platform::assertMainThread("ItemDrags.finishTowerChildDrag");
    // First, so that a new drag of a cell can start from whatever follows.
    towerChildDragSource.reset();
    dragEnd_.handleDragEnded(geometry_.barPoint(screenPoint));
    const auto tower = context_.services.towerChildDrags;
    const auto panel = tower ? tower->shownPanelFrame() : std::nullopt;
    resolveTowerChildDrag(panel && panel->contains(screenPoint));
}

void ItemDrags::resolveTowerChildDrag(bool inside) {
    platform::assertMainThread("ItemDrags.resolveTowerChildDrag");
    const auto tower = context_.services.towerChildDrags;
    const auto subSurfaces = tower ? tower->subSurfaces() : nullptr;
    if (!subSurfaces) {
        return;
    }
    subSurfaces->dragResolved(inside);
    if (!subSurfaces->isOpen()) {
        tower->takeDownTower();
    }
}

} // namespace vorlane::input
