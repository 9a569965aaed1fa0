// The bar's geometry under a drag and the draft operations over it.
#include "Vorlane/Input/DragGeometry.h"

#include "Engine/Layout/BarMainAxis.h"

#include "Engine/Model/ItemIdentityForms.h"
#include "Hosting/Interaction/GroupDropTargeting.h"
#include "Platform/Faults/PlantedFault.h"

namespace vorlane::input {

namespace {

// The planted fault of drag slots read from the item views' frames as drawn (moved aside by the
// gap a drag opens), not from the frames placement gave them.
constexpr std::string_view dragSlotsFromLiveFramesFault = "drag-slots-from-live-frames";

} // namespace

// A missing bar reads as a horizontal one here, so this still returns a number and callers that
// need a live bar test for it themselves. For the point (120, 8) a horizontal bar gives 120 and a
// vertical one gives 8.
double DragGeometry::mainAxis(platform::Point point) const {
    const auto control = context_.bar();
    return BarMainAxis(control && control->isVertical()).at(point);
}

// An empty list stands both for no draft port and for a roster with no groups, so a caller cannot
// tell the two apart.
std::vector<UserGroupRecord> DragGeometry::groupRecords() const {
    const auto port = context_.draftPort();
    return port ? port->roster() : std::vector<UserGroupRecord>{};
}

// Zero means there is no port. draggedExtent and classifyDrag fall back on this size when the
// dragged item has no slot or view of its own.
double DragGeometry::chromeItemSize() const {
    const auto port = context_.draftPort();
    return port ? port->itemSize() : 0.0;
}

double DragGeometry::interItemGap() const {
    const auto port = context_.draftPort();
    if (!port) {
        return 0.0;
    }
    // The test is for presence, not size: a settled gap of 0 is taken as it is and does not fall
    // through to the computed one.
    if (const auto settled = port->settledGap()) {
        return *settled;
    }
    // With an item size of 36, a factor of 2/9 and a modifier of 1, the gap is 8.
    return port->itemSize() * drag::DragDraftOperations::gapFactor * port->gapModifier();
}

// The result works on the router's one shared drag session, so what it changes is seen by every
// later reader of that session. Fetch it, use it and let it go within one synchronous call; do not
// keep it across a co_await.
std::optional<drag::DragDraftOperations> DragGeometry::draftOperations() {
    const auto port = context_.draftPort();
    if (!port) {
        return std::nullopt;
    }
    // The port lives as long as the host that holds it, which outlives this synchronous call.
    return drag::DragDraftOperations(context_.dragSession, *port);
}

// The list keeps the order of itemViews, and dragOpenOrdinal uses an item's index in it as its
// ordinal. Views without facts or without a placed frame are left out and take no index: with A, B
// and C where B has no placed frame, C has index 1.
std::vector<DropRepositionMapping::RenderedItem> DragGeometry::dragSlotFrames() const {
    std::vector<DropRepositionMapping::RenderedItem> items;
    const auto views = context_.barViews();
    const auto host = context_.dragHost();
    const auto control = context_.bar();
    if (!views || !host || !control) {
        return items;
    }
    const BarMainAxis axis(control->isVertical());
    for (const auto& view : views->itemViews()) {
        const auto facts = context_.viewFacts(view.get());
        if (!facts) {
            continue;
        }
        // The placed frame stays put while the drawn one moves aside for the gap. Measuring the
        // drawn one would let the open gap shift the very slots that decide where it opens.
        auto frame = host->basePlacedFrame(facts->identity);
        if (!frame) {
            continue;
        }
        if (platform::plantedFault(dragSlotsFromLiveFramesFault)) {
            frame = view->frame();
        }
        // Only the extent along the bar is kept: on a horizontal bar a frame at x 40 with width 30
        // becomes 40 to 70.
        items.push_back({facts->identity, facts->section, axis.start(*frame), axis.end(*frame)});
    }
    return items;
}

std::int64_t
DragGeometry::dragOpenOrdinal(const ItemIdentity& dragged,
                              const std::vector<DropRepositionMapping::RenderedItem>& items) const {
    // An ordinal already held by the gap funnel wins over the item's own place in the list.
    if (context_.dragSession.gapFunnel) {
        return context_.dragSession.gapFunnel->ordinal;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].identity == dragged) {
            return static_cast<std::int64_t>(i);
        }
    }
    // An item that is not in the list reads as ordinal 0, the same answer as for the first item.
    return 0;
}

double
DragGeometry::draggedExtent(const ItemIdentity& dragged,
                            const std::vector<DropRepositionMapping::RenderedItem>& items) const {
    if (!context_.bar()) {
        return 0.0;
    }
    for (const auto& item : items) {
        if (item.identity == dragged) {
            return item.mainEnd - item.mainStart;
        }
    }
    // A member inside a group container has no slot of its own in the list from dragSlotFrames, so
    // it gets the plain item size.
    return chromeItemSize();
}

DropGapPreview::Layout
DragGeometry::gapPreview(const DropGapPreview::Drag& drag, double p,
                         const std::vector<DropRepositionMapping::RenderedItem>& items) const {
    const auto* files = drag.as<DropGapPreview::Drag::ExternalAppend>();
    if (!files) {
        return DropGapPreview::layout(drag, p, items, interItemGap());
    }
    // Between two items the files land where the pointer is, so the gap opens there. Over an
    // item the bar keeps the section's append gap at its end, as for any outside drag.
    if (GroupDropTargeting::regionKind(p, dragSlotFrames(), std::nullopt)
            .as<GroupDropTargeting::RegionKind::OnItem>()) {
        return DropGapPreview::layout(drag, p, items, interItemGap());
    }
    return DropGapPreview::insertion(*files, p, items, interItemGap());
}

DropGapPreview::Drag DragGeometry::classifyDrag(const DragUpdate& update) const {
    if (!context_.bar()) {
        return DropGapPreview::Drag::refused();
    }
    // Plain URLs count as files for the classification.
    const bool hasFiles = !update.files.empty() || !update.urls.empty();
    std::optional<DroppedItemRef> first;
    std::optional<double> extent;
    if (!update.items.empty()) {
        first = update.items.front();
        // Only a top-level view gives an extent. Without one it stays empty, and the item size
        // passed last to classify is there to stand in.
        if (const auto view = hits_.topLevelItemView(first->identity)) {
            extent =
                context_.bar()->isVertical() ? view->frame().size.height : view->frame().size.width;
        }
    }
    return DragMachine::classify(first, hasFiles, std::string(RouterContext::spacesSourceID),
                                 extent, std::string(DragGeometry::outsideDropSection),
                                 chromeItemSize());
}

std::optional<std::pair<std::shared_ptr<platform::View>, ApplicationFileDrop::Mark>>
DragGeometry::fileDropTarget(const DragUpdate& update) {
    // The payload is settled before any hit test, so a drag with nothing to deliver costs no
    // lookup and leaves no verdict behind.
    const auto payload = ApplicationFileDrop::deliverablePayload(
        update.files, static_cast<std::int64_t>(update.items.size()));
    if (payload.empty()) {
        return std::nullopt;
    }
    const auto region =
        GroupDropTargeting::regionKind(mainAxis(update.point), dragSlotFrames(), std::nullopt);
    const auto* onItem = region.as<GroupDropTargeting::RegionKind::OnItem>();
    if (!onItem) {
        return std::nullopt;
    }
    const auto view = hits_.topLevelItemView(onItem->identity);
    const auto facts = view ? context_.viewFacts(view.get()) : std::nullopt;
    if (!facts) {
        return std::nullopt;
    }
    // The verdict is keyed by the item's token alone, not by the files, so it holds for one drag's
    // payload and the map must be emptied before the next drag. Once stored, it spares the host
    // another openableCount for that item at each pointer move.
    auto mark = ApplicationFileDrop::Mark::unmarked;
    if (const auto known = context_.dragSession.dropMarkVerdicts.find(facts->identity.token);
        known != context_.dragSession.dropMarkVerdicts.end()) {
        mark = known->second;
    } else {
        const auto bundleID = AppTrait::bundleID(facts->traits);
        const auto host = context_.dragHost();
        if (bundleID && host) {
            mark = ApplicationFileDrop::mark(true, static_cast<std::int64_t>(payload.size()),
                                             host->openableCount(payload, *bundleID));
        }
        // An unmarked verdict is stored too, so an item without a bundle ID is not examined again
        // during this drag.
        context_.dragSession.dropMarkVerdicts[facts->identity.token] = mark;
    }
    if (mark == ApplicationFileDrop::Mark::unmarked) {
        return std::nullopt;
    }
    return std::pair{view, mark};
}

// The pair is the container first, then the member. Only the direct subviews of group containers
// are searched, and the first match ends the walk.
std::optional<std::pair<std::shared_ptr<platform::View>, std::shared_ptr<platform::View>>>
DragGeometry::memberItemView(const ItemIdentity& identity) const {
    const auto views = context_.barViews();
    if (!views) {
        return std::nullopt;
    }
    for (const auto& view : views->itemViews()) {
        if (!context_.isGroupContainer(view.get())) {
            continue;
        }
        for (const auto& member : view->subviews()) {
            const auto facts = context_.viewFacts(member.get());
            if (facts && facts->identity == identity) {
                return std::pair{view, member};
            }
        }
    }
    return std::nullopt;
}

std::optional<platform::Point> DragGeometry::barPoint(platform::Point screenPoint) const {
    const auto views = context_.barViews();
    const auto content = views ? views->contentContainer() : nullptr;
    return content ? content->convertFromScreen(screenPoint) : std::nullopt;
}

std::shared_ptr<platform::View>
DragGeometry::topLevelItemViewAtScreenPoint(platform::Point screen) const {
    if (!context_.bar() || !context_.barViews() || !context_.barViews()->contentContainer()) {
        return nullptr;
    }
    // Both services are optional callbacks. An unset isBarConcealed counts as a bar in view, while
    // an unset barFrame means no item can be found.
    if (context_.services.isBarConcealed && context_.services.isBarConcealed()) {
        return nullptr;
    }
    const auto frame = context_.services.barFrame ? context_.services.barFrame() : std::nullopt;
    if (!frame || !frame->contains(screen)) {
        return nullptr;
    }
    // Hit testing wants bar coordinates, so the bar's origin is taken off: with the bar at (100,
    // 900), the screen point (130, 910) becomes (30, 10).
    return hits_.topLevelItemView(
        platform::Point{screen.x - frame->origin.x, screen.y - frame->origin.y});
}

std::optional<ItemIdentity> DragGeometry::itemIdentityAtScreenPoint(platform::Point screen) const {
    const auto facts = context_.viewFacts(topLevelItemViewAtScreenPoint(screen).get());
    return facts ? std::optional<ItemIdentity>(facts->identity) : std::nullopt;
}

// The geometry is locked just long enough to fetch the host and is let go before the suspension,
// so a pending render does not keep the router's parts alive. The host itself is held until the
// render ends. onlyWhenIdle is tested once, before the refresh; a drag that starts later does not
// stop it.
platform::Task<void> DragGeometry::refreshAfterApply(std::weak_ptr<DragGeometry> weak,
                                                     bool onlyWhenIdle) {
    std::shared_ptr<DragHosting> control;
    {
        const auto self = weak.lock();
        control = self ? self->context_.dragHost() : nullptr;
        if (!control || (onlyWhenIdle && self->context_.dragSession.machine.isActive())) {
            co_return;
        }
    }
    (void)co_await control->renderRefresh();
}

} // namespace vorlane::input
