// Panels on a real X server with a window manager (scripts/with-x11-desktop starts both). Every
// wait is for an event, bounded by a time limit.
#include "Platform/UI/Controls.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/Panel.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <poll.h>
#include <xcb/xcb.h>

namespace vorlane::platform {
namespace {

using Clock = std::chrono::steady_clock;

class PanelX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "run through scripts/with-x11-desktop";
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        root = DefaultRootWindow(display);
        // Desktop switches and the window manager's changes wake the waits below.
        XSelectInput(display, root, PropertyChangeMask | SubstructureNotifyMask);
        rootHeight = DisplayHeight(display, DefaultScreen(display));
    }
    void TearDown() override {
        for (Window window : ownWindows) {
            XDestroyWindow(display, window);
        }
        if (display) {
            XCloseDisplay(display);
        }
    }

    // Handles both connections' events until `done` holds or the limit passes.
    bool waitUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        const auto deadline = Clock::now() + limit;
        auto* qtConnection =
            qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        while (true) {
            QCoreApplication::processEvents();
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
                events.push_back(event);
            }
            if (done()) {
                return true;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                return false;
            }
            pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0},
                             {xcb_get_file_descriptor(qtConnection), POLLIN, 0}};
            poll(fds, 2, int(left.count()));
        }
    }

    Atom atom(const char* name) { return XInternAtom(display, name, False); }

    std::vector<unsigned long> property(Window window, const char* name, Atom type) {
        Atom actualType;
        int format;
        unsigned long count;
        unsigned long after;
        unsigned char* data = nullptr;
        std::vector<unsigned long> values;
        if (XGetWindowProperty(display, window, atom(name), 0, 1024, False, type, &actualType,
                               &format, &count, &after, &data) == Success &&
            data && format == 32) {
            const auto* longs = reinterpret_cast<const unsigned long*>(data);
            values.assign(longs, longs + count);
        }
        if (data) {
            XFree(data);
        }
        return values;
    }

    bool hasState(Window window, const char* state) {
        const auto states = property(window, "_NET_WM_STATE", XA_ATOM);
        return std::find(states.begin(), states.end(), atom(state)) != states.end();
    }

    bool supports(const char* hint) {
        const auto hints = property(root, "_NET_SUPPORTED", XA_ATOM);
        return std::find(hints.begin(), hints.end(), atom(hint)) != hints.end();
    }

    std::string stateNames(Window window) {
        std::string names;
        for (const auto value : property(window, "_NET_WM_STATE", XA_ATOM)) {
            char* name = XGetAtomName(display, Atom(value));
            names += std::string(name ? name : "?") + " ";
            if (name) {
                XFree(name);
            }
        }
        return names;
    }

    bool isViewable(Window window) {
        XWindowAttributes attributes;
        return XGetWindowAttributes(display, window, &attributes) &&
               attributes.map_state == IsViewable;
    }

    // The window's outer corner on the root, top left, and its size.
    XRectangle placed(Window window) {
        int x = 0;
        int y = 0;
        Window child;
        XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
        XWindowAttributes attributes;
        XGetWindowAttributes(display, window, &attributes);
        return {short(x), short(y), (unsigned short)(attributes.width),
                (unsigned short)(attributes.height)};
    }

    // A plain window outside the window manager's hands, taking clicks, at a top-left place.
    Window clickTarget(int x, int y, int width, int height) {
        XSetWindowAttributes attributes;
        attributes.override_redirect = True;
        attributes.background_pixel = WhitePixel(display, DefaultScreen(display));
        attributes.event_mask = ButtonPressMask | StructureNotifyMask;
        const Window window = XCreateWindow(
            display, root, x, y, unsigned(width), unsigned(height), 0, CopyFromParent, InputOutput,
            CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
        ownWindows.push_back(window);
        XMapWindow(display, window);
        // At the bottom of the stack, so that every panel shown later lies above it.
        XLowerWindow(display, window);
        XFlush(display);
        EXPECT_TRUE(waitUntil([&] { return isViewable(window); }));
        return window;
    }

    bool pressedOn(Window window) const {
        return std::any_of(events.begin(), events.end(), [&](const XEvent& event) {
            return event.type == ButtonPress && event.xbutton.window == window;
        });
    }

    // Clicks at a top-left root position through the XTEST extension, as a user would.
    static void click(int x, int y) {
        const std::string command =
            "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    // Shows a panel and waits until the window manager has mapped it.
    void show(Panel& panel) {
        const auto id = Window(panel.windowNumber());
        XSelectInput(display, id, StructureNotifyMask | PropertyChangeMask);
        XFlush(display);
        panel.orderFront();
        ASSERT_TRUE(waitUntil([&] { return isViewable(id); })) << "the panel was never mapped";
    }

    Display* display = nullptr;
    Window root = 0;
    int rootHeight = 0;
    std::vector<Window> ownWindows;
    std::vector<XEvent> events;
};

TEST_F(PanelX11Test, AppearsAtItsFrameOnEveryDesktopAndOutOfTheTaskbar) {
    Panel panel(PanelStyle{}, Rect{{100, 50}, {400, 40}});
    show(panel);
    const auto id = Window(panel.windowNumber());
    const XRectangle expected{100, short(rootHeight - 50 - 40), 400, 40};
    ASSERT_TRUE(waitUntil([&] {
        const auto at = placed(id);
        return at.x == expected.x && at.y == expected.y && at.width == expected.width &&
               at.height == expected.height;
    })) << "placed at "
        << placed(id).x << "," << placed(id).y << " " << placed(id).width << "x"
        << placed(id).height;

    // A manager without the sticky state (openbox) says "every desktop" by desktop 0xFFFFFFFF
    // alone; the desktop switch below checks that it acts on it.
    const bool sticky = supports("_NET_WM_STATE_STICKY");
    EXPECT_TRUE(waitUntil([&] {
        return hasState(id, "_NET_WM_STATE_SKIP_TASKBAR") &&
               hasState(id, "_NET_WM_STATE_SKIP_PAGER") &&
               (!sticky || hasState(id, "_NET_WM_STATE_STICKY"));
    })) << stateNames(id);
    // Xlib hands 32-bit properties out as longs, sign-extended.
    const auto desktop = property(id, "_NET_WM_DESKTOP", XA_CARDINAL);
    ASSERT_EQ(desktop.size(), 1u);
    EXPECT_EQ(std::uint32_t(desktop[0]), 0xFFFFFFFFu);

    // On another desktop it is still shown, where an ordinary managed window is not.
    const Window ordinary = XCreateSimpleWindow(display, root, 0, 0, 50, 50, 0, 0, 0);
    ownWindows.push_back(ordinary);
    XSelectInput(display, ordinary, StructureNotifyMask);
    XMapWindow(display, ordinary);
    XFlush(display);
    ASSERT_TRUE(waitUntil([&] { return isViewable(ordinary); }));
    ASSERT_EQ(std::system("xdotool set_desktop 2"), 0);
    ASSERT_TRUE(waitUntil([&] {
        return property(root, "_NET_CURRENT_DESKTOP", XA_CARDINAL) ==
                   std::vector<unsigned long>{2} &&
               !isViewable(ordinary);
    }));
    EXPECT_TRUE(isViewable(id));
    ASSERT_EQ(std::system("xdotool set_desktop 0"), 0);
    ASSERT_TRUE(waitUntil([&] {
        return property(root, "_NET_CURRENT_DESKTOP", XA_CARDINAL) ==
                   std::vector<unsigned long>{0} &&
               isViewable(ordinary);
    }));
}

TEST_F(PanelX11Test, OrdersJustAboveAnotherWindow) {
    PanelStyle style;
    style.level = WindowLevel::normal;
    Panel first(style, Rect{{700, 100}, {100, 40}});
    Panel second(style, Rect{{750, 120}, {100, 40}});
    show(first);
    show(second);
    const auto a = first.windowNumber();
    const auto b = second.windowNumber();
    // The manager's stacking list runs from the bottom up.
    auto above = [&](std::uint64_t upper, std::uint64_t lower) {
        const auto stack = property(root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
        const auto u = std::find(stack.begin(), stack.end(), upper);
        const auto l = std::find(stack.begin(), stack.end(), lower);
        return u != stack.end() && l != stack.end() && u > l;
    };
    ASSERT_TRUE(waitUntil([&] { return above(b, a); }));
    first.orderAbove(b);
    EXPECT_TRUE(waitUntil([&] { return above(a, b); }));
    second.orderAbove(a);
    EXPECT_TRUE(waitUntil([&] { return above(b, a); }));
}

TEST_F(PanelX11Test, APanelIgnoringTheMouseLetsAClickReachTheWindowBelow) {
    const Window below = clickTarget(300, 300, 200, 100);
    for (const bool ignores : {false, true}) {
        events.clear();
        PanelStyle style;
        style.opaque = true;
        style.ignoresMouse = ignores;
        // Top left (320, 320) on the root, over the window below.
        Panel panel(style, Rect{{320, double(rootHeight - 320 - 40)}, {100, 40}});
        int actions = 0;
        auto button = std::make_shared<Button>(Rect{{0, 0}, {100, 40}});
        button->setAction([&] { ++actions; });
        panel.contentView()->addSubview(button);
        show(panel);
        click(350, 340);
        if (ignores) {
            EXPECT_TRUE(waitUntil([&] { return pressedOn(below); }));
            EXPECT_EQ(actions, 0);
        } else {
            // The control: the same click on a panel that takes the mouse stays with it.
            EXPECT_TRUE(waitUntil([&] { return actions == 1; }));
            EXPECT_FALSE(pressedOn(below));
        }
        panel.orderOut();
    }
}

// A press the server made while the panel still stood where it was, handled after the panel has
// asked to grow upward (the bar grows on hover just before the press comes): its content is laid
// out in the new frame already, so the press counts where the pointer is on the screen, not where
// it was against the window's old top.
TEST_F(PanelX11Test, APressMadeBeforeTheWindowTookItsNewFrameCountsWhereThePointerIs) {
    PanelStyle style;
    style.opaque = true;
    // Top left (320, 320) on the root; then 8 points taller, the bottom kept.
    const double bottom = double(rootHeight - 320 - 40);
    Panel panel(style, Rect{{320, bottom}, {100, 40}});
    show(panel);
    std::vector<Event> presses;
    const auto monitor = EventMonitors::shared().addLocalMonitor(
        eventMask(EventType::leftMouseDown), [&](const Event& event) -> std::optional<Event> {
            presses.push_back(event);
            return event;
        });
    ASSERT_EQ(std::system("xdotool mousemove 350 340"), 0);
    // xdotool's press is made by the server before it ends, against the window as it stands.
    ASSERT_EQ(std::system("xdotool mousedown 1"), 0);
    panel.setFrame(Rect{{320, bottom}, {100, 48}});
    EXPECT_TRUE(waitUntil([&] { return !presses.empty(); })) << "the press never came";
    ASSERT_EQ(std::system("xdotool mouseup 1"), 0);
    ASSERT_FALSE(presses.empty());
    // 28 points below the new top, 20 above the bottom; against the old top it read 28.
    EXPECT_EQ(presses.front().locationInWindow.x, 30);
    EXPECT_EQ(presses.front().locationInWindow.y, 20);
    monitor->dispose();
    panel.orderOut();
}

TEST_F(PanelX11Test, AClearPanelWithoutACompositorIsCutToWhatItDraws) {
    // Away from the middle of the screen, where the manager's desktop popup shows after a switch.
    const Window below = clickTarget(100, 550, 300, 200);
    PanelStyle style;
    style.opaque = false;
    Panel panel(style, Rect{{120, double(rootHeight - 570 - 100)}, {200, 100}});
    int actions = 0;
    auto tile = std::make_shared<Button>(Rect{{0, 0}, {40, 40}});
    tile->layer()->setBackgroundColor(SRGBColor{1, 0, 0, 1});
    tile->setAction([&] { ++actions; });
    panel.contentView()->addSubview(tile);
    show(panel);
    EXPECT_TRUE(panel.isShapeMasked());
    const auto id = Window(panel.windowNumber());
    EXPECT_TRUE(waitUntil([&] {
        const auto at = placed(id);
        return at.x == 120 && at.y == 570;
    })) << placed(id).x
        << "," << placed(id).y;

    int count = 0;
    int ordering = 0;
    XRectangle* rects = XShapeGetRectangles(display, Window(panel.windowNumber()), ShapeBounding,
                                            &count, &ordering);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(rects[0].x, 0);
    EXPECT_EQ(rects[0].y, 60);
    EXPECT_EQ(rects[0].width, 40);
    EXPECT_EQ(rects[0].height, 40);
    XFree(rects);

    // The shape follows what is drawn (shape changes are told to this connection as events).
    auto shapeStartsAt = [&](short x) {
        int n = 0;
        int order = 0;
        XRectangle* got = XShapeGetRectangles(display, id, ShapeBounding, &n, &order);
        const bool at = n == 1 && got[0].x == x;
        if (got) {
            XFree(got);
        }
        return at;
    };
    XShapeSelectInput(display, id, ShapeNotifyMask);
    tile->setFrame({{100, 0}, {40, 40}});
    panel.display();
    EXPECT_TRUE(waitUntil([&] { return shapeStartsAt(100); }));
    tile->setFrame({{0, 0}, {40, 40}});
    panel.display();
    EXPECT_TRUE(waitUntil([&] { return shapeStartsAt(0); }));

    // The undrawn part lets the click through; the drawn tile takes it.
    click(220, 590);
    EXPECT_TRUE(waitUntil([&] { return pressedOn(below); }));
    events.clear();
    click(130, 660);
    EXPECT_TRUE(waitUntil([&] { return actions == 1; }));
    EXPECT_FALSE(pressedOn(below));
}

} // namespace
} // namespace vorlane::platform
