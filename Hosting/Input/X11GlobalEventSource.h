// The desktop's raw input (the X11 backend's global input source) as the UI kit's global event
// source: each raw key, button and motion event becomes an Event in the system's own numbers,
// so EventMonitors' global monitors see other programs' input on X11.
#pragma once

#include "Platform/UI/Events.h"
#include "Platform/X11/GlobalInputSource.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace vorlane {

// Turns raw events into Events. Raw motion says nothing of held buttons, so the translator
// remembers the presses it has seen to tell a drag from a move; a modifier key's press or
// release becomes a flags-changed event carrying the modifiers held after it (Alt is the
// option flag, Super the command flag).
class GlobalInputTranslator {
public:
    // `primaryScreenHeight` flips the server's top-left y to the screens' bottom-left one;
    // `now` is the monotonic clock's seconds, stamped on the event. Nothing for a wheel button's
    // release, which carries no step.
    std::optional<platform::Event> translate(const platform::x11::GlobalInputEvent& raw,
                                             double primaryScreenHeight, double now);

private:
    // Bit n set while button number n (0 left, 1 right, 2 and up the others) is down.
    unsigned held_ = 0;
    // The X key codes of the modifier keys down now.
    std::set<std::uint32_t> heldModifierKeys_;
};

// The system's key code of an X key code, for the keys the bar reads; 0xFFFF for the rest.
// X key codes name a key's place on the keyboard (evdev's numbering plus 8), as the system's
// own codes do, so no keyboard map is needed.
std::uint16_t systemKeyCodeOfX11(std::uint32_t x11KeyCode);
// The modifier flag of a modifier key's X key code (both Shift, Control, Alt and Super keys);
// 0 for every other key.
std::uint64_t modifierFlagOfX11(std::uint32_t x11KeyCode);

class X11GlobalEventSource final : public platform::GlobalEventSource {
public:
    // `primaryScreenHeight` is read for every event, so a changed screen setup takes effect
    // at once.
    X11GlobalEventSource(std::shared_ptr<platform::x11::GlobalInputSource> input,
                         std::function<double()> primaryScreenHeight);

    std::shared_ptr<platform::Disposable>
    start(std::function<void(const platform::Event&)> sink) override;

private:
    std::shared_ptr<platform::x11::GlobalInputSource> input_;
    std::function<double()> primaryScreenHeight_;
};

} // namespace vorlane
