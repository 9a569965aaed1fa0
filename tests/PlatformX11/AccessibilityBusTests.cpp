// The accessibility bus reader where no bus can be reached (no session bus, as on a bare X server
// without one): every read answers none at once and the program goes on. And beside the
// program's main loop (the Qt loop over GLib's default context), against a real GTK application
// and the Qt menu peer: reads of their menus on another thread, as the item menus do, leave the
// loop answering throughout and its context without any connection of theirs; an application
// that stops answering costs a read its time-out and holds up no other. The tests that need a
// process that has never been on the bus run in a copy of this test program.
#include "Hosting/Verbs/ApplicationMenuBarSwitch.h"
#include "Platform/X11/AccessibilityBus.h"
#include "Platform/X11/X11MenuBarAccess.h"
#include "tests/PlatformX11/ChildProcess.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

#include <glib.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace vorlane::platform::x11 {
namespace {

using namespace std::chrono_literals;

constexpr const char* withoutBusMark = "VORLANE_TEST_WITHOUT_ACCESSIBILITY_BUS";
constexpr const char* freshLibraryMark = "VORLANE_TEST_FRESH_ACCESSIBILITY_LIBRARY";
const std::string menuPeer = VORLANE_X11_MENU_PEER;

// Runs the tests of `suite` in a copy of this program with `environment` changed (env's
// arguments); its exit status, absent when it did not end in time. Its output shows when it
// failed.
std::optional<int> runInACopy(const std::string& suite, std::vector<std::string> environment) {
    std::vector<std::string> arguments{"env"};
    arguments.insert(arguments.end(), environment.begin(), environment.end());
    arguments.push_back(std::filesystem::read_symlink("/proc/self/exe").string());
    arguments.push_back("--gtest_filter=" + suite + ".*");
    arguments.push_back("--gtest_brief=1");
    test_support::ChildProcess copy(std::move(arguments));
    if (!copy.started()) {
        return std::nullopt;
    }
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + 90s;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto line = copy.readLine(std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()));
        if (!line) {
            break;
        }
        output += "  copy: " + *line + "\n";
    }
    const auto status = copy.waitForExit(5s);
    if (status != 0) {
        std::fputs(output.c_str(), stdout);
    }
    return status;
}

TEST(AccessibilityBusWithoutABus, EveryReadAnswersNoneAndTheProgramGoesOn) {
    if (std::getenv(withoutBusMark)) {
        AccessibilityBus bus;
        EXPECT_EQ(bus.menuBar(::getpid(), 2s), std::nullopt);
        EXPECT_EQ(bus.children(1, 2s), std::nullopt);
        EXPECT_FALSE(bus.press(1, 2s));
        return;
    }
    EXPECT_EQ(runInACopy("AccessibilityBusWithoutABus",
                         {"-u", "DBUS_SESSION_BUS_ADDRESS", "-u", "AT_SPI_BUS_ADDRESS", "-u",
                          "DISPLAY", std::string(withoutBusMark) + "=1"}),
              0)
        << "the copy without a bus failed or ended abnormally";
}

std::vector<std::string> titlesOf(const std::optional<std::vector<ApplicationMenuEntry>>& entries) {
    std::vector<std::string> titles;
    for (const auto& entry : entries.value_or(std::vector<ApplicationMenuEntry>{})) {
        titles.push_back(entry.title());
    }
    return titles;
}

std::chrono::milliseconds since(std::chrono::steady_clock::time_point started) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 started);
}

// The top-level menus of the GTK demo application's menu bar, and of the Qt menu peer's.
const std::vector<std::string> demoMenus{"Application", "Preferences", "Help"};
const std::vector<std::string> peerMenus{"File", "Edit"};
// The item menus' own time-out for each call.
constexpr std::chrono::milliseconds readTimeout = ApplicationMenuBarSwitch::timeout;

// The GTK demo application. With the system's data folders, whatever this program's tests set
// for themselves: the toolkit ends at once without its settings schemas.
std::unique_ptr<test_support::ChildProcess> startDemo() {
    return std::make_unique<test_support::ChildProcess>(std::vector<std::string>{
        "env", "-u", "NO_AT_BRIDGE", "GDK_BACKEND=x11", "XDG_DATA_DIRS=/usr/local/share:/usr/share",
        "gtk3-demo-application"});
}

// Reads the application's menus until they read in full (the toolkit joins the bus a moment
// after it shows its window), each read bounded, `between` called after each; whether they did
// within `limit`.
bool readsInFull(MenuBarAccess& access, std::int32_t pid, const std::vector<std::string>& menus,
                 std::chrono::milliseconds limit, const std::function<void()>& between) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto read = titlesOf(ApplicationMenuBarSwitch::readMenuBar(access, pid, readTimeout));
        between();
        if (read == menus) {
            return true;
        }
    }
    return false;
}

// The descriptors GLib's default context watches: what the program's main loop reads.
std::set<int> watchedByTheMainContext() {
    GMainContext* context = g_main_context_default();
    std::set<int> descriptors;
    if (!g_main_context_acquire(context)) {
        ADD_FAILURE() << "the default context is another thread's";
        return descriptors;
    }
    gint priority = 0;
    g_main_context_prepare(context, &priority);
    std::array<GPollFD, 64> polled{};
    gint timeout = 0;
    const gint count = g_main_context_query(context, G_MAXINT, &timeout, polled.data(),
                                            static_cast<gint>(polled.size()));
    g_main_context_release(context);
    for (gint index = 0; index < count && index < static_cast<gint>(polled.size()); ++index) {
        descriptors.insert(polled[static_cast<std::size_t>(index)].fd);
    }
    return descriptors;
}

TEST(AccessibilityBusAndTheMainContext, ReadsAddNothingForItToDispatch) {
    if (!std::getenv("DISPLAY") || !std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        GTEST_SKIP() << "no display or session bus: run through ctest";
    }
    if (!std::getenv(freshLibraryMark)) {
        EXPECT_EQ(
            runInACopy("AccessibilityBusAndTheMainContext", {std::string(freshLibraryMark) + "=1"}),
            0)
            << "the copy failed or ended abnormally";
        return;
    }
    // Nothing in this copy has been on the bus yet.
    const auto before = watchedByTheMainContext();
    const auto demo = startDemo();
    ASSERT_TRUE(demo->started()) << "gtk3-demo-application (scripts/bootstrap installs it)";
    const auto bus = std::make_shared<AccessibilityBus>();
    X11MenuBarAccess access(bus);
    ASSERT_TRUE(readsInFull(access, demo->pid(), demoMenus, 30s, [] {}))
        << "the application's menus never read in full";
    // Neither the bus's connection nor any to the application.
    EXPECT_EQ(watchedByTheMainContext(), before);
}

// The GTK demo application, read on a thread of the test's while the main thread turns the
// program's main loop; the application object is made once and kept.
class AccessibilityBusBesideTheMainLoop : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") || !std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
            GTEST_SKIP() << "no display or session bus: run through ctest";
        }
        static int argc = 1;
        static char name[] = "PlatformX11Tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) {
            new QCoreApplication(argc, argv);
        }
        demo = startDemo();
        ASSERT_TRUE(demo->started()) << "gtk3-demo-application (scripts/bootstrap installs it)";
    }

    // Turns the main loop, kept busy by a timer that never waits, until `drive` (on a thread of
    // its own) returns.
    void turnTheLoopWhile(const std::function<void()>& drive) {
        QEventLoop loop;
        QTimer busy;
        busy.start(0);
        loop_ = &loop;
        std::thread driver([&] {
            drive();
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
        driver.join();
        loop_ = nullptr;
    }
    // From `drive`: checks that the loop runs a call posted to it within `bound`. A loop that
    // does not is stuck for good, so this ends the program with the reason rather than leave it
    // hanging.
    void answers(const char* after) const {
        auto answered = std::make_shared<std::promise<void>>();
        auto heard = answered->get_future();
        QMetaObject::invokeMethod(
            loop_, [answered] { answered->set_value(); }, Qt::QueuedConnection);
        if (heard.wait_for(bound) != std::future_status::ready) {
            std::fprintf(stderr, "the main loop did not answer within %lld ms after %s: stuck\n",
                         static_cast<long long>(bound.count()), after);
            std::fflush(stderr);
            std::_Exit(1);
        }
    }
    bool readsInFull(std::int32_t pid, const std::vector<std::string>& menus,
                     std::chrono::milliseconds limit) {
        return x11::readsInFull(access, pid, menus, limit,
                                [this] { answers("a read of menus not shown yet"); });
    }

    // Generous, for a loaded machine; a stuck loop never answers.
    static constexpr std::chrono::milliseconds bound{5000};
    std::shared_ptr<AccessibilityBus> bus = std::make_shared<AccessibilityBus>();
    X11MenuBarAccess access{bus};
    std::unique_ptr<test_support::ChildProcess> demo;
    QEventLoop* loop_ = nullptr;
};

TEST_F(AccessibilityBusBesideTheMainLoop, MenuReadsOnAnotherThreadNeverHoldTheMainLoop) {
    constexpr int rounds = 40;
    bool shown = false;
    std::vector<std::vector<std::string>> read;
    std::vector<std::chrono::milliseconds> took;
    turnTheLoopWhile([&] {
        shown = readsInFull(demo->pid(), demoMenus, 30s);
        for (int round = 0; shown && round < rounds; ++round) {
            const auto started = std::chrono::steady_clock::now();
            read.push_back(
                titlesOf(ApplicationMenuBarSwitch::readMenuBar(access, demo->pid(), readTimeout)));
            took.push_back(since(started));
            answers("a read of the menus");
            if (read.back() != demoMenus) {
                break;
            }
        }
    });
    ASSERT_TRUE(shown) << "the application's menus never read in full";
    ASSERT_EQ(read.size(), static_cast<std::size_t>(rounds))
        << "round " << read.size() - 1 << " read " << testing::PrintToString(read.back());
    for (std::size_t round = 0; round < took.size(); ++round) {
        EXPECT_LT(took[round], bound) << "round " << round;
    }
}

TEST_F(AccessibilityBusBesideTheMainLoop, AnApplicationThatStopsAnsweringCostsAReadItsTimeOut) {
    test_support::ChildProcess peer(
        {"env", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_QPA_PLATFORM=xcb", menuPeer});
    const auto window = peer.readLine(20s);
    ASSERT_TRUE(window && window->rfind("window ", 0) == 0);
    bool shown = false;
    std::vector<bool> readWhileStopped;
    std::vector<std::chrono::milliseconds> tookWhileStopped;
    std::vector<std::vector<std::string>> othersWhileStopped;
    bool readsAgain = false;
    turnTheLoopWhile([&] {
        shown = readsInFull(demo->pid(), demoMenus, 30s) && readsInFull(peer.pid(), peerMenus, 30s);
        if (!shown) {
            return;
        }
        ::kill(demo->pid(), SIGSTOP);
        for (int round = 0; round < 3; ++round) {
            const auto started = std::chrono::steady_clock::now();
            readWhileStopped.push_back(
                ApplicationMenuBarSwitch::readMenuBar(access, demo->pid(), readTimeout)
                    .has_value());
            tookWhileStopped.push_back(since(started));
            answers("a read of a stopped application");
            // The bus is free for another application as soon as the read has given up.
            othersWhileStopped.push_back(
                titlesOf(ApplicationMenuBarSwitch::readMenuBar(access, peer.pid(), readTimeout)));
            answers("a read of another application");
        }
        ::kill(demo->pid(), SIGCONT);
        readsAgain = readsInFull(demo->pid(), demoMenus, 20s);
    });
    ASSERT_TRUE(shown) << "the applications' menus never read in full";
    for (std::size_t round = 0; round < readWhileStopped.size(); ++round) {
        EXPECT_FALSE(readWhileStopped[round]) << "round " << round;
        EXPECT_LT(tookWhileStopped[round], readTimeout + 500ms) << "round " << round;
        EXPECT_EQ(othersWhileStopped[round], peerMenus) << "round " << round;
    }
    EXPECT_TRUE(readsAgain) << "the application's menus did not read again once it went on";
}

} // namespace
} // namespace vorlane::platform::x11
