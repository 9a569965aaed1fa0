// Raw X input to Events: key codes by place, buttons in the system's order, wheel buttons as
// line steps and the pointer flipped to bottom-left screen coordinates.
#include "Hosting/Input/X11GlobalEventSource.h"

#include <chrono>

namespace vorlane {
namespace {

using platform::Event;
using platform::EventType;
using Kind = platform::x11::GlobalInputEvent::Kind;

// X buttons 4 to 7 are wheel notches: up, down, left, right.
constexpr std::uint32_t firstWheelButton = 4;
constexpr std::uint32_t lastWheelButton = 7;

// X numbers the middle button 2 and the right one 3; the system has right 1 and middle 2.
// Buttons past the wheel's (8, 9: back, forward) follow on from 3.
int buttonNumberOf(std::uint32_t x11Button) {
    switch (x11Button) {
    case 1:
        return 0;
    case 2:
        return 2;
    case 3:
        return 1;
    default:
        return x11Button > lastWheelButton ? int(x11Button) - 5 : 2;
    }
}

double monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

std::uint16_t systemKeyCodeOfX11(std::uint32_t x11KeyCode) {
    namespace keycode = platform::keycode;
    switch (x11KeyCode) {
    case 36:
        return keycode::returnKey;
    case 65:
        return keycode::space;
    case 9:
        return keycode::escape;
    case 104:
        return keycode::keypadEnter;
    case 113:
        return keycode::leftArrow;
    case 114:
        return keycode::rightArrow;
    case 116:
        return keycode::downArrow;
    case 111:
        return keycode::upArrow;
    default:
        return 0xFFFF;
    }
}

std::uint64_t modifierFlagOfX11(std::uint32_t x11KeyCode) {
    switch (x11KeyCode) {
    case 50:
    case 62:
        return platform::modifier::shift;
    case 37:
    case 105:
        return platform::modifier::control;
    case 64:
    case 108:
        return platform::modifier::option;
    case 133:
    case 134:
        return platform::modifier::command;
    default:
        return 0;
    }
}

std::optional<Event> GlobalInputTranslator::translate(const platform::x11::GlobalInputEvent& raw,
                                                      double primaryScreenHeight, double now) {
    Event event;
    event.windowNumber = raw.window;
    event.timestamp = now;
    if (raw.location) {
        event.locationInWindow = {raw.location->x, primaryScreenHeight - raw.location->y};
    }
    const bool wheel = raw.detail >= firstWheelButton && raw.detail <= lastWheelButton;
    switch (raw.kind) {
    case Kind::keyDown:
    case Kind::keyUp:
        if (const auto flag = modifierFlagOfX11(raw.detail)) {
            // A modifier key is a change of the held modifiers, as the system reports it. A
            // flag stays while either of its two keys is down.
            if (raw.kind == Kind::keyDown) {
                heldModifierKeys_.insert(raw.detail);
            } else {
                heldModifierKeys_.erase(raw.detail);
            }
            event.type = EventType::flagsChanged;
            event.keyCode = systemKeyCodeOfX11(raw.detail);
            for (const auto key : heldModifierKeys_) {
                event.modifierFlags |= modifierFlagOfX11(key);
            }
            return event;
        }
        event.type = raw.kind == Kind::keyDown ? EventType::keyDown : EventType::keyUp;
        event.keyCode = systemKeyCodeOfX11(raw.detail);
        return event;
    case Kind::buttonDown:
        if (wheel) {
            // As Qt reads them: up and left are positive.
            event.type = EventType::scrollWheel;
            event.scrollingDeltaY = raw.detail == 4 ? 1.0 : raw.detail == 5 ? -1.0 : 0.0;
            event.scrollingDeltaX = raw.detail == 6 ? 1.0 : raw.detail == 7 ? -1.0 : 0.0;
            return event;
        }
        event.buttonNumber = buttonNumberOf(raw.detail);
        event.type = platform::mouseDownType(event.buttonNumber);
        event.clickCount = 1;
        held_ |= 1u << unsigned(event.buttonNumber);
        return event;
    case Kind::buttonUp:
        if (wheel) {
            return std::nullopt;
        }
        event.buttonNumber = buttonNumberOf(raw.detail);
        event.type = platform::mouseUpType(event.buttonNumber);
        event.clickCount = 1;
        held_ &= ~(1u << unsigned(event.buttonNumber));
        return event;
    case Kind::motion:
        break;
    }
    // A drag is named after the left button, then the right, then any other held.
    const int dragging = (held_ & 1u) ? 0 : (held_ & 2u) ? 1 : held_ != 0 ? 2 : -1;
    event.type = dragging < 0 ? EventType::mouseMoved : platform::mouseDraggedType(dragging);
    event.buttonNumber = dragging < 0 ? 0 : dragging;
    return event;
}

X11GlobalEventSource::X11GlobalEventSource(std::shared_ptr<platform::x11::GlobalInputSource> input,
                                           std::function<double()> primaryScreenHeight)
    : input_(std::move(input)), primaryScreenHeight_(std::move(primaryScreenHeight)) {}

std::shared_ptr<platform::Disposable>
X11GlobalEventSource::start(std::function<void(const Event&)> sink) {
    auto translator = std::make_shared<GlobalInputTranslator>();
    return input_->subscribe([translator, sink = std::move(sink), height = primaryScreenHeight_](
                                 const platform::x11::GlobalInputEvent& raw) {
        if (const auto event = translator->translate(raw, height(), monotonicSeconds())) {
            sink(*event);
        }
    });
}

} // namespace vorlane
