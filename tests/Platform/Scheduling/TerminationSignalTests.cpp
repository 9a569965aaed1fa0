// SIGTERM and SIGINT reach the main loop as calls, one per signal, instead of ending the
// process; the handlers the process had come back when the watch goes.
#include "Platform/Scheduling/TerminationSignals.h"

#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainLoop.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace vorlane::platform {
namespace {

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

} // namespace
} // namespace vorlane::platform
