// The settle courier, and the render coordinator's operations that start, retarget and end its
// flight.
#include "Vorlane/Render/SettleCourier.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Transaction.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/ItemMotion.h"
#include "Vorlane/Render/RenderCoordinator.h"

#include <utility>

namespace vorlane {

namespace {

// Under the planted fault: the frame the released view stood at before it was placed at its
// release, in its superview's coordinates.
std::optional<platform::Rect>& plantedOldSlot() {
    // One slot serves the whole process. prepareSettleView writes it and launchSettleFlight reads
    // and empties it, both on the main thread, so it has no lock.
    static std::optional<platform::Rect> slot;
    return slot;
}

// The panel's content view: it holds the flier and is never hit, so clicks reach the bar and
// whatever lies beneath.
class SettleCourierHostView final : public platform::View {
public:
    using View::View;
    platform::View* hitTest(platform::Point) override { return nullptr; }
};

// During a flight the panel is as large as the bar's screen, so it has to be see-through, cast no
// shadow and let the mouse pass, or it would cover everything beneath the small flier.
platform::PanelStyle courierStyle() {
    platform::PanelStyle style;
    style.nonActivating = true;
    style.level = platform::WindowLevel::floating;
    style.onEveryDesktop = true;
    style.ignoredByCycling = true;
    style.opaque = false;
    style.hasShadow = false;
    style.ignoresMouse = true;
    return style;
}

bool isContainerView(const BoxItemView& view) {
    // One of the three is enough. findItemView searches for members only in views that pass this
    // test.
    return view.grantedContainerBox || view.foldHostFootprint || view.declaredContainerFootprint;
}

// The item's view: the first top-level view with the identity, else the first member view with
// it inside a group container, containers in bar order.
std::shared_ptr<BoxItemView> findItemView(const RenderCoordinator& coordinator,
                                          const ItemIdentity& identity) {
    for (const auto& view : coordinator.itemViews()) {
        if (view->identity() == identity) {
            return view;
        }
    }
    // A second walk, begun only once the first has found nothing, so a top-level view late in the
    // bar still wins over a member of an earlier container. Only direct subviews are searched, and
    // those that are not item views are skipped.
    for (const auto& container : coordinator.itemViews()) {
        if (!isContainerView(*container)) {
            continue;
        }
        for (const auto& subview : container->subviews()) {
            auto member = std::dynamic_pointer_cast<BoxItemView>(subview);
            if (member && member->identity() == identity) {
                return member;
            }
        }
    }
    return nullptr;
}

} // namespace

SettleCourierView::SettleCourierView() {
    // The image stretches with the flier, so a snapshot taken at one size fills the frame when the
    // flight ends at another.
    layer()->setContentsGravity(platform::ContentsGravity::resize);
}

void SettleCourierView::setImage(std::optional<platform::Image> image) {
    image_ = std::move(image);
    // Contents are swapped without actions so that a new image does not fade in over the last one.
    // An empty optional clears the picture.
    platform::Transaction::withoutActions([this] { layer()->setContents(image_); });
    setNeedsDisplay();
}

std::shared_ptr<SettleCourier> SettleCourier::create(platform::Executor& executor) {
    // The courier has to be owned by a shared_ptr, because scheduleArrival relies on
    // weak_from_this, which yields an empty pointer otherwise.
    return std::shared_ptr<SettleCourier>(new SettleCourier(executor));
}

SettleCourier::SettleCourier(platform::Executor& executor)
    : executor_(executor), flier_(std::make_shared<SettleCourierView>()) {}

// The panel is built at the first flight and kept for later ones. It starts at one point square,
// and the host view's autoresizing mask makes it follow when beginFlight gives the panel the
// screen's frame.
platform::Panel& SettleCourier::ensurePanel() {
    if (!panel_) {
        panel_ = std::make_unique<platform::Panel>(courierStyle(), platform::Rect{{0, 0}, {1, 1}});
        auto host =
            std::make_shared<SettleCourierHostView>(platform::Rect{{0, 0}, panel_->frame().size});
        host->setAutoresizingMask(platform::kViewWidthSizable | platform::kViewHeightSizable);
        host->addSubview(flier_);
        panel_->contentView()->addSubview(std::move(host));
    }
    return *panel_;
}

// screenFrame is in screen coordinates, while flierFrame is relative to the panel's origin. A
// pending arrival is not touched here; launchSettleFlight replaces it right afterwards through
// scheduleArrival.
void SettleCourier::beginFlight(const ItemIdentity& identity, std::optional<platform::Image> image,
                                const platform::Rect& screenFrame, const platform::Rect& flierFrame,
                                std::uint64_t aboveWindow) {
    platform::assertMainThread("SettleCourier.beginFlight");
    platform::Panel& courier = ensurePanel();
    if (courier.frame() != screenFrame) {
        courier.setFrame(screenFrame);
    }
    flyingIdentity_ = identity;
    flier_->setImage(std::move(image));
    platform::Transaction::withoutActions([&] {
        // A glide left from an earlier flight is removed first, so the flier stands at its new
        // start at once.
        flier_->layer()->removeAnimation("frame");
        flier_->setFrame(flierFrame);
    });
    courier.orderFront();
    // Zero means there is no window to stand above, and the panel stays where orderFront put it.
    if (aboveWindow != 0) {
        courier.orderAbove(aboveWindow);
    }
}

// Ends the flight without showing the item's view again: the callers reveal it themselves. It may
// be called with no flight or panel, and the panel is only ordered out, ready for the next flight.
void SettleCourier::cancelFlight() {
    platform::assertMainThread("SettleCourier.cancelFlight");
    if (arrival_) {
        arrival_->cancel();
        arrival_.reset();
    }
    flyingIdentity_.reset();
    flier_->setImage(std::nullopt);
    if (panel_) {
        panel_->orderOut();
    }
}

void SettleCourier::scheduleArrival(double delay, std::function<void()> completion) {
    // At most one arrival is pending, so the arrival set by a retarget takes the place of the
    // safety arrival set at launch.
    if (arrival_) {
        arrival_->cancel();
    }
    // The weak pointer keeps a waiting arrival from holding the courier alive.
    const std::weak_ptr<SettleCourier> weak = weak_from_this();
    arrival_ =
        executor_.schedule(platform::seconds(delay), [weak, completion = std::move(completion)] {
            platform::assertMainThread("SettleCourier.arrival");
            if (const auto self = weak.lock()) {
                // The handle is dropped before cancelFlight, which would otherwise cancel the very
                // task that is running.
                self->arrival_.reset();
                self->cancelFlight();
            }
            // Runs after the flier is gone, and even if the courier no longer exists, so the
            // completion must guard its own captures.
            if (completion) {
                completion();
            }
        });
}

bool SettleCourier::hasPendingArrival() const {
    return arrival_ && arrival_->isPending();
}

void SettleCourier::moveFlier(const platform::Rect& frame) {
    // Opens no transaction of its own: the move glides because retargetSettleFlight calls it
    // inside animateViews.
    flier_->setFrame(frame);
}

platform::Point SettleCourier::panelOrigin() const {
    // Before the first flight there is no panel, and the origin is zero.
    return panel_ ? panel_->frame().origin : platform::Point{0, 0};
}

// ---- The coordinator's side of a flight ----

std::shared_ptr<BoxItemView> RenderCoordinator::prepareSettleView(const ItemIdentity& identity,
                                                                  const platform::Rect& frame) {
    platform::assertMainThread("RenderCoordinator.prepareSettleView");
    auto view = findItemView(*this, identity);
    if (!view) {
        return nullptr;
    }
    platform::View* superview = view->superview();
    platform::Rect placed = frame;
    // A member view stands inside its container, and the release frame is in the coordinates of
    // the container's superview.
    if (const auto* container = dynamic_cast<const BoxItemView*>(superview);
        container && container->superview()) {
        // Goes by way of the window: from the container's superview to window coordinates, then
        // into the container. With the container at x 200 in an unscaled superview, a release at x
        // 230 becomes 30.
        placed = container->convertFromWindow(container->superview()->convertToWindow(frame));
    }
    view->setHidden(false);
    // Must be read before setFrame below, which overwrites the old position.
    plantedOldSlot() = platform::plantedFault(flierFromOldSlotFault)
                           ? std::optional<platform::Rect>(view->frame())
                           : std::nullopt;
    if (!platform::plantedFault(glideFromCurrentFrameFault)) {
        // The view jumps to the release frame, with any running glide removed, so that
        // launchSettleFlight measures and draws it there.
        platform::Transaction::withoutActions([&] {
            view->layer()->removeAnimation("frame");
            view->setFrame(placed);
        });
    }
    if (superview) {
        superview->addSubview(view);
    }
    return view;
}

std::optional<platform::Rect> RenderCoordinator::screenRect(const platform::View& view) const {
    const platform::View* superview = view.superview();
    if (!superview || !view.host()) {
        return std::nullopt;
    }
    // A view's frame is in its superview's coordinates, so the superview does the conversion.
    return superview->convertToScreen(view.frame());
}

void RenderCoordinator::launchSettleFlight(const std::shared_ptr<BoxItemView>& view,
                                           const ItemIdentity& identity) {
    platform::assertMainThread("RenderCoordinator.launchSettleFlight");
    const auto bar = host();
    // Returning here, or below when no screen frame is found, starts no flight and leaves the view
    // shown.
    if (!view || !view->host() || !bar) {
        return;
    }
    const platform::Rect screen = bar->screen().frame;
    auto onScreen = screenRect(*view);
    if (onScreen && plantedOldSlot() && view->superview()) {
        onScreen = view->superview()->convertToScreen(*plantedOldSlot());
    }
    plantedOldSlot().reset();
    if (!onScreen) {
        return;
    }
    std::optional<platform::Image> snapshot;
    const platform::Bitmap drawn = view->snapshot(view->bounds(), view->host()->backingScale());
    // An empty bitmap gives a flight without a picture; the arrival is scheduled all the same.
    if (!drawn.isEmpty()) {
        snapshot = platform::Image(drawn);
    }
    // The panel covers the screen, so the flier's frame is taken relative to the screen's origin:
    // on a screen that starts at x 1440, a view at x 1500 starts its flight at x 60.
    settleCourier_->beginFlight(identity, std::move(snapshot), screen,
                                onScreen->offsetBy(-screen.origin.x, -screen.origin.y),
                                dependencies_.substrate->windowNumber());
    const std::weak_ptr<RenderCoordinator> weak = weak_from_this();
    // A fallback that ends the flight and shows the item again if no retarget comes in time. The
    // view is looked up by identity on arrival, so one rebuilt in the meantime is still found.
    settleCourier_->scheduleArrival(SettleCourier::safetyArrival, [weak, identity] {
        if (const auto self = weak.lock()) {
            self->revealItemView(identity);
        }
    });
    // Hidden last, once the snapshot has been taken from the visible view and the courier's panel
    // is in front.
    view->setHidden(true);
}

void RenderCoordinator::retargetSettleFlight(const ItemIdentity& identity,
                                             const platform::Rect& target, double duration) {
    platform::assertMainThread("RenderCoordinator.retargetSettleFlight");
    // Also returns when nothing is flying, since an empty optional differs from every identity.
    if (settleCourier_->flyingIdentity() != identity) {
        return;
    }
    const auto container = viewSet_.contentContainer();
    const auto onScreen =
        container && container->host() ? container->convertToScreen(target) : std::nullopt;
    // Without a container on screen there is nowhere to fly to, so the flight ends at once and the
    // item is shown.
    if (!onScreen) {
        settleCourier_->cancelFlight();
        revealItemView(identity);
        return;
    }
    const platform::Point origin = settleCourier_->panelOrigin();
    const platform::Rect destination = onScreen->offsetBy(-origin.x, -origin.y);
    platform::Transaction::animateViews(platform::seconds(duration),
                                        platform::TimingFunction::easeOut(),
                                        [&] { settleCourier_->moveFlier(destination); });
    const std::weak_ptr<RenderCoordinator> weak = weak_from_this();
    // The arrival is timed to the glide's own duration, so the real view appears as the flier
    // reaches it.
    settleCourier_->scheduleArrival(duration, [weak, identity] {
        if (const auto self = weak.lock()) {
            self->revealItemView(identity);
        }
    });
}

void RenderCoordinator::revealItemView(const ItemIdentity& identity) {
    platform::assertMainThread("RenderCoordinator.revealItemView");
    if (const auto view = findItemView(*this, identity)) {
        view->setHidden(false);
    }
}

void RenderCoordinator::endSettleFlight() {
    platform::assertMainThread("RenderCoordinator.endSettleFlight");
    // Copied before cancelFlight, which clears the identity needed for the reveal.
    const auto flying = settleCourier_->flyingIdentity();
    settleCourier_->cancelFlight();
    if (flying) {
        revealItemView(*flying);
    }
}

} // namespace vorlane
