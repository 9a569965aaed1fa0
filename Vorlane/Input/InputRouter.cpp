// The input router itself: its making, the event monitors, the click monitor's dispatch and the
// drag state the render pass reads.
#include "Vorlane/Input/InputRouter.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"

#include <stdexcept>
#include <string_view>
#include <utility>

namespace vorlane::input {

namespace {

// The planted fault that keeps the dragged item's own view on show for the whole drag.
constexpr std::string_view draggedViewShownFault = "drag-leaves-dragged-view-shown";

} // namespace

std::shared_ptr<InputRouter> InputRouter::create(InputRouterServices services,
                                                 RouterHostPorts host) {
    // Checked before anything is moved or built, so a failed call leaves no half-made router. The
    // overlapHover service is not in the list because it gets a default below, and the host ports
    // are not because they are weak and may be gone at any time.
    if (!services.resolution || !services.verbs || !services.bindings ||
        !services.gestureBindings || !services.barSurfaceBindings || !services.windows ||
        !services.focusRouter || !services.commands || !services.towers || !services.views ||
        !services.monitors || !services.executor || !services.menuPresenter ||
        !services.alertPresenter) {
        throw std::invalid_argument("the input router needs every one of its services");
    }
    // The constructor is private, which rules out make_shared here.
    auto router =
        std::shared_ptr<InputRouter>(new InputRouter(std::move(services), std::move(host)));
    // Set only now, because no shared_ptr owns the router while its constructor runs, and ahead of
    // the weakly call further down.
    router->context_.lifetime = router;
    std::weak_ptr<InputRouter> weak = router;
    // A callback the caller supplied is kept. The default captures the router weakly because it is
    // stored in the router's own context: a strong capture would form a cycle and the router would
    // never be destroyed.
    if (!router->context_.services.overlapHover) {
        router->context_.services.overlapHover = [weak](platform::Point screenLocation) {
            if (const auto self = weak.lock()) {
                self->hover_.updateOverlapHover(screenLocation);
            }
        };
    }
    std::weak_ptr<ItemMenus> menus = router->context_.weakly(router->itemMenus_);
    // Once the menus are gone this answers false, so a force quit asked for too late counts as not
    // confirmed.
    router->itemMenus_.confirmForceQuit = [menus](const std::string& name) {
        const auto self = menus.lock();
        return self && self->confirmForceQuitDialog(name);
    };
    router->itemMenus_.reportForceQuitRefused = [menus](const std::string& name) {
        if (const auto self = menus.lock()) {
            self->reportForceQuitRefusedDialog(name);
        }
    };
    return router;
}

// Members are constructed in the order the class declares them, whatever this list says. Moving a
// field above a part it takes would hand it an object not yet constructed; clicks_, for example,
// needs itemDrags_ before it.
InputRouter::InputRouter(InputRouterServices services, RouterHostPorts host)
    : context_(std::move(services), std::move(host)), hits_(context_), interactions_(context_),
      scroll_(context_, hits_, interactions_), hover_(context_, hits_),
      itemMenus_(context_, hover_), groupMenus_(context_, itemMenus_),
      rightClicks_(context_, hits_, itemMenus_, groupMenus_), geometry_(context_, hits_),
      marks_(context_, hits_), dragEnd_(context_, hits_, geometry_, marks_, hover_),
      dropCommit_(context_, hits_, geometry_, dragEnd_),
      destination_(context_, hits_, geometry_, marks_, dragEnd_, dropCommit_),
      itemDrags_(context_, geometry_, dragEnd_),
      clicks_(context_, hits_, interactions_, itemDrags_) {}

// Disposes the monitors while the parts still exist. The weak handles held by the handlers can no
// longer be locked at this point, so none of them reaches a router being destroyed.
InputRouter::~InputRouter() {
    tearDown();
}

// ---- Monitors ----

void InputRouter::setClickMonitor(std::shared_ptr<platform::Disposable> token) {
    platform::assertMainThread("InputRouter.setClickMonitor");
    // The comparison keeps a repeated call with the same token from disposing the monitor that is
    // still in use. A null token disposes the held one and leaves the field empty.
    if (clickMonitor_ && clickMonitor_ != token) {
        clickMonitor_->dispose();
    }
    clickMonitor_ = std::move(token);
}

void InputRouter::installScrollMonitors() {
    platform::assertMainThread("InputRouter.installScrollMonitors");
    std::weak_ptr<InputRouter> weak = weak_from_this();
    // The two fields are tested separately. If the local monitor is held but the global one came
    // back null, the next call tries only the global one again.
    if (!scrollMonitor_) {
        scrollMonitor_ = context_.services.monitors->addLocalMonitor(
            scrollMonitorMask,
            [weak](const platform::Event& event) -> std::optional<platform::Event> {
                platform::assertMainThread("InputRouter.scrollMonitor");
                if (const auto router = weak.lock()) {
                    router->scroll_.handleScroll(event);
                }
                // Returned even when the router is gone, so scrolling elsewhere in the program
                // does not depend on the router's life.
                return event;
            });
    }
    if (!globalScrollMonitor_) {
        globalScrollMonitor_ = context_.services.monitors->addGlobalMonitor(
            scrollMonitorMask, [weak](const platform::Event& event) {
                platform::assertMainThread("InputRouter.globalScrollMonitor");
                if (const auto router = weak.lock()) {
                    router->scroll_.handleScroll(event);
                }
            });
    }
}

void InputRouter::installOverlapMoveMonitors() {
    platform::assertMainThread("InputRouter.installOverlapMoveMonitors");
    std::weak_ptr<InputRouter> weak = weak_from_this();
    // Shared by both move monitors. It asks for the pointer's current screen location instead of
    // reading the event, so both deliver the same kind of point, and it looks the callback up at
    // each move.
    const auto hover = [weak] {
        const auto router = weak.lock();
        if (router && router->context_.services.overlapHover) {
            router->context_.services.overlapHover(
                router->context_.services.monitors->mouseLocation());
        }
    };
    if (!overlapMoveMonitor_) {
        overlapMoveMonitor_ = context_.services.monitors->addLocalMonitor(
            moveMonitorMask,
            [hover](const platform::Event& event) -> std::optional<platform::Event> {
                platform::assertMainThread("InputRouter.moveMonitor");
                hover();
                return event;
            });
    }
    if (!overlapGlobalMoveMonitor_) {
        overlapGlobalMoveMonitor_ = context_.services.monitors->addGlobalMonitor(
            moveMonitorMask, [hover](const platform::Event&) {
                platform::assertMainThread("InputRouter.globalMoveMonitor");
                hover();
            });
    }
}

void InputRouter::tearDown() {
    // Loops over the addresses of the fields so that reset clears the fields themselves.
    // Afterwards the has... queries answer false and the install methods can add monitors again; a
    // second call, such as the destructor's after an explicit one, finds nothing to dispose.
    for (auto* monitor : {&clickMonitor_, &scrollMonitor_, &globalScrollMonitor_,
                          &overlapMoveMonitor_, &overlapGlobalMoveMonitor_}) {
        if (*monitor) {
            (*monitor)->dispose();
        }
        monitor->reset();
    }
}

platform::Event InputRouter::routeClickMonitorEvent(const platform::Event& event) {
    using platform::EventType;
    // Left and other buttons share one path for each stage of a press. Any other event type passes
    // through without reaching the click routing.
    switch (event.type) {
    case EventType::leftMouseDown:
    case EventType::otherMouseDown:
        clicks_.handlePress(event);
        break;
    case EventType::leftMouseUp:
    case EventType::otherMouseUp:
        clicks_.handleRelease(event);
        break;
    case EventType::leftMouseDragged:
    case EventType::otherMouseDragged:
        clicks_.handlePressDrag(event);
        break;
    default:
        break;
    }
    return event;
}

// ---- Drag state ----

std::optional<DragPhase> InputRouter::dragRenderState() const {
    // A running session takes precedence, and its phase also carries the origins of items still
    // settling from before.
    if (const auto& session = context_.dragSession.machine.session) {
        DragPhase phase;
        // A session may have no dragged item of the bar; the phase then leaves draggedRef unset
        // but still carries the session's layout.
        if (session->draggedRef) {
            phase.draggedRef = DragPhase::DraggedRef{session->draggedRef->identity,
                                                     session->draggedRef->sourceID ==
                                                         RouterContext::spacesSourceID};
        }
        phase.pendingAcceptDropRemoval = context_.dragSession.pendingAcceptDropRemoval;
        phase.layout = session->layout;
        phase.settleOrigins = context_.dragSession.settleOrigins;
        return phase;
    }
    // With the session over, items may still be on their way to their places. With one origin
    // left, the result is a phase with an empty layout, no dragged item and that origin; once the
    // origins are empty too, the result is none.
    if (!context_.dragSession.settleOrigins.empty()) {
        DragPhase phase;
        phase.layout = DropGapPreview::Layout::empty();
        phase.settleOrigins = context_.dragSession.settleOrigins;
        return phase;
    }
    return std::nullopt;
}

std::optional<DragRenderPlan> InputRouter::dragRenderSummary() const {
    const auto phase = dragRenderState();
    if (!phase) {
        return std::nullopt;
    }
    // Composed anew from the current state at each call; nothing is cached, so a caller that needs
    // one consistent plan should keep the one it got.
    auto plan = DragComposer::plan(*phase);
    if (platform::plantedFault(draggedViewShownFault)) {
        // Only the hidden identity is cleared; the rest of the plan stays as composed.
        plan.hiddenIdentity.reset();
    }
    return plan;
}

} // namespace vorlane::input
