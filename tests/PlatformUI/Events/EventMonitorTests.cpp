/*
 * Sends input through EventMonitors and checks what handlers and views receive, then tests the key
 * and wheel translation and the pointer position on their own. Input comes from ScriptedEvents,
 * from postEvent, from a fake global source or from Qt events sent to the panel's native window.
 * Local handlers run before the view tree and decide whether an event goes on, so the tests
 * compare what a handler saw with what RecordingView recorded. The registry, its global source and
 * its pointer reader are shared between tests, so whatever a test installs there has to be removed
 * before the next one.
 */
#include "Platform/UI/Events.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/QtInput.h"
#include "tests/Support/ExecutorFixture.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace vorlane::platform {
namespace {

// Records what reaches it, as the bar's item views would see it.
class RecordingView : public View {
public:
    using View::View;
    // The place is in the view's own coordinates, not the window's, so the expected x is 50 less
    // than the scripted one.
    struct Seen {
        std::string what;
        Point at;
        int clicks = 0;
        std::uint64_t modifiers = 0;
    };
    std::vector<Seen> seen;
    std::vector<Event> scrolls;
    std::vector<Event> keys;

    void mouseDown(const MouseEvent& e) override { record("down", e); }
    void mouseDragged(const MouseEvent& e) override { record("dragged", e); }
    void mouseUp(const MouseEvent& e) override { record("up", e); }
    void scrollWheel(const Event& e) override { scrolls.push_back(e); }
    void keyDown(const Event& e) override { keys.push_back(e); }

private:
    void record(const char* what, const MouseEvent& e) {
        seen.push_back({what, convertFromWindow(e.locationInWindow), e.clickCount, e.modifiers});
    }
};

// Finds the Qt window behind a panel by comparing native window ids, and gives null when none
// matches, so callers check before sending events. Asking for winId() makes Qt create the native
// window if it has none yet.
QWindow* nativeOf(const Panel& panel) {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (std::uint64_t(window->winId()) == panel.windowNumber()) {
            return window;
        }
    }
    return nullptr;
}

class EventMonitorTest : public test_support::ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        panel = std::make_unique<Panel>(PanelStyle{}, Rect{{0, 0}, {200, 40}});
        item = std::make_shared<RecordingView>(Rect{{50, 0}, {40, 40}});
        panel->contentView()->addSubview(item);
    }
    void TearDown() override {
        // Handlers capture locals of the test body by reference, and the registry outlives the
        // test. They are taken out here, before a later event could call one whose captures are
        // gone.
        for (auto& token : tokens) {
            token->dispose();
        }
        panel.reset();
        ExecutorFixture::TearDown();
    }
    std::shared_ptr<Disposable> keep(std::shared_ptr<Disposable> token) {
        tokens.push_back(token);
        return token;
    }

    std::unique_ptr<Panel> panel;
    std::shared_ptr<RecordingView> item;
    std::vector<std::shared_ptr<Disposable>> tokens;
};

TEST_F(EventMonitorTest, AScriptedSequenceReachesMonitorsAndViewsWithTheSystemsNumbers) {
    auto& monitors = EventMonitors::shared();
    std::vector<Event> seen;
    const std::uint64_t everything = ~std::uint64_t(0);
    keep(monitors.addLocalMonitor(everything, [&](const Event& e) {
        seen.push_back(e);
        return std::optional<Event>(e);
    }));
    ScriptedEvents script(panel->windowNumber());
    script.click({60, 10}, 0, modifier::command);
    // Two steps split the way from (60, 10) to (80, 30) into drags at (70, 20) and (80, 30),
    // between one press and one release.
    script.drag({60, 10}, {80, 30}, 2);
    script.scroll({70, 20}, 0, -3.5, true, scrollphase::began);
    script.key(keycode::space, modifier::shift | modifier::option | modifier::command, " ");

    std::vector<unsigned> types;
    for (const auto& e : seen) {
        types.push_back(unsigned(e.type));
        EXPECT_EQ(e.windowNumber, panel->windowNumber());
    }
    // The click gives 1, 2; the drag gives 1, 6, 6, 2; the scroll gives 22; the key gives 10, 11.
    // The indexes used below count along this list, so a change to the script moves them.
    EXPECT_EQ(types, (std::vector<unsigned>{1, 2, 1, 6, 6, 2, 22, 10, 11}));
    EXPECT_EQ(seen[0].modifierFlags, 0x100000u);
    EXPECT_EQ(seen[3].locationInWindow, (Point{70, 20}));
    EXPECT_EQ(seen[6].scrollingDeltaY, -3.5);
    EXPECT_TRUE(seen[6].hasPreciseScrollingDeltas);
    EXPECT_EQ(seen[6].phase, 1u);
    EXPECT_EQ(seen[7].keyCode, 49);
    // Only the bits in modifier::keys are compared, so other bits set in the flags do not matter.
    // Shift, option and command together make 0x1A0000, of which command is the 0x100000 checked
    // above.
    EXPECT_EQ(seen[7].modifierFlags & modifier::keys, 0x1A0000u);
    // The drag's press comes right after the click at the same place: a second click.
    EXPECT_EQ(seen[2].clickCount, 2);

    // The view tree gets them in its own coordinates: presses and drags to the pressed view.
    ASSERT_EQ(item->seen.size(), 6u);
    EXPECT_EQ(item->seen[0].what, "down");
    EXPECT_EQ(item->seen[0].at, (Point{10, 10}));
    EXPECT_EQ(item->seen[0].modifiers, modifier::command);
    EXPECT_EQ(item->seen[3].what, "dragged");
    EXPECT_EQ(item->seen[4].at, (Point{30, 30}));
    EXPECT_EQ(item->seen[5].what, "up");
    ASSERT_EQ(item->scrolls.size(), 1u);
    EXPECT_EQ(item->scrolls[0].scrollingDeltaY, -3.5);
    // Keys go to the root view unless a key view is set: the item sees none.
    EXPECT_TRUE(item->keys.empty());
}

TEST_F(EventMonitorTest, AHandlerThatSwallowsStopsLaterMonitorsAndTheWindowAndMasksSelect) {
    auto& monitors = EventMonitors::shared();
    std::vector<std::string> calls;
    // Registered first but called last: its mask leaves out presses and releases, so only the
    // scroll gets to it.
    keep(monitors.addLocalMonitor(eventMask(EventType::scrollWheel), [&](const Event& e) {
        calls.push_back("scroll-only");
        return std::optional<Event>(e);
    }));
    keep(monitors.addLocalMonitor(eventMask(EventType::leftMouseDown), [&](const Event&) {
        calls.push_back("swallow");
        // An empty optional ends the event here: the later monitor, though its mask takes presses,
        // is called for the release only.
        return std::optional<Event>();
    }));
    keep(monitors.addLocalMonitor(eventMask(EventType::leftMouseDown) |
                                      eventMask(EventType::leftMouseUp),
                                  [&](const Event& e) {
                                      calls.push_back("after");
                                      return std::optional<Event>(e);
                                  }));
    ScriptedEvents script(panel->windowNumber());
    script.click({60, 10});
    script.scroll({60, 10}, 0, 1, false);
    EXPECT_EQ(calls, (std::vector<std::string>{"swallow", "after", "scroll-only"}));
    // The press never arrived, so the release that got through has no view to go to.
    EXPECT_TRUE(item->seen.empty());
    EXPECT_EQ(item->scrolls.size(), 1u);
}

TEST_F(EventMonitorTest, ClicksCountUpOnlyWithinTheIntervalAndDistance) {
    ScriptedEvents script(panel->windowNumber());
    script.click({60, 10});
    script.click({61, 11});
    // 600 ms without a click outlasts the interval, so the same spot starts again at 1. The last
    // click follows at once but 9 points away, which also starts at 1. Only the second click, one
    // point off each way, counts as 2.
    executor.advanceBy(std::chrono::milliseconds(600));
    script.click({61, 11});
    script.click({70, 11});
    std::vector<int> clicks;
    for (const auto& s : item->seen) {
        if (s.what == "down") {
            clicks.push_back(s.clicks);
        }
    }
    EXPECT_EQ(clicks, (std::vector<int>{1, 2, 1, 1}));
}

// Stands in for the system-wide source: start stores the sink so that the test can push events
// into it by hand, and the token it returns counts the stop.
class FakeGlobalSource : public GlobalEventSource {
public:
    std::function<void(const Event&)> sink;
    int starts = 0;
    int stops = 0;
    std::shared_ptr<Disposable> start(std::function<void(const Event&)> s) override {
        ++starts;
        sink = std::move(s);
        struct Stop : Disposable {
            // A plain pointer, so the source has to outlive the token; the test holds it in a
            // shared_ptr until its end.
            FakeGlobalSource* source;
            explicit Stop(FakeGlobalSource* s) : source(s) {}
            void dispose() override {
                ++source->stops;
                source->sink = nullptr;
            }
        };
        return std::make_shared<Stop>(this);
    }
};

TEST_F(EventMonitorTest, AGlobalMonitorNeverSeesOurOwnWindowsEvents) {
    auto& monitors = EventMonitors::shared();
    auto source = std::make_shared<FakeGlobalSource>();
    monitors.setGlobalSource(source);
    std::vector<std::uint64_t> seen;
    auto first = monitors.addGlobalMonitor(eventMask(EventType::scrollWheel),
                                           [&](const Event& e) { seen.push_back(e.windowNumber); });
    auto second = monitors.addGlobalMonitor(eventMask(EventType::keyDown), [](const Event&) {});
    EXPECT_EQ(source->starts, 1) << "one source for every global monitor";
    ASSERT_TRUE(source->sink);

    Event scroll;
    scroll.type = EventType::scrollWheel;
    // An event with the panel's own number is dropped, so the expected list starts at 0x4200001.
    // Number 0 matches no window of ours and is delivered as well.
    scroll.windowNumber = panel->windowNumber();
    source->sink(scroll);
    scroll.windowNumber = 0x4200001; // another program's window
    source->sink(scroll);
    scroll.windowNumber = 0; // no window known (the root)
    source->sink(scroll);
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{0x4200001, 0}));

    first->dispose();
    // The keyDown monitor still needs the source, so disposing the first one must not stop it.
    EXPECT_EQ(source->stops, 0);
    second->dispose();
    EXPECT_EQ(source->stops, 1) << "the source stops with the last global monitor";
    // Takes the fake out of the shared registry so that later tests do not reach it.
    monitors.setGlobalSource(nullptr);
}

TEST_F(EventMonitorTest, PostedEventsArriveOnALaterTurnFrontFirst) {
    std::vector<int> order;
    keep(EventMonitors::shared().addLocalMonitor(eventMask(EventType::rightMouseDown),
                                                 [&](const Event& e) {
                                                     order.push_back(e.clickCount);
                                                     return std::optional<Event>(e);
                                                 }));
    Event press;
    press.type = EventType::rightMouseDown;
    press.buttonNumber = 1;
    press.windowNumber = panel->windowNumber();
    press.clickCount = 1;
    EventMonitors::shared().postEvent(press, false);
    // The click count is only a tag that tells the two posts apart. The variable is changed and
    // posted again, and the 1 that still arrives shows that the first post kept its own values.
    press.clickCount = 2;
    EventMonitors::shared().postEvent(press, true);
    EXPECT_TRUE(order.empty());
    executor.runUntilIdle();
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    EXPECT_EQ(item->seen.size(), 0u) << "the press landed at (0, 0), outside the item";
}

TEST_F(EventMonitorTest, LiveInputRunsTheMonitorsOnQtEventsAndASwallowedOneNeverArrives) {
    LiveEventInput live;
    panel->orderFront();
    QWindow* window = nativeOf(*panel);
    ASSERT_NE(window, nullptr);
    std::vector<Event> seen;
    // Captured by reference, so one monitor passes the press and the key on and, once this is set,
    // swallows the release.
    bool swallow = false;
    keep(EventMonitors::shared().addLocalMonitor(~std::uint64_t(0), [&](const Event& e) {
        seen.push_back(e);
        return swallow ? std::optional<Event>() : std::optional<Event>(e);
    }));
    // 10 points from the top of a 40-point window: 30 from its bottom.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(60, 10), QPointF(60, 10), Qt::LeftButton,
                      Qt::LeftButton, Qt::AltModifier | Qt::MetaModifier);
    QCoreApplication::sendEvent(window, &press);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, EventType::leftMouseDown);
    EXPECT_EQ(seen[0].locationInWindow, (Point{60, 30}));
    EXPECT_EQ(seen[0].modifierFlags, modifier::option | modifier::command);
    EXPECT_EQ(seen[0].windowNumber, panel->windowNumber());
    ASSERT_EQ(item->seen.size(), 1u);

    // Key_Enter is the numeric pad's key and Key_Return the main one, so the code has to be
    // keypadEnter, and the pad flag is kept.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    QCoreApplication::sendEvent(window, &enter);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].keyCode, keycode::keypadEnter);
    EXPECT_EQ(seen[1].modifierFlags, modifier::numericPad);

    swallow = true;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(60, 10), QPointF(60, 10),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &release);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(item->seen.size(), 1u) << "a swallowed release never reaches the view";
}

// A key press names its key by the key's place, whatever character it types: the letters, the
// function keys, the editing keys and the main block's punctuation with Shift held or not, while
// the numeric pad's keys and keys of no place keep the code of no key.
TEST(KeyEventFromQt, NamesEveryKeyACombinationCanHoldByItsPlace) {
    // One Qt press and what it must turn into. Minus and Underscore share code 27 because they sit
    // on one key, while Minus with the keypad modifier gives 0xFFFF. That value, not 0, marks a
    // key without a code, since 0 is the code of A.
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::uint16_t code;
        std::uint64_t flags;
    };
    const Case cases[] = {
        {Qt::Key_O, Qt::ControlModifier | Qt::AltModifier, 31,
         modifier::control | modifier::option},
        {Qt::Key_O, Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier, 31,
         modifier::shift | modifier::option | modifier::command},
        {Qt::Key_A, Qt::NoModifier, 0, 0},
        {Qt::Key_K, Qt::NoModifier, 40, 0},
        {Qt::Key_Z, Qt::NoModifier, 6, 0},
        {Qt::Key_F1, Qt::NoModifier, 122, 0},
        {Qt::Key_F9, Qt::NoModifier, 101, 0},
        {Qt::Key_F12, Qt::MetaModifier, 111, modifier::command},
        {Qt::Key_Exclam, Qt::ShiftModifier, 18, modifier::shift},
        {Qt::Key_ParenRight, Qt::ShiftModifier, 29, modifier::shift},
        {Qt::Key_Minus, Qt::NoModifier, 27, 0},
        {Qt::Key_Underscore, Qt::ShiftModifier, 27, modifier::shift},
        {Qt::Key_Question, Qt::ShiftModifier, 44, modifier::shift},
        {Qt::Key_PageDown, Qt::NoModifier, 121, 0},
        {Qt::Key_Backspace, Qt::NoModifier, 51, 0},
        {Qt::Key_Minus, Qt::KeypadModifier, 0xFFFF, modifier::numericPad},
        {Qt::Key_5, Qt::KeypadModifier, 0xFFFF, modifier::numericPad},
        {Qt::Key_VolumeUp, Qt::NoModifier, 0xFFFF, 0},
    };
    for (const auto& c : cases) {
        // This constructor carries no native scan code, so the translation has only the Qt key and
        // the modifiers to go by.
        const QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        const auto event = keyEventFromQt(press);
        ASSERT_TRUE(event) << c.key;
        EXPECT_EQ(event->type, EventType::keyDown);
        EXPECT_EQ(event->keyCode, c.code) << "Qt key " << c.key;
        EXPECT_EQ(event->modifierFlags, c.flags) << "Qt key " << c.key;
    }
}

TEST_F(EventMonitorTest, ThePointerIsReadBottomLeftOnThePrimaryScreen) {
    // The primary screen is 700 points high: 650 from the top is 50 from the bottom.
    QCursor::setPos(100, 650);
    EXPECT_EQ(EventMonitors::shared().mouseLocation(), (Point{100, 50}));
    // A reader set here replaces the cursor position, and an empty one brings the real cursor
    // back. Without the reset, later tests would read (7, 8).
    EventMonitors::shared().setMouseLocationReader([] { return Point{7, 8}; });
    EXPECT_EQ(EventMonitors::shared().mouseLocation(), (Point{7, 8}));
    EventMonitors::shared().setMouseLocationReader({});
    EXPECT_EQ(EventMonitors::shared().mouseLocation(), (Point{100, 50}));
}

TEST_F(EventMonitorTest, ThePointerIsWarpedToABottomLeftPoint) {
    warpPointer(Point{120, 30});
    EXPECT_EQ(QCursor::pos(), QPoint(120, 670));
    EXPECT_EQ(EventMonitors::shared().mouseLocation(), (Point{120, 30}));
    // A coordinate that is not a number leaves the pointer where it was.
    warpPointer(Point{std::nan(""), 5});
    EXPECT_EQ(EventMonitors::shared().mouseLocation(), (Point{120, 30}));
}

TEST(WheelTranslatorTest, NotchesAreLineStepsFractionsAddUpAndPausesMarkNewGestures) {
    using In = WheelTranslator::Input;
    using Phase = WheelTranslator::QtPhase;
    // One translator is used throughout, since it carries part notches and the timing of precise
    // input from call to call. The order of the calls and of the cases therefore matters.
    WheelTranslator wheel;
    // A whole notch is one line.
    auto out = wheel.translate(In{0, 120});
    ASSERT_TRUE(out);
    EXPECT_EQ(out->deltaY, 1.0);
    EXPECT_FALSE(out->precise);
    // Two half notches make one step, on the second.
    EXPECT_FALSE(wheel.translate(In{0, -60}));
    out = wheel.translate(In{0, -60});
    ASSERT_TRUE(out);
    // -60 and -60 add up to -120, one notch the other way; the full notch before them left nothing
    // over to disturb the sum.
    EXPECT_EQ(out->deltaY, -1.0);
    // Precise deltas: a new gesture after a pause, a continuing one within it.
    struct Case {
        In in;
        unsigned phase;
        unsigned momentum;
    };
    const Case cases[] = {
        {In{0, 0, 0, 5.0, Phase::none, false, 10.0}, scrollphase::began, 0},
        {In{0, 0, 0, 5.0, Phase::none, false, 10.1}, scrollphase::changed, 0},
        {In{0, 0, 0, 5.0, Phase::none, false, 10.5}, scrollphase::began, 0},
        {In{0, 0, 0, 2.0, Phase::begin, false, 10.6}, scrollphase::began, 0},
        {In{0, 0, 0, 2.0, Phase::update, false, 10.7}, scrollphase::changed, 0},
        {In{0, 0, 0, 0.0, Phase::end, false, 10.8}, scrollphase::ended, 0},
        {In{0, 0, 0, 1.0, Phase::momentum, true, 10.9}, 0, scrollphase::changed},
    };
    // Without a Qt phase the gaps decide: 10.0 begins, 10.1 is 0.1 later and continues, 10.5 is
    // 0.4 later and begins again. Qt's own begin at 10.6 wins although only 0.1 has passed.
    for (const auto& c : cases) {
        const auto o = wheel.translate(c.in);
        // The end carries a delta of 0.0 and still has to give a result, or the end of the gesture
        // would go unreported.
        ASSERT_TRUE(o);
        EXPECT_TRUE(o->precise);
        EXPECT_EQ(o->deltaY, c.in.pixelDeltaY);
        EXPECT_EQ(o->phase, c.phase) << c.in.timestamp;
        // Momentum input reports 0 as its phase and puts its state here instead; for the other
        // cases this stays 0.
        EXPECT_EQ(o->momentumPhase, c.momentum) << c.in.timestamp;
        EXPECT_EQ(o->inverted, c.in.inverted);
    }
}

} // namespace
} // namespace vorlane::platform
