// The bar surface on a real X server with a window manager and no compositing manager
// (scripts/with-x11-desktop starts Xvfb and openbox): the panel shows only once allowed and
// shown, slides off its edge and back, is cut to nothing rather than drawn black while
// alpha-hidden, takes the keyboard-access hotkey wherever the focus is and then the arrows, and
// the space reserver clamps an xterm out of the bar's strip; the hover tower's panel shows on
// every desktop without taking the focus, its corners cut by its shape. Every wait is for an event,
// bounded by a time limit.
#include "Engine/Geometry/BarGeometry.h"
#include "Engine/Geometry/SpaceReserver.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/Scheduling/QtExecutor.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/Transaction.h"
#include "Platform/X11/X11Desktop.h"
#include "Platform/X11/X11GlobalHotkeys.h"
#include "Vorlane/Surface/BarPanelSubstrate.h"
#include "Vorlane/Towers/HoverTower.h"
#include "tests/PlatformX11/ChildProcess.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using platform::Rect;
using test_support::ChildProcess;
using SteadyClock = std::chrono::steady_clock;

constexpr DockEdge bottomEdge{Orientation::horizontal, CrossSide::end};
constexpr double thickness = 48;
constexpr std::uint64_t shipped = kKeyboardAccessModifierFlags;

class SurfaceX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "run through scripts/with-x11-desktop";
        platform::setMainExecutor(&executor);
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        root = DefaultRootWindow(display);
        width = DisplayWidth(display, DefaultScreen(display));
        height = DisplayHeight(display, DefaultScreen(display));
        screen = ScreenMetrics{Rect{{0, 0}, {double(width), double(height)}},
                               Rect{{0, 0}, {double(width), double(height)}}};
        XSelectInput(display, root, PropertyChangeMask | SubstructureNotifyMask);
        XFlush(display);
    }
    void TearDown() override {
        clients.clear();
        for (Window window : ownWindows) {
            XDestroyWindow(display, window);
        }
        if (display) {
            XCloseDisplay(display);
        }
        platform::setMainExecutor(nullptr);
    }

    // Runs the program's event loop, and reads this test's own connection, until `done` holds
    // or the limit passes. The loop wakes for Qt's events, our executor's work, and the test
    // connection's events.
    bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
        const auto deadline = SteadyClock::now() + limit;
        QSocketNotifier notifier(ConnectionNumber(display), QSocketNotifier::Read);
        // Wakes the wait now and then, so the limit holds when nothing else comes: a single
        // timer for the whole limit may fire a little early, and the wait would then never end.
        QTimer tick;
        tick.start(50);
        while (true) {
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
                events.push_back(event);
            }
            if (done()) {
                return true;
            }
            if (SteadyClock::now() >= deadline) {
                return false;
            }
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }

    // Everything Qt's connection asked for has reached the server.
    static void syncQt() {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        Display* qtDisplay = x11 ? x11->display() : nullptr;
        if (qtDisplay) {
            XSync(qtDisplay, False);
        }
    }

    Atom atom(const char* name) { return XInternAtom(display, name, False); }

    bool isViewable(Window window) {
        XWindowAttributes attributes;
        return XGetWindowAttributes(display, window, &attributes) &&
               attributes.map_state == IsViewable;
    }

    // The window's outer corner on the root (top left) and its size.
    XRectangle placed(Window window) {
        int x = 0;
        int y = 0;
        Window child;
        XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        return {short(x), short(y), (unsigned short)(attributes.width),
                (unsigned short)(attributes.height)};
    }

    Window focus() {
        Window window = 0;
        int revert = 0;
        XGetInputFocus(display, &window, &revert);
        return window;
    }

    std::string title(Window window) {
        char* name = nullptr;
        std::string text;
        if (XFetchName(display, window, &name) && name) {
            text = name;
            XFree(name);
        }
        return text;
    }

    // The window or one of its ancestors below the root carries the title.
    bool titled(Window window, const std::string& wanted) {
        while (window != 0 && window != root && window != PointerRoot) {
            if (title(window) == wanted) {
                return true;
            }
            Window rootReturn;
            Window parent = 0;
            Window* children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(display, window, &rootReturn, &parent, &children, &count)) {
                return false;
            }
            if (children) {
                XFree(children);
            }
            window = parent;
        }
        return false;
    }

    // A white window outside the window manager's hands at the bottom of the stack, taking
    // clicks, at a top-left place.
    Window backdrop(int x, int y, int w, int h) {
        XSetWindowAttributes attributes;
        attributes.override_redirect = True;
        attributes.background_pixel = WhitePixel(display, DefaultScreen(display));
        attributes.event_mask = ButtonPressMask | ExposureMask | StructureNotifyMask;
        const Window window = XCreateWindow(
            display, root, x, y, unsigned(w), unsigned(h), 0, CopyFromParent, InputOutput,
            CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
        ownWindows.push_back(window);
        XMapWindow(display, window);
        XLowerWindow(display, window);
        XFlush(display);
        EXPECT_TRUE(waitUntil([&] { return isViewable(window); }));
        return window;
    }

    // Whether every pixel of a root rectangle (top left) is white.
    bool allWhite(int x, int y, int w, int h) {
        XImage* image =
            XGetImage(display, root, x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
        if (!image) {
            return false;
        }
        bool white = true;
        for (int row = 0; row < h && white; ++row) {
            for (int column = 0; column < w && white; ++column) {
                white = (XGetPixel(image, column, row) & 0xFFFFFF) == 0xFFFFFF;
            }
        }
        XDestroyImage(image);
        return white;
    }

    bool pressedOn(Window window) const {
        for (const auto& event : events) {
            if (event.type == ButtonPress && event.xbutton.window == window) {
                return true;
            }
        }
        return false;
    }

    static bool xdotool(const std::string& arguments) {
        return std::system(("xdotool " + arguments).c_str()) == 0;
    }

    std::unique_ptr<BarPanelSubstrate>
    makeSubstrate(std::function<bool()> allowed,
                  std::shared_ptr<platform::GlobalHotkeys> hotkeys = nullptr) {
        BarPanelSubstrate::Services services;
        services.displayAllowed = std::move(allowed);
        services.hotkeys = std::move(hotkeys);
        return std::make_unique<BarPanelSubstrate>(bottomEdge, screen, thickness, services);
    }

    // Shows the substrate and waits until the window manager mapped it at the bottom edge.
    void showAtBottom(BarPanelSubstrate& substrate) {
        const auto id = Window(substrate.windowNumber());
        substrate.show();
        ASSERT_TRUE(waitUntil([&] {
            const auto at = placed(id);
            return isViewable(id) && at.y == height - int(thickness) && at.width == width;
        })) << "placed at "
            << placed(id).x << "," << placed(id).y;
    }

    // Starts an xterm with a title and waits until the window manager gave it the focus.
    void startFocusedTerminal(const std::string& name) {
        clients.push_back(
            std::make_unique<ChildProcess>(std::vector<std::string>{"xterm", "-title", name}));
        ASSERT_TRUE(waitUntil([&] { return titled(focus(), name); }, 10000ms))
            << "the terminal never took the focus";
    }

    platform::QtExecutor executor;
    Display* display = nullptr;
    Window root = 0;
    int width = 0;
    int height = 0;
    ScreenMetrics screen;
    std::vector<Window> ownWindows;
    std::vector<XEvent> events;
    std::vector<std::unique_ptr<ChildProcess>> clients;
};

TEST_F(SurfaceX11Test, ThePanelShowsOnlyOnceAllowedAndShown) {
    bool allowed = false;
    const auto substrate = makeSubstrate([&] { return allowed; });
    const auto id = Window(substrate->windowNumber());
    syncQt();
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(display, id, atom("_NET_WM_WINDOW_TYPE"), 0, 16, False, XA_ATOM,
                                 &type, &format, &count, &after, &data),
              Success);
    ASSERT_TRUE(data && count > 0);
    EXPECT_EQ(reinterpret_cast<unsigned long*>(data)[0], atom("_NET_WM_WINDOW_TYPE_DOCK"))
        << "a bar of the desktop";
    XFree(data);
    EXPECT_FALSE(isViewable(id)) << "a new panel is withdrawn";
    substrate->show();
    syncQt();
    EXPECT_FALSE(isViewable(id)) << "shown before display was allowed";
    EXPECT_FALSE(substrate->concealment().isWithdrawn);
    allowed = true;
    showAtBottom(*substrate);
    substrate->hide();
    EXPECT_TRUE(waitUntil([&] { return !isViewable(id); }));
}

TEST_F(SurfaceX11Test, SlidesOffItsEdgeAndBack) {
    const auto substrate = makeSubstrate([] { return true; });
    const auto id = Window(substrate->windowNumber());
    showAtBottom(*substrate);
    platform::Transaction::begin();
    platform::Transaction::setAnimationDuration(platform::seconds(0.15));
    substrate->enableAutoHide(bottomEdge, screen, true);
    platform::Transaction::commit();
    EXPECT_TRUE(waitUntil([&] { return placed(id).y == height; }))
        << "at " << placed(id).y << " instead of just below the screen";
    EXPECT_TRUE(isViewable(id)) << "slid, not withdrawn";
    platform::Transaction::begin();
    platform::Transaction::setAnimationDuration(platform::seconds(0.15));
    substrate->revealForPointerAtEdge(true);
    platform::Transaction::commit();
    EXPECT_TRUE(waitUntil([&] { return placed(id).y == height - int(thickness); }))
        << "at " << placed(id).y;
}

TEST_F(SurfaceX11Test, AlphaHiddenIsCutToNothingAndLetsClicksThrough) {
    const int y = height - int(thickness);
    const Window beneath = backdrop(0, y, width, int(thickness));
    const auto substrate = makeSubstrate([] { return true; });
    // A floor fill of the full tint, so that it cannot pass for the white window beneath.
    substrate->setSurfaceTint(CodableColor{0.8, 0.1, 0.1, 1}, 1);
    showAtBottom(*substrate);
    ASSERT_TRUE(waitUntil([&] { return !allWhite(200, y + 10, 40, 20); }))
        << "the bar never painted its floor fill";

    substrate->setAlphaHidden(true);
    EXPECT_TRUE(substrate->panel().isShapeMasked());
    EXPECT_TRUE(waitUntil([&] { return allWhite(200, y + 10, 40, 20); }))
        << "without a compositing manager a transparent bar must not draw black";
    int count = 0;
    int ordering = 0;
    XRectangle* shape = XShapeGetRectangles(display, Window(substrate->windowNumber()),
                                            ShapeBounding, &count, &ordering);
    for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(shape[i].x + shape[i].width <= 0 || shape[i].y + shape[i].height <= 0)
            << "a shape rectangle inside the window";
    }
    if (shape) {
        XFree(shape);
    }
    ASSERT_TRUE(xdotool("mousemove 300 " + std::to_string(y + 20) + " click 1"));
    EXPECT_TRUE(waitUntil([&] { return pressedOn(beneath); }))
        << "the click did not reach the window beneath";

    substrate->setAlphaHidden(false);
    EXPECT_TRUE(waitUntil([&] { return !allWhite(200, y + 10, 40, 20); }));
}

TEST_F(SurfaceX11Test, TheTowerPanelShowsOnEveryDesktopWithoutTheFocusAndWithCutCorners) {
    startFocusedTerminal("tower-focus-keeper");
    const Window terminal = focus();
    auto screens = std::make_shared<platform::SimulatedScreens>(
        std::vector<platform::Screen>{{screen.frame, screen.visibleFrame, 1, "primary"}});
    // Leaves measure nothing: the cell's size comes from its plan.
    class NoExtents final : public LeafExtentResolving {
    public:
        ExtentDeclaration extent(const Leaf&, Axis) const override {
            return ExtentDeclaration::constant({0, 0});
        }
    };
    auto measurer = std::make_shared<NoExtents>();
    const auto tower =
        HoverTower::make(measurer, HoverTowerGeometry::defaults(), screens, executor);
    tower->dockEdge = bottomEdge;
    tower->anchorScreenRect = Rect{{400, 0}, {48, 48}};
    tower->barScreenRect = Rect{{0, 0}, {double(width), 48}};
    const auto id = Window(tower->panel().windowNumber());
    XSelectInput(display, id, StructureNotifyMask | PropertyChangeMask);
    XFlush(display);
    tower->provisionSubSurface();
    TowerChild child;
    child.identity = ItemIdentity{"window:org.example.Notes:1"};
    child.appIcon = platform::Image(platform::Bitmap::blank(16, 16, 1));
    child.image = child.appIcon;
    child.render = RenderSpec::composed(RenderAttributes{});
    child.thumbnailSize = {220, 150};
    tower->presentGrid({child});
    // 236 x 166 centred on the item, 4 points above the bar.
    ASSERT_TRUE(waitUntil([&] {
        const auto at = placed(id);
        return isViewable(id) && at.x == 424 - 118 && at.y == height - 48 - 4 - 166 &&
               at.width == 236 && at.height == 166;
    })) << "placed at "
        << placed(id).x << "," << placed(id).y;

    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(display, id, atom("_NET_WM_DESKTOP"), 0, 1, False, XA_CARDINAL,
                                 &type, &format, &count, &after, &data),
              Success);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(std::uint32_t(*reinterpret_cast<unsigned long*>(data)), 0xFFFFFFFFu);
    XFree(data);
    XWMHints* hints = XGetWMHints(display, id);
    ASSERT_NE(hints, nullptr);
    EXPECT_TRUE((hints->flags & InputHint) && !hints->input) << "the tower would take the focus";
    XFree(hints);
    EXPECT_EQ(focus(), terminal);

    // Without a compositing manager the window is cut to its rounded shape: the corner pixel
    // is outside it, the middle inside.
    EXPECT_TRUE(tower->panel().isShapeMasked());
    const auto covers = [&](int x, int y) {
        int rectangles = 0;
        int ordering = 0;
        XRectangle* shape = XShapeGetRectangles(display, id, ShapeBounding, &rectangles, &ordering);
        bool inside = false;
        for (int i = 0; i < rectangles; ++i) {
            inside = inside || (x >= shape[i].x && x < shape[i].x + shape[i].width &&
                                y >= shape[i].y && y < shape[i].y + shape[i].height);
        }
        if (shape) {
            XFree(shape);
        }
        return inside;
    };
    EXPECT_TRUE(waitUntil([&] { return !covers(0, 0) && !covers(235, 165) && covers(118, 83); }))
        << "the corners are not cut";

    tower->retractSubSurface();
    EXPECT_TRUE(waitUntil([&] { return !isViewable(id); }));
}

TEST_F(SurfaceX11Test, TheHotkeyEntersKeyboardAccessOnceWhereverTheFocusIsAndArrowsMove) {
    const auto hotkeys = platform::x11::X11GlobalHotkeys::start(executor);
    ASSERT_TRUE(hotkeys);
    platform::LiveEventInput input;
    const auto substrate = makeSubstrate([] { return true; }, hotkeys);
    const auto panel = Window(substrate->windowNumber());
    showAtBottom(*substrate);

    int entered = 0;
    substrate->installKeyboardAccessHotkey(shipped, platform::keycode::space, [&] {
        ++entered;
        substrate->enterKeyboardAccess();
    });
    ASSERT_TRUE(substrate->keyboardAccessHotkey()->claimsCombination());
    // The ring the arrows move, over five items.
    int ring = 0;
    std::vector<BarKeyboardCommand> commands;
    substrate->installKeyboardNavigation([&](BarKeyboardCommand command) {
        commands.push_back(command);
        if (command == BarKeyboardCommand::moveForward) {
            ring = (ring + 1) % 5;
        } else if (command == BarKeyboardCommand::moveBackward) {
            ring = (ring + 4) % 5;
        }
    });
    // A second combination on the same grab: once its press arrives, every earlier press of
    // the hotkey has been handed over too.
    int markers = 0;
    const auto marker = hotkeys->claim(shipped, platform::keycode::returnKey, [&] { ++markers; });
    ASSERT_TRUE(marker);

    // Another program has the focus.
    startFocusedTerminal("Hotkey focus");
    ASSERT_TRUE(xdotool("key shift+alt+super+space shift+alt+super+Return"));
    ASSERT_TRUE(waitUntil([&] { return markers == 1; }));
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(substrate->isKeyboardAccessActive());
    ASSERT_TRUE(waitUntil([&] { return focus() == panel; })) << "the panel never took the keys";

    ASSERT_TRUE(xdotool("key Right Right Left Down"));
    ASSERT_TRUE(waitUntil([&] { return commands.size() == 4; }));
    EXPECT_EQ(ring, 2);
    EXPECT_EQ(commands.front(), BarKeyboardCommand::moveForward);

    substrate->exitKeyboardAccess();
    ASSERT_TRUE(waitUntil([&] { return titled(focus(), "Hotkey focus"); }))
        << "the focus did not go back to the terminal";

    // Our panel has the focus, keyboard access is off.
    substrate->panel().makeKey();
    ASSERT_TRUE(waitUntil([&] { return focus() == panel; }));
    ASSERT_TRUE(xdotool("key shift+alt+super+space shift+alt+super+Return"));
    ASSERT_TRUE(waitUntil([&] { return markers == 2; }));
    syncQt();
    QCoreApplication::processEvents();
    EXPECT_EQ(entered, 2);
    EXPECT_TRUE(substrate->isKeyboardAccessActive());
    substrate->exitKeyboardAccess();
    marker->dispose();
}

TEST_F(SurfaceX11Test, TheReserverClampsAnIntrudingTerminalAndSparesADeliberatePlacementOnce) {
    const auto desktop = platform::x11::X11Desktop::connect();
    ASSERT_TRUE(desktop) << "no EWMH window manager";
    QSocketNotifier desktopEvents(desktop->fileDescriptor(), QSocketNotifier::Read);
    QObject::connect(&desktopEvents, &QSocketNotifier::activated,
                     [&] { desktop->processEvents(); });
    platform::ManualExecutor clock;
    SpaceReserver reserver(desktop, desktop, clock);

    const Rect barPanel{{0, 0}, {double(width), thickness}};
    const Rect zone = BarGeometry::reservedZone(barPanel, 0, screen);
    ASSERT_EQ(zone, (Rect{{0, double(height) - thickness}, {double(width), thickness}}));

    clients.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{"xterm", "-title", "Reserve test"}));
    std::uint32_t window = 0;
    ASSERT_TRUE(waitUntil(
        [&] {
            desktop->processEvents();
            for (const auto& entry : desktop->windowList(platform::WindowListScope::all)
                                         .value_or(std::vector<platform::WindowListEntry>{})) {
                if (entry.name == std::string("Reserve test") && entry.number) {
                    window = std::uint32_t(*entry.number);
                }
            }
            return window != 0;
        },
        10000ms));
    const auto application = desktop->applicationElement(clients.back()->pid());
    platform::AccessibilityElement element{0};
    ASSERT_TRUE(waitUntil([&] {
        const auto windows = desktop->attribute(application, "AXWindows");
        if (!windows) {
            return false;
        }
        for (const auto& candidate :
             std::get<std::vector<platform::AccessibilityElement>>(*windows)) {
            if (desktop->windowNumber(candidate) == window) {
                element = candidate;
                return true;
            }
        }
        return false;
    }));
    const auto frame = [&]() -> Rect {
        desktop->processEvents();
        const auto position = desktop->attribute(element, "AXPosition");
        const auto size = desktop->attribute(element, "AXSize");
        if (!position || !size) {
            return Rect::zero();
        }
        return Rect{std::get<platform::Point>(*position), std::get<platform::Size>(*size)};
    };
    const auto intrudes = [&] { return frame().intersection(zone).size.height >= 2; };
    // The window manager places a window it has just shown, and no clamp touches it meanwhile.
    const auto rests = [&] {
        desktop->processEvents();
        return desktop->attribute(element, "AXSettling") == platform::AccessibilityValue{false};
    };

    // The terminal is moved into the strip.
    const int top = height - 200;
    ASSERT_TRUE(xdotool("windowmove " + std::to_string(window) + " 100 " + std::to_string(top)));
    ASSERT_TRUE(waitUntil(intrudes)) << "the terminal never reached the strip";
    ASSERT_TRUE(waitUntil(rests)) << "the terminal never came to rest";
    EXPECT_TRUE(reserver.reserve(element, window, false, bottomEdge, zone, true));
    EXPECT_TRUE(waitUntil([&] {
        const Rect now = frame();
        return now.maxY() <= zone.minY() + 0.5 && now.size.height > 0;
    })) << "still reaches "
        << frame().maxY();
    const double clampedTop = frame().minY();
    EXPECT_NEAR(clampedTop, top, 1.0) << "the far side stays";

    // The user moves it back on purpose, dragging it with the button down.
    ASSERT_TRUE(
        xdotool("windowmove " + std::to_string(window) + " 100 " + std::to_string(top + 60)));
    ASSERT_TRUE(waitUntil(intrudes));
    reserver.markUserIntentional(window);
    clock.advanceBy(1s);
    EXPECT_FALSE(reserver.reserve(element, window, true, bottomEdge, zone, true))
        << "nothing moves while the button is down";
    EXPECT_FALSE(reserver.reserve(element, window, false, bottomEdge, zone, true))
        << "the user's own placement is left alone";
    syncQt();
    desktop->processEvents();
    EXPECT_TRUE(intrudes());
    // That placement counts once: the next application of the reserve clamps it again.
    reserver.clearUserIntentional(window);
    ASSERT_TRUE(waitUntil(rests));
    EXPECT_TRUE(reserver.reserve(element, window, false, bottomEdge, zone, true));
    EXPECT_TRUE(waitUntil([&] { return frame().maxY() <= zone.minY() + 0.5; }));
}

} // namespace
} // namespace vorlane
