// The marks a drag shows on items.
#include "Vorlane/Input/DropMarks.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"

namespace vorlane::input {

// Shows drag marks on item views through the shared view service. For a file drag, the identity of
// the marked item is kept in the drag session, so a later call can find the old mark and take it
// off before, or instead of, placing a new one. The grouping mark has no such memory here: the
// caller passes both the item left and the item reached.
void DropMarks::markDropTarget(const std::shared_ptr<platform::View>& view,
                               ApplicationFileDrop::Mark mark) {
    platform::assertMainThread("DropMarks.markDropTarget");
    ApplicationFileDrop::Mark effective = mark;
    if (context_.storedSettings()) {
        const auto stored =
            context_.setting(RouterContext::hostSettingsOwner, "showDropTargetMark");
        // Only the stored text "false" suppresses the mark; a missing or different value leaves
        // the requested mark as it is. Unmarked then takes the clearing path at the end.
        if (stored && *stored == "false") {
            effective = ApplicationFileDrop::Mark::unmarked;
        }
    }
    const auto clearMarked = [this] {
        if (!context_.dragSession.dropMarkedIdentity) {
            return;
        }
        // The session holds an identity rather than a view, so the view is looked up now; an item
        // without one is passed over.
        if (const auto marked = hits_.topLevelItemView(*context_.dragSession.dropMarkedIdentity)) {
            context_.services.views->setDragMark(*marked, DragMark::none);
        }
    };
    if (effective != ApplicationFileDrop::Mark::unmarked && view) {
        const auto facts = context_.viewFacts(view.get());
        if (!facts) {
            return;
        }
        if (context_.dragSession.dropMarkedIdentity == facts->identity) {
            return;
        }
        if (!platform::plantedFault(dropMarkKeepsPreviousFault)) {
            clearMarked();
        }
        const DragMark shown = effective == ApplicationFileDrop::Mark::accepts
                                   ? DragMark::takesDrop
                                   : DragMark::refusesDrop;
        if (context_.services.views->dragMark(*view) != shown) {
            context_.services.views->setDragMark(*view, shown);
        }
        context_.dragSession.dropMarkedIdentity = facts->identity;
        return;
    }
    clearMarked();
    context_.dragSession.dropMarkedIdentity.reset();
}

void DropMarks::markGroupingTarget(const std::optional<ItemIdentity>& previous,
                                   const std::optional<ItemIdentity>& next) {
    platform::assertMainThread("DropMarks.markGroupingTarget");
    // The same item on both sides keeps its mark; going on would clear it and set it again.
    if (previous && next && *previous == *next) {
        return;
    }
    if (previous) {
        if (const auto view = hits_.topLevelItemView(*previous);
            view && context_.services.views->dragMark(*view) != DragMark::none) {
            context_.services.views->setDragMark(*view, DragMark::none);
        }
    }
    if (next) {
        if (const auto view = hits_.topLevelItemView(*next);
            view && context_.services.views->dragMark(*view) != DragMark::grouping) {
            context_.services.views->setDragMark(*view, DragMark::grouping);
        }
    }
}

} // namespace vorlane::input
