// The hotkey's monitors and claim, and the navigator's monitor.
#include "Vorlane/Surface/BarKeyboardAccess.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"

#include <utility>

namespace vorlane {

using platform::Event;
using platform::EventType;

// The constructor just stores the combination and handler and registers nothing: the monitors need
// a weak reference, which exists once a shared_ptr owns the object, so make() does that part.
BarKeyboardAccessHotkey::BarKeyboardAccessHotkey(std::uint64_t modifierFlags, std::uint16_t keyCode,
                                                 std::function<void()> handler)
    : modifierFlags_(modifierFlags), keyCode_(keyCode), handler_(std::move(handler)) {}

std::shared_ptr<BarKeyboardAccessHotkey>
BarKeyboardAccessHotkey::make(std::uint64_t modifierFlags, std::uint16_t keyCode,
                              std::function<void()> handler,
                              std::shared_ptr<platform::GlobalHotkeys> hotkeys) {
    platform::assertMainThread("BarKeyboardAccessHotkey.init");
    std::shared_ptr<BarKeyboardAccessHotkey> hotkey(
        new BarKeyboardAccessHotkey(modifierFlags, keyCode, std::move(handler)));
    // The callbacks capture this weak pointer. A strong one would let a stored callback keep the
    // hotkey alive through its own token, and the destructor that disposes the tokens would not
    // run.
    const std::weak_ptr<BarKeyboardAccessHotkey> weak = hotkey;
    auto& monitors = platform::EventMonitors::shared();
    const auto mask = platform::eventMask(EventType::keyDown);
    if (hotkeys) {
        // The claim's callback receives no event, so it builds a key-down from the stored
        // combination and sends it through the same test as the monitors' events.
        hotkey->claim_ = hotkeys->claim(modifierFlags, keyCode, [weak] {
            platform::assertMainThread("BarKeyboardAccessHotkey.claim");
            if (const auto self = weak.lock()) {
                Event event;
                event.type = EventType::keyDown;
                event.modifierFlags = self->modifierFlags_;
                event.keyCode = self->keyCode_;
                self->deliver(event);
            }
        });
    }
    // Reached with an empty claim both when no `hotkeys` was given and when the combination was
    // refused. Claim and global monitor exclude each other, so one press is not delivered by both.
    if (!hotkey->claim_) {
        hotkey->globalMonitor_ = monitors.addGlobalMonitor(mask, [weak](const Event& event) {
            platform::assertMainThread("BarKeyboardAccessHotkey.global");
            if (const auto self = weak.lock()) {
                self->deliver(event);
            }
        });
    }
    if (platform::plantedFault(keyboardAccessWithoutLocalMonitorFault)) {
        return hotkey;
    }
    hotkey->localMonitor_ =
        monitors.addLocalMonitor(mask, [weak](const Event& event) -> std::optional<Event> {
            platform::assertMainThread("BarKeyboardAccessHotkey.local");
            if (const auto self = weak.lock()) {
                self->deliver(event);
            }
            // The press is handed back whether or not it matched, so the focused view still
            // receives it.
            return event;
        });
    return hotkey;
}

BarKeyboardAccessHotkey::~BarKeyboardAccessHotkey() {
    // Tokens may be null: at least one of the first two is, since make() sets up a claim or a
    // global monitor but not both.
    for (auto* token : {&claim_, &globalMonitor_, &localMonitor_}) {
        if (*token) {
            (*token)->dispose();
        }
    }
}

void BarKeyboardAccessHotkey::deliver(const Event& event) {
    platform::assertMainThread("BarKeyboardAccessHotkey.deliver");
    if (event.type != EventType::keyDown ||
        !hotkeyMatches(modifierFlags_, keyCode_, event.modifierFlags, event.keyCode)) {
        return;
    }
    // The local copy keeps the callable alive while it runs, even if the handler releases this
    // hotkey, for example by installing another one. It must hold a target: calling an empty
    // std::function throws.
    const auto handler = handler_;
    handler();
}

std::shared_ptr<BarKeyboardNavigator>
BarKeyboardNavigator::make(std::weak_ptr<platform::Panel> panel, Handler handler) {
    platform::assertMainThread("BarKeyboardNavigator.init");
    std::shared_ptr<BarKeyboardNavigator> navigator(new BarKeyboardNavigator(std::move(handler)));
    const std::weak_ptr<BarKeyboardNavigator> weak = navigator;
    navigator->localMonitor_ = platform::EventMonitors::shared().addLocalMonitor(
        platform::eventMask(EventType::keyDown),
        [weak, panel = std::move(panel)](const Event& event) -> std::optional<Event> {
            platform::assertMainThread("BarKeyboardNavigator.local");
            const auto self = weak.lock();
            const auto window = panel.lock();
            // The monitor sees key presses of every window of the program, so the window number
            // decides. A press also passes on once the navigator or the panel is gone.
            if (!self || !window || event.windowNumber != window->windowNumber()) {
                return event;
            }
            const auto command = barKeyboardCommand(event.keyCode);
            if (!command) {
                return event;
            }
            // `self` and this copy both last until the handler returns, so a command may replace
            // or remove the navigator.
            const auto handler = self->handler_;
            handler(*command);
            // An empty result stops the event here; the panel's views do not see a key that became
            // a command.
            return std::nullopt;
        });
    return navigator;
}

BarKeyboardNavigator::~BarKeyboardNavigator() {
    if (localMonitor_) {
        localMonitor_->dispose();
    }
}

} // namespace vorlane
