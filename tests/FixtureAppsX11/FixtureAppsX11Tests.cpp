// The fixture applications on a real X server, seen and driven the way the bar sees and drives
// them (the live desktop, its desktop entries, its menus over the accessibility bus, its file
// manager call): each fixture keeps the contract the probes rely on. Runs under
// scripts/with-x11-desktop on a private session bus whose data folders hold the fixtures'
// generated applications folder; every wait is for an event or a reading, with a time limit.
#include "Hosting/Files/RecentItemsStores.h"
#include "Hosting/World/SpaceEnumeration.h"
#include "Hosting/World/WindowEnumeration.h"
#include "Platform/X11/X11Desktop.h"
#include "Probes/Support/WindowControlProbeSupport.h"
#include "Sources/Decorations/BrowserProfileCatalog.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/PlatformX11/DesktopWait.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using platform::x11::X11Desktop;
using test_support::ChildProcess;
namespace ax = platform::accessibility_names;

// Both paths are compile-time definitions. The root holds the share and etc/xdg folders used in
// SetUp below, and the programs folder holds the binaries that program() names.
const std::string fixtureRoot = VORLANE_FIXTURE_APPS_ROOT;
const std::string fixturePrograms = VORLANE_FIXTURE_APPS_PROGRAMS;
// The id carries the .desktop suffix, as runningApplication and applicationsForFile report it. The
// recent documents reader is asked with the bare "app.vorlane.fixture.editor" instead, so the two
// forms are not interchangeable.
const std::string editorID = "app.vorlane.fixture.editor.desktop";

// A scratch home for the whole run (recents, configuration), and the fixtures' folders on the
// data and configuration paths; set before anything reads them (GIO reads them once).
class FixtureEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The folder has to exist before the variables below can point into it. Tests also reach
        // it through the global environment pointer, so files they write share one tree for the
        // whole run.
        scratch = std::make_unique<test_support::ScratchFolder>("vorlane-fixture-apps");
        std::filesystem::create_directories(scratch->path() / "data");
        std::filesystem::create_directories(scratch->path() / "config");
        ::setenv("XDG_DATA_HOME", (scratch->path() / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (scratch->path() / "config").c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", (fixtureRoot + "/etc/xdg").c_str(), 1);
        // A value that already names the fixtures' share folder is kept as it stands. Otherwise it
        // is replaced, not extended: the new list starts with the fixtures' folder, so its entries
        // take precedence over the two system folders after it.
        const char* dirs = std::getenv("XDG_DATA_DIRS");
        const std::string share = fixtureRoot + "/share";
        if (!dirs || std::string(dirs).find(share) == std::string::npos) {
            ::setenv("XDG_DATA_DIRS", (share + ":/usr/local/share:/usr/share").c_str(), 1);
        }
    }
    // GoogleTest calls this after the last test, so the scratch object goes away here and not
    // during static destruction.
    void TearDown() override { scratch.reset(); }

    // Null before SetUp and after TearDown, so a test body may dereference it but static
    // initialisers may not.
    std::unique_ptr<test_support::ScratchFolder> scratch;
};

// Registration happens during static initialisation, ahead of RUN_ALL_TESTS, so SetUp runs before
// the first test. GoogleTest owns the object and deletes it; this pointer merely borrows it and
// must not be deleted. The cast is needed because the registering call returns the base type,
// which has no scratch member.
FixtureEnvironment* const environment =
    static_cast<FixtureEnvironment*>(::testing::AddGlobalTestEnvironment(new FixtureEnvironment()));

std::string program(const std::string& name) {
    return fixturePrograms + "/" + name;
}

// A file that is missing or cannot be opened reads as an empty string and raises no error, so a
// condition may poll a file that another process has yet to write.
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a command printed, or absent when it failed or did not end within the limit.
std::optional<std::string> output(std::vector<std::string> command) {
    ChildProcess child(std::move(command));
    std::string text;
    // The ten seconds apply to the wait for a single line, not to the whole command. Output is
    // read before the exit status is asked for, so a command that prints a lot is not left blocked
    // on a full pipe.
    while (auto line = child.readLine(10s)) {
        text += *line + "\n";
    }
    // The status is an optional. An absent one compares unequal to 0, so a command still running
    // after five seconds and one that failed both take the branch below.
    const auto status = child.waitForExit(5s);
    if (status != 0) {
        return std::nullopt;
    }
    return text;
}

// The session bus calls a test makes through gdbus, as any other client would.
std::optional<std::string> busCall(const std::string& destination, const std::string& path,
                                   const std::string& method,
                                   const std::vector<std::string>& arguments = {}) {
    std::vector<std::string> command{"gdbus",         "call", "--session", "--dest", destination,
                                     "--object-path", path,   "--method",  method};
    // gdbus reads the method's arguments after its options, in GVariant text form: "<1.7>" is a
    // variant holding a double and "{}" an empty dictionary.
    command.insert(command.end(), arguments.begin(), arguments.end());
    return output(command);
}

// Absent while the call fails, which lets a test poll has_value() until the player answers on the
// bus.
std::optional<double> playerVolume() {
    const auto answer =
        busCall("org.mpris.MediaPlayer2.app.vorlane.fixture.player", "/org/mpris/MediaPlayer2",
                "org.freedesktop.DBus.Properties.Get", {"org.mpris.MediaPlayer2.Player", "Volume"});
    // "(<0.5>,)"
    if (!answer) {
        return std::nullopt;
    }
    // In "(<0.5>,)" the brackets stand at 1 and 5, so the substring starts at 2, has length 5 - 1
    // - 1 = 3 and reads "0.5". Text without both brackets gives an absent value, so stod is not
    // handed the whole reply.
    const auto open = answer->find('<');
    const auto close = answer->find('>');
    if (open == std::string::npos || close == std::string::npos) {
        return std::nullopt;
    }
    return std::stod(answer->substr(open + 1, close - open - 1));
}

// A test gets its own desktop connection and two lists of what it started: bare pids in launched,
// and ChildProcess objects, whose output can be read, in children. Anything a test starts belongs
// in one of them right away, so that TearDown reaches it even when an assertion ends the test
// early.
class FixtureAppsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a display and a session bus the test is skipped before its body runs. TearDown
        // still runs then, with desktop null, which is why it touches the two lists alone.
        if (!std::getenv("DISPLAY") || !std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
            GTEST_SKIP() << "run through ctest: scripts/with-x11-desktop on a session bus";
        }
        desktop = X11Desktop::connect();
        ASSERT_TRUE(desktop) << "no EWMH window manager on " << std::getenv("DISPLAY");
    }
    void TearDown() override {
        // SIGKILL, because a fixture may decline a polite quit. The result of kill is not looked
        // at: a process that has already ended makes it fail, and that is the wanted state anyway.
        for (const auto pid : launched) {
            ::kill(pid, SIGKILL);
        }
        children.clear();
    }

    // The condition can run many times, so it has to be repeatable. Several tests assign a
    // captured optional inside it and use that value once the wait has succeeded.
    bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 15s) {
        return test_support::waitOnDesktop(*desktop, condition, limit, 100ms);
    }

    // A desktop whose window list cannot be read gives an empty result, the same as a process
    // without windows. Entries without a number are dropped, so callers may dereference
    // entry.number unchecked.
    std::vector<platform::WindowListEntry> windowsOf(std::int32_t pid) const {
        std::vector<platform::WindowListEntry> owned;
        const auto list = desktop->windowList(platform::WindowListScope::all);
        // The conditional yields a temporary vector, whose lifetime the range-for extends to the
        // end of the loop.
        for (const auto& entry : list ? *list : std::vector<platform::WindowListEntry>{}) {
            if (entry.ownerPID == pid && entry.number) {
                owned.push_back(entry);
            }
        }
        return owned;
    }
    // Sorted, so that comparisons do not depend on the order in which the desktop lists the
    // windows. A window without a name counts as an empty title and still adds to the size.
    std::vector<std::string> titlesOf(std::int32_t pid) const {
        std::vector<std::string> titles;
        for (const auto& entry : windowsOf(pid)) {
            titles.push_back(entry.name.value_or(""));
        }
        std::sort(titles.begin(), titles.end());
        return titles;
    }
    std::optional<std::uint32_t> windowTitled(std::int32_t pid, const std::string& title) const {
        for (const auto& entry : windowsOf(pid)) {
            // An absent name is unequal to any title, even an empty one. When several windows
            // share a title, the first in the desktop's list is taken.
            if (entry.name == title) {
                return static_cast<std::uint32_t>(*entry.number);
            }
        }
        return std::nullopt;
    }
    // Signal 0 is not delivered; kill just checks that the pid exists and may be signalled. A
    // process that has ended but has not been reaped still counts as running.
    bool running(std::int32_t pid) const { return ::kill(pid, 0) == 0; }

    ChildProcess& start(std::vector<std::string> arguments) {
        // The vector holds pointers, so the reference returned here stays valid when a later
        // start() makes the vector grow. Tests rely on this when they keep one fixture's reference
        // while starting another.
        children.push_back(std::make_unique<ChildProcess>(std::move(arguments)));
        return *children.back();
    }
    static std::uint32_t windowFromLine(const std::optional<std::string>& line) {
        // "window 123" gives 123: the prefix is seven characters long, so the number starts at
        // index 7. An absent line or one of another kind gives 0, which X does not use as a window
        // id, so tests compare with 0 to detect failure.
        if (!line || line->rfind("window ", 0) != 0) {
            return 0;
        }
        return static_cast<std::uint32_t>(std::stoul(line->substr(7)));
    }

    // The menu bar item titled `menu`, then its item titled `item`, read over the accessibility
    // bus; absent when either cannot be found.
    std::optional<platform::AccessibilityElement>
    menuItem(std::int32_t pid, const std::string& menu, const std::string& item) {
        // The way down is application, menu bar, bar item, that item's first child (the menu),
        // then the row. Only the menu bar is waited for; the rest is looked up once. A caller
        // expecting a row to appear later has to wrap the whole call in waitUntil.
        const auto application = desktop->applicationElement(pid);
        std::optional<platform::AccessibilityValue> bar;
        // The toolkit joins the bus a moment after it shows its window.
        if (!waitUntil(
                [&] { return (bar = desktop->attribute(application, ax::menuBar)).has_value(); })) {
            return std::nullopt;
        }
        // Looks at direct children and returns the first with an equal title. A child whose title
        // cannot be read is passed over, so it does not end the search.
        const auto find =
            [&](platform::AccessibilityElement parent,
                const std::string& title) -> std::optional<platform::AccessibilityElement> {
            const auto children = desktop->attribute(parent, ax::children);
            if (!children) {
                return std::nullopt;
            }
            for (const auto& child :
                 std::get<std::vector<platform::AccessibilityElement>>(*children)) {
                const auto name = desktop->attribute(child, ax::title);
                if (name && std::get<std::string>(*name) == title) {
                    return child;
                }
            }
            return std::nullopt;
        };
        const auto barItem = find(std::get<platform::AccessibilityElement>(*bar), menu);
        if (!barItem) {
            return std::nullopt;
        }
        // The bar item does not hold the rows itself: they are children of the menu beneath it. An
        // item whose menu is missing is reported as absent, since front() on an empty list would
        // be undefined.
        const auto menus = desktop->attribute(*barItem, ax::children);
        if (!menus || std::get<std::vector<platform::AccessibilityElement>>(*menus).empty()) {
            return std::nullopt;
        }
        return find(std::get<std::vector<platform::AccessibilityElement>>(*menus).front(), item);
    }
    std::vector<std::string> menuTitles(std::int32_t pid) {
        std::vector<std::string> titles;
        const auto application = desktop->applicationElement(pid);
        std::optional<platform::AccessibilityValue> bar;
        if (!waitUntil(
                [&] { return (bar = desktop->attribute(application, ax::menuBar)).has_value(); })) {
            return titles;
        }
        const auto children =
            desktop->attribute(std::get<platform::AccessibilityElement>(*bar), ax::children);
        for (const auto& child :
             children ? std::get<std::vector<platform::AccessibilityElement>>(*children)
                      : std::vector<platform::AccessibilityElement>{}) {
            // An unreadable title keeps its place in the list, so a comparison with the expected
            // titles fails visibly and does not pass with an entry missing. A menu bar that never
            // appears gives an empty list.
            const auto title = desktop->attribute(child, ax::title);
            titles.push_back(title ? std::get<std::string>(*title) : "(unreadable)");
        }
        return titles;
    }

    // Set in SetUp and null after a skip or a failed connection, in which case the test body does
    // not run.
    std::shared_ptr<X11Desktop> desktop;
    // Pids of processes started by the desktop or by the bus. No ChildProcess stands behind them,
    // so TearDown has to end them by signal.
    std::vector<std::int32_t> launched;
    // Fixtures started directly by start(), whose standard output the tests read line by line.
    std::vector<std::unique_ptr<ChildProcess>> children;
};

TEST_F(FixtureAppsTest, EachEditorLaunchIsANewProcessAndItsDocumentIsRecordedAtOnce) {
    const auto folder = environment->scratch->path() / "documents";
    std::filesystem::create_directories(folder);
    const auto document = folder / "notes.txt";
    std::ofstream(document) << "a few words\n";

    // The pid is put in launched before the first wait, so a wait that times out does not leave
    // the editor running into the next test.
    const auto first = desktop->launchApplication(editorID);
    ASSERT_TRUE(first);
    launched.push_back(*first);
    ASSERT_TRUE(waitUntil([&] { return windowTitled(*first, "Untitled").has_value(); }));
    // The document is handed over as a file URI, while the recent documents below are compared
    // with its plain path.
    const auto second = desktop->launchApplication(editorID, {"file://" + document.string()});
    ASSERT_TRUE(second);
    launched.push_back(*second);
    EXPECT_NE(*first, *second);
    ASSERT_TRUE(waitUntil([&] { return windowTitled(*second, "notes.txt").has_value(); }));
    // Both run beside each other, each known by the fixture's desktop id.
    ASSERT_TRUE(waitUntil([&] {
        const auto one = desktop->runningApplication(*first);
        const auto other = desktop->runningApplication(*second);
        return one && other && one->bundleID == editorID && other->bundleID == editorID;
    }));
    EXPECT_TRUE(running(*first));

    // Within a second of its window, the document is among the editor's recent documents, and
    // the editor among the recent applications, as the bar's own readers see them.
    const auto xbel = environment->scratch->path() / "data" / "recently-used.xbel";
    // The comparison is with the exact list, so it holds as long as nothing earlier in the run has
    // recorded another document for the editor in this same scratch file.
    const auto recorded = [&] {
        return recentDocumentsFromBookmarks(readText(xbel), "app.vorlane.fixture.editor", 10) ==
               std::vector<std::string>{document.string()};
    };
    // The limit is one second in place of the default fifteen, because the promptness of the
    // record is itself under test. On failure the file's text is printed.
    EXPECT_TRUE(waitUntil(recorded, 1s)) << readText(xbel);
    EXPECT_EQ(recentApplicationsFromBookmarks(readText(xbel), &desktopApplicationId),
              std::vector<std::string>{editorID});
}

TEST_F(FixtureAppsTest, FileNewOpensAWindowThatResolvesToAWindowNumber) {
    const auto pid = desktop->launchApplication(editorID);
    ASSERT_TRUE(pid);
    launched.push_back(*pid);
    ASSERT_TRUE(waitUntil([&] { return windowTitled(*pid, "Untitled").has_value(); }));
    const auto item = menuItem(*pid, "File", "New");
    ASSERT_TRUE(item);
    ASSERT_TRUE(desktop->performAction(*item, ax::press));
    // Filled inside the wait below. The assertion there guarantees a value before it is
    // dereferenced in the later wait.
    std::optional<std::uint32_t> added;
    ASSERT_TRUE(waitUntil([&] { return (added = windowTitled(*pid, "Untitled 2")).has_value(); }))
        << ::testing::PrintToString(titlesOf(*pid));
    // The application's window elements include one whose number is the new window's.
    bool resolved = false;
    // The elements are read afresh at each poll, since the accessibility tree may learn of the
    // window later than the window list does. Once a match is seen, resolved stays true.
    ASSERT_TRUE(waitUntil([&] {
        const auto windows = desktop->attribute(desktop->applicationElement(*pid), ax::windows);
        for (const auto& element :
             windows ? std::get<std::vector<platform::AccessibilityElement>>(*windows)
                     : std::vector<platform::AccessibilityElement>{}) {
            resolved = resolved || desktop->windowNumber(element) == *added;
        }
        return resolved;
    }));
}

TEST_F(FixtureAppsTest, APoliteQuitEndsTheEditorUnlessItWasStartedModified) {
    // Asked to quit by the desktop (every window asked to close), and by SIGTERM.
    const auto pid = desktop->launchApplication(editorID);
    ASSERT_TRUE(pid);
    launched.push_back(*pid);
    // The desktop must know the process as a running application before it is asked to end it.
    ASSERT_TRUE(waitUntil([&] { return desktop->runningApplication(*pid).has_value(); }));
    ASSERT_TRUE(desktop->terminate(*pid));
    EXPECT_TRUE(waitUntil([&] { return !running(*pid); }));

    auto& signalled = start({program("FixtureEditor")});
    // The window's line shows that the editor is up and showing, so the signal does not arrive
    // while it is still starting.
    ASSERT_NE(windowFromLine(signalled.readLine(20s)), 0u);
    ::kill(signalled.pid(), SIGTERM);
    EXPECT_TRUE(signalled.waitForExit(15s).has_value());

    // Started modified: both polite quits are declined, and a forced one ends it.
    auto& modified = start({program("FixtureEditor"), "modified"});
    ASSERT_NE(windowFromLine(modified.readLine(20s)), 0u);
    ASSERT_TRUE(waitUntil([&] { return desktop->runningApplication(modified.pid()).has_value(); }));
    ASSERT_TRUE(desktop->terminate(modified.pid()));
    // Output is a stream and a read takes its next line. This refusal is read before SIGTERM is
    // sent, so the line after it can be matched to the signal alone.
    EXPECT_EQ(modified.readLine(15s), "declined close Untitled");
    ::kill(modified.pid(), SIGTERM);
    EXPECT_EQ(modified.readLine(15s), "declined quit");
    // A limit of zero merely asks whether the process has ended. It means something here because
    // "declined quit" has been read, so the signal has already been handled.
    EXPECT_FALSE(modified.waitForExit(0ms).has_value());
    ASSERT_TRUE(desktop->forceTerminate(modified.pid()));
    // An end by signal is reported as 128 plus its number: SIGKILL is 9, so 137 is expected. Any
    // other status would mean that the editor ended in some other way.
    EXPECT_EQ(modified.waitForExit(15s), 128 + SIGKILL);
}

TEST_F(FixtureAppsTest, FileQuitEndsTheEditorUnlessItWasStartedModified) {
    // This test passes the flag with dashes and the one above passes the bare word; both expect an
    // editor that declines to quit.
    auto& modified = start({program("FixtureEditor"), "--modified"});
    ASSERT_NE(windowFromLine(modified.readLine(20s)), 0u);
    ASSERT_TRUE(waitUntil([&] { return desktop->runningApplication(modified.pid()).has_value(); }));
    const auto declined = menuItem(modified.pid(), "File", "Quit");
    ASSERT_TRUE(declined);
    ASSERT_TRUE(desktop->performAction(*declined, ax::press));
    EXPECT_EQ(modified.readLine(15s), "declined quit");
    // Checked after the refusal has been read, so the menu action has run its course and the
    // process is still there.
    EXPECT_FALSE(modified.waitForExit(0ms).has_value());

    // The same menu path on an unmodified editor is the counterpart: it shows that the row does
    // quit, so the refusal above comes from the modified state.
    auto& plain = start({program("FixtureEditor")});
    ASSERT_NE(windowFromLine(plain.readLine(20s)), 0u);
    ASSERT_TRUE(waitUntil([&] { return desktop->runningApplication(plain.pid()).has_value(); }));
    const auto quit = menuItem(plain.pid(), "File", "Quit");
    ASSERT_TRUE(quit);
    ASSERT_TRUE(desktop->performAction(*quit, ax::press));
    EXPECT_TRUE(plain.waitForExit(15s).has_value());
}

// What the probes do to an editor window, through their own window control: found by its
// owner, moved, resized, minimized, raised again and closed by its close button.
TEST_F(FixtureAppsTest, WindowControlDrivesAnEditorWindow) {
    auto& editor = start({program("FixtureEditor")});
    const auto window = windowFromLine(editor.readLine(20s));
    ASSERT_NE(window, 0u);
    // The number the program printed must equal the one in the desktop's list. Later steps use it
    // for both the program's window and the desktop's.
    ASSERT_TRUE(waitUntil([&] { return windowTitled(editor.pid(), "Untitled") == window; }));
    const auto services = desktop->services();
    const LiveDesktop live{services, std::make_shared<WindowEnumeration>(services),
                           std::make_shared<SpaceEnumeration>(services.spaces)};
    using Control = WindowControlProbeSupport;
    const auto handle = Control::resolveWindow(live, editor.pid());
    ASSERT_TRUE(handle);
    // The handle was found by owner alone, so this ties it to the very window the editor announced
    // before anything is done to it.
    EXPECT_EQ(Control::cgWindowID(live, *handle), window);

    // Success says that the request was accepted. The window manager applies it in its own time,
    // so the position is then read until it matches, and the size below is treated the same way.
    EXPECT_EQ(Control::setPosition(live, *handle, platform::Point{240, 160}),
              Control::accessibilitySuccess);
    EXPECT_TRUE(waitUntil([&] {
        return Control::position(live, *handle) == platform::Point{240, 160};
    })) << ::testing::PrintToString(Control::position(live, *handle));
    EXPECT_EQ(Control::setSize(live, *handle, platform::Size{520, 360}),
              Control::accessibilitySuccess);
    EXPECT_TRUE(waitUntil([&] {
        return Control::size(live, *handle) == platform::Size{520, 360};
    })) << ::testing::PrintToString(Control::size(live, *handle));

    Control::minimize(live, *handle);
    EXPECT_TRUE(waitUntil([&] { return desktop->isMinimized(window); }));
    Control::raise(live, *handle);
    EXPECT_TRUE(waitUntil([&] { return !desktop->isMinimized(window); }));
    // Raising has to do more than undo the minimizing: the window must also become the active one.
    EXPECT_TRUE(waitUntil([&] { return desktop->activeWindow() == window; }));

    // Its last window closed, the unmodified editor ends.
    Control::close(live, *handle);
    EXPECT_TRUE(editor.waitForExit(15s).has_value());
}

TEST_F(FixtureAppsTest, AnEditorWindowIsMovedResizedIconifiedMadeFullScreenAndClosed) {
    auto& editor = start({program("FixtureEditor")});
    const auto window = windowFromLine(editor.readLine(20s));
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(waitUntil([&] { return windowTitled(editor.pid(), "Untitled") == window; }));
    // Reads the list anew at each call, so it can be used inside a wait, and is absent while the
    // window is not listed.
    const auto bounds = [&]() -> std::optional<platform::Rect> {
        for (const auto& entry : windowsOf(editor.pid())) {
            if (entry.number == window) {
                return entry.bounds;
            }
        }
        return std::nullopt;
    };
    ASSERT_TRUE(waitUntil([&] { return bounds().has_value(); }));
    const auto before = *bounds();
    ASSERT_TRUE(desktop->moveResizeWindow(
        window, platform::Point{200, 150},
        platform::Size{before.size.width + 100, before.size.height + 50}));
    EXPECT_TRUE(waitUntil([&] {
        const auto now = bounds();
        // The origin must match exactly, but the size need only have grown on both axes. A window
        // of 300 by 200 is asked to become 400 by 250, and 390 by 240 would pass too.
        return now && now->origin.x == 200 && now->origin.y == 150 &&
               now->size.width > before.size.width && now->size.height > before.size.height;
    })) << ::testing::PrintToString(bounds());
    ASSERT_TRUE(desktop->setFullScreen(window, true));
    EXPECT_TRUE(waitUntil([&] { return desktop->isFullScreen(window); }));
    // Full screen is left, and seen to be left, before the window is iconified, so the two states
    // are not mixed.
    ASSERT_TRUE(desktop->setFullScreen(window, false));
    EXPECT_TRUE(waitUntil([&] { return !desktop->isFullScreen(window); }));
    ASSERT_TRUE(desktop->iconifyWindow(window));
    EXPECT_TRUE(waitUntil([&] { return desktop->isMinimized(window); }));
    ASSERT_TRUE(desktop->activateWindow(window));
    EXPECT_TRUE(waitUntil([&] { return !desktop->isMinimized(window); }));
    // Closing its last window ends it.
    ASSERT_TRUE(desktop->closeWindow(window));
    EXPECT_TRUE(editor.waitForExit(15s).has_value());
}

// The utility's one window is iconified as a pager does it (WM_CHANGE_STATE Iconic) and raised
// as a task bar does it (_NET_ACTIVE_WINDOW); the program sees both, and a polite quit ends it.
TEST_F(FixtureAppsTest, TheUtilitysWindowIsIconifiedAndRaisedAgain) {
    auto& utility = start({program("FixtureUtility")});
    const auto window = windowFromLine(utility.readLine(20s));
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(
        waitUntil([&] { return windowTitled(utility.pid(), "Fixture Utility") == window; }));
    ASSERT_TRUE(desktop->iconifyWindow(window));
    EXPECT_TRUE(waitUntil([&] { return desktop->isMinimized(window); }));
    // The utility prints when its minimized flag changes, not at every state event, so one iconify
    // gives one line and the next line read can be "restored".
    EXPECT_EQ(utility.readLine(15s), "minimized");
    ASSERT_TRUE(desktop->activateWindow(window));
    EXPECT_TRUE(waitUntil([&] { return !desktop->isMinimized(window); }));
    EXPECT_EQ(utility.readLine(15s), "restored");
    // Activation is checked as well as the restored state, since a window can be shown again
    // without becoming active.
    EXPECT_TRUE(waitUntil([&] { return desktop->activeWindow() == window; }));
    ::kill(utility.pid(), SIGTERM);
    EXPECT_TRUE(utility.waitForExit(15s).has_value());
}

TEST_F(FixtureAppsTest, EachRevealOpensOneFilesWindowTitledWithTheFolder) {
    const auto folder = environment->scratch->path() / "Reports";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "summary.txt") << "\n";
    // The bus starts the file manager from its service file.
    ASSERT_TRUE(busCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                        "org.freedesktop.DBus.StartServiceByName",
                        {"org.freedesktop.FileManager1", "0"}));
    const auto owner = busCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                               "org.freedesktop.DBus.GetConnectionUnixProcessID",
                               {"org.freedesktop.FileManager1"});
    // The reply names the process behind the bus name, and that pid is the only hold the test has
    // on it, as the bus started it and not the test.
    ASSERT_TRUE(owner);
    // "(uint32 1234,)"
    const auto pid = static_cast<std::int32_t>(std::stol(owner->substr(owner->find(' ') + 1)));
    launched.push_back(pid);
    // The baseline: started by the bus, the file manager has no window yet, so the counts of 1 and
    // 2 below come from the two reveals.
    EXPECT_TRUE(titlesOf(pid).empty());

    ASSERT_TRUE(desktop->revealInFileManager({(folder / "summary.txt").string()}));
    // The first window is awaited before the second reveal, so a reveal that reused it would leave
    // the count at 1 and fail the next wait.
    ASSERT_TRUE(waitUntil([&] { return windowsOf(pid).size() == 1; }));
    ASSERT_TRUE(desktop->revealInFileManager({(folder / "summary.txt").string()}));
    ASSERT_TRUE(waitUntil([&] { return windowsOf(pid).size() == 2; }));
    EXPECT_EQ(titlesOf(pid), (std::vector<std::string>{"Reports", "Reports"}));
}

TEST_F(FixtureAppsTest, TheLaunchFixtureRunsOnWithoutAWindowAndShowsOneOnActivation) {
    // Started by the bus on its first activation.
    ASSERT_TRUE(busCall("app.vorlane.fixture.launch", "/app/vorlane/fixture/launch",
                        "org.freedesktop.Application.Activate", {"{}"}));
    const auto owner =
        busCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                "org.freedesktop.DBus.GetConnectionUnixProcessID", {"app.vorlane.fixture.launch"});
    ASSERT_TRUE(owner);
    // In "(uint32 1234,)" the first space stands at 7, so the text from 8 on is "1234,)" and stol
    // stops at the comma, giving 1234.
    const auto pid = static_cast<std::int32_t>(std::stol(owner->substr(owner->find(' ') + 1)));
    launched.push_back(pid);
    std::optional<std::uint32_t> window;
    ASSERT_TRUE(
        waitUntil([&] { return (window = windowTitled(pid, "Launch Fixture")).has_value(); }));
    // The close request is repeated until it is accepted. The wait after it is for the window to
    // be gone from the list, which comes later.
    ASSERT_TRUE(waitUntil([&] { return desktop->closeWindow(*window); }));
    ASSERT_TRUE(waitUntil([&] { return windowsOf(pid).empty(); }));
    // With no window left the process must still be there. The next activation is then looked for
    // under the same pid, so a new process showing the window would not satisfy it.
    EXPECT_TRUE(running(pid));
    ASSERT_TRUE(busCall("app.vorlane.fixture.launch", "/app/vorlane/fixture/launch",
                        "org.freedesktop.Application.Activate", {"{}"}));
    EXPECT_TRUE(waitUntil([&] { return windowTitled(pid, "Launch Fixture").has_value(); }));
}

TEST_F(FixtureAppsTest, ThePlayersVolumeIsReadAndChangedOverMprisAndItsMenus) {
    auto& player = start({program("FixturePlayer")});
    ASSERT_NE(windowFromLine(player.readLine(20s)), 0u);
    // The window may be shown before the player answers on the bus, so the first reading is polled
    // for and the later ones are not.
    ASSERT_TRUE(waitUntil([&] { return playerVolume().has_value(); }));
    EXPECT_EQ(playerVolume(), 0.5);
    EXPECT_EQ(menuTitles(player.pid()), (std::vector<std::string>{"Fixture Player", "Playback"}));
    const auto up = menuItem(player.pid(), "Playback", "Volume Up");
    ASSERT_TRUE(up);
    ASSERT_TRUE(desktop->performAction(*up, ax::press));
    // The line is awaited before the volume is read back, so the reading follows the change. One
    // step takes 0.5 to 0.6, printed as 60.
    EXPECT_EQ(player.readLine(10s), "volume 60");
    EXPECT_EQ(playerVolume(), 0.6);
    ASSERT_TRUE(busCall("org.mpris.MediaPlayer2.app.vorlane.fixture.player",
                        "/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties.Set",
                        {"org.mpris.MediaPlayer2.Player", "Volume", "<1.7>"}));
    // The 1.7 asked for is held to the top of the range: the player prints 100 and reports 1.0.
    EXPECT_EQ(player.readLine(10s), "volume 100");
    EXPECT_EQ(playerVolume(), 1.0);

    // The desktop entry's actions, which the menu bar lacks.
    std::vector<std::string> actions;
    for (const auto& action : desktop->desktopEntryActions("app.vorlane.fixture.player.desktop")) {
        actions.push_back(action.name);
    }
    EXPECT_EQ(actions, (std::vector<std::string>{"Play", "Next", "Previous", "Recently Played"}));
    // The menu bar has been read already, so this returns quickly: the row is looked up once and
    // found absent.
    EXPECT_FALSE(menuItem(player.pid(), "Playback", "Recently Played"));
    // An action started while the player runs reaches the running player.
    ASSERT_TRUE(desktop->launchDesktopEntryAction("app.vorlane.fixture.player.desktop", "next"));
    // The line comes from the player started at the top of the test, which shows that the action
    // reached that process and did not stay with a second one.
    EXPECT_EQ(player.readLine(15s), "next");
}

// Two documents handed over in one start play, muted, in two windows of their own; the first row
// of Playback pauses the main window alone (the one last made active), reads "Play" while it is
// paused, and plays it again.
TEST_F(FixtureAppsTest, ThePlayersFirstPlaybackRowActsOnTheMainOfItsTwoWindowsAlone) {
    const auto folder = environment->scratch->path() / "loops";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "light.movie") << "light\n";
    std::ofstream(folder / "dark.movie") << "dark\n";
    auto& player = start({program("FixturePlayer"), (folder / "light.movie").string(),
                          (folder / "dark.movie").string()});
    // The volume line comes ahead of the two window lines. These follow in the order of the
    // arguments, which is how the light and dark windows are told apart.
    EXPECT_EQ(player.readLine(20s), "volume 0");
    const auto light = windowFromLine(player.readLine(20s));
    const auto dark = windowFromLine(player.readLine(20s));
    ASSERT_NE(light, 0u);
    ASSERT_NE(dark, 0u);
    EXPECT_TRUE(waitUntil([&] { return titlesOf(player.pid()).size() == 2; }));
    // The window manager may make each window active as it maps; the light one is made so last,
    // and the player names each change of its main window.
    ASSERT_TRUE(waitUntil([&] { return desktop->activateWindow(light); }));
    // An accepted activation does not mean that the focus has moved, so the focused window is read
    // until it resolves to the light one.
    ASSERT_TRUE(waitUntil([&] {
        const auto focused = desktop->keyboardFocusedWindow();
        return focused && desktop->windowNumber(*focused) == light;
    }));
    // Presses a row and returns the player's first line that is not about its main window. Absent
    // means that the row was not found, the press failed, or no such line came within ten seconds.
    const auto pressed = [&](const std::string& row) -> std::optional<std::string> {
        const auto item = menuItem(player.pid(), "Playback", row);
        if (!item || !desktop->performAction(*item, ax::press)) {
            return std::nullopt;
        }
        // The main window's changes come first.
        while (auto line = player.readLine(10s)) {
            if (!line->starts_with("main ")) {
                return line;
            }
        }
        return std::nullopt;
    };
    // The row reads "Pause" while the main window plays, so finding it shows that play has begun.
    // It is polled because menuItem looks up the row just once.
    ASSERT_TRUE(waitUntil([&] { return menuItem(player.pid(), "Playback", "Pause").has_value(); }));
    // Before any change the first window is the main one.
    std::string main = "light.movie";
    // Reads until two seconds pass without a line, and the last change wins: "main dark.movie"
    // followed by "main light.movie" leaves "light.movie". This also empties the output, so
    // pressed() does not start on old lines.
    while (const auto line = player.readLine(2s)) {
        if (line->starts_with("main ")) {
            main = line->substr(5);
        }
    }
    ASSERT_EQ(main, "light.movie");
    EXPECT_EQ(pressed("Pause"), "pause light.movie");
    // The same row is now found under its other title, which is why the next press asks for
    // "Play".
    EXPECT_TRUE(menuItem(player.pid(), "Playback", "Play").has_value());
    EXPECT_EQ(pressed("Play"), "play light.movie");
}

// The capped window's maximum is in its size hints: the probes' window control, which reads
// them, refuses a size beyond it on either axis and leaves the window as it was, and takes the
// size it has.
TEST_F(FixtureAppsTest, TheCappedWindowKeepsItsMaximumAgainstALargerResize) {
    auto& capped = start({program("FixtureCapped")});
    // Its first size comes with its showing, before the window's line.
    std::uint32_t window = 0;
    std::optional<std::string> line;
    // Lines that are not a window's give 0 and are passed over. An absent line ends the loop with
    // window still 0, which the assertion below turns into a failure.
    while (window == 0 && (line = capped.readLine(20s))) {
        window = windowFromLine(line);
    }
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(
        waitUntil([&] { return windowTitled(capped.pid(), "Fixture Capped").has_value(); }));
    const auto services = desktop->services();
    const LiveDesktop live{services, std::make_shared<WindowEnumeration>(services),
                           std::make_shared<SpaceEnumeration>(services.spaces)};
    using Control = WindowControlProbeSupport;
    const auto handle = Control::resolveWindow(live, capped.pid());
    ASSERT_TRUE(handle);
    ASSERT_TRUE(waitUntil([&] { return Control::size(live, *handle).has_value(); }));
    const auto before = *Control::size(live, *handle);
    // The first request exceeds the maximum on both axes. The second keeps the present height and
    // exceeds the width alone, so a check that needed both axes to be too large would be caught.
    EXPECT_NE(Control::setSize(live, *handle, platform::Size{1000, 800}),
              Control::accessibilitySuccess);
    EXPECT_NE(Control::setSize(live, *handle, platform::Size{1000, before.height}),
              Control::accessibilitySuccess);
    EXPECT_EQ(Control::size(live, *handle), before);
    // The counterpart to the refusals: the same call succeeds with a permitted size, so they are
    // due to the maximum and not to a window that takes no size at all.
    EXPECT_EQ(Control::setSize(live, *handle, before), Control::accessibilitySuccess);
}

TEST_F(FixtureAppsTest, TheViewerIsNeverOfferedForTextAndRefusesIt) {
    const auto folder = environment->scratch->path() / "kinds";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "plain.txt") << "just text\n";
    // The viewer judges a file by its first eight bytes and shows a window whether or not the
    // pixmap loads, so this file need not be a complete image.
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0,    0,    0,
                                 13,   'I', 'H', 'D', 'R',  0,    0,    0,    1,    0,    0,
                                 0,    1,   8,   6,   0,    0,    0,    0x1f, 0x15, 0xc4, 0x89};
    std::ofstream(folder / "dot.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png), sizeof png);
    const auto forText = desktop->applicationsForFile((folder / "plain.txt").string());
    ASSERT_FALSE(forText.empty());
    // The order matters as well as the membership: the first entry must be the editor for text,
    // and the viewer for the image below.
    EXPECT_EQ(forText.front(), editorID);
    EXPECT_EQ(std::count(forText.begin(), forText.end(), "app.vorlane.fixture.viewer.desktop"), 0);
    const auto forImage = desktop->applicationsForFile((folder / "dot.png").string());
    ASSERT_FALSE(forImage.empty());
    EXPECT_EQ(forImage.front(), "app.vorlane.fixture.viewer.desktop");

    auto& viewer = start({program("FixtureViewer"), (folder / "plain.txt").string()});
    EXPECT_EQ(viewer.readLine(20s), "refused " + (folder / "plain.txt").string());
    // Having refused its one document, the viewer returns before it enters the event loop, so it
    // ends without being asked to.
    EXPECT_TRUE(viewer.waitForExit(15s).has_value());
    EXPECT_TRUE(windowsOf(viewer.pid()).empty());
    // An image it shows, in a window titled with the file's name.
    auto& shown = start({program("FixtureViewer"), (folder / "dot.png").string()});
    EXPECT_NE(windowFromLine(shown.readLine(20s)), 0u);
    EXPECT_TRUE(waitUntil([&] { return windowTitled(shown.pid(), "dot.png").has_value(); }));
}

TEST_F(FixtureAppsTest, TheBrowserWritesItsProfileCatalogueAndTitlesWindowsWithTheProfile) {
    const auto catalog = environment->scratch->path() / "browser" / "Local State";
    auto& browser = start({program("FixtureBrowser"), "--profile", "Work", "--profile", "Home",
                           "--catalog", catalog.string()});
    // The catalogue's line is read first, so the file is known to have been announced before its
    // text is parsed at the end.
    EXPECT_EQ(browser.readLine(20s), "catalog " + catalog.string());
    ASSERT_TRUE(waitUntil([&] { return windowsOf(browser.pid()).size() == 2; }));
    // These titles are sorted, so Home comes before Work although Work was given first.
    EXPECT_EQ(titlesOf(browser.pid()),
              (std::vector<std::string>{"Start Page - Home", "Start Page - Work"}));
    std::vector<std::string> names;
    for (const auto& profile : BrowserProfileCatalog::parse(readText(catalog))) {
        names.push_back(profile.name);
    }
    // Not sorted, unlike the titles: the catalogue has to keep the profiles in the order in which
    // they were given.
    EXPECT_EQ(names, (std::vector<std::string>{"Work", "Home"}));
}

} // namespace
} // namespace vorlane
