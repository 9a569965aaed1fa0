// The main loop installs its executor for as long as it turns, runs work and timers on it, and
// answers the status it was quit with; its finish runs after the loop with the executor still
// installed, so a worker ended there still finds the executor to hand its work to.
#include "Platform/Scheduling/MainLoop.h"

#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/WorkerPool.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <future>
#include <memory>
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

TEST(MainLoop, FinishRunsAfterTheLoopWhileItsExecutorIsStillInstalled) {
    int argc = 1;
    char name[] = "MainLoopTests";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);

    auto pool = std::make_unique<WorkerPool>(1);
    std::promise<void> started;
    auto running = started.get_future();
    std::promise<void> release;
    auto released = release.get_future();
    bool loopEnded = false;
    bool installedInFinish = false;
    bool handedOver = false;
    const int status = runMainLoop(
        [&](Executor& executor) {
            // A job still running when the loop ends, which hands its result to the executor.
            pool->submit([&started, &released, &executor, &handedOver] {
                started.set_value();
                released.wait();
                executor.post([] {});
                handedOver = true;
            });
            executor.post([&loopEnded] {
                loopEnded = true;
                quitMainLoop(4);
            });
        },
        [&] {
            installedInFinish = loopEnded && detail::installedMainExecutor() != nullptr;
            running.wait();
            release.set_value();
            pool.reset();
        });
    EXPECT_EQ(status, 4);
    EXPECT_TRUE(installedInFinish);
    EXPECT_TRUE(handedOver);
    EXPECT_EQ(detail::installedMainExecutor(), nullptr);
}

} // namespace
} // namespace vorlane::platform
