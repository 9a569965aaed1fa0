// A global monitor on a real X server: the raw input source, through the adapter, feeds
// EventMonitors, which sees another program's key press once and nothing aimed at our panel.
#include "Hosting/Input/X11GlobalEventSource.h"
#include "Platform/Scheduling/QtExecutor.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/Panel.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

// Last: Xlib's macros would break the headers above.
#include <X11/Xlib.h>

namespace vorlane {
namespace {

using Clock = std::chrono::steady_clock;
using platform::Event;
using platform::eventMask;
using platform::EventType;

bool waitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    const auto deadline = Clock::now() + limit;
    // Wakes the wait now and then, so the limit holds when nothing else comes.
    QTimer tick;
    tick.start(50);
    while (!done()) {
        if (Clock::now() > deadline) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

bool run(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

TEST(GlobalEventX11Test, AGlobalMonitorSeesAnotherProgramsKeyOnceAndNothingAimedAtOurPanel) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
        << "run through scripts/with-x11-desktop";
    platform::QtExecutor executor;
    const auto input = platform::x11::X11GlobalInputSource::start(executor);
    ASSERT_TRUE(input);
    auto& monitors = platform::EventMonitors::shared();
    monitors.setGlobalSource(std::make_shared<X11GlobalEventSource>(
        input, [] { return double(QGuiApplication::primaryScreen()->geometry().height()); }));
    std::vector<Event> seen;
    const auto monitor = monitors.addGlobalMonitor(
        eventMask(EventType::keyDown) | eventMask(EventType::keyUp) |
            eventMask(EventType::leftMouseDown) | eventMask(EventType::leftMouseUp),
        [&](const Event& event) { seen.push_back(event); });
    const auto count = [&](EventType type) {
        return std::count_if(seen.begin(), seen.end(),
                             [&](const Event& event) { return event.type == type; });
    };

    // Another program's window.
    QProcess other;
    other.start(VORLANE_X11_TEST_CLIENT, {"--title", "Typed into"});
    ASSERT_TRUE(other.waitForReadyRead(10000));
    const auto line = other.readLine().trimmed().toStdString();
    ASSERT_EQ(line.rfind("window ", 0), 0u) << line;
    const auto otherWindow = std::stoull(line.substr(7));

    // Our own panel, with a button that shows a click reached it.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const int rootHeight = DisplayHeight(display, DefaultScreen(display));
    platform::PanelStyle style;
    style.opaque = true;
    platform::Panel panel(style, platform::Rect{{100, 100}, {200, 60}});
    int clicks = 0;
    auto button = std::make_shared<platform::Button>(platform::Rect{{0, 0}, {200, 60}});
    button->setAction([&] { ++clicks; });
    panel.contentView()->addSubview(button);
    panel.orderFront();
    const auto panelWindow = panel.windowNumber();
    EXPECT_TRUE(waitUntil([&] {
        XWindowAttributes attributes;
        return XGetWindowAttributes(display, Window(panelWindow), &attributes) &&
               attributes.map_state == IsViewable;
    }));
    XCloseDisplay(display);

    // Aimed at our panel: a key while it has the focus, and a click on it.
    ASSERT_TRUE(run("xdotool windowfocus --sync " + std::to_string(panelWindow)));
    ASSERT_TRUE(run("xdotool key space"));
    ASSERT_TRUE(run("xdotool mousemove 200 " + std::to_string(rootHeight - 130) + " click 1"));
    ASSERT_TRUE(waitUntil([&] { return clicks == 1; })) << "the click never reached the panel";

    // Aimed at the other program.
    ASSERT_TRUE(run("xdotool windowactivate --sync " + std::to_string(otherWindow)));
    ASSERT_TRUE(run("xdotool key Escape"));
    // Raw events arrive in order: once Escape's release is here, the earlier ones would be too.
    ASSERT_TRUE(waitUntil([&] { return count(EventType::keyUp) >= 1; }));
    QCoreApplication::processEvents();

    EXPECT_EQ(count(EventType::keyDown), 1);
    EXPECT_EQ(count(EventType::keyUp), 1);
    EXPECT_EQ(count(EventType::leftMouseDown), 0);
    for (const auto& event : seen) {
        EXPECT_NE(event.windowNumber, panelWindow);
    }
    const auto down = std::find_if(seen.begin(), seen.end(), [](const Event& event) {
        return event.type == EventType::keyDown;
    });
    ASSERT_NE(down, seen.end());
    EXPECT_EQ(down->keyCode, platform::keycode::escape);
    EXPECT_EQ(down->windowNumber, otherWindow);

    monitor->dispose();
    monitors.setGlobalSource(nullptr);
    other.kill();
    other.waitForFinished(5000);
}

// A widget window of ours that no one registered with the monitors, as the settings window is:
// the desktop's copy of a key typed into it is left out by the raw source itself, so a bar
// command bound to the key runs once, from the window's own handling, not twice.
class KeyCountingWindow : public QWidget {
public:
    // Return presses; the modifiers held with it come as presses of their own.
    int presses = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return) {
            ++presses;
        }
        event->accept();
    }
};

TEST(GlobalEventX11Test, AKeyTypedIntoAnUnregisteredWindowOfOursNeverReachesAGlobalMonitor) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
        << "run through scripts/with-x11-desktop";
    platform::QtExecutor executor;
    const auto input = platform::x11::X11GlobalInputSource::start(executor);
    ASSERT_TRUE(input);
    auto& monitors = platform::EventMonitors::shared();
    monitors.setGlobalSource(std::make_shared<X11GlobalEventSource>(
        input, [] { return double(QGuiApplication::primaryScreen()->geometry().height()); }));
    std::vector<Event> seen;
    const auto monitor =
        monitors.addGlobalMonitor(eventMask(EventType::keyDown) | eventMask(EventType::keyUp),
                                  [&](const Event& event) { seen.push_back(event); });
    int moves = 0;
    const auto pointerMonitor =
        monitors.addGlobalMonitor(eventMask(EventType::mouseMoved), [&](const Event&) { ++moves; });

    QProcess other;
    other.start(VORLANE_X11_TEST_CLIENT, {"--title", "Typed into later"});
    ASSERT_TRUE(other.waitForReadyRead(10000));
    const auto line = other.readLine().trimmed().toStdString();
    ASSERT_EQ(line.rfind("window ", 0), 0u) << line;
    const auto otherWindow = std::stoull(line.substr(7));

    KeyCountingWindow window;
    window.setWindowTitle(QStringLiteral("Ours, unregistered"));
    window.resize(200, 100);
    window.show();
    const auto ours = static_cast<std::uint64_t>(window.winId());
    ASSERT_FALSE(monitors.isOwnWindow(ours)) << "the monitors' own check must not be what drops it";
    ASSERT_TRUE(run("xdotool windowactivate --sync " + std::to_string(ours) +
                    " || xdotool windowfocus --sync " + std::to_string(ours)));
    ASSERT_TRUE(run("xdotool key alt+shift+super+Return"));
    ASSERT_TRUE(waitUntil([&] { return window.presses >= 1; }))
        << "the key never reached our window";
    // The source asks where each raw event went when it gets to it, in the order they came: the
    // focus is moved away only once the keys are answered, or they would be taken for the other
    // window's. A move of the pointer off our window comes after the keys, and is told once it
    // is answered (moved twice, so that it moves though it stood there already).
    const QRect ourFrame = window.frameGeometry();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint away = ourFrame.contains(screen.bottomRight() - QPoint(4, 4))
                            ? screen.topLeft() + QPoint(4, 4)
                            : screen.bottomRight() - QPoint(4, 4);
    ASSERT_TRUE(run("xdotool mousemove " + std::to_string(away.x()) + " " +
                    std::to_string(away.y()) + " mousemove_relative 1 1"));
    ASSERT_TRUE(waitUntil([&] { return moves > 0; })) << "the pointer's move was never told";

    // Raw events arrive in order: once the other program's Escape is here, the earlier ones
    // would be too.
    ASSERT_TRUE(run("xdotool windowactivate --sync " + std::to_string(otherWindow)));
    ASSERT_TRUE(run("xdotool key Escape"));
    ASSERT_TRUE(waitUntil([&] {
        return std::any_of(seen.begin(), seen.end(), [](const Event& event) {
            return event.type == EventType::keyUp && event.keyCode == platform::keycode::escape;
        });
    }));
    QCoreApplication::processEvents();

    for (const auto& event : seen) {
        EXPECT_NE(event.keyCode, platform::keycode::returnKey) << "a copy of our own key arrived";
        EXPECT_NE(event.windowNumber, ours);
    }
    EXPECT_EQ(window.presses, 1);

    monitor->dispose();
    pointerMonitor->dispose();
    monitors.setGlobalSource(nullptr);
    other.kill();
    other.waitForFinished(5000);
}

} // namespace
} // namespace vorlane
