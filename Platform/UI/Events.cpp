// The program's event monitors, the live Qt input filter, wheel translation and scripted input.
#include "Platform/UI/Events.h"

#include "Platform/UI/QtInput.h"

#include "Platform/Desktop/PanelWindowSystem.h"
#include "Platform/Geometry/ScreenSpace.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <deque>
#include <map>
#include <utility>
#include <vector>

namespace vorlane::platform {

namespace {

// Turns input from Qt, a global source or a script into the program's own Event and hands it to
// monitors and windows. LiveEventInput filters Qt's events; dispatch offers an event to the local
// monitors, any of which may swallow it, and then to the sink registered for its window. Global
// monitors hear a separate source that runs only while one of them exists. The monitors share one
// State, whose handling count lets a drag see that a handler is running. Timestamps come from one
// clock, which click counting and scroll gestures compare.
double secondsOf(MonotonicInstant instant) {
    return std::chrono::duration<double>(instant.time_since_epoch()).count();
}

// The installed executor's clock goes first, so timestamps agree with the time posted work sees;
// steady_clock is the fallback. The zero point is the clock's own, so only differences between
// timestamps mean anything.
double nowSeconds() {
    if (auto* executor = detail::installedMainExecutor()) {
        return secondsOf(executor->now());
    }
    return secondsOf(MonotonicInstant(std::chrono::steady_clock::now().time_since_epoch()));
}

Point qtCursorInScreen() {
    if (!qGuiApp) {
        return {};
    }
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) {
        return {};
    }
    const QRect g = primary->geometry();
    const ScreenSpace space(
        Rect{{double(g.x()), double(g.y())}, {double(g.width()), double(g.height())}});
    const QPoint at = QCursor::pos();
    return space.toSystem(Point{double(at.x()), double(at.y())});
}

} // namespace

void warpPointer(Point screenPoint) {
    if (!qGuiApp) {
        return;
    }
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) {
        return;
    }
    const QRect g = primary->geometry();
    const ScreenSpace space(
        Rect{{double(g.x()), double(g.y())}, {double(g.width()), double(g.height())}});
    const Point at = space.toToolkit(screenPoint);
    // lround has no defined result for NaN or infinity, so such a point leaves the pointer where
    // it is.
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) {
        return;
    }
    QCursor::setPos(int(std::lround(at.x)), int(std::lround(at.y)));
}

// Held by shared_ptr so that registry tokens and a running source can refer to it. One id counter
// serves both kinds of monitor, and ids are not reused.
struct EventMonitors::State {
    struct Local {
        std::uint64_t id;
        std::uint64_t mask;
        LocalEventHandler handler;
    };
    struct Global {
        std::uint64_t id;
        std::uint64_t mask;
        GlobalEventHandler handler;
    };
    std::vector<Local> locals;
    std::vector<Global> globals;
    std::map<std::uint64_t, std::function<void(const Event&)>> windows;
    std::deque<Event> queue;
    bool drainQueued = false;
    std::function<Point()> mouseReader;
    std::shared_ptr<GlobalEventSource> source;
    std::shared_ptr<Disposable> sourceRun;
    std::uint64_t nextId = 1;
    // A depth rather than a flag, because a handler may dispatch another event before it returns.
    int handling = 0;
};

EventMonitors& EventMonitors::shared() {
    static EventMonitors* monitors = new EventMonitors();
    return *monitors;
}

EventMonitors::EventMonitors() : state_(std::make_shared<State>()) {}

// Monitors are asked in the order they were added. The returned token removes this one by id,
// which still fits after others have come and gone and positions have shifted.
std::shared_ptr<Disposable> EventMonitors::addLocalMonitor(std::uint64_t mask,
                                                           LocalEventHandler handler) {
    assertMainThread("EventMonitors.addLocalMonitor");
    const auto id = state_->nextId++;
    state_->locals.push_back({id, mask, std::move(handler)});
    return makeRegistryToken<State>(state_, [id](State& state) {
        std::erase_if(state.locals, [id](const auto& local) { return local.id == id; });
    });
}

namespace {

void startSource(const std::shared_ptr<EventMonitors::State>& state);

} // namespace

// The first global monitor starts the source and removing the last one stops it. With no source
// installed yet the monitor simply waits; setGlobalSource starts the source later because the list
// is not empty.
std::shared_ptr<Disposable> EventMonitors::addGlobalMonitor(std::uint64_t mask,
                                                            GlobalEventHandler handler) {
    assertMainThread("EventMonitors.addGlobalMonitor");
    const auto id = state_->nextId++;
    state_->globals.push_back({id, mask, std::move(handler)});
    if (!state_->sourceRun) {
        startSource(state_);
    }
    return makeRegistryToken<State>(state_, [id](State& state) {
        std::erase_if(state.globals, [id](const auto& global) { return global.id == id; });
        if (state.globals.empty() && state.sourceRun) {
            auto run = std::move(state.sourceRun);
            state.sourceRun.reset();
            run->dispose();
        }
    });
}

namespace {

void startSource(const std::shared_ptr<EventMonitors::State>& state) {
    if (!state->source) {
        return;
    }
    // A weak reference, because the state owns the run: a strong one would keep the state alive
    // for as long as the source holds this callback.
    std::weak_ptr<EventMonitors::State> weak = state;
    state->sourceRun = state->source->start([weak](const Event& event) {
        if (weak.lock()) {
            EventMonitors::shared().dispatchGlobal(event);
        }
    });
}

} // namespace

std::size_t EventMonitors::localMonitorCount() const {
    return state_->locals.size();
}

bool EventMonitors::isHandlingEvent() const {
    return state_->handling > 0;
}

std::size_t EventMonitors::globalMonitorCount() const {
    return state_->globals.size();
}

// Offers the event to each local monitor whose mask has its bit. The first handler that returns
// nothing swallows it: later monitors are not asked and the caller gets nothing.
std::optional<Event> EventMonitors::filterLocal(const Event& event) {
    assertMainThread("EventMonitors.filterLocal");
    const auto bit = eventMask(event.type);
    // A copy: a handler may add or remove monitors.
    const auto locals = state_->locals;
    for (const auto& local : locals) {
        if (!(local.mask & bit)) {
            continue;
        }
        // The copy still lists monitors that an earlier handler removed during this pass, so each
        // is looked up in the live list before it is called. One added during the pass waits for
        // the next event.
        const bool stillThere = std::any_of(state_->locals.begin(), state_->locals.end(),
                                            [&](const auto& l) { return l.id == local.id; });
        if (!stillThere) {
            continue;
        }
        // isHandlingEvent reads this count, and DragController puts off a drag while it is above
        // zero. The catch block lowers it too; otherwise one exception would leave later drags
        // postponed for good.
        ++state_->handling;
        std::optional<Event> kept;
        try {
            kept = local.handler(event);
        } catch (...) {
            --state_->handling;
            throw;
        }
        --state_->handling;
        if (!kept) {
            return std::nullopt;
        }
    }
    return event;
}

// True means a window's sink received the event. False covers both a swallowed event and a window
// number nobody registered, which the result does not tell apart.
bool EventMonitors::dispatch(const Event& event) {
    const auto kept = filterLocal(event);
    if (!kept) {
        return false;
    }
    const auto window = state_->windows.find(kept->windowNumber);
    if (window == state_->windows.end()) {
        return false;
    }
    // Copied out of the map, because the sink may unregister its own window and so destroy the
    // stored function while it runs.
    const auto sink = window->second;
    sink(*kept);
    return true;
}

// Events over our own registered windows are left out; number 0 names no window and passes. No
// result is read from the handlers, so they cannot swallow an event as local ones can.
void EventMonitors::dispatchGlobal(const Event& event) {
    assertMainThread("EventMonitors.dispatchGlobal");
    if (event.windowNumber != 0 && isOwnWindow(event.windowNumber)) {
        return;
    }
    const auto bit = eventMask(event.type);
    const auto globals = state_->globals;
    for (const auto& global : globals) {
        if (global.mask & bit) {
            ++state_->handling;
            try {
                global.handler(event);
            } catch (...) {
                --state_->handling;
                throw;
            }
            --state_->handling;
        }
    }
}

std::shared_ptr<Disposable> EventMonitors::registerWindow(std::uint64_t windowNumber,
                                                          std::function<void(const Event&)> sink) {
    state_->windows[windowNumber] = std::move(sink);
    return makeRegistryToken<State>(
        state_, [windowNumber](State& state) { state.windows.erase(windowNumber); });
}

bool EventMonitors::isOwnWindow(std::uint64_t windowNumber) const {
    return state_->windows.count(windowNumber) != 0;
}

// Queues the event for a task on the main executor instead of dispatching it here. With A and B
// waiting, C posted at the start gives C, A, B.
void EventMonitors::postEvent(Event event, bool atStart) {
    assertMainThread("EventMonitors.postEvent");
    if (atStart) {
        state_->queue.push_front(std::move(event));
    } else {
        state_->queue.push_back(std::move(event));
    }
    if (state_->drainQueued) {
        return;
    }
    state_->drainQueued = true;
    std::weak_ptr<State> weak = state_;
    mainExecutor().post([this, weak] {
        auto state = weak.lock();
        if (!state) {
            return;
        }
        // Lowered before the loop, so an exception from dispatch does not block later drains. An
        // event posted by a handler is taken by this same loop, and the extra task it queues finds
        // the queue empty.
        state->drainQueued = false;
        while (!state->queue.empty()) {
            Event next = std::move(state->queue.front());
            state->queue.pop_front();
            dispatch(next);
        }
    });
}

Point EventMonitors::mouseLocation() const {
    return state_->mouseReader ? state_->mouseReader() : qtCursorInScreen();
}

void EventMonitors::setMouseLocationReader(std::function<Point()> reader) {
    state_->mouseReader = std::move(reader);
}

// The old run is disposed before the new source starts. The new one starts at once if global
// monitors exist, and a null source leaves them waiting.
void EventMonitors::setGlobalSource(std::shared_ptr<GlobalEventSource> source) {
    if (state_->sourceRun) {
        auto run = std::move(state_->sourceRun);
        state_->sourceRun.reset();
        run->dispose();
    }
    state_->source = std::move(source);
    if (!state_->globals.empty()) {
        startSource(state_);
    }
}

// Live input.

namespace {

// Translates the modifiers one by one: Alt becomes option and Meta becomes command, while Control
// stays control. Modifiers outside these five are dropped.
std::uint64_t flagsOf(Qt::KeyboardModifiers modifiers) {
    std::uint64_t flags = 0;
    if (modifiers & Qt::ShiftModifier) {
        flags |= modifier::shift;
    }
    if (modifiers & Qt::ControlModifier) {
        flags |= modifier::control;
    }
    if (modifiers & Qt::AltModifier) {
        flags |= modifier::option;
    }
    if (modifiers & Qt::MetaModifier) {
        flags |= modifier::command;
    }
    if (modifiers & Qt::KeypadModifier) {
        flags |= modifier::numericPad;
    }
    return flags;
}

int buttonNumberOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return 0;
    case Qt::RightButton:
        return 1;
    case Qt::MiddleButton:
        return 2;
    default:
        return 3;
    }
}

} // namespace

namespace {

constexpr std::uint16_t tabKeyCode = 48;
constexpr std::uint16_t graveKeyCode = 50;
// The main block's digits 0 to 9, by digit.
constexpr std::array<std::uint16_t, 10> digitKeyCodes{29, 18, 19, 20, 21, 23, 22, 26, 28, 25};
// A to Z, by letter: Qt names a letter's key by its capital whether Shift is held or not.
constexpr std::array<std::uint16_t, 26> letterKeyCodes{
    0, 11, 8, 2, 14, 3, 5, 4, 34, 38, 40, 37, 46, 45, 31, 35, 12, 15, 1, 17, 32, 9, 13, 7, 16, 6};
// F1 to F12.
constexpr std::array<std::uint16_t, 12> functionKeyCodes{122, 120, 99,  118, 96,  97,
                                                         98,  100, 101, 109, 103, 111};
// The punctuation and editing keys. With Shift held Qt names the character the key gives on the
// keyboards this desktop's key codes assume (Shift and 1 give "!"), so those characters name
// their keys too: a combination names keys, not the characters they type.
constexpr std::pair<int, std::uint16_t> otherKeyCodes[] = {
    {Qt::Key_Minus, 27},        {Qt::Key_Underscore, 27},  {Qt::Key_Equal, 24},
    {Qt::Key_Plus, 24},         {Qt::Key_BracketLeft, 33}, {Qt::Key_BraceLeft, 33},
    {Qt::Key_BracketRight, 30}, {Qt::Key_BraceRight, 30},  {Qt::Key_Semicolon, 41},
    {Qt::Key_Colon, 41},        {Qt::Key_Apostrophe, 39},  {Qt::Key_QuoteDbl, 39},
    {Qt::Key_Backslash, 42},    {Qt::Key_Bar, 42},         {Qt::Key_Comma, 43},
    {Qt::Key_Less, 43},         {Qt::Key_Period, 47},      {Qt::Key_Greater, 47},
    {Qt::Key_Slash, 44},        {Qt::Key_Question, 44},    {Qt::Key_AsciiTilde, 50},
    {Qt::Key_Exclam, 18},       {Qt::Key_At, 19},          {Qt::Key_NumberSign, 20},
    {Qt::Key_Dollar, 21},       {Qt::Key_Percent, 23},     {Qt::Key_AsciiCircum, 22},
    {Qt::Key_Ampersand, 26},    {Qt::Key_Asterisk, 28},    {Qt::Key_ParenLeft, 25},
    {Qt::Key_ParenRight, 29},   {Qt::Key_Backspace, 51},   {Qt::Key_Delete, 117},
    {Qt::Key_Home, 115},        {Qt::Key_End, 119},        {Qt::Key_PageUp, 116},
    {Qt::Key_PageDown, 121},
};

// The system's key codes of the keys a combination can name; other keys keep code 0xFFFF.
std::uint16_t keyCodeOf(int qtKey, bool keypad) {
    switch (qtKey) {
    case Qt::Key_Return:
        return keycode::returnKey;
    case Qt::Key_Enter:
        // Qt uses Key_Enter for the keypad's key, so the keypad modifier decides; without it the
        // press counts as Return.
        return keypad ? keycode::keypadEnter : keycode::returnKey;
    case Qt::Key_Space:
        return keycode::space;
    case Qt::Key_Escape:
        return keycode::escape;
    case Qt::Key_Left:
        return keycode::leftArrow;
    case Qt::Key_Right:
        return keycode::rightArrow;
    case Qt::Key_Down:
        return keycode::downArrow;
    case Qt::Key_Up:
        return keycode::upArrow;
    case Qt::Key_Tab:
    // Qt reports Shift with Tab as Key_Backtab, yet it is the same key.
    case Qt::Key_Backtab:
        return tabKeyCode;
    case Qt::Key_QuoteLeft:
        return graveKeyCode;
    default:
        break;
    }
    // The digits of the main block; the numeric pad's have codes of their own, which no key
    // the bar reads uses.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9 && !keypad) {
        // Qt numbers the digits in a row, so the difference is the index: Key_7 gives index 7 and
        // code 26.
        return digitKeyCodes[static_cast<std::size_t>(qtKey - Qt::Key_0)];
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        return letterKeyCodes[static_cast<std::size_t>(qtKey - Qt::Key_A)];
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
        return functionKeyCodes[static_cast<std::size_t>(qtKey - Qt::Key_F1)];
    }
    // Keypad keys with the same Qt names are not the main block's keys, so they are not looked up
    // here; the keypad's minus ends as 0xFFFF.
    if (!keypad) {
        for (const auto& [key, code] : otherKeyCodes) {
            if (key == qtKey) {
                return code;
            }
        }
    }
    return 0xFFFF;
}

// The key a press or release names. With Shift held Qt names the character the key types ("!"
// for Shift and 1, "/" for Shift and 7 on a German keyboard), while a combination names keys: the
// key's own symbol without modifiers names it, where the window system tells it (on X11 from the
// server's keyboard map, by the event's key code). Elsewhere the table above stands in.
std::uint16_t keyCodeOfKeyEvent(const QKeyEvent& key) {
    // Only shifted presses outside the keypad ask the window system. An event built without a scan
    // code has nothing to look up by and goes by Qt's name.
    const bool keypad = key.modifiers() & Qt::KeypadModifier;
    if ((key.modifiers() & Qt::ShiftModifier) && !keypad && key.nativeScanCode() != 0) {
        if (const auto system = panelWindowSystem()) {
            // The printable ASCII symbols are their characters, as Qt's keys are; Qt names a
            // letter's key by its capital.
            if (const auto symbol = system->unshiftedKeySymbol(key.nativeScanCode());
                symbol && *symbol >= 0x20 && *symbol <= 0x7e) {
                // On the German keyboard the key that types a slash with Shift has the plain
                // symbol 0x37, which is Key_7 and leads to code 26; Qt's own name, the slash,
                // would have led to 44. A 'q' is raised to 'Q' first, as the letter table goes by
                // capitals.
                const int qtKey = *symbol >= 'a' && *symbol <= 'z'
                                      ? static_cast<int>(*symbol - 'a' + 'A')
                                      : static_cast<int>(*symbol);
                // A symbol without a code falls through to Qt's name instead of giving up.
                if (const auto code = keyCodeOf(qtKey, false); code != 0xFFFF) {
                    return code;
                }
            }
        }
    }
    return keyCodeOf(key.key(), keypad);
}

} // namespace

namespace {

// The event's point in the window's content (bottom left, y up). The window system places input
// against where the window stood when it was made; a panel that has asked for another place or
// size (which its content is laid out in already) would take it that far off, so the event's place
// on the screen holds. An event the program sends itself is where it says.
Point contentPointOf(const QWindow& window, const QSinglePointEvent& event) {
    const auto* placed = dynamic_cast<const detail::PlacedContentWindow*>(&window);
    if (!placed) {
        // A plain window only needs its y turned over: in a window 200 high, Qt's y of 30 becomes
        // 170.
        return Point{event.position().x(), window.height() - event.position().y()};
    }
    // Spontaneous means the event came from the window system; its global position is then
    // measured against the content's place on the screen.
    if (event.spontaneous()) {
        const QPointF at = event.globalPosition();
        return detail::contentPoint(placed->contentOnScreen(), at.x(), at.y());
    }
    return detail::contentPoint(placed->contentInWindow(), event.position().x(),
                                event.position().y());
}

// A press, double click, release or move, with the button a drag holds.
Event mouseEventFromQt(const QMouseEvent& mouse, const QWindow& window) {
    Event e;
    const int button = buttonNumberOf(mouse.button());
    if (mouse.type() == QEvent::MouseMove) {
        // A move has no button of its own, so the held ones are read, left before right before the
        // rest. With none held, -1 makes it mouseMoved, and the button number is raised to 0.
        const auto held = mouse.buttons();
        const int dragging = (held & Qt::LeftButton)    ? 0
                             : (held & Qt::RightButton) ? 1
                             : held != Qt::NoButton     ? 2
                                                        : -1;
        e.type = dragging < 0 ? EventType::mouseMoved : mouseDraggedType(dragging);
        e.buttonNumber = std::max(dragging, 0);
    } else {
        e.type = mouse.type() == QEvent::MouseButtonRelease ? mouseUpType(button)
                                                            : mouseDownType(button);
        e.buttonNumber = button;
        // Qt sends the second press of a double click as MouseButtonDblClick in place of a press,
        // so it counts as a mouse down with two clicks.
        e.clickCount = mouse.type() == QEvent::MouseButtonDblClick ? 2 : 1;
    }
    e.locationInWindow = contentPointOf(window, mouse);
    e.modifierFlags = flagsOf(mouse.modifiers());
    return e;
}

WheelTranslator::QtPhase wheelPhaseOf(Qt::ScrollPhase phase, WheelTranslator::QtPhase otherwise) {
    switch (phase) {
    case Qt::ScrollBegin:
        return WheelTranslator::QtPhase::begin;
    case Qt::ScrollUpdate:
        return WheelTranslator::QtPhase::update;
    case Qt::ScrollEnd:
        return WheelTranslator::QtPhase::end;
    case Qt::ScrollMomentum:
        return WheelTranslator::QtPhase::momentum;
    default:
        return otherwise;
    }
}

// A wheel step through the program's one translator, which may hold it back (a notch's
// fraction still adding up).
std::optional<Event> wheelEventFromQt(const QWheelEvent& w, const QWindow& window,
                                      WheelTranslator& wheel) {
    WheelTranslator::Input in;
    in.angleDeltaX = w.angleDelta().x();
    in.angleDeltaY = w.angleDelta().y();
    in.pixelDeltaX = w.pixelDelta().x();
    in.pixelDeltaY = w.pixelDelta().y();
    in.inverted = w.inverted();
    in.timestamp = nowSeconds();
    in.phase = wheelPhaseOf(w.phase(), in.phase);
    // Call it once for each Qt event: the translator adds angle deltas to a running sum, so a
    // second call would count them twice.
    const auto out = wheel.translate(in);
    if (!out) {
        return std::nullopt;
    }
    Event e;
    e.type = EventType::scrollWheel;
    e.locationInWindow = contentPointOf(window, w);
    e.modifierFlags = flagsOf(w.modifiers());
    e.scrollingDeltaX = out->deltaX;
    e.scrollingDeltaY = out->deltaY;
    e.hasPreciseScrollingDeltas = out->precise;
    e.phase = out->phase;
    e.momentumPhase = out->momentumPhase;
    e.isDirectionInvertedFromDevice = out->inverted;
    return e;
}

// Nothing for events that are not input, and for wheel input that makes no step yet.
std::optional<Event> eventFromQt(QWindow& window, QEvent& qtEvent, WheelTranslator& wheel) {
    std::optional<Event> event;
    switch (qtEvent.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        event = mouseEventFromQt(static_cast<const QMouseEvent&>(qtEvent), window);
        break;
    case QEvent::Wheel:
        event = wheelEventFromQt(static_cast<const QWheelEvent&>(qtEvent), window, wheel);
        if (!event) {
            return std::nullopt;
        }
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        event = keyEventFromQt(static_cast<const QKeyEvent&>(qtEvent));
        break;
    default:
        return std::nullopt;
    }
    // The event is given the number of the topmost parent, so input to a child window is credited
    // to the top one.
    QWindow* top = &window;
    while (top->parent()) {
        top = top->parent();
    }
    event->windowNumber = std::uint64_t(top->winId());
    event->timestamp = nowSeconds();
    return event;
}

// One wheel for the whole program: a wheel's fractional notches add up once, whichever window
// they went to.
WheelTranslator& programWheel() {
    static WheelTranslator wheel;
    return wheel;
}

} // namespace

// Also guards against other events that Qt delivers as QKeyEvent, such as ShortcutOverride. The
// window number is left for eventFromQt to fill in.
std::optional<Event> keyEventFromQt(const QKeyEvent& key) {
    if (key.type() != QEvent::KeyPress && key.type() != QEvent::KeyRelease) {
        return std::nullopt;
    }
    Event e;
    e.type = key.type() == QEvent::KeyPress ? EventType::keyDown : EventType::keyUp;
    e.keyCode = keyCodeOfKeyEvent(key);
    e.characters = key.text().toStdString();
    e.modifierFlags = flagsOf(key.modifiers());
    e.timestamp = nowSeconds();
    return e;
}

namespace detail {

// Returning true keeps the event from Qt. Input for a registered window goes to its sink, so the
// answer there is true even when a monitor swallowed the event. For another window only the local
// monitors are asked, and Qt goes on with the event unless one of them swallows it.
bool takeQtInput(QWindow& window, QEvent& qtEvent) {
    auto& monitors = EventMonitors::shared();
    const auto event = eventFromQt(window, qtEvent, programWheel());
    if (!event) {
        // Wheel input that makes no step yet is done with here: handing it on would let the
        // window's own handling translate it a second time.
        if (qtEvent.type() != QEvent::Wheel) {
            return false;
        }
        QWindow* top = &window;
        while (top->parent()) {
            top = top->parent();
        }
        return monitors.isOwnWindow(std::uint64_t(top->winId()));
    }
    const bool registered = monitors.isOwnWindow(event->windowNumber);
    if (!registered) {
        return !monitors.filterLocal(*event).has_value();
    }
    (void)monitors.dispatch(*event);
    return true;
}

} // namespace detail

struct LiveEventInput::Filter final : public QObject {
    bool eventFilter(QObject* watched, QEvent* qtEvent) override {
        // Only input is taken. The type is looked at before the receiver: other events (a child
        // added) reach the filter while their receiver is still being made, when it cannot yet
        // be asked what it is.
        switch (qtEvent->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            break;
        default:
            return false;
        }
        auto* window = qobject_cast<QWindow*>(watched);
        // Qt hands input to the window first and then, for widgets, to the widget: looking at
        // windows only sees every event once.
        if (!window) {
            return false;
        }
        return detail::takeQtInput(*window, *qtEvent);
    }
};

LiveEventInput::LiveEventInput() : filter_(std::make_unique<Filter>()) {
    assertMainThread("LiveEventInput.init");
    if (qGuiApp) {
        qGuiApp->installEventFilter(filter_.get());
    }
}

// The application may be gone by now, and qGuiApp is null then; the filter can be taken off only
// while it lives.
LiveEventInput::~LiveEventInput() {
    if (qGuiApp) {
        qGuiApp->removeEventFilter(filter_.get());
    }
}

// Wheels.

std::optional<WheelTranslator::Output> WheelTranslator::translate(const Input& input) {
    Output out;
    out.inverted = input.inverted;
    // The end of a gesture may come with zero deltas, so a phase alone is enough to count as
    // precise; otherwise the end would be lost in the notch sum.
    if (input.pixelDeltaX != 0.0 || input.pixelDeltaY != 0.0 || input.phase != QtPhase::none) {
        out.precise = true;
        out.deltaX = input.pixelDeltaX;
        out.deltaY = input.pixelDeltaY;
        switch (input.phase) {
        case QtPhase::begin:
            out.phase = scrollphase::began;
            break;
        case QtPhase::update:
            out.phase = scrollphase::changed;
            break;
        case QtPhase::end:
            out.phase = scrollphase::ended;
            break;
        case QtPhase::momentum:
            out.momentumPhase = scrollphase::changed;
            break;
        case QtPhase::none:
            // Pixel deltas without a phase get one from timing: the first ever, or one at least
            // kGesturePause after the last precise step, begins a gesture, and a closer one
            // continues it. No end is made up for such a gesture.
            out.phase = !lastPrecise_ || input.timestamp - *lastPrecise_ >= kGesturePause
                            ? scrollphase::began
                            : scrollphase::changed;
            break;
        }
        lastPrecise_ = input.timestamp;
        return out;
    }
    // Qt gives 120 for one notch. Two steps of 60 add up to 0.5, which is held back, and then to
    // 1.0, which goes out.
    notchesX_ += input.angleDeltaX / 120.0;
    notchesY_ += input.angleDeltaY / 120.0;
    // Truncation works toward zero in both directions: -180 is -1.5, sends -1 and keeps -0.5,
    // where rounding down would send -2.
    const double wholeX = std::trunc(notchesX_);
    const double wholeY = std::trunc(notchesY_);
    // One whole axis is enough to send; the other then reports 0 and keeps its fraction.
    if (wholeX == 0.0 && wholeY == 0.0) {
        return std::nullopt;
    }
    notchesX_ -= wholeX;
    notchesY_ -= wholeY;
    out.deltaX = wholeX;
    out.deltaY = wholeY;
    return out;
}

// Scripts.

ScriptedEvents::ScriptedEvents(std::uint64_t windowNumber, EventMonitors& monitors)
    : window_(windowNumber), monitors_(monitors) {}

Event ScriptedEvents::make(EventType type, Point at, std::uint64_t modifiers) const {
    Event e;
    e.type = type;
    e.locationInWindow = at;
    e.windowNumber = window_;
    e.timestamp = nowSeconds();
    e.modifierFlags = modifiers;
    return e;
}

void ScriptedEvents::mouseMove(Point at, std::uint64_t modifiers) {
    monitors_.dispatch(make(EventType::mouseMoved, at, modifiers));
}

void ScriptedEvents::mouseDown(Point at, int button, std::uint64_t modifiers) {
    Event e = make(mouseDownType(button), at, modifiers);
    e.buttonNumber = button;
    // Compared with the latest press, not the first of the series, and on each axis apart, so the
    // allowed area is a square. A third press in time gives 3, and a press with another button
    // starts again at 1.
    const bool continues = lastDown_ && lastDown_->buttonNumber == button &&
                           e.timestamp - lastDown_->timestamp <= kDoubleClickInterval &&
                           std::abs(at.x - lastDown_->locationInWindow.x) <= kDoubleClickDistance &&
                           std::abs(at.y - lastDown_->locationInWindow.y) <= kDoubleClickDistance;
    clicks_ = continues ? clicks_ + 1 : 1;
    e.clickCount = clicks_;
    lastDown_ = e;
    monitors_.dispatch(e);
}

void ScriptedEvents::mouseUp(Point at, int button, std::uint64_t modifiers) {
    Event e = make(mouseUpType(button), at, modifiers);
    e.buttonNumber = button;
    // Carries the count of the latest press, so the release after a second press also says 2.
    e.clickCount = clicks_;
    monitors_.dispatch(e);
}

void ScriptedEvents::click(Point at, int button, std::uint64_t modifiers) {
    mouseDown(at, button, modifiers);
    mouseUp(at, button, modifiers);
}

void ScriptedEvents::drag(Point from, Point to, int steps, int button, std::uint64_t modifiers) {
    mouseDown(from, button, modifiers);
    // Four steps from x 0 to 100 give 25, 50, 75 and 100, so the last move is already at the end
    // before the release. With zero steps only the press and release are sent.
    for (int i = 1; i <= steps; ++i) {
        const double t = double(i) / steps;
        Event e = make(mouseDraggedType(button),
                       {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, modifiers);
        e.buttonNumber = button;
        monitors_.dispatch(e);
    }
    mouseUp(to, button, modifiers);
}

// Goes straight to dispatch, past WheelTranslator, so deltas and phases arrive as given and no
// notch fraction is kept.
void ScriptedEvents::scroll(Point at, double deltaX, double deltaY, bool precise, unsigned phase,
                            unsigned momentumPhase, std::uint64_t modifiers) {
    Event e = make(EventType::scrollWheel, at, modifiers);
    e.scrollingDeltaX = deltaX;
    e.scrollingDeltaY = deltaY;
    e.hasPreciseScrollingDeltas = precise;
    e.phase = phase;
    e.momentumPhase = momentumPhase;
    monitors_.dispatch(e);
}

void ScriptedEvents::key(std::uint16_t keyCode, std::uint64_t modifiers, std::string characters) {
    Event down = make(EventType::keyDown, {}, modifiers);
    down.keyCode = keyCode;
    down.characters = std::move(characters);
    // Copied before either is dispatched, so both carry the same time, key and characters.
    Event up = down;
    up.type = EventType::keyUp;
    monitors_.dispatch(down);
    monitors_.dispatch(up);
}

} // namespace vorlane::platform
