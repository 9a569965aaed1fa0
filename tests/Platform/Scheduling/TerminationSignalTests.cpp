// SIGTERM and SIGINT reach the main loop as calls, one per signal, instead of ending the
// process; the handlers the process had come back when the watch goes. With a watchdog, a held
// main loop no longer keeps the process from ending: its thread ends it by the signal, after the
// writes under way and before any new one.
#include "Platform/Scheduling/TerminationSignals.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainLoop.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/AtomicWriteGate.h"
#include "tests/Support/ScratchFolder.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vorlane::platform {
namespace {

using namespace std::chrono_literals;

void (*handlerOf(int signal))(int) {
    struct sigaction current {};
    ::sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

TEST(TerminationSignals, EachSignalIsACallOnTheMainLoop) {
    int argc = 1;
    char name[] = "TerminationSignalTests";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    const auto termBefore = handlerOf(SIGTERM);
    const auto intBefore = handlerOf(SIGINT);

    std::vector<int> received;
    int status = -1;
    {
        const TerminationSignalWatch watch([&received](int signal) {
            received.push_back(signal);
            if (received.size() == 2) {
                quitMainLoop(0);
            }
        });
        EXPECT_THROW(TerminationSignalWatch([](int) {}), std::logic_error);
        status = runMainLoop([&received](Executor&) {
            ::kill(::getpid(), SIGTERM);
            ::kill(::getpid(), SIGINT);
            EXPECT_TRUE(received.empty()) << "the handler itself calls nothing";
        });
    }
    EXPECT_EQ(status, 0);
    // Two pending signals may be delivered in either order.
    std::sort(received.begin(), received.end());
    EXPECT_EQ(received, (std::vector<int>{SIGINT, SIGTERM}));
    EXPECT_EQ(handlerOf(SIGTERM), termBefore);
    EXPECT_EQ(handlerOf(SIGINT), intBefore);
    // The slot is free again.
    EXPECT_NO_THROW(TerminationSignalWatch([](int) {}));
}

// The main thread as a deadlocked library call leaves it: waiting on what never comes, turning
// no loop.
[[noreturn]] void holdForever() {
    std::mutex never;
    std::condition_variable wakes;
    std::unique_lock lock(never);
    wakes.wait(lock, [] { return false; });
    std::abort();
}

// The process a death test's statement runs in, with the application object a watch needs.
struct WatchedProcess {
    int argc = 1;
    char name[24] = "TerminationSignalTests";
    char* argv[2] = {name, nullptr};
    QCoreApplication application{argc, argv};
};

// A grace of nothing: the loop, which never turns, has had all the time it gets (the decision's
// own tests step the grace on a clock).
TEST(TerminationSignalsDeathTest, AHeldLoopIsEndedByTheSignalItDidNotAnswer) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const WatchedProcess process;
            const TerminationSignalWatch watch([](int) { std::abort(); },
                                               TerminationWatchdogTimes{0s, 0s});
            ::kill(::getpid(), SIGTERM);
            holdForever();
        },
        ::testing::KilledBySignal(SIGTERM),
        "^Vorlane did not answer SIGTERM within 0 s \\(its main loop is held\\); it ends now "
        "without quitting cleanly, keeping the state it saved last\\.\n$");
}

// A grace of an hour: only the second signal can end the process within the test.
TEST(TerminationSignalsDeathTest, ASecondSignalEndsAHeldLoopAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const WatchedProcess process;
            const TerminationSignalWatch watch([](int) { std::abort(); },
                                               TerminationWatchdogTimes{1h, 0s});
            // The watch's thread may take the two in either order: whichever it reads second
            // ends the process, by its own default action.
            ::kill(::getpid(), SIGINT);
            ::kill(::getpid(), SIGTERM);
            holdForever();
        },
        [](int status) {
            return WIFSIGNALED(status) &&
                   (WTERMSIG(status) == SIGINT || WTERMSIG(status) == SIGTERM);
        },
        "second termination signal \\(SIG(INT|TERM)\\)");
}

std::optional<std::string> textIn(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The forced end lets the write under way land, and starts no other: with a grace of nothing and
// the writes under way awaited for an hour, a write held before its rename is let go only once a
// write begun after the signal waits at the closed gate, and the process ends with the first
// file new and the later one never made.
TEST(TerminationSignalsDeathTest, TheForcedEndAwaitsTheWriteUnderWayAndStartsNoOther) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The death test's child runs this test again from its start, in a process of its own: it
    // takes the folder its parent made, named in the environment it was started with.
    constexpr const char* folderVariable = "VORLANE_TEST_FORCED_END_FOLDER";
    std::optional<test_support::ScratchFolder> made;
    if (std::getenv(folderVariable) == nullptr) {
        made.emplace("vorlane-forced-end");
        ::setenv(folderVariable, made->path().c_str(), 1);
    }
    const std::filesystem::path folder = std::getenv(folderVariable);
    const auto underWay = folder / "under-way.json";
    const auto later = folder / "later.json";
    { std::ofstream(underWay) << "old"; }
    EXPECT_EXIT(
        {
            const WatchedProcess process;
            const TerminationSignalWatch watch([](int) { std::abort(); },
                                               TerminationWatchdogTimes{0s, 1h});
            std::mutex mutex;
            std::condition_variable changed;
            bool beforeRename = false;
            bool letGo = false;
            AtomicWriteHooks hooks;
            hooks.beforeRename = [&](const std::filesystem::path&) {
                std::unique_lock lock(mutex);
                beforeRename = true;
                changed.notify_all();
                changed.wait(lock, [&] { return letGo; });
            };
            std::thread([&] {
                writeFileAtomically(underWay, std::string_view("new"), hooks);
            }).detach();
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return beforeRename; });
            }
            ::kill(::getpid(), SIGTERM);
            auto& gate = AtomicWriteGate::process();
            while (!gate.isClosed()) {
                std::this_thread::yield();
            }
            std::thread([&] { writeFileAtomically(later, std::string_view("later")); }).detach();
            while (gate.writesHeld() == 0) {
                std::this_thread::yield();
            }
            {
                const std::lock_guard lock(mutex);
                letGo = true;
            }
            changed.notify_all();
            holdForever();
        },
        ::testing::KilledBySignal(SIGTERM), "keeping the state it saved last\\.\n$");
    EXPECT_EQ(textIn(underWay), "new");
    EXPECT_EQ(textIn(later), std::nullopt);
    EXPECT_EQ(test_support::ScratchFolder::namesIn(folder),
              (std::vector<std::string>{"under-way.json"}));
    ::unsetenv(folderVariable);
}

// With the watchdog's thread held as a debugger holds it, the signals' own handlers still end
// the process, half a second after the watchdog would have: after its grace for one signal, and
// for a second one at once.
TEST(TerminationSignalsDeathTest, AHeldWatchdogIsStoodInForByTheSignalsOwnHandlers) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        TerminationWatchdogTimes times;
        std::vector<int> signals;
        const char* says;
    };
    const std::vector<Case> cases = {
        {{0s, 0s},
         {SIGTERM},
         "^Vorlane did not answer SIGTERM within 0 s \\(its main loop is held\\); it ends now "
         "without quitting cleanly, keeping the state it saved last\\.\n$"},
        {{1h, 0s}, {SIGINT, SIGTERM}, "second termination signal \\(SIG(INT|TERM)\\)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        EXPECT_EXIT(
            {
                // Set in the death test's own process, before its first look at the faults.
                ::setenv(std::string(plantedFaultVariable).c_str(),
                         std::string(threadsHeldAsByADebuggerFault).c_str(), 1);
                const WatchedProcess process;
                const TerminationSignalWatch watch([](int) { std::abort(); }, c.times);
                for (const int signal : c.signals) {
                    ::kill(::getpid(), signal);
                }
                holdForever();
            },
            [&c](int status) {
                return WIFSIGNALED(status) && std::find(c.signals.begin(), c.signals.end(),
                                                        WTERMSIG(status)) != c.signals.end();
            },
            c.says);
    }
}

} // namespace
} // namespace vorlane::platform
