// A press on a bar item that moved past the click circle drags the item: the drag carries the
// item's reference (and, for a held document or folder whose source carries out, its file), the
// bar anchors its draft on the item or on the container of a member, and the drag's end closes the
// bar's side of it and unpins an item released off the bar that nobody took.
#include "Vorlane/Input/ItemDrags.h"

#include "Hosting/Interaction/BarItemRefPayload.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/Drags.h"
#include "Sources/Files/DocumentSource.h"
#include "Sources/Files/DocumentSourceExtension.h"
#include "Sources/Files/FileUrl.h"
#include "Sources/Files/FolderSource.h"
#include "Sources/Files/FolderSourceExtension.h"
#include "Vorlane/Input/BarItemDragSource.h"
#include "Vorlane/Input/GroupOfView.h"

#include <functional>

namespace vorlane::input {

namespace {

constexpr std::string_view documentsOwner = "app.vorlane.documents";
constexpr std::string_view foldersOwner = "app.vorlane.folders";
// The planted fault of a drag's end: an item released off the bar is unpinned even when the
// destination took it.
constexpr std::string_view takenDropUnpinsFault = "item-drag-end-unpins-taken-drop";

} // namespace

std::optional<std::string> ItemDrags::fileURLForDrag(const ItemIdentity& identity) const {
    // Without the settings the file goes along, as it does unless switched off.
    const bool settingsLive = context_.storedSettings() != nullptr;
    if (const auto path = DocumentSource::path(identity)) {
        const bool carries =
            !settingsLive || DocumentSourceExtension::carriesOut(context_.setting(
                                 documentsOwner, DocumentSourceExtension::carriesOutConfigKey));
        return carries ? std::optional(FileUrl::fromPath(*path)) : std::nullopt;
    }
    if (const auto path = FolderSource::path(identity)) {
        const bool carries =
            !settingsLive || FolderSourceExtension::isOn(context_.setting(
                                 foldersOwner, FolderSourceExtension::carriesOutConfigKey));
        return carries ? std::optional(FileUrl::fromPath(*path)) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<platform::PasteboardItem>
ItemDrags::makeDragPasteboardItem(const std::string& sourceID, const ItemIdentity& identity) const {
    auto bytes = BarItemRefPayload::encode(DroppedItemRef{sourceID, identity});
    if (!bytes) {
        return std::nullopt;
    }
    platform::PasteboardItem item;
    item.setData(platform::kBarItemRefType, std::move(*bytes));
    if (const auto url = fileURLForDrag(identity)) {
        item.setString(platform::kFileURLType, *url);
    }
    return item;
}

void ItemDrags::beginReorderDrag(const std::shared_ptr<platform::View>& view,
                                 platform::Point pressOrigin) {
    platform::assertMainThread("ItemDrags.beginReorderDrag");
    const auto facts = context_.viewFacts(view.get());
    if (!facts) {
        return;
    }
    std::optional<std::string> source = context_.services.resolution->sourceID(facts->identity);
    ItemIdentity anchor = facts->identity;
    if (!source) {
        const auto container = groupContainerOf(*context_.services.views, *view);
        const auto containerFacts = container ? context_.viewFacts(container.get()) : std::nullopt;
        if (!containerFacts) {
            platform::debugLog(
                [&] { return "drag start skipped: no source owns " + facts->identity.token; });
            return;
        }
        source = context_.services.resolution->sourceID(containerFacts->identity);
        if (!source) {
            platform::debugLog([&] {
                return "drag start skipped: no source owns " + containerFacts->identity.token;
            });
            return;
        }
        anchor = containerFacts->identity;
    }
    const auto views = context_.barViews();
    const auto content = views ? views->contentContainer() : nullptr;
    if (content) {
        const platform::Point pointer = content->convertFromWindow(pressOrigin);
        const platform::Rect grab =
            content->convertFromWindow(view->convertToWindow(view->bounds()));
        dragEnd_.dragGrabOffset =
            platform::Point{pointer.x - grab.origin.x, pointer.y - grab.origin.y};
        dragEnd_.dragImageSize = grab.size;
    } else {
        dragEnd_.dragGrabOffset.reset();
        dragEnd_.dragImageSize.reset();
    }
    auto item = makeDragPasteboardItem(*source, facts->identity);
    if (!item) {
        platform::debugLog("drag start skipped: could not encode item ref");
        return;
    }
    const std::weak_ptr<ItemDrags> weak = context_.weakly(*this);
    auto dragSource =
        std::make_shared<BarItemDragSource>([weak, sourceID = *source, identity = facts->identity](
                                                unsigned operation, platform::Point screenPoint) {
            if (const auto self = weak.lock()) {
                self->finishItemDrag(sourceID, identity, operation, screenPoint);
            }
        });
    context_.dragSession.itemDragAnchorIdentity = anchor;
    platform::debugLog(
        [&] { return "begin reorder drag for " + facts->identity.token + " under " + *source; });
    platform::DragController::shared().beginDraggingSession(
        view, std::move(*item), std::move(dragSource),
        platform::Image(view->snapshot(view->bounds(), 2.0)));
}

void ItemDrags::finishItemDrag(const std::string& sourceID, const ItemIdentity& identity,
                               unsigned operation, platform::Point screenEndPoint) {
    platform::assertMainThread("ItemDrags.finishItemDrag");
    context_.dragSession.itemDragAnchorIdentity.reset();
    dragEnd_.handleDragEnded(geometry_.barPoint(screenEndPoint));
    if (!context_.bar()) {
        return;
    }
    const auto frame = context_.services.barFrame ? context_.services.barFrame() : std::nullopt;
    if (frame && frame->contains(screenEndPoint)) {
        return;
    }
    if (operation != platform::dragop::none && !platform::plantedFault(takenDropUnpinsFault)) {
        return;
    }
    const auto host = context_.dragHost();
    if (!host) {
        return;
    }
    bool mutableSource = false;
    for (const auto& source : host->membershipMutableSources()) {
        if (source->id() == sourceID) {
            mutableSource = true;
            break;
        }
    }
    if (!mutableSource) {
        return;
    }
    host->unpinMember(identity, sourceID);
    platform::debugLog(
        [&] { return "off-bar release unpinned " + identity.token + " from " + sourceID; });
    host->requestDeferredStateSave();
    if (const auto port = context_.draftPort()) {
        port->scheduleGestureSettle();
    }
    platform::spawn(*context_.services.executor, &DragGeometry::refreshAfterApply,
                    context_.weakly(geometry_), true)
        .detach();
}

} // namespace vorlane::input
