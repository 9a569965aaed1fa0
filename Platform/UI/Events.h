// Input events as the bar's code reads them: the system's own numbers for types, masks,
// modifier flags and key codes, locations bottom-left with y up, and the monitors that watch
// events of this program (local, may swallow) and of the whole desktop (global, observe only).
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/Lifetime/Disposable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorlane::platform {

enum class EventType : unsigned {
    leftMouseDown = 1,
    leftMouseUp = 2,
    rightMouseDown = 3,
    rightMouseUp = 4,
    mouseMoved = 5,
    leftMouseDragged = 6,
    rightMouseDragged = 7,
    mouseEntered = 8,
    mouseExited = 9,
    keyDown = 10,
    keyUp = 11,
    flagsChanged = 12,
    scrollWheel = 22,
    otherMouseDown = 25,
    otherMouseUp = 26,
    otherMouseDragged = 27,
};

// The mask bit of one event type; monitors take an OR of these.
constexpr std::uint64_t eventMask(EventType type) {
    return std::uint64_t(1) << unsigned(type);
}

// The event type of a press, a release or a drag of a mouse button (0 left, 1 right, others
// beyond).
constexpr EventType mouseDownType(int button) {
    return button == 0   ? EventType::leftMouseDown
           : button == 1 ? EventType::rightMouseDown
                         : EventType::otherMouseDown;
}
constexpr EventType mouseUpType(int button) {
    return button == 0   ? EventType::leftMouseUp
           : button == 1 ? EventType::rightMouseUp
                         : EventType::otherMouseUp;
}
constexpr EventType mouseDraggedType(int button) {
    return button == 0   ? EventType::leftMouseDragged
           : button == 1 ? EventType::rightMouseDragged
                         : EventType::otherMouseDragged;
}

namespace modifier {
constexpr std::uint64_t capsLock = 0x10000;
constexpr std::uint64_t shift = 0x20000;
constexpr std::uint64_t control = 0x40000;
constexpr std::uint64_t option = 0x80000;   // Alt
constexpr std::uint64_t command = 0x100000; // Super
constexpr std::uint64_t numericPad = 0x200000;
constexpr std::uint64_t function = 0x800000;
// Shift, control, option and command.
constexpr std::uint64_t keys = 0x1E0000;
} // namespace modifier

namespace keycode {
constexpr std::uint16_t returnKey = 36;
constexpr std::uint16_t space = 49;
constexpr std::uint16_t escape = 53;
constexpr std::uint16_t keypadEnter = 76;
constexpr std::uint16_t leftArrow = 123;
constexpr std::uint16_t rightArrow = 124;
constexpr std::uint16_t downArrow = 125;
constexpr std::uint16_t upArrow = 126;
} // namespace keycode

// Phase bits of a scroll gesture and of its momentum.
namespace scrollphase {
constexpr unsigned none = 0;
constexpr unsigned began = 1;
constexpr unsigned stationary = 2;
constexpr unsigned changed = 4;
constexpr unsigned ended = 8;
constexpr unsigned cancelled = 16;
constexpr unsigned mayBegin = 32;
} // namespace scrollphase

struct Event {
    EventType type = EventType::mouseMoved;
    // In the window's points, bottom-left with y up. Events of other programs (global ones) and
    // events of no window carry screen coordinates (bottom-left of the primary screen, y up).
    Point locationInWindow;
    // The window the event went to; 0 for none of ours.
    std::uint64_t windowNumber = 0;
    // Seconds of the monotonic clock.
    double timestamp = 0.0;
    int clickCount = 0;
    // 0 left, 1 right, 2 and up the others.
    int buttonNumber = 0;
    std::uint64_t modifierFlags = 0;
    std::uint16_t keyCode = 0;
    std::string characters;
    // Lines for a wheel, points when precise.
    double scrollingDeltaX = 0.0;
    double scrollingDeltaY = 0.0;
    bool hasPreciseScrollingDeltas = false;
    unsigned phase = scrollphase::none;
    unsigned momentumPhase = scrollphase::none;
    bool isDirectionInvertedFromDevice = false;

    bool operator==(const Event&) const = default;
};

// A local handler returns the event to let it go on, or nothing to swallow it.
using LocalEventHandler = std::function<std::optional<Event>(const Event&)>;
using GlobalEventHandler = std::function<void(const Event&)>;

// Where events sent to other programs come from. On X11 it reads raw input events on a
// connection of its own (the X11 backend implements it and hands it to
// EventMonitors::setGlobalSource); each event carries, as its window number, the top-level
// window it went to (0 when unknown), so events of our own windows can be told apart.
class GlobalEventSource {
public:
    virtual ~GlobalEventSource() = default;
    // Starts delivering events to the sink on the main thread until the token is disposed.
    virtual std::shared_ptr<Disposable> start(std::function<void(const Event&)> sink) = 0;
};

// The program's event monitors and its own queue. One per program (shared()); the panels
// register their windows, the live input and the global source feed it, tests script it.
class EventMonitors {
public:
    static EventMonitors& shared();

    // Handlers run in the order they were added; one that swallows ends the run.
    std::shared_ptr<Disposable> addLocalMonitor(std::uint64_t mask, LocalEventHandler handler);
    // The global source starts with the first global monitor and stops with the last.
    std::shared_ptr<Disposable> addGlobalMonitor(std::uint64_t mask, GlobalEventHandler handler);
    std::size_t localMonitorCount() const;
    // Whether a monitor's handler is running now.
    bool isHandlingEvent() const;
    std::size_t globalMonitorCount() const;

    // An event of this program: the local monitors see it; what is left is returned.
    std::optional<Event> filterLocal(const Event& event);
    // An event of this program from a script or the queue: filtered, then handed to the window
    // it names. Returns whether a window took it.
    bool dispatch(const Event& event);
    // An event seen on the desktop. Events that went to one of our own windows are dropped
    // here: the local monitors have them, so nothing fires twice.
    void dispatchGlobal(const Event& event);

    // Windows of this program, by number; their sink takes dispatched events.
    std::shared_ptr<Disposable> registerWindow(std::uint64_t windowNumber,
                                               std::function<void(const Event&)> sink);
    bool isOwnWindow(std::uint64_t windowNumber) const;

    // Queues an event for this program, at the front or the back; delivered through dispatch on
    // a later turn of the main executor, in queue order.
    void postEvent(Event event, bool atStart);

    // The pointer in screen coordinates (bottom-left of the primary screen, y up).
    Point mouseLocation() const;
    // Replaces how the pointer is read (the live one reads Qt's cursor); empty restores it.
    void setMouseLocationReader(std::function<Point()> reader);

    // The source of desktop events; replacing it restarts a running one.
    void setGlobalSource(std::shared_ptr<GlobalEventSource> source);

    struct State;

private:
    EventMonitors();
    std::shared_ptr<State> state_;
};

// Moves the pointer to a point in screen coordinates (bottom-left of the primary screen, y up),
// as the user would; nothing without a screen or for a point that is not finite.
void warpPointer(Point screenPoint);

// Qt input of our own windows, as the application's one event filter: converts mouse, wheel
// and key events into Events and runs the local monitors on them; a swallowed event never
// reaches its window. Needs a QGuiApplication.
class LiveEventInput {
public:
    LiveEventInput();
    ~LiveEventInput();
    LiveEventInput(const LiveEventInput&) = delete;
    LiveEventInput& operator=(const LiveEventInput&) = delete;

    struct Filter;

private:
    std::unique_ptr<Filter> filter_;
};

// Turns wheel input into scroll events. A wheel notch (120 eighths of a degree) is one line
// step; fractional notches of fine wheels add up and give a step when they make a whole one.
// Pixel deltas are precise. Qt gives a phase on devices that report one; where it gives none,
// a precise event after a pause of kGesturePause seconds marks a new gesture's beginning.
class WheelTranslator {
public:
    static constexpr double kGesturePause = 0.3;

    enum class QtPhase { none, begin, update, end, momentum };
    struct Input {
        int angleDeltaX = 0; // eighths of a degree
        int angleDeltaY = 0;
        double pixelDeltaX = 0.0;
        double pixelDeltaY = 0.0;
        QtPhase phase = QtPhase::none;
        bool inverted = false;
        double timestamp = 0.0;
    };
    struct Output {
        double deltaX = 0.0;
        double deltaY = 0.0;
        bool precise = false;
        unsigned phase = scrollphase::none;
        unsigned momentumPhase = scrollphase::none;
        bool inverted = false;
    };

    // Nothing when the input adds up to no whole step yet.
    std::optional<Output> translate(const Input& input);

private:
    double notchesX_ = 0.0;
    double notchesY_ = 0.0;
    std::optional<double> lastPrecise_;
};

// Drives scripted input through the monitors into a window, as a user would: clicks count up
// within the double-click interval and distance, drags press, move and release, and the
// timestamps follow the main executor's clock.
class ScriptedEvents {
public:
    static constexpr double kDoubleClickInterval = 0.5;
    static constexpr double kDoubleClickDistance = 4.0;

    explicit ScriptedEvents(std::uint64_t windowNumber,
                            EventMonitors& monitors = EventMonitors::shared());

    void mouseMove(Point at, std::uint64_t modifiers = 0);
    void click(Point at, int button = 0, std::uint64_t modifiers = 0);
    void mouseDown(Point at, int button = 0, std::uint64_t modifiers = 0);
    void mouseUp(Point at, int button = 0, std::uint64_t modifiers = 0);
    // Press at from, `steps` drag events along the line, release at to.
    void drag(Point from, Point to, int steps, int button = 0, std::uint64_t modifiers = 0);
    void scroll(Point at, double deltaX, double deltaY, bool precise,
                unsigned phase = scrollphase::none, unsigned momentumPhase = scrollphase::none,
                std::uint64_t modifiers = 0);
    void key(std::uint16_t keyCode, std::uint64_t modifiers = 0, std::string characters = {});

private:
    Event make(EventType type, Point at, std::uint64_t modifiers) const;
    std::uint64_t window_;
    EventMonitors& monitors_;
    std::optional<Event> lastDown_;
    int clicks_ = 0;
};

} // namespace vorlane::platform
