// The drag probes' fixture bar, geometry words and callback-at-a-time drag.
#include "Vorlane/Probes/Kit/DragProbeFixture.h"

#include "Engine/Resolution/ResolutionHost.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Controller/BarControllerProbeAccess.h"
#include "Vorlane/Input/BarDragDestinationView.h"
#include "Vorlane/Input/InputRouter.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/RenderCoordinator.h"

#include <algorithm>

namespace vorlane::probes {

namespace {

// The parameters are taken by value so that the coroutine's own frame holds them; references to
// the caller's locals could dangle once it suspends.
platform::Task<DragFixtureBar> stageFixtureBar(std::shared_ptr<DragProbeWindowService> windows,
                                               std::shared_ptr<DragProbeSpaceService> spaces,
                                               ProbeBarStage stage) {
    // Both services go into the result first, and the controller is then built from the result's
    // members, so the caller gets the same services the bar was given.
    DragFixtureBar bar{nullptr, std::move(windows), std::move(spaces)};
    bar.controller = co_await makeProbeBarController(bar.windows, bar.spaces, false, stage);
    co_return bar;
}

} // namespace

platform::Task<DragFixtureBar> makeFixtureBar(std::vector<WindowInfo> windows,
                                              ProbeBarStage stage) {
    // This is a plain function and not a coroutine, so the thread check runs at the call itself,
    // not when the task is awaited.
    platform::assertMainThread("makeFixtureBar");
    // The Space service must read the list before the next statement moves it into the window
    // service; the other way round it would see a moved-from vector.
    auto spaces = probeSpaceOf(std::string(dragProbeSpaceID), windows);
    auto service = probeWindowsOf(std::move(windows));
    return stageFixtureBar(std::move(service), std::move(spaces), std::move(stage));
}

std::function<void()> fixtureBarTeardown(std::shared_ptr<BarController> controller,
                                         ProbeOutput output) {
    // The closure owns the stopper and the output, so the caller may drop its own copies. The
    // restore callback is tested because calling an empty std::function throws.
    return [stop = probeBarStopper(std::move(controller)), output = std::move(output)] {
        stop();
        if (output.restoreStores) {
            output.restoreStores();
        }
    };
}

bool barIsVertical(const BarController& controller) {
    return controller.edge().orientation == Orientation::vertical;
}

BarAxisSpan barAxisSpan(bool vertical, const platform::Rect& frame) {
    // For a frame at (10, 4) sized 100 by 20, a horizontal bar gives start 10, length 100 and
    // cross centre 14; a vertical bar gives 4, 20 and 60.
    return vertical ? BarAxisSpan{frame.minY(), frame.size.height, frame.midX()}
                    : BarAxisSpan{frame.minX(), frame.size.width, frame.midY()};
}

BarAxisSpan barAxisSpan(const BarController& controller, const platform::Rect& frame) {
    // Start and length come from the controller's own axis functions, not from the frame's edges
    // as in the overload above; the cross centre is chosen here.
    return BarAxisSpan{controller.mainAxisMin(frame), controller.mainAxisLength(frame),
                       barIsVertical(controller) ? frame.midX() : frame.midY()};
}

platform::Point barPoint(bool vertical, double main, double cross) {
    return vertical ? platform::Point{cross, main} : platform::Point{main, cross};
}

platform::Point barPoint(const BarController& controller, double main, double cross) {
    return barPoint(barIsVertical(controller), main, cross);
}

platform::Point barCentre(const BarController& controller, const platform::Rect& frame) {
    const auto span = barAxisSpan(controller, frame);
    return barPoint(controller, span.mainCentre(), span.crossCentre);
}

std::vector<std::shared_ptr<BoxItemView>> renderedItemViews(const BarController& controller) {
    // The caller gets a vector of its own and may reorder it freely, but the views in it are still
    // shared with the render pass.
    const auto render = BarControllerProbeAccess::programRender(controller);
    return render ? render->itemViews() : std::vector<std::shared_ptr<BoxItemView>>{};
}

std::shared_ptr<BoxItemView> renderedItemView(const BarController& controller,
                                              const std::string& identity) {
    for (const auto& view : renderedItemViews(controller)) {
        if (view->identity().token == identity) {
            return view;
        }
    }
    return nullptr;
}

void sortByMainAxisOrigin(std::vector<std::shared_ptr<BoxItemView>>& views,
                          const BarController& controller) {
    std::stable_sort(views.begin(), views.end(), [&](const auto& left, const auto& right) {
        // The comparison is strict, as std::stable_sort requires: starts of 40, 0 and 40 come out
        // as 0 and then the two 40s in their earlier order.
        return controller.mainAxisMin(left->frame()) < controller.mainAxisMin(right->frame());
    });
}

std::vector<std::string> renderedBarOrder(const BarController& controller) {
    auto views = renderedItemViews(controller);
    sortByMainAxisOrigin(views, controller);
    std::vector<std::string> order;
    order.reserve(views.size());
    for (const auto& view : views) {
        order.push_back(view->identity().token);
    }
    return order;
}

std::optional<std::string> probeSourceID(const BarController& controller,
                                         const std::string& identity) {
    const auto& resolution = BarControllerProbeAccess::resolution(controller);
    // A missing resolution and an identity without a source both come back as nullopt, so the
    // caller cannot tell them apart.
    return resolution ? resolution->sourceID(ItemIdentity{identity}) : std::nullopt;
}

ProbeItemDrag::ProbeItemDrag(std::shared_ptr<BarController> controller, DroppedItemRef item,
                             std::string anchorIdentity)
    : controller_(std::move(controller)), item_(std::move(item)) {
    platform::assertMainThread("ProbeItemDrag");
    // With a null controller both pointers stay null, and each later step then skips its callback
    // instead of failing.
    if (controller_) {
        router_ = BarControllerProbeAccess::programInputRouter(*controller_);
        destination_ = BarControllerProbeAccess::dragDestination(*controller_);
    }
    if (router_) {
        // The anchor is in place before a callback can run. It is kept apart from the item, since
        // the two differ when a member leaves its group.
        router_->dragSession().itemDragAnchorIdentity = ItemIdentity{std::move(anchorIdentity)};
    }
}

ProbeItemDrag::~ProbeItemDrag() {
    // After a proper end the anchor is left alone, because by then it may belong to a newer drag
    // on the same router.
    if (!ended_ && router_) {
        router_->dragSession().itemDragAnchorIdentity.reset();
    }
}

void ProbeItemDrag::enter(platform::Point point) {
    if (destination_ && destination_->onDragEnter) {
        // The file and URL lists are empty, so the item reference is the drag's whole content.
        destination_->onDragEnter({}, {item_}, {}, point);
    }
}

void ProbeItemDrag::move(platform::Point point) {
    if (destination_ && destination_->onDragMove) {
        destination_->onDragMove({}, {item_}, {}, point);
    }
}

void ProbeItemDrag::exit() {
    if (destination_ && destination_->onDragExit) {
        destination_->onDragExit();
    }
}

void ProbeItemDrag::end(platform::Point point) {
    if (destination_ && destination_->onDragEnd) {
        destination_->onDragEnd(point);
    }
    // The anchor goes only after the end callback has run, so that callback can still read it.
    if (router_) {
        router_->dragSession().itemDragAnchorIdentity.reset();
    }
    ended_ = true;
}

} // namespace vorlane::probes
