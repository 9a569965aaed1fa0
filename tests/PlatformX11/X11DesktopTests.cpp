// The live X11 desktop against a real X server, window manager and client programs: windows
// reach the world model with the right application identifiers, actions on them are carried
// out and reported, the parity check finds nothing unexpected, desktop entries launch and
// terminate, windows are captured. Runs under scripts/with-x11-desktop (Xvfb and openbox);
// every wait is for an event, with a time limit.
#include "Engine/Model/ItemIdentityForms.h"
#include "Hosting/Capture/LiveWindowStreamer.h"
#include "Hosting/Capture/ScreenStripCapture.h"
#include "Hosting/Capture/WindowCaptureCache.h"
#include "Hosting/Services/UnresponsivenessMonitor.h"
#include "Hosting/World/CurrentSpaceParityPolicy.h"
#include "Hosting/World/WorldRefresh.h"
#include "Platform/Desktop/WindowCapture.h"
#include "Platform/Simulated/SimulatedApplicationDirectory.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "Platform/X11/DesktopChoice.h"
#include "Platform/X11/GlobalInputSource.h"
#include "Platform/X11/PingProbe.h"
#include "Platform/X11/X11Desktop.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/PlatformX11/DesktopWait.h"
#include "tests/PlatformX11/RootBackground.h"
#include "tests/PlatformX11/StartupListener.h"
#include "tests/Support/CapturedDebugLog.h"
#include "tests/Support/ExecutorFixture.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using platform::x11::X11Desktop;
using test_support::ChildProcess;
using test_support::StartupListener;
namespace ax = platform::accessibility_names;

const std::string testClient = VORLANE_X11_TEST_CLIENT;

// Desktop entries of the test applications, in a scratch data folder that stands in for the
// system's (GIO reads the folders once per process, so they are set before any test runs).
class ScratchApplications : public ::testing::Environment {
public:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("vorlane-x11-tests-" + std::to_string(::getpid()));
        const auto applications = root / "home" / "applications";
        std::filesystem::create_directories(applications);
        std::filesystem::create_directories(root / "system");
        write(applications / "org.example.Terminal.desktop",
              "[Desktop Entry]\nType=Application\nName=Example Terminal\nExec=xterm\n");
        write(applications / "org.example.Sketch.desktop",
              "[Desktop Entry]\nType=Application\nName=Sketch\nIcon=org.example.Sketch\n"
              "Exec=/bin/false\n");
        write(applications / "org.example.Probe.desktop",
              "[Desktop Entry]\nType=Application\nName=Probe\nExec=" + testClient +
                  " --title Probe --class probe,Probe\nActions=second;\n\n"
                  "[Desktop Action second]\nName=Second window\nExec=" +
                  testClient + " --title Second\n");
        write(applications / "org.example.Viewer.desktop",
              "[Desktop Entry]\nType=Application\nName=Viewer\nMimeType=text/plain;\nExec=" +
                  testClient + " --class viewer,Viewer %f\n");
        // The index of file kinds to entries that a package's installation keeps current.
        write(applications / "mimeinfo.cache",
              "[MIME Cache]\ntext/plain=org.example.Viewer.desktop;\n");
        // The client under a program name no entry runs, for windows that match no entry.
        std::filesystem::create_directories(root / "bin");
        std::filesystem::copy_file(testClient, root / "bin" / "solitary");
        solitary = (root / "bin" / "solitary").string();
        // The system's file kinds, without its applications.
        std::error_code noMimeDatabase;
        std::filesystem::create_directory_symlink("/usr/share/mime", root / "system" / "mime",
                                                  noMimeDatabase);
        ::setenv("XDG_DATA_HOME", (root / "home").c_str(), 1);
        ::setenv("XDG_DATA_DIRS", (root / "system").c_str(), 1);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

private:
    static void write(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path) << text;
    }

public:
    std::filesystem::path root;
    // The path of the client's copy.
    std::string solitary;
};

ScratchApplications* const scratchApplications = static_cast<ScratchApplications*>(
    ::testing::AddGlobalTestEnvironment(new ScratchApplications()));

platform::AccessibilityElement elementOf(X11Desktop& desktop, std::uint32_t window) {
    const auto application = desktop.applicationElement(static_cast<std::int32_t>(
        *desktop.windowList(platform::WindowListScope::all)->front().ownerPID));
    const auto value = desktop.attribute(application, ax::windows);
    for (const auto& element : std::get<std::vector<platform::AccessibilityElement>>(*value)) {
        if (desktop.windowNumber(element) == window) {
            return element;
        }
    }
    return platform::AccessibilityElement{0};
}

// A mapped window of this very process, standing in for the bar's own panels.
// `unmanaged`: out of the window manager's hands (override-redirect), as a panel that holds the
// keys while the bar is hidden.
struct OwnWindow {
    explicit OwnWindow(bool unmanaged = false) {
        int screenNumber = 0;
        connection = xcb_connect(nullptr, &screenNumber);
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        window = xcb_generate_id(connection);
        const std::uint32_t overrideRedirect = 1;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 10, 10, 300, 200,
                          0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          unmanaged ? std::uint32_t{XCB_CW_OVERRIDE_REDIRECT} : 0u,
                          unmanaged ? &overrideRedirect : nullptr);
        auto* pidAtom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, 11, "_NET_WM_PID"), nullptr);
        const std::uint32_t pid = static_cast<std::uint32_t>(::getpid());
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, pidAtom->atom,
                            XCB_ATOM_CARDINAL, 32, 1, &pid);
        std::free(pidAtom);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS,
                            XCB_ATOM_STRING, 8, 10, "bar\0Panel\0");
        xcb_map_window(connection, window);
        xcb_flush(connection);
    }
    ~OwnWindow() { xcb_disconnect(connection); }
    OwnWindow(const OwnWindow&) = delete;
    OwnWindow& operator=(const OwnWindow&) = delete;

    xcb_connection_t* connection = nullptr;
    std::uint32_t window = 0;
};

// The work area the window manager gives the first desktop (_NET_WORKAREA), read on a
// connection of its own; absent when it gives none.
std::optional<platform::Rect> rootWorkArea() {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    auto* atomReply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, 13, "_NET_WORKAREA"), nullptr);
    const xcb_atom_t workArea = atomReply ? atomReply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(atomReply);
    auto* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, workArea, XCB_ATOM_CARDINAL, 0, 4),
        nullptr);
    std::optional<platform::Rect> area;
    if (reply && xcb_get_property_value_length(reply) == 16) {
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        area = platform::Rect{{static_cast<double>(values[0]), static_cast<double>(values[1])},
                              {static_cast<double>(values[2]), static_cast<double>(values[3])}};
    }
    std::free(reply);
    xcb_disconnect(connection);
    return area;
}

// Waits, on a connection of its own, until the window manager lists a window on the root:
// what the desktop reads next then holds it, however late the desktop reads.
bool waitUntilTheWindowManagerLists(std::uint32_t window, std::chrono::milliseconds limit) {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    auto* atomReply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, 16, "_NET_CLIENT_LIST"), nullptr);
    const xcb_atom_t list = atomReply->atom;
    std::free(atomReply);
    const auto lists = [&] {
        auto* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, list, XCB_ATOM_WINDOW, 0, 4096),
            nullptr);
        bool found = false;
        if (reply) {
            const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
            const int count = xcb_get_property_value_length(reply) / 4;
            found = std::find(windows, windows + count, window) != windows + count;
            std::free(reply);
        }
        return found;
    };
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool found = lists();
    while (!found && std::chrono::steady_clock::now() < deadline) {
        pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        ::poll(&descriptor, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            std::free(event);
        }
        found = lists();
    }
    xcb_disconnect(connection);
    return found;
}

// Waits, on a connection of its own, until the window manager has handled every request sent
// before this call: it asks for a fresh window's frame extents and waits for the answer, which
// the window manager gives once it comes to that request, after the earlier ones.
bool waitForTheWindowManager(std::chrono::milliseconds limit) {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const auto atom = [&](const std::string& name) {
        auto* reply = xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
            nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return value;
    };
    const xcb_atom_t extents = atom("_NET_FRAME_EXTENTS");
    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &mask);
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = atom("_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool answered = false;
    while (!answered && std::chrono::steady_clock::now() < deadline) {
        pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        ::poll(&descriptor, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
                answered = answered || (change->window == window && change->atom == extents);
            }
            std::free(event);
        }
    }
    xcb_disconnect(connection);
    return answered;
}

class X11DesktopTest : public test_support::ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        if (!std::getenv("DISPLAY")) {
            GTEST_SKIP() << "no DISPLAY: run under scripts/with-x11-desktop";
        }
        desktop = X11Desktop::connect();
        ASSERT_TRUE(desktop) << "no EWMH window manager on " << std::getenv("DISPLAY");
        services = desktop->services();
        windows = std::make_shared<WindowEnumeration>(services);
        spaces = std::make_shared<SpaceEnumeration>(services.spaces);
        refresher =
            WorldRefresh::create(model, WorldRefreshServices{services, windows, spaces}, executor);
        token = desktop->observe(
            [this](const platform::WorkspaceEvent& event) { events.push_back(event); });
    }
    void TearDown() override {
        refresher.reset();
        clients.clear();
        ExecutorFixture::TearDown();
    }

    // Waits for events until `condition` holds, at most `limit`; whether it came to hold.
    bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s) {
        return test_support::waitOnDesktop(*desktop, condition, limit, 200ms);
    }

    struct Started {
        ChildProcess* process = nullptr;
        std::uint32_t window = 0;
    };
    // Starts the test client and returns its (first) window once the client has mapped it.
    Started startClient(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), testClient);
        clients.push_back(std::make_unique<ChildProcess>(std::move(arguments)));
        Started started{clients.back().get(), 0};
        const auto line = started.process->readLine(10s);
        if (line && line->rfind("window ", 0) == 0) {
            started.window = static_cast<std::uint32_t>(std::stoul(line->substr(7)));
            // The window manager files a new window under one desktop a moment after it is
            // mapped (until then it reads as on every desktop): tests start from a managed window.
            // Without a window manager that does so, this gives up after its limit.
            waitUntil([&] { return managed(started.window); }, 3s);
        }
        return started;
    }

    // Starts a real xterm (its arguments after the program's name, "-title" and the title
    // first) and returns its window once the window manager manages it; 0 when it never does.
    std::uint32_t startTerminal(std::vector<std::string> arguments) {
        return startProgram("xterm", std::move(arguments));
    }
    // The same for another program that takes "-title".
    std::uint32_t startProgram(const std::string& program, std::vector<std::string> arguments) {
        const std::string title = arguments.at(1);
        arguments.insert(arguments.begin(), program);
        clients.push_back(std::make_unique<ChildProcess>(std::move(arguments)));
        std::uint32_t window = 0;
        waitUntil(
            [&] {
                const auto list = desktop->windowList(platform::WindowListScope::onScreen);
                for (const auto& listed : list ? *list : std::vector<platform::WindowListEntry>{}) {
                    if (listed.name == title && listed.number) {
                        window = static_cast<std::uint32_t>(*listed.number);
                    }
                }
                return window != 0 && managed(window);
            },
            20s);
        return window != 0 && managed(window) ? window : 0;
    }

    std::optional<platform::WindowListEntry>
    entry(std::uint32_t window,
          platform::WindowListScope scope = platform::WindowListScope::all) const {
        const auto list = desktop->windowList(scope);
        if (!list) {
            return std::nullopt;
        }
        for (const auto& listed : *list) {
            if (listed.number == static_cast<std::int64_t>(window)) {
                return listed;
            }
        }
        return std::nullopt;
    }
    bool listed(std::uint32_t window) const { return entry(window).has_value(); }
    // On screen and filed by the window manager under one desktop.
    bool managed(std::uint32_t window) const {
        const auto desktops = desktop->spacesOfWindows({window});
        return onScreen(window) && desktops && desktops->size() == 1;
    }
    bool onScreen(std::uint32_t window) const {
        return entry(window, platform::WindowListScope::onScreen).has_value();
    }
    std::optional<std::uint32_t> frontWindow() const {
        const auto list = desktop->windowList(platform::WindowListScope::onScreen);
        if (!list || list->empty()) {
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(*list->front().number);
    }

    void tick() { refresher->refreshTick(executor.wallNow()); }
    // The model's window with this number, after a tick.
    std::optional<WindowEntity> modelWindow(std::uint32_t window) {
        tick();
        for (const auto& [key, entity] : model->windows) {
            if (key.cgWindowID == window) {
                return entity;
            }
        }
        return std::nullopt;
    }
    std::optional<WindowEntity> modelWindowOf(std::int32_t pid) {
        tick();
        for (const auto& [key, entity] : model->windows) {
            if (entity.ownerPID == pid) {
                return entity;
            }
        }
        return std::nullopt;
    }
    platform::AccessibilityElement windowElement(std::int32_t pid, std::uint32_t window) {
        const auto value = desktop->attribute(desktop->applicationElement(pid), ax::windows);
        if (value) {
            for (const auto& element :
                 std::get<std::vector<platform::AccessibilityElement>>(*value)) {
                if (desktop->windowNumber(element) == window) {
                    return element;
                }
            }
        }
        return platform::AccessibilityElement{0};
    }
    std::size_t eventsOf(platform::WorkspaceEventKind kind, std::optional<std::int32_t> pid = {}) {
        return static_cast<std::size_t>(
            std::count_if(events.begin(), events.end(), [&](const platform::WorkspaceEvent& event) {
                return event.kind == kind &&
                       (!pid || (event.application && event.application->pid == *pid));
            }));
    }

    std::shared_ptr<X11Desktop> desktop;
    platform::DesktopServices services;
    std::shared_ptr<WorldModel> model = std::make_shared<WorldModel>();
    std::shared_ptr<WindowEnumeration> windows;
    std::shared_ptr<SpaceEnumeration> spaces;
    std::shared_ptr<WorldRefresh> refresher;
    std::shared_ptr<platform::Disposable> token;
    std::vector<platform::WorkspaceEvent> events;
    std::vector<std::unique_ptr<ChildProcess>> clients;
};

TEST_F(X11DesktopTest, TheWindowManagerOffersEveryHintTheBackendUses) {
    EXPECT_EQ(desktop->missingHints(), std::vector<std::string>{});
}

TEST_F(X11DesktopTest, ATickOverAnUnchangedDesktopCostsNoRoundTrip) {
    const auto client = startClient({"--title", "Quiet", "--count", "5"});
    ASSERT_TRUE(waitUntil([&] { return modelWindowOf(client.process->pid()).has_value(); }));
    ASSERT_TRUE(waitUntil([&] {
        const auto application = desktop->application(client.process->pid());
        return application && application->windows.size() == 5;
    }));
    // The window manager goes on placing and focusing the new windows for a moment: wait
    // (boundedly) until a turn brings no event.
    bool quiet = false;
    for (int turn = 0; turn < 50 && !quiet; ++turn) {
        quiet = !desktop->waitForEvents(100ms);
        tick();
    }
    ASSERT_TRUE(quiet);
    tick();
    const auto before = desktop->roundTrips();
    for (int index = 0; index < 5; ++index) {
        tick();
    }
    EXPECT_EQ(desktop->roundTrips(), before);
    // A change costs one fetch of what changed, not a read of every window.
    ASSERT_TRUE(
        desktop->moveResizeWindow(client.window, platform::Point{300.0, 200.0}, std::nullopt));
    ASSERT_TRUE(waitUntil([&] {
        const auto moved = entry(client.window);
        return moved && moved->bounds && moved->bounds->origin == platform::Point{300.0, 200.0};
    }));
    EXPECT_LE(desktop->roundTrips() - before, 3u);
}

TEST_F(X11DesktopTest, NewWindowsReachTheWorldModelWithTheirApplicationIdentifiers) {
    struct Case {
        std::vector<std::string> command;
        std::string identifier;
    };
    const std::vector<Case> cases = {
        // No hint but the program: the entry that runs it.
        {{"xterm", "-title", "Terminal test"}, "org.example.Terminal.desktop"},
        // The toolkit's application id names the entry.
        {{testClient, "--app-id", "org.example.Sketch", "--title", "Sketch test"},
         "org.example.Sketch.desktop"},
        // No _NET_WM_PID: the server tells the process, and the toolkit id the entry.
        {{testClient, "--no-pid", "--app-id", "org.example.Sketch", "--title", "Pidless"},
         "org.example.Sketch.desktop"},
        // No entry at all: the window's class.
        {{scratchApplications->solitary, "--class", "loner,Loner", "--title", "Loner test"},
         "loner"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.identifier);
        clients.push_back(std::make_unique<ChildProcess>(testCase.command));
        const auto pid = clients.back()->pid();
        ASSERT_TRUE(waitUntil([&] { return modelWindowOf(pid).has_value(); }));
        const auto entity = *modelWindowOf(pid);
        EXPECT_EQ(entity.identity.ownerBundleID, testCase.identifier);
        EXPECT_FALSE(entity.title.empty());
        EXPECT_TRUE(entity.onScreen);
        const auto application = desktop->runningApplication(pid);
        ASSERT_TRUE(application);
        EXPECT_EQ(application->bundleID, testCase.identifier);
        // The element walk grades it a standard window, so the bar admits it.
        refresher->noteEdge(executor.wallNow());
        const auto graded = modelWindowOf(pid);
        ASSERT_TRUE(graded);
        EXPECT_EQ(graded->quality, WindowQuality::standard);
        EXPECT_TRUE(isAdmitted(*graded));
    }
}

TEST_F(X11DesktopTest, WithTheWorldLoopsTimerHeldStillTheEventsBringWindowsInAndOut) {
    // The program's loop reads the connection; the refresher's time never moves, so only a
    // tick the desktop's events asked for can change the model.
    // Made once and kept: the desktop's watch on the loop outlives this test's body.
    static int argc = 1;
    static char name[] = "PlatformX11Tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        new QCoreApplication(argc, argv);
    }
    ASSERT_TRUE(desktop->readFromMainLoop(executor));
    int rosterChanges = 0;
    refresher->onRosterChanged = [&] { ++rosterChanges; };
    refresher->start();
    executor.runUntilIdle();
    const auto heldAt = executor.now();
    const auto turnUntil = [&](const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            // A real wait of the loop, which blocks until the server writes or the turn ends.
            QEventLoop loop;
            QTimer::singleShot(50ms, &loop, &QEventLoop::quit);
            loop.exec();
            executor.runUntilIdle();
        }
        return true;
    };
    const auto modelHolds = [&](const std::string& title) {
        return std::any_of(model->windows.begin(), model->windows.end(),
                           [&](const auto& entry) { return entry.second.title == title; });
    };

    clients.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{"xterm", "-title", "Told by its events"}));
    ASSERT_TRUE(turnUntil([&] { return modelHolds("Told by its events"); }));
    EXPECT_GE(rosterChanges, 1);
    EXPECT_EQ(executor.now(), heldAt) << "the refresher's timer moved";

    const auto pid = clients.back()->pid();
    const auto before = rosterChanges;
    ASSERT_TRUE(desktop->terminateApplication(pid));
    ASSERT_TRUE(turnUntil([&] { return !modelHolds("Told by its events"); }));
    EXPECT_GT(rosterChanges, before);
    EXPECT_EQ(executor.now(), heldAt) << "the refresher's timer moved";
    EXPECT_EQ(executor.pendingCount(), 0u) << "a polling timer waits beside the told ticks";
    refresher->stop();
}

TEST_F(X11DesktopTest, AWindowsIconIsTheLargestOfItsSizesThatFitsElseItsSmallest) {
    const auto client = startClient({"--title", "Iconic", "--icon", "16:ff0000", "--icon",
                                     "64:0000ff", "--icon", "256:00ff00"});
    ASSERT_NE(client.window, 0u);
    ASSERT_TRUE(waitUntil([&] { return desktop->application(client.process->pid()).has_value(); }));
    struct Case {
        int side;
        int expectedSide;
        std::array<std::uint8_t, 4> rgba;
    };
    const std::vector<Case> cases = {
        {128, 64, {0, 0, 255, 255}},
        {64, 64, {0, 0, 255, 255}},
        {300, 256, {0, 255, 0, 255}},
        {8, 16, {255, 0, 0, 255}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.side);
        const auto icon = desktop->windowIcon(client.process->pid(), testCase.side);
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->width, testCase.expectedSide);
        EXPECT_EQ(icon->height, testCase.expectedSide);
        ASSERT_EQ(icon->rgba.size(),
                  std::size_t(testCase.expectedSide * testCase.expectedSide) * 4);
        EXPECT_TRUE(std::equal(testCase.rgba.begin(), testCase.rgba.end(), icon->rgba.begin()));
    }

    // xclock carries only the older WM_HINTS icon: a bitmap drawn black where it is set, clear
    // outside its mask.
    clients.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{"xclock"}));
    const auto clock = clients.back()->pid();
    ASSERT_TRUE(waitUntil([&] { return desktop->application(clock).has_value(); }));
    const auto icon = desktop->windowIcon(clock, 128);
    ASSERT_TRUE(icon);
    ASSERT_GT(icon->width, 0);
    ASSERT_EQ(icon->rgba.size(), std::size_t(icon->width * icon->height) * 4);
    std::size_t black = 0;
    std::size_t clear = 0;
    for (std::size_t at = 0; at < icon->rgba.size(); at += 4) {
        black += icon->rgba[at] == 0 && icon->rgba[at + 3] == 255 ? 1 : 0;
        clear += icon->rgba[at + 3] == 0 ? 1 : 0;
    }
    EXPECT_GT(black, 0u);
    EXPECT_GT(clear, 0u);
}

TEST_F(X11DesktopTest, MinimizeRaiseMoveAndCloseAreCarriedOutAndReported) {
    const auto alpha = startClient({"--title", "Alpha"});
    const auto beta = startClient({"--title", "Beta"});
    ASSERT_NE(alpha.window, 0u);
    ASSERT_NE(beta.window, 0u);
    ASSERT_TRUE(waitUntil([&] { return listed(alpha.window) && listed(beta.window); }));

    // Activation raises and focuses, and makes the owner frontmost.
    ASSERT_TRUE(services.workspace->activate(beta.process->pid()));
    ASSERT_TRUE(waitUntil([&] { return desktop->activeWindow() == beta.window; }));
    ASSERT_TRUE(desktop->activateWindow(alpha.window));
    ASSERT_TRUE(waitUntil(
        [&] { return desktop->activeWindow() == alpha.window && frontWindow() == alpha.window; }));
    ASSERT_TRUE(desktop->frontmostApplication());
    EXPECT_EQ(desktop->frontmostApplication()->pid, alpha.process->pid());
    EXPECT_GE(eventsOf(platform::WorkspaceEventKind::activated, alpha.process->pid()), 1u);

    // Raise through the element facade.
    const auto betaElement = windowElement(beta.process->pid(), beta.window);
    EXPECT_EQ(desktop->actionNames(betaElement), std::vector<std::string>{"AXRaise"});
    ASSERT_TRUE(desktop->performAction(betaElement, ax::raise));
    ASSERT_TRUE(waitUntil(
        [&] { return frontWindow() == beta.window && desktop->activeWindow() == beta.window; }));
    ASSERT_TRUE(modelWindow(beta.window));
    EXPECT_TRUE(modelWindow(beta.window)->lastActiveAt.has_value());

    // Minimize: off screen in the list, the element and the model, with no pixels.
    const auto alphaElement = windowElement(alpha.process->pid(), alpha.window);
    ASSERT_TRUE(
        desktop->setAttribute(alphaElement, ax::minimized, platform::AccessibilityValue{true}));
    ASSERT_TRUE(waitUntil([&] { return desktop->isMinimized(alpha.window); }));
    EXPECT_FALSE(onScreen(alpha.window));
    EXPECT_TRUE(listed(alpha.window));
    EXPECT_EQ(desktop->attribute(alphaElement, ax::minimized), platform::AccessibilityValue{true});
    ASSERT_TRUE(modelWindow(alpha.window));
    EXPECT_FALSE(modelWindow(alpha.window)->onScreen);
    // And back.
    ASSERT_TRUE(
        desktop->setAttribute(alphaElement, ax::minimized, platform::AccessibilityValue{false}));
    ASSERT_TRUE(waitUntil([&] { return onScreen(alpha.window); }));
    EXPECT_TRUE(modelWindow(alpha.window)->onScreen);

    // Move and resize: the frame's corner lands where asked.
    ASSERT_TRUE(desktop->moveResizeWindow(beta.window, platform::Point{200.0, 150.0},
                                          platform::Size{400.0, 300.0}));
    ASSERT_TRUE(waitUntil([&] {
        const auto listedBeta = entry(beta.window);
        return listedBeta && listedBeta->bounds &&
               listedBeta->bounds->origin == platform::Point{200.0, 150.0} &&
               listedBeta->bounds->size.width >= 400.0 && listedBeta->bounds->size.height >= 300.0;
    }));
    const auto moved = modelWindow(beta.window);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->bounds.origin, (platform::Point{200.0, 150.0}));
    const auto position =
        desktop->attribute(windowElement(beta.process->pid(), beta.window), "AXPosition");
    EXPECT_EQ(position, platform::AccessibilityValue{(platform::Point{200.0, 150.0})});

    // Close: the client is asked, closes its only window and exits; the window leaves the list
    // and, after the model's one tick of grace, the model.
    ASSERT_TRUE(desktop->closeWindow(alpha.window));
    EXPECT_EQ(alpha.process->waitForExit(10s), 0);
    ASSERT_TRUE(waitUntil([&] { return !listed(alpha.window); }));
    tick();
    EXPECT_FALSE(modelWindow(alpha.window).has_value());
    ASSERT_TRUE(waitUntil([&] {
        return eventsOf(platform::WorkspaceEventKind::terminated, alpha.process->pid()) == 1;
    }));
}

// The window controls close a window by pressing its element's close button, as they would its
// title bar's.
TEST_F(X11DesktopTest, PressingTheCloseButtonOfAWindowsElementClosesTheWindow) {
    const auto client = startClient({"--title", "Closed by its button"});
    ASSERT_NE(client.window, 0u);
    ASSERT_TRUE(waitUntil([&] { return listed(client.window); }));
    const auto element = windowElement(client.process->pid(), client.window);
    const auto button = desktop->attribute(element, ax::closeButton);
    ASSERT_TRUE(button && std::holds_alternative<platform::AccessibilityElement>(*button));
    const auto pressed = std::get<platform::AccessibilityElement>(*button);
    EXPECT_EQ(desktop->attribute(pressed, ax::role),
              platform::AccessibilityValue{std::string("AXButton")});
    EXPECT_EQ(desktop->actionNames(pressed), std::vector<std::string>{"AXPress"});
    ASSERT_TRUE(desktop->performAction(pressed, ax::press));
    EXPECT_EQ(client.process->waitForExit(10s), 0);
    ASSERT_TRUE(waitUntil([&] { return !listed(client.window); }));
    // The button of a window that is gone does nothing.
    EXPECT_FALSE(desktop->performAction(pressed, ax::press));
    EXPECT_TRUE(desktop->actionNames(pressed).empty());
}

TEST_F(X11DesktopTest, DesktopSwitchIsCarriedOutAndReported) {
    const auto client = startClient({"--title", "Stays on the first desktop"});
    ASSERT_TRUE(waitUntil([&] { return onScreen(client.window); }));
    ASSERT_GE(spaces->orderedDesktopSpaceIDs().size(), 2u);
    ASSERT_EQ(spaces->currentSpaceID(), "1");
    // The window manager files a new window under its desktop a moment after mapping it; until
    // then the window is on every desktop.
    ASSERT_TRUE(waitUntil(
        [&] { return desktop->spacesOfWindows({client.window}) == std::vector<std::int64_t>{1}; }));

    ASSERT_TRUE(desktop->switchToSpace(2));
    ASSERT_TRUE(waitUntil([&] { return spaces->currentSpaceID() == "2"; }));
    EXPECT_FALSE(onScreen(client.window));
    EXPECT_EQ(eventsOf(platform::WorkspaceEventKind::activeSpaceChanged), 1u);
    const auto away = modelWindow(client.window);
    ASSERT_TRUE(away);
    EXPECT_FALSE(away->onScreen);
    EXPECT_EQ(away->spaceMembership, (std::set<std::string>{"1"}));

    ASSERT_TRUE(desktop->switchToSpace(1));
    ASSERT_TRUE(waitUntil([&] { return spaces->currentSpaceID() == "1"; }));
    EXPECT_TRUE(onScreen(client.window));
    EXPECT_EQ(eventsOf(platform::WorkspaceEventKind::activeSpaceChanged), 2u);
    // A Space that does not exist is refused.
    EXPECT_FALSE(desktop->switchToSpace(99));
}

// The window manager refuses to activate a window on another desktop (it only marks it), so an
// activation shows the window's own desktop first, as a click on the application would.
TEST_F(X11DesktopTest, ActivatingAWindowOnAnotherDesktopShowsThatDesktop) {
    const auto client = startClient({"--title", "Left on the first desktop"});
    ASSERT_TRUE(waitUntil([&] { return onScreen(client.window); }));
    ASSERT_TRUE(waitUntil(
        [&] { return desktop->spacesOfWindows({client.window}) == std::vector<std::int64_t>{1}; }));
    ASSERT_TRUE(desktop->switchToSpace(2));
    ASSERT_TRUE(waitUntil([&] { return spaces->currentSpaceID() == "2"; }));

    ASSERT_TRUE(desktop->activateWindow(client.window));
    EXPECT_TRUE(waitUntil([&] { return spaces->currentSpaceID() == "1"; }));
    EXPECT_TRUE(waitUntil([&] { return desktop->activeWindow() == client.window; }));
    EXPECT_EQ(desktop->spacesOfWindows({client.window}), std::vector<std::int64_t>{1});
}

TEST_F(X11DesktopTest, TheActiveWindowGoingFullScreenIsToldAsASpaceChange) {
    const auto terminal = startTerminal({"-title", "Full screen terminal"});
    ASSERT_NE(terminal, 0u);
    const auto other = startClient({"--title", "Beside the full screen"});
    ASSERT_NE(other.window, 0u);
    ASSERT_TRUE(desktop->activateWindow(terminal));
    ASSERT_TRUE(waitUntil([&] { return desktop->activeWindow() == terminal; }));
    events.clear();
    const auto fullScreen = [&](const std::string& change) {
        ChildProcess wmctrl(
            {"wmctrl", "-i", "-r", std::to_string(terminal), "-b", change + ",fullscreen"});
        return wmctrl.waitForExit(5s);
    };
    const auto spaceChanges = [&] {
        return eventsOf(platform::WorkspaceEventKind::activeSpaceChanged);
    };

    // Each step: what is done from outside, then what fills the screen and how many Space
    // changes were told in all.
    struct Step {
        std::string what;
        std::function<void()> act;
        std::optional<std::uint32_t> filling;
        std::size_t told;
    };
    // The keys on windows of our own leave the full-screen window filling the screen.
    const OwnWindow own;
    ASSERT_TRUE(waitUntil([&] { return listed(own.window); }));
    const OwnWindow unmanaged(true);
    const auto keysTo = [&](const OwnWindow& window) {
        xcb_set_input_focus(window.connection, XCB_INPUT_FOCUS_PARENT, window.window,
                            XCB_CURRENT_TIME);
        std::free(xcb_get_input_focus_reply(window.connection,
                                            xcb_get_input_focus(window.connection), nullptr));
    };
    const std::vector<Step> steps{
        {"made full screen", [&] { ASSERT_EQ(fullScreen("add"), 0); }, terminal, 1},
        {"the keys on our own window",
         [&] {
             ASSERT_TRUE(desktop->activateWindow(own.window));
             ASSERT_TRUE(waitUntil([&] { return desktop->activeWindow() == own.window; }));
         },
         terminal, 1},
        {"activated again",
         [&] {
             ASSERT_TRUE(desktop->activateWindow(terminal));
             ASSERT_TRUE(waitUntil([&] { return desktop->activeWindow() == terminal; }));
         },
         terminal, 1},
        {"the keys on our own unmanaged window",
         [&] {
             keysTo(unmanaged);
             ASSERT_TRUE(waitUntil([&] { return !desktop->activeWindow(); }));
         },
         terminal, 1},
        {"another window activated", [&] { ASSERT_TRUE(desktop->activateWindow(other.window)); },
         std::nullopt, 2},
        {"activated again", [&] { ASSERT_TRUE(desktop->activateWindow(terminal)); }, terminal, 3},
        {"full screen left", [&] { ASSERT_EQ(fullScreen("remove"), 0); }, std::nullopt, 4},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_TRUE(waitUntil([&] {
            return desktop->fullScreenWindowOnCurrentSpace() == step.filling &&
                   spaceChanges() == step.told;
        })) << step.what
            << ": " << desktop->fullScreenWindowOnCurrentSpace().value_or(0) << ", "
            << spaceChanges() << " Space changes told";
    }
    EXPECT_EQ(spaces->currentSpaceID(), "1") << "the desktop itself never changed";
}

TEST_F(X11DesktopTest, AnApplicationsWindowMovesAndResizesAreToldFromTheServersEvents) {
    const auto client = startClient({"--title", "Moved about"});
    ASSERT_NE(client.window, 0u);
    std::vector<std::pair<std::uint32_t, std::string>> told;
    auto observation = desktop->observeNotifications(
        client.process->pid(), {"AXWindowResized", "AXWindowMoved"},
        [&](const platform::AccessibilityElement& element, std::string_view name) {
            told.emplace_back(desktop->windowNumber(element).value_or(0), std::string(name));
        });
    ASSERT_TRUE(observation);
    EXPECT_FALSE(desktop->observeNotifications(999999, {"AXWindowMoved"}, [](auto&&, auto) {}))
        << "a process that runs no application here cannot be observed";

    const auto moveTo = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "xdotool");
        ChildProcess xdotool(std::move(arguments));
        return xdotool.waitForExit(5s);
    };
    const std::string window = std::to_string(client.window);
    ASSERT_EQ(moveTo({"windowmove", window, "240", "180"}), 0);
    EXPECT_TRUE(waitUntil([&] { return !told.empty(); })) << "the move was not told";
    EXPECT_EQ(std::ranges::count(told, std::pair{client.window, std::string("AXWindowResized")}), 0)
        << "a move that kept the size was told as a resize";
    ASSERT_EQ(moveTo({"windowsize", window, "333", "222"}), 0);
    EXPECT_TRUE(waitUntil([&] {
        return std::ranges::count(told, std::pair{client.window, std::string("AXWindowResized")}) >=
               1;
    })) << "the resize was not told";
    EXPECT_EQ(told.front(), (std::pair{client.window, std::string("AXWindowMoved")}));

    // Ended, the observation hears of no more.
    observation->dispose();
    const auto before = told.size();
    ASSERT_EQ(moveTo({"windowmove", window, "40", "40"}), 0);
    ASSERT_TRUE(waitUntil([&] {
        const auto listed = entry(client.window);
        return listed && listed->bounds && listed->bounds->origin.x <= 40.0;
    }));
    EXPECT_EQ(told.size(), before);
}

// A minimize and a restore are told to the window's observers once the window manager has set
// or cleared the window's hidden state, each once, as the minimized-window ledger needs them.
TEST_F(X11DesktopTest, AnApplicationsWindowMinimizeAndRestoreAreToldFromTheServersEvents) {
    const auto client = startClient({"--title", "Set aside"});
    ASSERT_NE(client.window, 0u);
    std::vector<std::pair<std::uint32_t, std::string>> told;
    auto observation = desktop->observeNotifications(
        client.process->pid(), {"AXWindowMiniaturized", "AXWindowDeminiaturized"},
        [&](const platform::AccessibilityElement& element, std::string_view name) {
            told.emplace_back(desktop->windowNumber(element).value_or(0), std::string(name));
        });
    ASSERT_TRUE(observation);
    const auto element = windowElement(client.process->pid(), client.window);
    const std::pair<std::uint32_t, std::string> minimized{client.window, "AXWindowMiniaturized"};
    const std::pair<std::uint32_t, std::string> restored{client.window, "AXWindowDeminiaturized"};

    ASSERT_TRUE(desktop->setAttribute(element, ax::minimized, platform::AccessibilityValue{true}));
    EXPECT_TRUE(waitUntil([&] { return !told.empty(); })) << "the minimize was not told";
    ASSERT_TRUE(waitUntil([&] { return desktop->isMinimized(client.window); }));
    EXPECT_EQ(told, (std::vector{minimized}));

    ASSERT_TRUE(desktop->setAttribute(element, ax::minimized, platform::AccessibilityValue{false}));
    EXPECT_TRUE(waitUntil([&] { return told.size() >= 2; })) << "the restore was not told";
    ASSERT_TRUE(waitUntil([&] { return !desktop->isMinimized(client.window); }));
    EXPECT_EQ(told, (std::vector{minimized, restored}));
}

// The window manager keeps a window at whatever frame it is asked for, even one larger than the
// screen; the element's size and position writes ask only for a frame inside the work area, the
// screen less the panels' struts, and pass one already inside through as it is.
TEST_F(X11DesktopTest, ElementWritesAskForAFrameInsideTheWorkArea) {
    clients.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{
        testClient, "--title", "Panel", "--type", "dock", "--strut-top", "40"}));
    ASSERT_TRUE(clients.back()->readLine(10s)) << "the panel never mapped its window";
    std::optional<platform::Rect> area;
    ASSERT_TRUE(waitUntil([&] {
        area = rootWorkArea();
        return area && area->minY() >= 40.0;
    })) << "the window manager never left the panel's strut out of the work area";
    const auto client = startClient({"--title", "Oversized"});
    ASSERT_NE(client.window, 0u);
    const auto element = windowElement(client.process->pid(), client.window);
    std::optional<platform::Rect> bounds;
    const auto restsAt = [&](const platform::Rect& expected) {
        return waitUntil([&] {
            const auto listed = entry(client.window);
            bounds = listed ? listed->bounds : std::nullopt;
            return bounds == expected;
        });
    };
    const auto shown = [&] { return bounds ? platform::toText(*bounds) : std::string("none"); };

    ASSERT_TRUE(desktop->setAttribute(element, ax::size,
                                      platform::AccessibilityValue{platform::Size{5440, 4900}}));
    EXPECT_TRUE(restsAt(*area)) << "frame " << shown() << ", work area " << platform::toText(*area);

    ASSERT_TRUE(desktop->setAttribute(element, ax::size,
                                      platform::AccessibilityValue{platform::Size{400, 300}}));
    EXPECT_TRUE(restsAt({area->origin, {400, 300}})) << "frame " << shown();

    ASSERT_TRUE(desktop->setAttribute(element, ax::position,
                                      platform::AccessibilityValue{platform::Point{5000, 5000}}));
    EXPECT_TRUE(restsAt({{area->maxX() - 400, area->maxY() - 300}, {400, 300}}))
        << "frame " << shown() << ", work area " << platform::toText(*area);
}

TEST_F(X11DesktopTest, APointerButtonHeldIsToldWhileItIsHeld) {
    const auto press = [](const std::string& what) {
        ChildProcess xdotool({"xdotool", what, "1"});
        return xdotool.waitForExit(5s);
    };
    EXPECT_FALSE(desktop->pointerButtonHeld());
    ASSERT_EQ(press("mousedown"), 0);
    EXPECT_TRUE(desktop->pointerButtonHeld());
    ASSERT_EQ(press("mouseup"), 0);
    EXPECT_FALSE(desktop->pointerButtonHeld());
}

TEST_F(X11DesktopTest, TheParityCheckFindsNoUnexpectedDifference) {
    const auto shown = startClient({"--title", "Shown"});
    const auto minimized = startClient({"--title", "Minimized"});
    const auto dialog = startClient({"--title", "Dialog", "--type", "dialog"});
    clients.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{"xterm", "-title", "Parity terminal"}));
    const auto terminal = clients.back()->pid();
    ASSERT_TRUE(waitUntil([&] {
        return listed(shown.window) && listed(minimized.window) && listed(dialog.window) &&
               modelWindowOf(terminal).has_value();
    }));
    ASSERT_TRUE(desktop->iconifyWindow(minimized.window));
    ASSERT_TRUE(waitUntil([&] { return desktop->isMinimized(minimized.window); }));
    tick();
    tick();
    refresher->noteEdge(executor.wallNow());

    const auto current = *spaces->currentSpaceID();
    const auto barShows = model->admittedWindowIDs(current);
    std::set<std::uint32_t> live;
    std::set<std::uint32_t> titleless;
    for (const auto& record : windows->onScreenRecords()) {
        live.insert(record.cgWindowID);
        if (record.cgTitle.empty()) {
            titleless.insert(record.cgWindowID);
        }
    }
    std::size_t expectedExtras = 0;
    for (const auto window : barShows) {
        if (live.count(window) != 0) {
            continue;
        }
        const auto entity = modelWindow(window);
        ASSERT_TRUE(entity);
        const auto verdict = CurrentSpaceParityPolicy::classify(
            entity->spaceMembership.count(current) != 0, entity->onScreen);
        EXPECT_EQ(verdict, CurrentSpaceParityPolicy::ExtraVerdict::expectedOffScreenMember)
            << "window " << window;
        ++expectedExtras;
    }
    for (const auto window : live) {
        if (barShows.count(window) != 0) {
            continue;
        }
        // Only a titleless window may be missing.
        EXPECT_EQ(CurrentSpaceParityPolicy::classifyMissing(titleless.count(window) != 0, true),
                  CurrentSpaceParityPolicy::MissingVerdict::expectedTitlelessFiltered)
            << "window " << window;
    }
    // The minimized window is the one expected difference: shown by the bar, off screen.
    EXPECT_EQ(expectedExtras, 1u);
    EXPECT_EQ(barShows.count(minimized.window), 1u);
    EXPECT_EQ(barShows.count(shown.window), 1u);
}

TEST_F(X11DesktopTest, ALaunchedDesktopEntryShowsItsWindowAndTerminatingRemovesIt) {
    StartupListener listener;
    const auto pid = desktop->launchApplication("org.example.Probe.desktop");
    ASSERT_TRUE(pid);
    EXPECT_EQ(eventsOf(platform::WorkspaceEventKind::launched, *pid), 1u);
    ASSERT_TRUE(waitUntil([&] { return modelWindowOf(*pid).has_value(); }));
    // The launch was announced with its name, and its end announced once the window showed.
    EXPECT_FALSE(desktop->isLaunching(*pid));
    ASSERT_TRUE(waitUntil([&] { return listener.messages().size() >= 2; }));
    const auto& announced = listener.messages();
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_EQ(announced[0].rfind("new: ID=\"vorlane-", 0), 0u) << announced[0];
    EXPECT_NE(announced[0].find("NAME=\"Probe\""), std::string::npos) << announced[0];
    EXPECT_NE(announced[0].find("APPLICATION_ID=\"org.example.Probe.desktop\""), std::string::npos)
        << announced[0];
    // "new: ID="vorlane-..._TIME<t>" ...": the id, and a real server time in it.
    const auto id = announced[0].substr(9, announced[0].find('"', 9) - 9);
    EXPECT_EQ(id.find("_TIME0"), std::string::npos) << id;
    // The end comes from whoever saw the window first (the window manager or the backend),
    // quoted or not.
    EXPECT_TRUE(announced[1] == "remove: ID=" + id || announced[1] == "remove: ID=\"" + id + "\"")
        << announced[1];
    const auto entity = *modelWindowOf(*pid);
    EXPECT_EQ(entity.identity.ownerBundleID, "org.example.Probe.desktop");
    EXPECT_EQ(entity.title, "Probe");
    const auto application = desktop->application(*pid);
    ASSERT_TRUE(application);
    EXPECT_EQ(application->name, "Probe");
    EXPECT_EQ(desktop->runningApplication(*pid)->localizedName, "Probe");
    EXPECT_EQ(application->windows, std::vector<std::uint32_t>{entity.identity.cgWindowID});
    EXPECT_TRUE(desktop->versionFingerprint(*pid).has_value());
    EXPECT_EQ(desktop->desktopEntryActions("org.example.Probe.desktop"),
              (std::vector<platform::x11::DesktopEntryAction>{{"second", "Second window"}}));

    ASSERT_TRUE(desktop->terminateApplication(*pid));
    ASSERT_TRUE(waitUntil([&] { return !listed(entity.identity.cgWindowID); }));
    tick();
    EXPECT_FALSE(modelWindowOf(*pid).has_value());
    ASSERT_TRUE(
        waitUntil([&] { return eventsOf(platform::WorkspaceEventKind::terminated, *pid) == 1; }));
    EXPECT_FALSE(desktop->runningApplication(*pid).has_value());
}

TEST_F(X11DesktopTest, AFileOpensWithAnApplicationAsOneArgumentAndNeverThroughAShell) {
    // A name a shell would take apart and run.
    const auto folder = scratchApplications->root / "files";
    std::filesystem::create_directories(folder);
    const auto name = std::string("notes; touch pwned $(touch pwned2) `touch pwned3`.txt");
    std::ofstream(folder / name) << "some plain text\n";

    const auto openers = desktop->applicationsForFile((folder / name).string());
    EXPECT_NE(std::find(openers.begin(), openers.end(), "org.example.Viewer.desktop"),
              openers.end());
    EXPECT_EQ(std::count(openers.begin(), openers.end(), "org.example.Viewer.desktop"), 1);

    const std::string uri = "file://" + (folder / name).string();
    // GIO takes URIs escaped; the entry's %f hands the program the local path.
    std::string escaped;
    for (const unsigned char c : uri) {
        if (std::isalnum(c) ||
            std::string_view("/:._-~").find(static_cast<char>(c)) != std::string_view::npos) {
            escaped.push_back(static_cast<char>(c));
        } else {
            constexpr char digits[] = "0123456789ABCDEF";
            escaped += {'%', digits[c >> 4], digits[c & 15]};
        }
    }
    const auto pid = desktop->launchApplication("org.example.Viewer.desktop", {escaped});
    ASSERT_TRUE(pid);
    ASSERT_TRUE(waitUntil([&] { return modelWindowOf(*pid).has_value(); }));
    EXPECT_EQ(modelWindowOf(*pid)->title, name);
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned2"));
    EXPECT_FALSE(std::filesystem::exists("pwned3"));
    EXPECT_TRUE(desktop->forceTerminateApplication(*pid));
    ASSERT_TRUE(waitUntil([&] { return !modelWindowOf(*pid).has_value(); }));
}

TEST_F(X11DesktopTest, ADesktopEntryActionStartsWhatItNames) {
    ASSERT_TRUE(desktop->launchDesktopEntryAction("org.example.Probe.desktop", "second"));
    EXPECT_FALSE(desktop->launchDesktopEntryAction("org.example.Probe.desktop", "missing"));
    std::optional<platform::WindowListEntry> second;
    ASSERT_TRUE(waitUntil([&] {
        const auto list = desktop->windowList(platform::WindowListScope::all);
        for (const auto& listed : *list) {
            if (listed.name == "Second") {
                second = listed;
                return true;
            }
        }
        return false;
    }));
    ASSERT_TRUE(second->ownerPID);
    EXPECT_TRUE(desktop->forceTerminateApplication(static_cast<std::int32_t>(*second->ownerPID)));
    ASSERT_TRUE(waitUntil([&] { return !listed(static_cast<std::uint32_t>(*second->number)); }));
}

TEST_F(X11DesktopTest, FullScreenIsSetReadAndCleared) {
    const auto client = startClient({"--title", "Wide"});
    ASSERT_TRUE(waitUntil([&] { return onScreen(client.window); }));
    const auto element = windowElement(client.process->pid(), client.window);
    EXPECT_EQ(desktop->attribute(element, "AXFullScreen"), platform::AccessibilityValue{false});

    ASSERT_TRUE(desktop->setAttribute(element, "AXFullScreen", platform::AccessibilityValue{true}));
    ASSERT_TRUE(waitUntil([&] {
        const auto wide = entry(client.window);
        return desktop->isFullScreen(client.window) && wide && wide->bounds &&
               *wide->bounds == platform::Rect{{0.0, 0.0}, {1280.0, 800.0}};
    }));
    EXPECT_EQ(desktop->attribute(element, "AXFullScreen"), platform::AccessibilityValue{true});

    ASSERT_TRUE(desktop->setFullScreen(client.window, false));
    ASSERT_TRUE(waitUntil([&] {
        const auto narrow = entry(client.window);
        return !desktop->isFullScreen(client.window) && narrow && narrow->bounds &&
               narrow->bounds->size.width < 1280.0;
    }));
}

// The states the window manager gives a window (_NET_WM_STATE), read on a connection of its own.
std::vector<std::string> windowStates(std::uint32_t window) {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    auto* atomReply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, 13, "_NET_WM_STATE"), nullptr);
    const xcb_atom_t property = atomReply ? atomReply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(atomReply);
    auto* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 64),
        nullptr);
    std::vector<std::string> names;
    if (reply) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int index = 0; index < count; ++index) {
            auto* name = xcb_get_atom_name_reply(
                connection, xcb_get_atom_name(connection, atoms[index]), nullptr);
            if (name) {
                names.emplace_back(xcb_get_atom_name_name(name),
                                   static_cast<std::size_t>(xcb_get_atom_name_name_length(name)));
                std::free(name);
            }
        }
        std::free(reply);
    }
    xcb_disconnect(connection);
    return names;
}

// A window kept above the others is a window of its application like any other: wmctrl asks
// the window manager for it, and fluxbox gives it to every full-screen window.
TEST_F(X11DesktopTest, AWindowKeptAboveTheOthersIsAnOrdinaryWindowOfItsApplication) {
    struct Case {
        std::string title;
        std::vector<std::string> states;
    };
    const std::vector<Case> cases{
        {"Kept above", {"above"}},
        {"Kept above in full screen", {"above", "fullscreen"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.title);
        const auto client = startClient({"--title", testCase.title});
        ASSERT_NE(client.window, 0u);
        ASSERT_TRUE(modelWindow(client.window).has_value());
        std::vector<std::string> wanted;
        for (const auto& state : testCase.states) {
            ChildProcess wmctrl(
                {"wmctrl", "-i", "-r", std::to_string(client.window), "-b", "add," + state});
            ASSERT_EQ(wmctrl.waitForExit(5s), 0);
            std::string name = "_NET_WM_STATE_" + state;
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char letter) { return std::toupper(letter); });
            wanted.push_back(name);
        }
        ASSERT_TRUE(waitUntil([&] {
            const auto states = windowStates(client.window);
            return std::all_of(wanted.begin(), wanted.end(), [&](const std::string& name) {
                return std::find(states.begin(), states.end(), name) != states.end();
            });
        }));
        ASSERT_TRUE(waitForTheWindowManager(5s));
        desktop->waitForEvents(50ms);
        const auto listedEntry = entry(client.window);
        ASSERT_TRUE(listedEntry);
        EXPECT_EQ(listedEntry->layer, std::int64_t{0});
        refresher->noteEdge(executor.wallNow());
        const auto graded = modelWindow(client.window);
        ASSERT_TRUE(graded) << "the window left the world model";
        EXPECT_EQ(graded->quality, WindowQuality::standard);
        EXPECT_TRUE(isAdmitted(*graded));
    }
}

// While the window manager moves a window by its own hand (openbox slides a window being
// minimized down to the screen's edge and back up when it is restored, and takes it into and out
// of full screen or maximized in steps), every frame the cache reads on the way is marked
// settling; once the window is at rest it is not, and a plain move of it never is.
TEST_F(X11DesktopTest, AWindowIsSettlingWhileTheWindowManagerPlacesItAndAtRestOtherwise) {
    const auto client = startClient({"--title", "Settling"});
    ASSERT_NE(client.window, 0u);
    const auto pid = client.process->pid();
    const auto element = windowElement(pid, client.window);
    const auto frame = [&]() -> std::optional<platform::Rect> {
        const auto position = desktop->attribute(element, ax::position);
        const auto size = desktop->attribute(element, ax::size);
        if (!position || !size) {
            return std::nullopt;
        }
        return platform::Rect{std::get<platform::Point>(*position),
                              std::get<platform::Size>(*size)};
    };
    const auto settling = [&]() { return desktop->attribute(element, ax::settling); };
    const platform::AccessibilityValue yes{true};
    const platform::AccessibilityValue no{false};
    const auto atRest = [&](const std::optional<platform::Rect>& where) {
        return settling() == no && (!where || frame() == where);
    };
    const auto run = [](std::vector<std::string> arguments) {
        ChildProcess command(std::move(arguments));
        return command.waitForExit(5s) == 0;
    };
    const std::string number = std::to_string(client.window);
    ASSERT_TRUE(run({"xdotool", "windowmove", number, "300", "100"}));
    ASSERT_TRUE(waitUntil([&] { return frame() && frame()->origin == platform::Point{300, 100}; }));
    ASSERT_TRUE(waitUntil([&] { return atRest(std::nullopt); }, 5s))
        << "a window the window manager placed long ago is at rest";
    const auto rest = frame();
    ASSERT_TRUE(rest);
    const platform::Rect screen{{0, 0}, {1280, 800}};
    // Minimized once its frame, drawn sliding away, is unmapped: showing it again sooner would
    // cut the window manager's drawing short.
    const auto framed = test_support::frameWindow(client.window);
    ASSERT_TRUE(framed) << "the window manager framed no window";
    const auto minimized = [&] {
        return desktop->isMinimized(client.window) && !test_support::windowViewable(*framed);
    };

    struct Sample {
        std::optional<platform::Rect> frame;
        std::optional<platform::AccessibilityValue> settling;
    };
    const struct {
        const char* what;
        std::function<bool()> act;
        // Where the window comes to rest; absent while it is minimized or hidden, which keeps it
        // settling.
        std::function<bool()> arrived;
        bool staysSettling;
    } steps[] = {
        {"minimized", [&] { return desktop->iconifyWindow(client.window); }, minimized, true},
        {"restored", [&] { return desktop->activateWindow(client.window); },
         [&] { return !desktop->isMinimized(client.window) && frame() == rest; }, false},
        {"full screen", [&] { return desktop->setFullScreen(client.window, true); },
         [&] { return desktop->isFullScreen(client.window) && frame() == screen; }, false},
        {"out of full screen", [&] { return desktop->setFullScreen(client.window, false); },
         [&] { return !desktop->isFullScreen(client.window) && frame() == rest; }, false},
        {"maximized",
         [&] {
             return run({"wmctrl", "-i", "-r", number, "-b", "add,maximized_vert,maximized_horz"});
         },
         [&] { return frame() && frame()->width() == screen.width(); }, false},
        {"out of maximized",
         [&] {
             return run(
                 {"wmctrl", "-i", "-r", number, "-b", "remove,maximized_vert,maximized_horz"});
         },
         [&] { return frame() == rest; }, false},
        {"hidden", [&] { return desktop->hideApplication(pid); }, minimized, true},
        {"shown again", [&] { return desktop->unhideApplication(pid); },
         [&] { return !desktop->isMinimized(client.window) && frame() == rest; }, false},
    };
    for (const auto& step : steps) {
        const auto from = frame();
        std::vector<Sample> samples;
        ASSERT_TRUE(step.act()) << step.what;
        ASSERT_TRUE(waitUntil([&] {
            samples.push_back(Sample{frame(), settling()});
            return step.arrived() && (step.staysSettling || settling() == no);
        })) << step.what
            << ": the window never came to rest";
        const auto to = frame();
        if (step.staysSettling) {
            EXPECT_EQ(settling(), yes) << step.what;
        }
        // Where it came from and where it went are the only frames it is read at rest at.
        std::size_t passing = 0;
        for (const auto& sample : samples) {
            if (sample.frame != from && sample.frame != to) {
                ++passing;
                EXPECT_EQ(sample.settling, yes)
                    << step.what << ": read at rest on the way, at "
                    << (sample.frame ? platform::toText(*sample.frame) : std::string("nowhere"));
            }
        }
        RecordProperty(std::string("passing frames ") + step.what, static_cast<int>(passing));
    }

    // A plain move, with no change of state before it, is at rest as soon as it is read.
    ASSERT_TRUE(run({"xdotool", "windowmove", number, "200", "400"}));
    ASSERT_TRUE(waitUntil([&] { return frame() && frame()->origin == platform::Point{200, 400}; }));
    EXPECT_EQ(settling(), no) << "a move of the application's own is not the window manager's";
}

TEST_F(X11DesktopTest, AWindowNumberTheServerHandsOnIsReadAsTheNewWindow) {
    const auto first = startClient({"--title", "Before"});
    ASSERT_TRUE(waitUntil([&] { return listed(first.window); }));
    const auto firstPid = first.process->pid();
    ASSERT_TRUE(waitUntil([&] {
        const auto listedFirst = entry(first.window);
        return listedFirst && listedFirst->ownerPID == firstPid;
    }));

    // The first client goes and the next takes its connection's numbers, all while the desktop
    // reads nothing: it meets the old window's end and the new one in one go.
    ::kill(firstPid, SIGKILL);
    ASSERT_TRUE(first.process->waitForExit(10s).has_value());
    clients.push_back(
        std::make_unique<ChildProcess>(std::vector<std::string>{testClient, "--title", "After"}));
    const auto line = clients.back()->readLine(10s);
    ASSERT_TRUE(line && line->rfind("window ", 0) == 0);
    const auto reused = static_cast<std::uint32_t>(std::stoul(line->substr(7)));
    ASSERT_EQ(reused, first.window)
        << "the server gave a fresh number, which this case needs reused";
    const auto secondPid = clients.back()->pid();
    ASSERT_TRUE(waitUntilTheWindowManagerLists(reused, 10s));

    ASSERT_TRUE(waitUntil([&] {
        const auto listedSecond = entry(reused);
        return listedSecond && listedSecond->ownerPID == secondPid &&
               listedSecond->name == std::optional<std::string>("After");
    }));
    EXPECT_FALSE(desktop->application(firstPid).has_value());
    EXPECT_TRUE(desktop->application(secondPid).has_value());
}

TEST_F(X11DesktopTest, HideIconifiesEveryWindowAndUnhideShowsThemAgain) {
    const auto client = startClient({"--title", "Pair", "--count", "2"});
    const auto second = client.process->readLine(5s);
    ASSERT_TRUE(second);
    const auto other = static_cast<std::uint32_t>(std::stoul(second->substr(7)));
    ASSERT_TRUE(waitUntil([&] { return managed(client.window) && managed(other); }));
    const auto pid = client.process->pid();

    ASSERT_TRUE(desktop->hideApplication(pid));
    ASSERT_TRUE(waitUntil([&] { return !onScreen(client.window) && !onScreen(other); }));
    EXPECT_TRUE(desktop->application(pid)->hidden);
    ASSERT_TRUE(desktop->unhideApplication(pid));
    ASSERT_TRUE(waitUntil([&] { return onScreen(client.window) && onScreen(other); }));
    EXPECT_FALSE(desktop->application(pid)->hidden);
    // Nothing left to show.
    EXPECT_FALSE(desktop->unhideApplication(pid));
}

TEST_F(X11DesktopTest, ShowingAHiddenApplicationAgainLeavesTheFocusWhereItWas) {
    const auto kept = startClient({"--title", "Kept"});
    const auto shown = startClient({"--title", "Shown again"});
    ASSERT_TRUE(waitUntil([&] { return managed(kept.window) && managed(shown.window); }));
    ASSERT_TRUE(desktop->activateWindow(kept.window));
    ASSERT_TRUE(waitUntil([&] { return desktop->activeWindow() == kept.window; }));
    // The window manager may still be settling the focus of the window it mapped last (seen:
    // hidden straight after, the window it shows again first took the focus and gave it back).
    ASSERT_TRUE(waitForTheWindowManager(5s));
    const auto shownPid = shown.process->pid();
    ASSERT_TRUE(desktop->hideApplication(shownPid));
    ASSERT_TRUE(waitUntil([&] { return !onScreen(shown.window); }));
    ASSERT_TRUE(waitForTheWindowManager(5s));
    events.clear();

    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(desktop->unhideApplication(shownPid));
        ASSERT_TRUE(waitUntil([&] { return test_support::windowViewable(shown.window); }))
            << "round " << round;
        // Whatever the window manager does on showing the window, it has done by now.
        ASSERT_TRUE(waitForTheWindowManager(5s));
        ASSERT_TRUE(waitUntil([&] { return onScreen(shown.window); }));
        EXPECT_EQ(desktop->activeWindow(), kept.window) << "round " << round;
        ASSERT_TRUE(desktop->hideApplication(shownPid));
        ASSERT_TRUE(waitUntil([&] { return !onScreen(shown.window); }));
    }
    EXPECT_EQ(desktop->activeWindow(), kept.window);
    EXPECT_EQ(eventsOf(platform::WorkspaceEventKind::activated, shownPid), 0u)
        << "the application shown again never became the frontmost one";
}

TEST_F(X11DesktopTest, ForceTerminateKillsARunningApplicationOnly) {
    const auto client = startClient({"--title", "Doomed"});
    ASSERT_TRUE(waitUntil([&] { return listed(client.window); }));
    // A process that is no running application of the desktop is never signalled.
    ChildProcess bystander({"sleep", "30"});
    EXPECT_FALSE(desktop->forceTerminateApplication(bystander.pid()));
    EXPECT_FALSE(desktop->terminateApplication(bystander.pid()));
    EXPECT_FALSE(bystander.waitForExit(0ms).has_value());

    ASSERT_TRUE(desktop->forceTerminateApplication(client.process->pid()));
    EXPECT_EQ(client.process->waitForExit(10s), 128 + SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return !listed(client.window); }));
}

// The state letter of /proc/<pid>/stat ("T" while stopped); empty once the process is gone.
std::string processState(std::int32_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const auto close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? std::string()
                                                                  : text.substr(close + 2, 1);
}

TEST_F(X11DesktopTest, SuspendStopsARunningApplicationOnlyAndResumeLetsItRun) {
    const auto client = startClient({"--title", "Paused"});
    ASSERT_TRUE(waitUntil([&] { return listed(client.window); }));
    const std::int32_t pid = client.process->pid();
    // A process that is no running application of the desktop, and this program, are never
    // stopped.
    ChildProcess bystander({"sleep", "30"});
    EXPECT_FALSE(desktop->suspend(bystander.pid()));
    EXPECT_FALSE(desktop->suspend(static_cast<std::int32_t>(::getpid())));
    EXPECT_NE(processState(bystander.pid()), "T");

    ASSERT_TRUE(desktop->suspend(pid));
    EXPECT_TRUE(waitUntil([&] { return processState(pid) == "T"; }));
    ASSERT_TRUE(desktop->resume(pid));
    EXPECT_TRUE(waitUntil([&] { return processState(pid) != "T"; }));
    EXPECT_FALSE(desktop->resume(bystander.pid()));
    ASSERT_TRUE(desktop->forceTerminateApplication(pid));
    EXPECT_EQ(client.process->waitForExit(10s), 128 + SIGKILL);
}

TEST_F(X11DesktopTest, AWindowNamingAnotherProcessBelongsToItsClientAndForceQuitSparesTheOther) {
    // A bystander, pid 1 and this very process (the bar's place) as a window's claim: each
    // window is its own client's, and only that client is ever signalled.
    ChildProcess bystander({"sleep", "60"});
    const std::int32_t claims[] = {bystander.pid(), 1, static_cast<std::int32_t>(::getpid())};
    for (const auto claim : claims) {
        SCOPED_TRACE(claim);
        const auto liar = startClient({"--claim-pid", std::to_string(claim), "--title", "PidLie"});
        ASSERT_NE(liar.window, 0u);
        ASSERT_TRUE(waitUntil([&] { return listed(liar.window); }));
        EXPECT_EQ(entry(liar.window)->ownerPID, liar.process->pid());
        const auto application = desktop->runningApplication(liar.process->pid());
        ASSERT_TRUE(application);
        EXPECT_EQ(application->pid, liar.process->pid());
        EXPECT_FALSE(desktop->runningApplication(claim).has_value());
        EXPECT_FALSE(desktop->forceTerminateApplication(claim));
        EXPECT_FALSE(desktop->terminateApplication(claim));

        ASSERT_TRUE(desktop->forceTerminateApplication(liar.process->pid()));
        EXPECT_EQ(liar.process->waitForExit(10s), 128 + SIGKILL);
        ASSERT_TRUE(waitUntil([&] { return !listed(liar.window); }));
    }
    EXPECT_FALSE(bystander.waitForExit(0ms).has_value()) << "the bystander was signalled";
}

TEST_F(X11DesktopTest, CaptureGivesAMappedWindowsPixelsAndNoneForAMinimizedOne) {
    const auto client = startClient({"--title", "Striped"});
    ASSERT_TRUE(waitUntil([&] { return onScreen(client.window); }));
    // The client draws on its first expose; a ping's answer comes after that drawing.
    const auto pinged = desktop->ping(client.window);
    ASSERT_TRUE(pinged);
    ASSERT_TRUE(waitUntil([&] { return desktop->lastPingAnswered(client.window) == pinged; }));

    // The frame the window manager made may be mapped a moment after the client: until the
    // server has it viewable there is honestly nothing to capture, and a drawing made before
    // that is redrawn on the frame's own expose, so wait for the stripes themselves.
    std::optional<platform::CapturedImage> inner;
    std::optional<platform::CaptureContentMeasure> measure;
    const bool striped = waitUntil([&] {
        inner = finish(desktop->captureImage(client.window, {true, true}));
        measure = inner ? platform::measureCaptureContent(*inner) : std::nullopt;
        return measure && measure->lumaVariance > 50.0;
    });
    ASSERT_TRUE(inner);
    ASSERT_TRUE(measure);
    EXPECT_TRUE(striped) << "luma variance " << measure->lumaVariance;
    EXPECT_EQ(inner->width, 320);
    EXPECT_EQ(inner->height, 200);
    EXPECT_EQ(measure->opaqueFraction, 1.0);
    const auto framed = finish(desktop->captureImage(client.window, {false, true}));
    ASSERT_TRUE(framed);
    EXPECT_GE(framed->width, inner->width);
    EXPECT_GT(framed->height, inner->height);

    ASSERT_TRUE(desktop->iconifyWindow(client.window));
    ASSERT_TRUE(waitUntil([&] { return desktop->isMinimized(client.window); }));
    EXPECT_FALSE(finish(desktop->captureImage(client.window, {true, true})).has_value());
    EXPECT_FALSE(finish(desktop->captureImage(0x7FFFFFF0u, {true, true})).has_value());
}

// A shaped window (xeyes) wholly covered by a red terminal, pictured for the first time while
// covered, without a compositing manager: the picture is the window's own, its eyes, and never
// the red terminal over it (around the eyes, outside its shape, it is clear).
TEST_F(X11DesktopTest, ACoveredShapedWindowIsPicturedWithItsOwnPixels) {
    const std::uint32_t eyes =
        startProgram("xeyes", {"-title", "Covered eyes", "-geometry", "300x200+10+10"});
    ASSERT_NE(eyes, 0u);
    const std::uint32_t cover =
        startTerminal({"-title", "Red cover", "-bg", "red", "-fg", "red", "-maximized"});
    ASSERT_NE(cover, 0u);
    const auto redShare = [](const platform::CapturedImage& image) {
        std::size_t red = 0;
        const std::size_t pixels = image.rgba.size() / 4;
        for (std::size_t at = 0; at + 4 <= image.rgba.size(); at += 4) {
            red += image.rgba[at] > 200 && image.rgba[at + 1] < 60 && image.rgba[at + 2] < 60 &&
                   image.rgba[at + 3] > 0;
        }
        return pixels == 0 ? 1.0 : static_cast<double>(red) / static_cast<double>(pixels);
    };
    // The terminal has drawn itself: its own picture is red.
    ASSERT_TRUE(waitUntil([&] {
        const auto seen = finish(desktop->captureImage(cover, {true, true}));
        return seen && redShare(*seen) > 0.9;
    })) << "the red terminal never drew itself";
    // The eyes are drawn white once xeyes has answered what it was asked to draw.
    std::optional<platform::CapturedImage> picture;
    std::size_t white = 0;
    waitUntil([&] {
        picture = finish(desktop->captureImage(eyes, {true, true}));
        white = 0;
        for (std::size_t at = 0; picture && at + 4 <= picture->rgba.size(); at += 4) {
            white += picture->rgba[at] > 200 && picture->rgba[at + 1] > 200 &&
                     picture->rgba[at + 2] > 200 && picture->rgba[at + 3] > 0;
        }
        return white > 0;
    });
    ASSERT_TRUE(picture) << "a covered window on the desktop has a picture";
    EXPECT_GT(white, 0u) << "the picture lacks the window's own eyes";
    EXPECT_EQ(redShare(*picture), 0.0) << "the picture shows the terminal over the window";
}

TEST_F(X11DesktopTest, ARealTerminalIsPicturedAtItsSizeAndTheCacheKeepsItWhenIconified) {
    const std::uint32_t window = startTerminal({"-title", "Pictured terminal"});
    ASSERT_NE(window, 0u);
    const ItemIdentity identity{"window:xterm:" + std::to_string(window)};
    ASSERT_EQ(WindowIdentity::captureNumber(identity.token), window);

    // The size the server gives the terminal's own window.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    auto* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    ASSERT_NE(geometry, nullptr);
    const int width = geometry->width;
    const int height = geometry->height;
    std::free(geometry);
    xcb_disconnect(connection);

    // The terminal draws its prompt and cursor a moment after it is mapped: wait until some
    // pixel differs from the first (its text is too sparse for the sample grids to be sure to hit).
    std::optional<platform::CapturedImage> image;
    const auto drawn = [](const platform::CapturedImage& picture) {
        for (std::size_t at = 4; at + 4 <= picture.rgba.size(); at += 4) {
            if (!std::equal(picture.rgba.begin() + static_cast<std::ptrdiff_t>(at),
                            picture.rgba.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                            picture.rgba.begin())) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(waitUntil([&] {
        image = finish(desktop->captureImage(window, window_capture::productionVariant));
        return image && drawn(*image);
    })) << (image ? "a picture of one colour" : "no picture");
    EXPECT_EQ(image->width, width);
    EXPECT_EQ(image->height, height);
    bool opaque = true;
    for (std::size_t at = 3; at < image->rgba.size(); at += 4) {
        opaque = opaque && image->rgba[at] == 255;
    }
    EXPECT_TRUE(opaque) << "a terminal on an opaque visual has alpha 255 throughout";

    WindowCaptureCache cache(executor, 32, 150);
    const auto frame =
        finish(window_capture::capturedFrame(desktop, window, window_capture::productionVariant));
    ASSERT_TRUE(frame);
    EXPECT_EQ(*frame, (CapturedFrame{width, height, true}));
    const auto shrunk = window_capture::downscaledForCache(
        std::make_shared<const platform::CapturedImage>(*image), width / 2, height / 2);
    cache.storeGood(*frame, shrunk, identity);

    ASSERT_TRUE(desktop->iconifyWindow(window));
    ASSERT_TRUE(waitUntil([&] { return desktop->isMinimized(window); }));
    EXPECT_EQ(
        finish(window_capture::capturedFrame(desktop, window, window_capture::productionVariant)),
        std::nullopt);
    EXPECT_EQ(cache.frame(identity), frame);
    EXPECT_EQ(cache.lastGoodPixels(identity), shrunk);
    EXPECT_EQ(shrunk->width, width / 2);
}

TEST_F(X11DesktopTest, AStreamOfAChangingTerminalDeliversDistinctFramesUntilStopped) {
    const std::uint32_t window = startTerminal({"-title", "Streamed terminal", "-e", "sh", "-c",
                                                "while :; do date +%s%N; sleep 0.03; done"});
    ASSERT_NE(window, 0u);

    const auto streamer = LiveWindowStreamer::create(desktop, executor);
    std::vector<LiveWindowStreamer::Frame> frames;
    std::vector<LiveWindowStreamer::Frame> distinct;
    const auto handle =
        streamer->start(window, {400, 300}, 12, [&](LiveWindowStreamer::Frame frame) {
            if (distinct.empty() || *distinct.back() != *frame) {
                distinct.push_back(frame);
            }
            frames.push_back(std::move(frame));
        });
    ASSERT_NE(handle, nullptr);
    // Frames come from the stream's thread through the executor.
    ASSERT_TRUE(waitUntil(
        [&] {
            executor.runUntilIdle();
            return distinct.size() >= 3;
        },
        20s))
        << frames.size() << " frames, " << distinct.size() << " distinct";
    for (const auto& frame : frames) {
        EXPECT_LE(frame->width, 400);
        EXPECT_LE(frame->height, 300);
        EXPECT_TRUE(frame->width == 400 || frame->height == 300) << "shrunk to fit the cell";
        EXPECT_TRUE(platform::hasRealContent(*frame));
    }

    streamer->stop(*handle);
    const std::size_t atStop = frames.size();
    // The capture ends shortly after the stop: wait for its thread to be seen ended.
    ASSERT_TRUE(waitUntil([&] {
        streamer->stopAll();
        return streamer->windingDownCount() == 0;
    }));
    executor.runUntilIdle();
    EXPECT_EQ(frames.size(), atStop) << "no frame after the stop";
    EXPECT_EQ(streamer->streamCount(), 0u);
}

using test_support::RootBackground;

// A process whose only windows are panels is an accessory, one with an ordinary window among
// them a regular application; the regular one is read before the panel comes, so a reading kept
// from before it came would show.
TEST_F(X11DesktopTest, AProcessOfPanelsOnlyIsAnAccessoryAndOneWithAWindowIsRegular) {
    const auto plain = startClient({"--title", "Plain window", "--count", "2"});
    ASSERT_NE(plain.window, 0u);
    std::optional<platform::RunningApplication> plainApplication;
    ASSERT_TRUE(waitUntil([&] {
        plainApplication = desktop->runningApplication(plain.process->pid());
        return plainApplication.has_value();
    }));
    EXPECT_EQ(plainApplication->activationPolicy, platform::ActivationPolicy::regular);

    const auto panel = startClient({"--title", "Panel only", "--type", "dock"});
    ASSERT_NE(panel.window, 0u);
    std::optional<platform::RunningApplication> panelApplication;
    EXPECT_TRUE(waitUntil([&] {
        panelApplication = desktop->runningApplication(panel.process->pid());
        return panelApplication &&
               panelApplication->activationPolicy == platform::ActivationPolicy::accessory;
    }));
    ASSERT_TRUE(panelApplication);
    EXPECT_EQ(panelApplication->activationPolicy, platform::ActivationPolicy::accessory);
    EXPECT_EQ(desktop->runningApplication(plain.process->pid())->activationPolicy,
              platform::ActivationPolicy::regular);
}

// The displays strips are read from, as the root's monitors stand: the root alone while one
// monitor covers it; a lone monitor on part of the root (the other removed, the root as wide as
// before) is a display of its own, as the toolkit's one screen is that monitor; two are two,
// the primary one first. A strip read at each display's top left shows that monitor's corner
// of a wallpaper black but for RIGHT's white area.
TEST_F(X11DesktopTest, StripDisplaysAreTheMonitorsTheRootIsSplitInto) {
    const RootBackground background(0x000000, {{640, 0, 640, 600, 0xffffff}});
    const auto xrandr = [](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "xrandr");
        ChildProcess process(std::move(arguments));
        return process.waitForExit(10s) == 0;
    };
    struct Restore {
        std::function<bool(std::vector<std::string>)> xrandr;
        ~Restore() {
            (void)xrandr({"--delmonitor", "RIGHT"});
            (void)xrandr({"--delmonitor", "LEFT"});
        }
    } restore{xrandr};
    struct Case {
        std::vector<std::string> change;
        // Each display's size and the red of its top left corner, in order.
        std::vector<std::array<int, 3>> displays;
    };
    const std::vector<Case> cases{
        {{}, {{1280, 800, 0x00}}},
        {{"--setmonitor", "LEFT", "640/169x800/212+0+0", "screen"}, {{640, 800, 0x00}}},
        {{"--setmonitor", "*RIGHT", "640/169x600/159+640+0", "none"},
         {{640, 600, 0xff}, {640, 800, 0x00}}},
        {{"--delmonitor", "LEFT"}, {{640, 600, 0xff}, {1280, 800, 0x00}}},
    };
    for (const auto& each : cases) {
        if (!each.change.empty()) {
            ASSERT_TRUE(xrandr(each.change)) << each.change.front() << " " << each.change[1];
        }
        const auto displays = finish(desktop->displays());
        ASSERT_TRUE(displays);
        std::vector<std::array<int, 3>> seen;
        for (const auto& display : *displays) {
            platform::StripRequest request;
            request.display = display.number;
            request.area = platform::Rect{platform::Point{0, 0}, platform::Size{8, 8}};
            request.pixelWidth = 8;
            request.pixelHeight = 8;
            const auto picture = finish(desktop->captureStrip(request));
            seen.push_back({display.width, display.height,
                            picture && !picture->rgba.empty() ? int(picture->rgba[0]) : -1});
        }
        EXPECT_EQ(seen, each.displays)
            << "after xrandr " << (each.change.empty() ? "nothing" : each.change[1]);
    }
}

TEST_F(X11DesktopTest, TheStripWithoutAClientsWindowsShowsTheBackgroundWhereTheyWere) {
    const RootBackground background(0x0A78C8);
    const auto client = startClient({"--app-id", "org.example.Sketch", "--title", "Covering"});
    ASSERT_NE(client.window, 0u);
    const auto application = desktop->runningApplication(client.process->pid());
    ASSERT_TRUE(application && application->bundleID);
    ASSERT_EQ(*application->bundleID, "org.example.Sketch.desktop");

    const auto displays = finish(desktop->displays());
    ASSERT_TRUE(displays);
    ASSERT_EQ(displays->size(), 1u);
    const auto display = displays->front();
    ASSERT_TRUE(finish(screen_strip::canCapture(desktop)));

    // A band across the client's own area, where a bar might stand.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    auto* placed = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, client.window, display.number, 0, 0),
        nullptr);
    ASSERT_NE(placed, nullptr);
    const double left = placed->dst_x;
    const double top = placed->dst_y;
    std::free(placed);
    xcb_disconnect(connection);
    const double bandTop = top + 40.0;
    const platform::Rect strip{
        platform::Point{left + 10.0, static_cast<double>(display.height) - (bandTop + 60.0)},
        platform::Size{280.0, 60.0}};
    const StripScreen screen{platform::Rect{platform::Point{0.0, 0.0},
                                            platform::Size{static_cast<double>(display.width),
                                                           static_cast<double>(display.height)}},
                             1.0, display.number};
    const auto varied = [](const ScreenStripOutcome& outcome) {
        const auto* picture = std::get_if<platform::CapturedImage>(&outcome);
        const auto measure = picture ? platform::measureCaptureContent(*picture) : std::nullopt;
        return measure && measure->lumaVariance > 50.0;
    };
    // The client draws its stripes on its first expose: wait for them in the strip.
    ScreenStripOutcome whole;
    ASSERT_TRUE(waitUntil([&] {
        whole = finish(screen_strip::capture(desktop, strip, screen, std::nullopt, {}));
        return varied(whole);
    })) << "the client's stripes never showed in the strip";
    const auto& wholePicture = std::get<platform::CapturedImage>(whole);
    EXPECT_EQ(wholePicture.width, 280);
    EXPECT_EQ(wholePicture.height, 60);

    const auto without = finish(screen_strip::capture(
        desktop, strip, screen, std::string("org.example.Sketch.desktop"), {}));
    ASSERT_TRUE(std::holds_alternative<platform::CapturedImage>(without));
    const auto& bare = std::get<platform::CapturedImage>(without);
    ASSERT_EQ(bare.rgba.size(), 280u * 60u * 4u);
    std::size_t shown = 0;
    for (std::size_t at = 0; at < bare.rgba.size(); at += 4) {
        const bool matches = bare.rgba[at] == 0x0A && bare.rgba[at + 1] == 0x78 &&
                             bare.rgba[at + 2] == 0xC8 && bare.rgba[at + 3] == 255;
        shown += matches ? 1 : 0;
    }
    EXPECT_EQ(shown, 280u * 60u) << "every pixel shows the background";

    const auto kept = finish(screen_strip::capture(desktop, strip, screen,
                                                   std::string("org.example.Sketch.desktop"),
                                                   {static_cast<std::int64_t>(client.window)}));
    EXPECT_TRUE(varied(kept)) << "a kept window stays in";
    const auto otherApplication =
        finish(screen_strip::capture(desktop, strip, screen, std::string("org.example.None"), {}));
    EXPECT_TRUE(varied(otherApplication)) << "an application that does not run leaves nothing out";
}

// The probe connects when first asked: over a display out of reach it asks no one, counts every
// application as answering (none is marked hung for want of a way to ask), and says why.
TEST_F(X11DesktopTest, AProbeOverADisplayOutOfReachCountsEveryApplicationAsAnswering) {
    test_support::CapturedDebugLog log;
    const auto probe = platform::x11::PingProbe::connect(":4242");
    ASSERT_TRUE(probe);
    const auto client = startClient({"--title", "Asked in vain"});
    ASSERT_TRUE(waitUntil([&] { return listed(client.window); }));
    const auto pid = client.process->pid();
    const auto answers = probe->probeAll({pid, pid + 1}, std::chrono::milliseconds(500));
    EXPECT_EQ(answers, (std::vector<platform::ResponsivenessAnswer>(
                           2, platform::ResponsivenessAnswer::answered)));
    EXPECT_EQ(probe->probe(pid, std::chrono::milliseconds(500)),
              platform::ResponsivenessAnswer::answered);
    const auto saysWhy = std::count_if(log.lines.begin(), log.lines.end(), [](const auto& line) {
        return line.find("ping probe: the display cannot be reached") != std::string::npos;
    });
    EXPECT_EQ(saysWhy, 2) << "each probe tries again, and says so";
}

TEST_F(X11DesktopTest, TheProbeTellsAnApplicationThatAnswersFromOneThatHangs) {
    const auto probe = platform::x11::PingProbe::connect();
    ASSERT_TRUE(probe);
    const auto client = startClient({"--title", "Sometimes hung"});
    ASSERT_TRUE(waitUntil([&] { return listed(client.window); }));
    const auto pid = client.process->pid();
    // Asked from a worker, as the unresponsiveness checks do.
    const auto ask = [&](std::chrono::milliseconds timeout) {
        platform::ResponsivenessAnswer answer{};
        std::thread worker([&] { answer = probe->probe(pid, timeout); });
        worker.join();
        return answer;
    };
    EXPECT_EQ(ask(5000ms), platform::ResponsivenessAnswer::answered);
    // A stopped process answers nothing.
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    // The signal takes effect when the client next runs: wait for the kernel's report that it
    // has stopped (left waiting, so the exit status is still collected later).
    siginfo_t stopped{};
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(pid), &stopped, WSTOPPED | WEXITED | WNOWAIT), 0);
    ASSERT_EQ(stopped.si_code, CLD_STOPPED);
    // The probe reads the window list from the server on its own connection, which may not show
    // the client's window yet (a process without a window to ask counts as answering): wait for
    // the stopped client to be asked, then time one question.
    ASSERT_TRUE(waitUntil(
        [&] { return ask(300ms) == platform::ResponsivenessAnswer::cannotComplete; }, 10s));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(ask(300ms), platform::ResponsivenessAnswer::cannotComplete);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    EXPECT_EQ(ask(5000ms), platform::ResponsivenessAnswer::answered);
    // A process with no window to ask is taken as answering.
    EXPECT_EQ(probe->probe(::getpid(), 300ms), platform::ResponsivenessAnswer::answered);
}

// Qt's windows send their answers to the root's structure watchers, where other programs send
// them to its substructure's: both reach the probe, so a Qt program is never taken for hung.
TEST_F(X11DesktopTest, AnAnswerSentToTheRootsStructureWatchersCounts) {
    const auto probe = platform::x11::PingProbe::connect();
    ASSERT_TRUE(probe);
    const auto client = startClient({"--title", "Answers as Qt does", "--ping-to-structure"});
    ASSERT_TRUE(waitUntil([&] { return listed(client.window); }));
    const auto pid = client.process->pid();
    const auto ask = [&](std::chrono::milliseconds timeout) {
        platform::ResponsivenessAnswer answer{};
        std::thread worker([&] { answer = probe->probe(pid, timeout); });
        worker.join();
        return answer;
    };
    // A process without a window to ask counts as answering: first see, while it is stopped,
    // that the probe asks its window.
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    siginfo_t stopped{};
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(pid), &stopped, WSTOPPED | WEXITED | WNOWAIT), 0);
    ASSERT_TRUE(waitUntil(
        [&] { return ask(300ms) == platform::ResponsivenessAnswer::cannotComplete; }, 10s));
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    EXPECT_EQ(ask(5000ms), platform::ResponsivenessAnswer::answered);
}

TEST_F(X11DesktopTest, ThePingsOfAPassGoOutTogetherSoHungApplicationsCostOneWait) {
    const auto probe = platform::x11::PingProbe::connect();
    ASSERT_TRUE(probe);
    const auto first = startClient({"--title", "First hung"});
    const auto lively = startClient({"--title", "Lively"});
    const auto second = startClient({"--title", "Second hung"});
    ASSERT_TRUE(waitUntil(
        [&] { return listed(first.window) && listed(lively.window) && listed(second.window); }));
    const std::vector<std::int32_t> pids = {first.process->pid(), ::getpid(), lively.process->pid(),
                                            second.process->pid()};
    using Answers = std::vector<platform::ResponsivenessAnswer>;
    const auto askAll = [&](std::chrono::milliseconds timeout) {
        Answers answers;
        std::thread worker([&] { answers = probe->probeAll(pids, timeout); });
        worker.join();
        return answers;
    };
    constexpr auto answered = platform::ResponsivenessAnswer::answered;
    constexpr auto silent = platform::ResponsivenessAnswer::cannotComplete;
    EXPECT_EQ(askAll(5000ms), (Answers{answered, answered, answered, answered}));

    for (const auto* client : {&first, &second}) {
        const auto pid = client->process->pid();
        ASSERT_EQ(::kill(pid, SIGSTOP), 0);
        siginfo_t stopped{};
        ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(pid), &stopped, WSTOPPED | WEXITED | WNOWAIT),
                  0);
    }
    // The probe's own connection may not see a client's window yet (a process without a window
    // to ask counts as answering): wait until both stopped clients are asked, then time a pass.
    // Only the stopped ones are silent, the lively one's answer is not lost while they are
    // awaited, and the pass waits one time-out, not one for each hung application.
    ASSERT_TRUE(waitUntil(
        [&] {
            return askAll(300ms) == Answers{silent, answered, answered, silent};
        },
        10s));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(askAll(1500ms), (Answers{silent, answered, answered, silent}));
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_GE(took, 1400ms);
    EXPECT_LT(took, 2800ms) << "asked in turn, the two would take 3 s";
    for (const auto* client : {&first, &second}) {
        ASSERT_EQ(::kill(client->process->pid(), SIGCONT), 0);
    }
    EXPECT_EQ(askAll(5000ms), (Answers{answered, answered, answered, answered}));
}

// Records which processes were asked; every one answers.
class RecordingProbe final : public platform::ResponsivenessProbe {
public:
    platform::ResponsivenessAnswer probe(std::int32_t pid, platform::Duration) override {
        const std::lock_guard lock(mutex_);
        asked_.push_back(pid);
        return platform::ResponsivenessAnswer::answered;
    }
    bool asked(std::int32_t pid) const {
        const std::lock_guard lock(mutex_);
        return std::find(asked_.begin(), asked_.end(), pid) != asked_.end();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::int32_t> asked_;
};

TEST_F(X11DesktopTest, WithNoWindowTakingPingsTheHungChecksSleepUntilTheDesktopShowsOne) {
    const auto quiet = startClient({"--title", "Takes no pings", "--no-ping"});
    const auto quietPID = quiet.process->pid();
    ASSERT_TRUE(waitUntil([&] { return desktop->runningApplication(quietPID).has_value(); }));
    EXPECT_FALSE(desktop->canProbeResponsiveness(quietPID));

    const auto probe = std::make_shared<RecordingProbe>();
    const auto monitor = UnresponsivenessMonitor::create(
        desktop, probe, [] { return std::make_unique<platform::InlineWorker>(); }, executor,
        static_cast<std::int32_t>(::getpid()),
        [this](std::function<void()> onChange) {
            return desktop->observeChanges(std::move(onChange));
        });
    monitor->start();
    executor.runUntilIdle();
    EXPECT_FALSE(monitor->isPolling());
    EXPECT_EQ(executor.nextDueTime(), std::nullopt) << "no one to ask, yet a timer waits";

    // The executor's time stands still: only the desktop's notice can bring the checks back.
    const auto pinged = startClient({"--title", "Takes pings"});
    const auto pingedPID = pinged.process->pid();
    ASSERT_TRUE(waitUntil([&] {
        executor.runUntilIdle();
        return probe->asked(pingedPID);
    }));
    EXPECT_TRUE(desktop->canProbeResponsiveness(pingedPID));
    EXPECT_TRUE(monitor->isPolling());
    EXPECT_NE(executor.nextDueTime(), std::nullopt) << "one to ask is asked every second";
    EXPECT_FALSE(probe->asked(quietPID));
    monitor->stop();
}

TEST_F(X11DesktopTest, OurOwnWindowsAreNeverTheFrontmostApplication) {
    const auto other = startClient({"--title", "Someone else"});
    ASSERT_TRUE(waitUntil([&] { return listed(other.window); }));
    ASSERT_TRUE(desktop->activateWindow(other.window));
    ASSERT_TRUE(waitUntil([&] { return desktop->activeWindow() == other.window; }));

    // A window of this process, as the bar's own panels are.
    const OwnWindow own;
    const auto window = own.window;
    ASSERT_TRUE(waitUntil([&] { return listed(window); }));
    ASSERT_TRUE(desktop->activateWindow(window));
    ASSERT_TRUE(waitUntil([&] { return desktop->activeWindow() == window; }));
    ASSERT_TRUE(desktop->frontmostApplication());
    EXPECT_EQ(desktop->frontmostApplication()->pid, other.process->pid());
}

// The bar's own windows come and go (its first panel mapped at the start, the last one gone):
// its process is listed, but never told as launched or ended, as another program is.
TEST_F(X11DesktopTest, OurOwnProcessIsNeverToldAsLaunchedOrEnded) {
    const auto pid = static_cast<std::int32_t>(::getpid());
    {
        const OwnWindow own;
        ASSERT_TRUE(waitUntil([&] { return desktop->runningApplication(pid).has_value(); }));
        const auto other = startClient({"--title", "Someone else"});
        ASSERT_TRUE(waitUntil([&] {
            return eventsOf(platform::WorkspaceEventKind::launched, other.process->pid()) == 1;
        })) << "another program's start was never told";
        EXPECT_EQ(eventsOf(platform::WorkspaceEventKind::launched, pid), 0u);
    }
    ASSERT_TRUE(waitUntil([&] { return !desktop->runningApplication(pid).has_value(); }))
        << "the process was still listed once its window was gone";
    EXPECT_EQ(eventsOf(platform::WorkspaceEventKind::terminated, pid), 0u);
}

TEST_F(X11DesktopTest, OurOwnProcessIsListedUnderTheProgramsOwnIdentifier) {
    const OwnWindow own;
    ASSERT_TRUE(waitUntil([&] { return listed(own.window); }));
    const auto pid = static_cast<std::int32_t>(::getpid());
    ASSERT_TRUE(waitUntil([&] { return desktop->runningApplication(pid).has_value(); }));
    // Its windows name no desktop entry: the class is all there is to tell it by.
    EXPECT_EQ(desktop->runningApplication(pid)->bundleID, "panel");
    desktop->setOwnApplication("app.vorlane.app", "Vorlane");
    const auto application = desktop->runningApplication(pid);
    ASSERT_TRUE(application);
    EXPECT_EQ(application->bundleID, "app.vorlane.app");
    EXPECT_EQ(application->localizedName, "Vorlane");
}

TEST_F(X11DesktopTest, ApplicationMenusAreReadAndPressedOverTheAccessibilityBus) {
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        GTEST_SKIP() << "no session bus: run through ctest (dbus-run-session)";
    }
    clients.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{"env", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_QPA_PLATFORM=xcb",
                                 VORLANE_X11_MENU_PEER}));
    auto& peer = *clients.back();
    const auto shown = peer.readLine(20s);
    ASSERT_TRUE(shown && shown->rfind("window ", 0) == 0);
    const auto pid = peer.pid();
    ASSERT_TRUE(waitUntil([&] { return desktop->runningApplication(pid).has_value(); }));

    const auto application = desktop->applicationElement(pid);
    // The toolkit joins the bus a moment after it shows its window.
    std::optional<platform::AccessibilityValue> bar;
    ASSERT_TRUE(waitUntil([&] {
        bar = desktop->attribute(application, ax::menuBar);
        return bar.has_value();
    }));
    const auto element = [](const platform::AccessibilityValue& value) {
        return std::get<platform::AccessibilityElement>(value);
    };
    const auto text = [&](platform::AccessibilityElement of, std::string_view name) {
        const auto value = desktop->attribute(of, name);
        return value ? std::get<std::string>(*value) : std::string("(unreadable)");
    };
    const auto children = [&](platform::AccessibilityElement of) {
        const auto value = desktop->attribute(of, ax::children);
        return value ? std::get<std::vector<platform::AccessibilityElement>>(*value)
                     : std::vector<platform::AccessibilityElement>{};
    };
    const auto titles = [&](const std::vector<platform::AccessibilityElement>& elements) {
        std::vector<std::string> result;
        for (const auto& each : elements) {
            result.push_back(text(each, ax::title));
        }
        return result;
    };

    const auto menuBar = element(*bar);
    EXPECT_EQ(text(menuBar, ax::role), "AXMenuBar");
    const auto barItems = children(menuBar);
    ASSERT_EQ(titles(barItems), (std::vector<std::string>{"File", "Edit"}));
    EXPECT_EQ(text(barItems[0], ax::role), "AXMenuBarItem");
    const auto fileMenu = children(barItems[0]);
    ASSERT_EQ(fileMenu.size(), 1u);
    EXPECT_EQ(text(fileMenu[0], ax::role), "AXMenu");
    const auto items = children(fileMenu[0]);
    ASSERT_EQ(titles(items), (std::vector<std::string>{"Open", "Quit"}));
    EXPECT_EQ(text(items[0], ax::role), "AXMenuItem");
    EXPECT_EQ(desktop->actionNames(items[0]), std::vector<std::string>{"AXPress"});
    ASSERT_TRUE(desktop->performAction(items[0], ax::press));
    EXPECT_EQ(peer.readLine(10s), "chose Open");

    // A program that exposes nothing on the bus reads as unreadable, within the time-out.
    const auto silent = startClient({"--title", "No menus"});
    ASSERT_TRUE(
        waitUntil([&] { return desktop->runningApplication(silent.process->pid()).has_value(); }));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(
        desktop->attribute(desktop->applicationElement(silent.process->pid()), ax::menuBar));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
}

TEST_F(X11DesktopTest, AGlobalKeyPressIsSeenOnceAndNeverOnOurOwnWindows) {
    const auto source = platform::x11::X11GlobalInputSource::start(executor);
    ASSERT_TRUE(source);
    std::vector<platform::x11::GlobalInputEvent> seen;
    const auto subscription = source->subscribe(
        [&](const platform::x11::GlobalInputEvent& event) { seen.push_back(event); });
    using Kind = platform::x11::GlobalInputEvent::Kind;
    const auto count = [&](Kind kind) {
        return std::count_if(seen.begin(), seen.end(),
                             [&](const auto& event) { return event.kind == kind; });
    };
    const auto press = [&](const char* key) {
        ChildProcess xdotool({"xdotool", "key", key});
        return xdotool.waitForExit(10s) == 0;
    };
    const auto focus = [&](std::uint32_t window) {
        return desktop->activateWindow(window) &&
               waitUntil([&] { return desktop->activeWindow() == window; });
    };

    // Ours is mapped first: the window manager focuses a window it has just managed a moment
    // after it lists it, so a window mapped last could take the focus back from the one the
    // test activates, between a key's press and its release.
    const OwnWindow own;
    ASSERT_TRUE(waitUntil([&] { return listed(own.window); }));
    const auto other = startClient({"--title", "Typed into"});
    ASSERT_TRUE(waitUntil([&] { return listed(other.window); }));

    // The source asks where a key went when it comes to the key, which may be after the focus
    // has moved on: each key is waited for before the focus moves.
    // Into another application's window: seen, once, press and release.
    ASSERT_TRUE(focus(other.window));
    ASSERT_TRUE(press("c"));
    ASSERT_TRUE(waitUntil([&] {
        executor.runUntilIdle();
        return count(Kind::keyUp) >= 1;
    }));
    // Into our own window: the local monitors see it, the global one must not. The pointer
    // moved after it (through XTest, as the devices move it), into a corner of the screen no
    // window of ours covers, is a mark: events are told in order, so once its motion is here,
    // the key has been dealt with while our window still had the focus. (Two moves: the pointer
    // may already rest on one of the spots.)
    ASSERT_TRUE(focus(own.window));
    const auto motionsBefore = count(Kind::motion);
    ASSERT_TRUE(press("b"));
    ASSERT_TRUE(desktop->post(platform::PostedPointerEvent::moved, {1270, 790}));
    ASSERT_TRUE(desktop->post(platform::PostedPointerEvent::moved, {1260, 780}));
    ASSERT_TRUE(waitUntil([&] {
        executor.runUntilIdle();
        return count(Kind::motion) > motionsBefore;
    }));
    executor.runUntilIdle();
    ASSERT_EQ(count(Kind::keyDown), 1);
    EXPECT_EQ(count(Kind::keyUp), 1);
    const auto down = *std::find_if(seen.begin(), seen.end(),
                                    [](const auto& event) { return event.kind == Kind::keyDown; });
    const auto up = *std::find_if(seen.begin(), seen.end(),
                                  [](const auto& event) { return event.kind == Kind::keyUp; });
    EXPECT_EQ(down.detail, up.detail);
    EXPECT_EQ(down.detail, 54u) << "c, as X numbers the key";
    EXPECT_EQ(down.window, other.window);

    // A click on the other window, raised again over ours, is seen, with where it happened.
    ASSERT_TRUE(focus(other.window));
    const auto placed = entry(other.window);
    ASSERT_TRUE(placed && placed->bounds);
    const int x = static_cast<int>(placed->bounds->origin.x) + 40;
    const int y = static_cast<int>(placed->bounds->origin.y) + 60;
    ChildProcess click(
        {"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
    ASSERT_EQ(click.waitForExit(10s), 0);
    ASSERT_TRUE(waitUntil([&] {
        executor.runUntilIdle();
        return count(Kind::buttonUp) >= 1;
    }));
    ASSERT_EQ(count(Kind::buttonDown), 1);
    const auto button = *std::find_if(
        seen.begin(), seen.end(), [](const auto& event) { return event.kind == Kind::buttonDown; });
    EXPECT_EQ(button.detail, 1u);
    EXPECT_EQ(button.window, other.window);
    EXPECT_EQ(button.location, (platform::Point{static_cast<double>(x), static_cast<double>(y)}));
}

TEST_F(X11DesktopTest, TheLiveDesktopIsChosenWhereAWindowManagerRuns) {
    test_support::CapturedDebugLog log;
    const auto live = platform::x11::chooseDesktop();
    EXPECT_TRUE(live.live);
    EXPECT_FALSE(live.simulated);
    EXPECT_TRUE(live.services.windowServer);

    const auto unreachable = platform::x11::chooseDesktop(":4242");
    EXPECT_FALSE(unreachable.live);
    EXPECT_TRUE(unreachable.simulated);
    EXPECT_TRUE(unreachable.services.windowServer);

    ::setenv("VORLANE_DESKTOP", "simulated", 1);
    const auto asked = platform::x11::chooseDesktop();
    ::unsetenv("VORLANE_DESKTOP");
    EXPECT_TRUE(asked.simulated);

    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_NE(log.lines[0].find("live X11 desktop"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[1].find("simulated"), std::string::npos) << log.lines[1];
    EXPECT_NE(log.lines[2].find("VORLANE_DESKTOP"), std::string::npos) << log.lines[2];
}

// A staged simulated desktop's installed applications are what the program finds installed:
// the chosen desktop hands them out, and a launch of one runs its new instance on the desktop.
TEST_F(X11DesktopTest, TheSimulatedDesktopsStagedApplicationsAreTheInstalledOnes) {
    const auto stage = std::filesystem::path(::testing::TempDir()) / "installed-stage.json";
    std::ofstream(stage) << R"({"installed": [{"id": "app.vorlane.fixture.editor",
                                               "name": "Fixture Editor",
                                               "contentTypes": ["text/plain"]}]})";
    ::setenv("VORLANE_DESKTOP", "simulated", 1);
    ::setenv("VORLANE_DESKTOP_STAGE", stage.c_str(), 1);
    const auto chosen = platform::x11::chooseDesktop();
    ::unsetenv("VORLANE_DESKTOP");
    ::unsetenv("VORLANE_DESKTOP_STAGE");
    std::filesystem::remove(stage);
    ASSERT_TRUE(chosen.simulated);
    ASSERT_TRUE(chosen.applications);
    const auto editor = chosen.applications->lookup("app.vorlane.fixture.editor");
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->name, "Fixture Editor");
    EXPECT_FALSE(chosen.applications->lookup("app.vorlane.fixture.viewer"));
    const auto before = chosen.services.workspace->runningApplications().size();
    EXPECT_TRUE(chosen.applications->launch("app.vorlane.fixture.editor").started);
    executor.runUntilIdle();
    EXPECT_EQ(chosen.services.workspace->runningApplications().size(), before + 1);
}

// A display whose "window manager" is this test: it names a check window and offers only the
// client list, so every hint beyond it is missing and the backend has to say so and degrade.
class BareDisplayTest : public test_support::ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        server = std::make_unique<ChildProcess>(std::vector<std::string>{
            "Xvfb", "-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"});
        const auto number = server->readLine(20s);
        ASSERT_TRUE(number) << "Xvfb did not start";
        display = ":" + *number;
        int screenNumber = 0;
        connection = xcb_connect(display.c_str(), &screenNumber);
        ASSERT_EQ(xcb_connection_has_error(connection), 0);
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    }
    void TearDown() override {
        if (connection) {
            xcb_disconnect(connection);
        }
        ExecutorFixture::TearDown();
    }

    xcb_atom_t atom(const std::string& name) {
        auto* reply = xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
            nullptr);
        const xcb_atom_t value = reply->atom;
        std::free(reply);
        return value;
    }
    void setWindows(xcb_window_t window, const std::string& property,
                    const std::vector<std::uint32_t>& values, xcb_atom_t type = XCB_ATOM_WINDOW) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom(property), type, 32,
                            static_cast<std::uint32_t>(values.size()), values.data());
        xcb_flush(connection);
    }
    // Poses as a window manager that offers `supported` and nothing else.
    void poseAsWindowManager(const std::vector<std::string>& supported) {
        const xcb_window_t check = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, check, root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        setWindows(check, "_NET_SUPPORTING_WM_CHECK", {check});
        setWindows(root, "_NET_SUPPORTING_WM_CHECK", {check});
        std::vector<std::uint32_t> atoms;
        for (const auto& name : supported) {
            atoms.push_back(atom(name));
        }
        setWindows(root, "_NET_SUPPORTED", atoms, XCB_ATOM_ATOM);
    }

    std::unique_ptr<ChildProcess> server;
    std::string display;
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
};

// Without a window manager the desktop is the server's own, never a stand-in: the top-level
// windows a manager would manage are its clients, with their process and title, as they are
// mapped and as they go; a window kept out of a manager's hands (a menu, a tooltip) is none.
TEST_F(BareDisplayTest, ADisplayWithoutAWindowManagerListsTheServersTopLevelWindows) {
    test_support::CapturedDebugLog log;
    const auto chosen = platform::x11::chooseDesktop(display.c_str());
    ASSERT_TRUE(chosen.live);
    EXPECT_FALSE(chosen.simulated);
    EXPECT_TRUE(chosen.live->runsWithoutWindowManager());
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.back().find("live X11 desktop"), std::string::npos) << log.lines.back();
    const auto& desktop = chosen.live;
    const auto listing = [&](std::uint32_t window) -> std::optional<platform::WindowListEntry> {
        const auto list = desktop->windowList(platform::WindowListScope::all);
        for (const auto& entry : list ? *list : std::vector<platform::WindowListEntry>{}) {
            if (entry.number == static_cast<std::int64_t>(window)) {
                return entry;
            }
        }
        return std::nullopt;
    };
    const auto waitUntilListed = [&](std::uint32_t window, bool listed) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (listing(window).has_value() != listed &&
               std::chrono::steady_clock::now() < deadline) {
            desktop->waitForEvents(20ms);
        }
        return listing(window).has_value() == listed;
    };
    const auto start = [&](const std::string& title) {
        auto client = std::make_unique<ChildProcess>(
            std::vector<std::string>{"env", "DISPLAY=" + display, testClient, "--title", title});
        const auto line = client->readLine(10s);
        const auto window = line && line->rfind("window ", 0) == 0
                                ? static_cast<std::uint32_t>(std::stoul(line->substr(7)))
                                : 0u;
        return std::pair{std::move(client), window};
    };

    // There before the desktop looked.
    auto [first, firstWindow] = start("Unmanaged first");
    ASSERT_NE(firstWindow, 0u);
    ASSERT_TRUE(waitUntilListed(firstWindow, true));
    const auto entry = *listing(firstWindow);
    EXPECT_EQ(entry.ownerPID, static_cast<std::int64_t>(first->pid()));
    EXPECT_EQ(entry.name, std::string("Unmanaged first"));
    EXPECT_EQ(entry.layer, std::int64_t{0});

    // A popup of this test's, with a class of its own, out of any manager's hands.
    const xcb_window_t popup = xcb_generate_id(connection);
    const std::uint32_t overrideRedirect = 1;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, popup, root, 0, 0, 50, 50, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                      &overrideRedirect);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, popup, XCB_ATOM_WM_CLASS,
                        XCB_ATOM_STRING, 8, 12, "popup\0Popup\0");
    xcb_map_window(connection, popup);
    xcb_flush(connection);

    // Mapped after it looked.
    auto [second, secondWindow] = start("Unmanaged second");
    ASSERT_NE(secondWindow, 0u);
    ASSERT_TRUE(waitUntilListed(secondWindow, true));
    EXPECT_FALSE(listing(popup));
    const auto list = desktop->windowList(platform::WindowListScope::onScreen);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 2u);
    // Gone with its program.
    first.reset();
    EXPECT_TRUE(waitUntilListed(firstWindow, false));
    EXPECT_TRUE(listing(secondWindow));
}

TEST_F(BareDisplayTest, MissingHintsAreReportedAndTheBackendDegrades) {
    poseAsWindowManager({"_NET_CLIENT_LIST", "_NET_WM_PID"});
    ChildProcess client({"env", "DISPLAY=" + display, testClient, "--title", "Unmanaged"});
    const auto line = client.readLine(10s);
    ASSERT_TRUE(line && line->rfind("window ", 0) == 0);
    const auto window = static_cast<std::uint32_t>(std::stoul(line->substr(7)));
    setWindows(root, "_NET_CLIENT_LIST", {window});

    const auto desktop = X11Desktop::connect(display.c_str());
    ASSERT_TRUE(desktop);
    const auto missing = desktop->missingHints();
    for (const auto* hint : {"_NET_CLIENT_LIST_STACKING", "_NET_NUMBER_OF_DESKTOPS",
                             "_NET_CURRENT_DESKTOP", "_NET_ACTIVE_WINDOW", "_NET_CLOSE_WINDOW",
                             "_NET_MOVERESIZE_WINDOW", "_NET_WM_STATE_FULLSCREEN"}) {
        EXPECT_NE(std::find(missing.begin(), missing.end(), hint), missing.end()) << hint;
    }
    EXPECT_EQ(std::find(missing.begin(), missing.end(), "_NET_CLIENT_LIST"), missing.end());

    // The window list still reads, from the plain client list. The server may not have run all
    // of the client's requests yet when this connection asks, so read until the window is there.
    auto list = desktop->windowList(platform::WindowListScope::all);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (list && list->empty() && std::chrono::steady_clock::now() < deadline) {
        desktop->waitForEvents(20ms);
        list = desktop->windowList(platform::WindowListScope::all);
    }
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front().number, static_cast<std::int64_t>(window));
    EXPECT_EQ(list->front().ownerPID, static_cast<std::int64_t>(client.pid()));
    // No desktops: one Space holding every window, and no switching.
    const auto displays = desktop->managedDisplaySpaces();
    ASSERT_TRUE(displays);
    ASSERT_EQ(displays->front().spaces->size(), 1u);
    EXPECT_EQ(displays->front().spaces->front().windows, std::vector<std::int64_t>{window});
    EXPECT_EQ(displays->front().currentSpace->managedSpaceID, 1);
    EXPECT_FALSE(desktop->switchToSpace(1));
    // Actions that need a missing hint are refused rather than sent into the void.
    EXPECT_FALSE(desktop->activateWindow(window));
    EXPECT_FALSE(desktop->moveResizeWindow(window, platform::Point{10.0, 10.0}, std::nullopt));
    EXPECT_FALSE(desktop->setFullScreen(window, true));
    EXPECT_FALSE(desktop->activeWindow().has_value());
    EXPECT_TRUE(desktop->actionNames(elementOf(*desktop, window)).empty());
    // Closing falls back to asking the window itself.
    ASSERT_TRUE(desktop->closeWindow(window));
    EXPECT_EQ(client.waitForExit(10s), 0);
}

} // namespace
} // namespace vorlane

namespace vorlane {
namespace {

// A tower ordered by age used the window number, which on X11 is a window id the server hands
// out as it likes. The desktop carries the order in which it first saw each window instead: the
// windows there when it starts in stacking order (the bottom one first), then each new one.
TEST_F(X11DesktopTest, WindowsCarryTheOrderTheDesktopFirstSawThem) {
    const auto lower = startClient({"--title", "Lower"});
    const auto upper = startClient({"--title", "Upper"});
    ASSERT_TRUE(waitUntil([&] { return managed(lower.window) && managed(upper.window); }));
    // A desktop that starts now sees both at once: the one nearer the bottom first.
    const auto fresh = X11Desktop::connect();
    ASSERT_TRUE(fresh);
    const auto orderOf = [&fresh](std::uint32_t window) -> std::optional<std::int64_t> {
        const auto list = fresh->windowList(platform::WindowListScope::all);
        for (const auto& listed : list ? *list : std::vector<platform::WindowListEntry>{}) {
            if (listed.number == static_cast<std::int64_t>(window)) {
                return listed.firstSeenOrder;
            }
        }
        return std::nullopt;
    };
    const auto frontToBack = fresh->windowList(platform::WindowListScope::all);
    ASSERT_TRUE(frontToBack);
    std::vector<std::uint32_t> stacked;
    for (const auto& listed : *frontToBack) {
        if (listed.number == std::int64_t(lower.window) ||
            listed.number == std::int64_t(upper.window)) {
            stacked.push_back(static_cast<std::uint32_t>(*listed.number));
        }
    }
    ASSERT_EQ(stacked.size(), 2u);
    ASSERT_TRUE(orderOf(stacked[0]) && orderOf(stacked[1]));
    EXPECT_GT(*orderOf(stacked[0]), *orderOf(stacked[1]));

    const auto later = startClient({"--title", "Later"});
    ASSERT_TRUE(waitUntil([&] {
        fresh->waitForEvents(50ms);
        return orderOf(later.window).has_value();
    }));
    EXPECT_GT(*orderOf(later.window), *orderOf(stacked[0]));
    // Raising a window does not make it younger.
    const auto before = orderOf(stacked[1]);
    ASSERT_TRUE(desktop->activateWindow(stacked[1]));
    ASSERT_TRUE(waitUntil([&] { return frontWindow() == stacked[1]; }));
    fresh->waitForEvents(50ms);
    EXPECT_EQ(orderOf(stacked[1]), before);
}

} // namespace
} // namespace vorlane
