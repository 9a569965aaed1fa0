// The main loop installs its executor for as long as it turns, runs work and timers on it, and
// answers the status it was quit with.
#include "Platform/Scheduling/MainLoop.h"

#include "Platform/Scheduling/Executor.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

TEST(MainLoop, RunsWorkInOrderOnItsExecutorAndAnswersTheQuitStatus) {
    int argc = 1;
    char name[] = "MainLoopTests";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);

    std::vector<std::string> seen;
    const int status = runMainLoop([&seen](Executor& executor) {
        EXPECT_EQ(&mainExecutor(), &executor);
        seen.push_back("start");
        // Posted work runs first in, first out; a timer with no delay after work already posted.
        executor.post([&seen] { seen.push_back("posted"); });
        executor.schedule(Duration::zero(), [&seen] {
            seen.push_back("timer");
            quitMainLoop(3);
        });
    });
    EXPECT_EQ(status, 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "posted", "timer"}));
    EXPECT_EQ(detail::installedMainExecutor(), nullptr);
}

} // namespace
} // namespace vorlane::platform
