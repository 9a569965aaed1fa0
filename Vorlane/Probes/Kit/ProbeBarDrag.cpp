// Synthetic drags over a fixture bar, one callback at a time.
#include "Vorlane/Probes/Kit/ProbeBarDrag.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Controller/BarControllerProbeAccess.h"
#include "Vorlane/Input/BarDragDestinationView.h"
#include "Vorlane/Input/InputRouter.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Probes/Kit/ProbeBarReadings.h"
#include "Vorlane/Render/RenderCoordinator.h"

#include <algorithm>

namespace vorlane::probes {

namespace {

// Synthetic drags carry item references only; these shared empty lists fill the file and URL
// arguments of the enter, move and drop callbacks.
const std::vector<std::string> noFiles;
const std::vector<std::string> noURLs;

} // namespace

// The list gets exactly one reference here, which is what lets reference() read its front without
// a check.
ProbeBarDrag::ProbeBarDrag(std::shared_ptr<BarController> bar, DroppedItemRef ref)
    : bar_(std::move(bar)), refs_{std::move(ref)} {}

std::optional<ProbeBarDrag> ProbeBarDrag::enter(std::shared_ptr<BarController> bar,
                                                const std::string& dragged, platform::Point point) {
    // An item dragged on its own is its own anchor, so the source is looked up under the dragged
    // identity itself.
    return enterUnder(std::move(bar), dragged, dragged, point);
}

std::optional<ProbeBarDrag> ProbeBarDrag::enterUnder(std::shared_ptr<BarController> bar,
                                                     const std::string& anchor,
                                                     const std::string& dragged,
                                                     platform::Point point) {
    platform::assertMainThread("ProbeBarDrag.enter");
    if (!bar) {
        return std::nullopt;
    }
    // The source is asked for the anchor, not for the dragged item: with anchor "group" and
    // dragged "member", the reference becomes the source of "group" paired with "member". Without
    // a source the function leaves before it touches the session.
    const auto source = BarControllerProbeAccess::resolution(*bar)->sourceID(ItemIdentity{anchor});
    if (!source) {
        return std::nullopt;
    }
    // The bar is copied into the drag and not moved, because the lines below still dereference it.
    ProbeBarDrag drag(bar, DroppedItemRef{*source, ItemIdentity{dragged}});
    // Anchor and picture size are set before the enter callback, so the callback already finds the
    // session as it will be during the drag.
    if (const auto router = BarControllerProbeAccess::programInputRouter(*bar)) {
        router->dragSession().itemDragAnchorIdentity = ItemIdentity{anchor};
        // A real drag carries the item's picture at the item's size.
        const auto frame = draggedItemFrame(*bar, dragged);
        // When the item has no frame the size is cleared, so a size left by an earlier drag cannot
        // carry over.
        router->dragImageSize =
            frame ? std::optional<platform::Size>(frame->size) : std::optional<platform::Size>();
    }
    const auto destination = BarControllerProbeAccess::dragDestination(*bar);
    if (destination && destination->onDragEnter) {
        destination->onDragEnter(noFiles, drag.refs_, noURLs, point);
    }
    // A value means that a source was found, not that an enter callback ran. The class has no
    // destructor to clean up, so the caller must call end to clear the anchor and the picture
    // size.
    return drag;
}

void ProbeBarDrag::move(platform::Point point) const {
    // The drop target is fetched anew at each step instead of being stored, so the drag follows
    // the bar if its target changes between steps.
    const auto destination = BarControllerProbeAccess::dragDestination(*bar_);
    if (!ended_ && destination && destination->onDragMove) {
        destination->onDragMove(noFiles, refs_, noURLs, point);
    }
}

bool ProbeBarDrag::drop(platform::Point point) const {
    const auto destination = BarControllerProbeAccess::dragDestination(*bar_);
    // False covers an ended drag, a missing target or callback, and a refused drop. A taken drop
    // does not end the drag; end is still needed afterwards.
    return !ended_ && destination && destination->onDrop &&
           destination->onDrop(noFiles, refs_, noURLs, point);
}

void ProbeBarDrag::exit() const {
    const auto destination = BarControllerProbeAccess::dragDestination(*bar_);
    if (!ended_ && destination && destination->onDragExit) {
        destination->onDragExit();
    }
}

void ProbeBarDrag::end(platform::Point point) {
    if (ended_) {
        return;
    }
    // Set before the callback runs, so a nested call to end from inside it returns at once and the
    // end is delivered a single time.
    ended_ = true;
    const auto destination = BarControllerProbeAccess::dragDestination(*bar_);
    if (destination && destination->onDragEnd) {
        destination->onDragEnd(point);
    }
    // The session is cleared after the end callback, which can therefore still read the anchor and
    // the size.
    if (const auto router = BarControllerProbeAccess::programInputRouter(*bar_)) {
        router->dragSession().itemDragAnchorIdentity.reset();
        router->dragImageSize.reset();
    }
}

bool ProbeBarDrag::machineActive() const {
    // The ended flag is not consulted, so a probe can ask after end whether the session really
    // closed.
    const auto router = BarControllerProbeAccess::programInputRouter(*bar_);
    return router && router->dragSession().machine.isActive();
}

std::vector<std::string> probeBarOrder(const BarController& bar) {
    platform::assertMainThread("probeBarOrder");
    const auto render = BarControllerProbeAccess::programRender(bar);
    if (!render) {
        return {};
    }
    // This is a copy, so sorting it leaves the render pass's own list in its stored order.
    auto views = render->itemViews();
    std::ranges::stable_sort(views, [&](const auto& a, const auto& b) {
        return bar.mainAxisMin(a->frame()) < bar.mainAxisMin(b->frame());
    });
    std::vector<std::string> order;
    order.reserve(views.size());
    for (const auto& view : views) {
        order.push_back(view->identity().token);
    }
    return order;
}

platform::Point probeBarCentre(const BarController& bar, const platform::Rect& frame) {
    const bool side = bar.edge().orientation == Orientation::vertical;
    // On a side bar, a frame at (0, 100) sized 40 by 60 has its main centre at 100 + 30 = 130 and
    // its cross middle at 20, giving the point (20, 130).
    return probeBarPoint(bar, bar.mainAxisMin(frame) + 0.5 * bar.mainAxisLength(frame),
                         side ? frame.midX() : frame.midY());
}

ProbeBarSpan probeBarSpan(const BarController& bar, const platform::Rect& frame) {
    const bool side = bar.edge().orientation == Orientation::vertical;
    return ProbeBarSpan{bar.mainAxisMin(frame), bar.mainAxisLength(frame),
                        side ? frame.midX() : frame.midY()};
}

platform::Point probeBarPoint(const BarController& bar, double main, double cross) {
    return bar.edge().orientation == Orientation::vertical ? platform::Point{cross, main}
                                                           : platform::Point{main, cross};
}

} // namespace vorlane::probes
