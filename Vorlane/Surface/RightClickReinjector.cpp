// The right-button monitors and the repost of a press into our own queue.
#include "Vorlane/Surface/RightClickReinjector.h"

#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"

#include <chrono>
#include <utility>

namespace vorlane {

using platform::Event;
using platform::EventType;

namespace {

// A right-button press at the panel's origin, as the reposted press and its simulation are.
Event rightPress(std::uint64_t modifierFlags, std::uint64_t windowNumber) {
    // The timestamp is the moment of building, in seconds on the main executor's clock, not the
    // time of any press that was observed.
    Event event;
    event.type = EventType::rightMouseDown;
    event.locationInWindow = {0, 0};
    event.modifierFlags = modifierFlags;
    event.windowNumber = windowNumber;
    event.buttonNumber = 1;
    event.clickCount = 1;
    event.timestamp =
        std::chrono::duration<double>(platform::mainExecutor().now().time_since_epoch()).count();
    return event;
}

} // namespace

// The constructor is private, so the object is made with `new` here rather than through
// make_shared. The monitors come after it because their closures need a weak pointer to the
// finished object; a strong one would keep it alive through its own monitors.
std::shared_ptr<RightClickReinjector>
RightClickReinjector::make(std::weak_ptr<platform::Panel> panel, bool automationReinjection,
                           Handler handler) {
    platform::assertMainThread("RightClickReinjector.init");
    std::shared_ptr<RightClickReinjector> reinjector(
        new RightClickReinjector(std::move(panel), std::move(handler)));
    const std::weak_ptr<RightClickReinjector> weak = reinjector;
    auto& monitors = platform::EventMonitors::shared();
    const auto mask = platform::eventMask(EventType::rightMouseDown);
    reinjector->localMonitor_ =
        monitors.addLocalMonitor(mask, [weak](const Event& event) -> std::optional<Event> {
            platform::assertMainThread("RightClickReinjector.local");
            if (const auto self = weak.lock()) {
                // The handler runs from a copy, and `self` holds the object for the length of the
                // call, so the handler may release the last outside reference.
                const auto handler = self->handler_;
                handler(event);
            }
            // The press is handed back unchanged, even when the reinjector is already gone.
            return event;
        });
    // Without the option globalMonitor_ stays null, which is what reinjectsGlobalPresses reads and
    // the destructor allows for.
    if (automationReinjection) {
        reinjector->globalMonitor_ = monitors.addGlobalMonitor(mask, [weak](const Event& event) {
            platform::assertMainThread("RightClickReinjector.global");
            if (const auto self = weak.lock()) {
                self->repost(event);
            }
        });
    }
    return reinjector;
}

RightClickReinjector::~RightClickReinjector() {
    for (auto* token : {&localMonitor_, &globalMonitor_}) {
        if (*token) {
            (*token)->dispose();
        }
    }
}

// Only the modifier flags survive from the observed press; position, window and time are made new.
// Once the panel is gone the press is dropped.
void RightClickReinjector::repost(const Event& observed) {
    const auto panel = panel_.lock();
    if (!panel) {
        return;
    }
    platform::EventMonitors::shared().postEvent(
        rightPress(observed.modifierFlags, panel->windowNumber()), true);
}

// The returned press carries window 0, while the one posted carries the panel's window number. It
// is returned even when the panel is gone and nothing was posted.
std::optional<Event> RightClickReinjector::simulateGlobalRightClick(std::uint64_t modifierFlags) {
    platform::assertMainThread("RightClickReinjector.simulateGlobalRightClick");
    const Event simulated = rightPress(modifierFlags, 0);
    repost(simulated);
    return simulated;
}

} // namespace vorlane
