// The reader threads of the hotkeys and of the desktop's raw input on a real X server: idle, each
// sleeps on its connection with no time-out (read from the thread's current system call), yet a
// key sent afterwards still arrives, and stopping the reader still ends it at once; the raw
// input's reader starts only once someone subscribes.
#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/X11/GlobalInputSource.h"
#include "Platform/X11/X11GlobalHotkeys.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/Support/CapturedDebugLog.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace vorlane::platform::x11 {
namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;

// Checks `condition` every few milliseconds until it holds or `limit` has passed.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The threads of this process named `name`.
std::vector<std::filesystem::path> threadsNamed(const std::string& name) {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        if (readText(task.path() / "comm") == name + "\n") {
            found.push_back(task.path());
        }
    }
    return found;
}

// What a thread's current system call tells of its sleep: whether it waits in poll() or ppoll(),
// and if so whether with no time-out.
enum class Sleep { elsewhere, timed, untimed };

Sleep sleepOf(const std::filesystem::path& task) {
    std::istringstream fields(readText(task / "syscall"));
    long number = -1;
    std::string first, second, third;
    if (!(fields >> number >> first >> second >> third)) {
        return Sleep::elsewhere; // "running", or the thread is gone
    }
    const auto argument = std::stoull(third, nullptr, 16);
#ifdef SYS_poll
    if (number == SYS_poll) {
        // The time-out is an int: -1 waits for ever.
        return (argument & 0xFFFFFFFFu) == 0xFFFFFFFFu ? Sleep::untimed : Sleep::timed;
    }
#endif
    if (number == SYS_ppoll) {
        // No time-out given waits for ever.
        return argument == 0 ? Sleep::untimed : Sleep::timed;
    }
    return Sleep::elsewhere;
}

// Waits until the reader named `name` sleeps in a poll, then tells whether every sleep seen on
// the way, and that one, had no time-out.
::testing::AssertionResult sleepsUntilSomethingComes(const std::string& name) {
    bool timed = false;
    const bool sleeping = waitFor([&] {
        const auto threads = threadsNamed(name);
        if (threads.size() != 1) {
            return false;
        }
        const auto sleep = sleepOf(threads.front());
        timed = timed || sleep == Sleep::timed;
        return sleep != Sleep::elsewhere;
    });
    if (!sleeping) {
        return ::testing::AssertionFailure() << name << " was never seen asleep in a poll";
    }
    if (timed) {
        return ::testing::AssertionFailure() << name << " sleeps with a time-out, so it wakes "
                                             << "over and over while nothing happens";
    }
    return ::testing::AssertionSuccess();
}

// Drops the last hold of `reader` on a thread of its own and tells whether that returned within
// a few seconds; a reader that never wakes leaves that thread behind, not the test hanging.
template <class Reader> bool stopsPromptly(std::shared_ptr<Reader>& reader) {
    std::promise<void> stopped;
    auto done = stopped.get_future();
    std::thread([held = std::move(reader), stopped = std::move(stopped)]() mutable {
        held.reset();
        stopped.set_value();
    }).detach();
    return done.wait_for(5s) == std::future_status::ready;
}

bool xdotool(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "xdotool");
    ChildProcess child(std::move(arguments));
    return child.waitForExit(10s) == 0;
}

class IdleReadersX11 : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) {
            GTEST_SKIP() << "no DISPLAY: run under scripts/with-x11-desktop";
        }
    }

    // Runs the work the readers hand over until `condition` holds, within the limit.
    bool handedOver(const std::function<bool()>& condition) {
        return waitFor([&] {
            executor.runUntilIdle();
            return condition();
        });
    }

    ManualExecutor executor;
};

TEST_F(IdleReadersX11, TheHotkeysReaderSleepsUntilAPressComesAndStopsAtOnce) {
    auto hotkeys = X11GlobalHotkeys::start(executor);
    ASSERT_TRUE(hotkeys);
    int pressed = 0;
    // Shift, Alt and Super with the space bar (this server puts Alt on mod1, Super on mod4).
    const auto claim = hotkeys->claim(0x1A0000, 49, [&] { ++pressed; });
    ASSERT_TRUE(claim);
    EXPECT_TRUE(sleepsUntilSomethingComes("hotkeys"));

    ASSERT_TRUE(xdotool({"key", "shift+alt+super+space"}));
    EXPECT_TRUE(handedOver([&] { return pressed == 1; })) << "the press never reached the claim";
    // A claim made while the reader sleeps reads the server's answers on this thread; a press
    // after it still wakes the reader.
    int second = 0;
    const auto other = hotkeys->claim(0x1A0000, 36, [&] { ++second; });
    ASSERT_TRUE(other);
    EXPECT_TRUE(sleepsUntilSomethingComes("hotkeys"));
    ASSERT_TRUE(xdotool({"key", "shift+alt+super+Return", "shift+alt+super+space"}));
    EXPECT_TRUE(handedOver([&] { return second == 1 && pressed == 2; }));

    claim->dispose();
    other->dispose();
    EXPECT_TRUE(stopsPromptly(hotkeys)) << "the sleeping reader did not see the stop";
}

TEST_F(IdleReadersX11, TheDesktopInputReaderSleepsUntilInputComesAndStopsAtOnce) {
    auto source = X11GlobalInputSource::start(executor);
    ASSERT_TRUE(source);
    int releases = 0;
    const auto subscription = source->subscribe([&](const GlobalInputEvent& event) {
        if (event.kind == GlobalInputEvent::Kind::keyUp) {
            ++releases;
        }
    });
    ASSERT_TRUE(subscription);
    EXPECT_TRUE(sleepsUntilSomethingComes("desktop-input"));

    // Typed through XTest, as a keyboard types: the raw events wake the reader.
    ASSERT_TRUE(xdotool({"key", "shift"}));
    EXPECT_TRUE(handedOver([&] { return releases > 0; })) << "the key never arrived";
    EXPECT_TRUE(sleepsUntilSomethingComes("desktop-input")) << "asleep again after the key";

    subscription->dispose();
    EXPECT_TRUE(stopsPromptly(source)) << "the sleeping reader did not see the stop";
}

// The source opens its connection and starts its reader with the first subscription: a program
// that makes it at start-up pays for neither until a global monitor wants events.
TEST_F(IdleReadersX11, TheDesktopInputReaderStartsWithTheFirstSubscription) {
    auto source = X11GlobalInputSource::start(executor);
    ASSERT_TRUE(source);
    EXPECT_TRUE(threadsNamed("desktop-input").empty()) << "a reader runs before anyone listens";
    const auto subscription = source->subscribe([](const GlobalInputEvent&) {});
    ASSERT_TRUE(subscription);
    EXPECT_TRUE(waitFor([] { return threadsNamed("desktop-input").size() == 1; }));
    const auto second = source->subscribe([](const GlobalInputEvent&) {});
    EXPECT_EQ(threadsNamed("desktop-input").size(), 1u) << "one reader for every subscription";
    subscription->dispose();
    second->dispose();
    EXPECT_TRUE(stopsPromptly(source));
}

TEST_F(IdleReadersX11, ADesktopInputSourceOverADisplayOutOfReachSaysWhyItStaysSilent) {
    test_support::CapturedDebugLog log;
    auto source = X11GlobalInputSource::start(executor, ":4242");
    ASSERT_TRUE(source);
    const auto subscription = source->subscribe([](const GlobalInputEvent&) {});
    ASSERT_TRUE(subscription);
    EXPECT_TRUE(threadsNamed("desktop-input").empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("cannot be reached"), std::string::npos) << log.lines[0];
}

} // namespace
} // namespace vorlane::platform::x11
