// Work off the main thread: results and failures come back on the main executor, inline and
// deterministic under the manual executor, on real threads with the live pool.
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/Scheduling/QtExecutor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/Worker.h"
#include "Platform/Scheduling/WorkerPool.h"
#include "tests/Support/ExecutorFixture.h"
#include "tests/Support/QtLoopFixture.h"
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vorlane::platform {
namespace {

using namespace std::chrono_literals;
using Log = std::vector<std::string>;

// Coroutines are free functions taking their parameters by value; the work is a named local,
// never a temporary inside the co_await operand.

Task<int> sumOffMain(Worker* worker, int a, int b, Log* log) {
    log->push_back("before");
    auto work = [a, b, log] {
        log->push_back("work");
        return a + b;
    };
    Task<int> pending = runOffMain(*worker, std::move(work));
    const int sum = co_await pending;
    log->push_back("after");
    co_return sum;
}

Task<std::string> failOffMain(Worker* worker) {
    auto work = []() -> int { throw std::runtime_error("the disk is gone"); };
    Task<int> pending = runOffMain(*worker, std::move(work));
    try {
        co_await pending;
    } catch (const std::runtime_error& error) {
        co_return std::string("caught ") + error.what();
    }
    co_return "nothing caught";
}

// Move-only work with no value.
Task<void> moveOnlyOffMain(Worker* worker, std::unique_ptr<int> box, int* seen) {
    auto work = [box = std::move(box), seen] { *seen = *box; };
    co_await runOffMain(*worker, std::move(work));
}

class InlineWorkerTest : public test_support::ExecutorFixture {
protected:
    InlineWorker worker;
    Log log;
};

TEST_F(InlineWorkerTest, TheWorkRunsAtOnceAndItsResultArrivesOnTheNextTurn) {
    Task<int> task = sumOffMain(&worker, 20, 22, &log);
    EXPECT_EQ(log, (Log{"before", "work"}));
    EXPECT_FALSE(task.isReady());
    EXPECT_GE(executor.pendingCount(), 1u);

    executor.runUntilIdle();
    ASSERT_TRUE(task.isReady());
    EXPECT_EQ(task.result(), 42);
    EXPECT_EQ(log, (Log{"before", "work", "after"}));
    EXPECT_EQ(executor.now(), ManualExecutor::kStart);
}

TEST_F(InlineWorkerTest, WhatTheWorkThrowsReachesTheAwaiter) {
    Task<std::string> task = failOffMain(&worker);
    EXPECT_EQ(finish(std::move(task)), "caught the disk is gone");

    auto work = []() -> int { throw std::runtime_error("unreadable"); };
    Task<int> direct = runOffMain(worker, std::move(work));
    executor.runUntilIdle();
    ASSERT_TRUE(direct.isReady());
    EXPECT_THROW(direct.result(), std::runtime_error);
}

TEST_F(InlineWorkerTest, MoveOnlyWorkWithoutAValue) {
    int seen = 0;
    Task<void> task = moveOnlyOffMain(&worker, std::make_unique<int>(7), &seen);
    EXPECT_EQ(seen, 7);
    EXPECT_FALSE(task.isReady());
    executor.runUntilIdle();
    EXPECT_TRUE(task.isReady());
}

// ---------------------------------------------------------------------------------------------
// The live pool: real threads and the Qt event loop; waits are bounded, never fixed sleeps.

class WorkerPoolTest : public test_support::QtLoopFixture {};

struct Seen {
    std::thread::id workThread;
    std::thread::id resumedThread;
    bool resumedOnMain = false;
    int value = 0;
    std::string failure;
};

Task<void> offMainOnPool(WorkerPool* pool, int input, Seen* seen, int* left, QEventLoop* loop) {
    auto work = [input, seen] {
        seen->workThread = std::this_thread::get_id();
        if (input < 0) {
            throw std::runtime_error("negative input");
        }
        return input * 2;
    };
    Task<int> pending = runOffMain(*pool, std::move(work));
    try {
        seen->value = co_await pending;
    } catch (const std::runtime_error& error) {
        seen->failure = error.what();
    }
    seen->resumedThread = std::this_thread::get_id();
    seen->resumedOnMain = isMainThread();
    if (--*left == 0) {
        loop->quit();
    }
}

TEST_F(WorkerPoolTest, ResultsAndFailuresComeBackOnTheMainThread) {
    QtExecutor executor;
    setMainExecutor(&executor);
    const auto mainThread = std::this_thread::get_id();
    {
        WorkerPool pool(3);
        QEventLoop loop;
        const std::vector<int> inputs = {1, 2, 3, -1, 5, 6, 7, 8};
        std::vector<Seen> seen(inputs.size());
        int left = static_cast<int>(inputs.size());
        std::vector<Task<void>> tasks;
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            tasks.push_back(offMainOnPool(&pool, inputs[i], &seen[i], &left, &loop));
        }
        exec(loop);

        for (std::size_t i = 0; i < inputs.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(tasks[i].isReady());
            EXPECT_NE(seen[i].workThread, mainThread);
            EXPECT_EQ(seen[i].resumedThread, mainThread);
            EXPECT_TRUE(seen[i].resumedOnMain);
            if (inputs[i] < 0) {
                EXPECT_EQ(seen[i].failure, "negative input");
            } else {
                EXPECT_EQ(seen[i].value, inputs[i] * 2);
            }
        }
    }
    setMainExecutor(nullptr);
}

// Two jobs that each wait for the other can only both finish on two threads at once.
TEST_F(WorkerPoolTest, APoolOfTwoRunsTwoJobsAtOnce) {
    WorkerPool pool(2);
    std::mutex mutex;
    std::condition_variable changed;
    int arrived = 0;
    int metTheOther = 0;
    auto meet = [&] {
        std::unique_lock lock(mutex);
        ++arrived;
        changed.notify_all();
        if (changed.wait_for(lock, 5s, [&] { return arrived == 2; })) {
            ++metTheOther;
        }
        changed.notify_all();
    };
    pool.submit(meet);
    pool.submit(meet);
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, 10s, [&] { return metTheOther == 2; }));
}

TEST_F(WorkerPoolTest, APoolOfOneRunsJobsOneAtATimeInOrder) {
    WorkerPool pool(1);
    std::mutex mutex;
    std::condition_variable done;
    std::vector<int> order;
    constexpr std::size_t kJobs = 50;
    for (std::size_t i = 0; i < kJobs; ++i) {
        pool.submit([&, i] {
            std::lock_guard lock(mutex);
            order.push_back(static_cast<int>(i));
            done.notify_all();
        });
    }
    std::unique_lock lock(mutex);
    ASSERT_TRUE(done.wait_for(lock, 10s, [&] { return order.size() == kJobs; }));
    for (std::size_t i = 0; i < kJobs; ++i) {
        EXPECT_EQ(order[i], static_cast<int>(i));
    }
}

} // namespace
} // namespace vorlane::platform
