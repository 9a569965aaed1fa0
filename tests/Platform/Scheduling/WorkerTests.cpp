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

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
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

Task<int> sumAwaitingWork(Worker* worker, int a, int b, Log* log) {
    auto work = [a, b] { return a + b; };
    const int sum = co_await awaitWork(*worker, std::move(work));
    log->push_back("after");
    co_return sum;
}

Task<std::string> failAwaitingWork(Worker* worker) {
    auto work = []() -> int { throw std::runtime_error("the disk is gone"); };
    try {
        co_await awaitWork(*worker, std::move(work));
    } catch (const std::runtime_error& error) {
        co_return std::string("caught ") + error.what();
    }
    co_return "nothing caught";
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

TEST_F(InlineWorkerTest, AwaitedWorkResumesItsAwaiterOneTurnSoonerThanARunOffMainTask) {
    // Work posted right after each start marks the next turn: the awaiting coroutine itself is
    // resumed with the result on it, where runOffMain's Task hands the value on a turn later.
    Task<int> awaited = sumAwaitingWork(&worker, 20, 22, &log);
    executor.post([this] { log.push_back("next turn"); });
    executor.runUntilIdle();
    ASSERT_TRUE(awaited.isReady());
    EXPECT_EQ(awaited.result(), 42);
    EXPECT_EQ(log, (Log{"after", "next turn"}));

    log.clear();
    Task<int> throughTask = sumOffMain(&worker, 20, 22, &log);
    executor.post([this] { log.push_back("next turn"); });
    executor.runUntilIdle();
    EXPECT_EQ(throughTask.result(), 42);
    EXPECT_EQ(log, (Log{"before", "work", "next turn", "after"}));

    EXPECT_EQ(finish(failAwaitingWork(&worker)), "caught the disk is gone");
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

// A worker that keeps its jobs until told to run or drop them, as a pool does that is torn down
// with work still queued.
class HeldJobsWorker final : public Worker {
public:
    void submit(std::function<void()> job) override { jobs.push_back(std::move(job)); }
    std::vector<std::function<void()>> jobs;
};

// Holds `token` in its frame while it waits for the work, as a service's tick holds its owner.
Task<int> holdWhileOffMain(Worker* worker, std::shared_ptr<int> token) {
    auto work = [] { return 1; };
    Task<int> pending = runOffMain(*worker, std::move(work));
    const int value = co_await pending;
    co_return value + *token;
}

Task<int> awaitHolder(Worker* worker, std::shared_ptr<int> token) {
    Task<int> child = holdWhileOffMain(worker, std::move(token));
    co_return co_await child;
}

// Work whose result can never come back (its job dropped unrun, or its result dropped with the
// executor it was posted to) must free the frames waiting for it, and all they hold; nothing may
// keep them alive in a cycle with the result.
TEST(WorkerTeardown, FramesWaitingForWorkThatNeverComesBackAreFreed) {
    struct Case {
        const char* name;
        bool chained;   // a parent awaits the task that waits for the work
        bool jobRuns;   // the job runs and posts its result before the executor goes
        bool taskFirst; // the Task object is destroyed before the job or the executor goes
    };
    const std::vector<Case> cases = {
        {"job dropped unrun", false, false, false},
        {"task destroyed, then job dropped unrun", false, false, true},
        {"job ran, executor destroyed with its result", false, true, false},
        {"task destroyed, job ran, executor destroyed", false, true, true},
        {"chain: job dropped unrun", true, false, true},
        {"chain: job ran, executor destroyed", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto token = std::make_shared<int>(1);
        const std::weak_ptr<int> watch = token;
        auto executor = std::make_unique<ManualExecutor>();
        setMainExecutor(executor.get());
        HeldJobsWorker worker;
        auto task = std::make_unique<Task<int>>(c.chained ? awaitHolder(&worker, token)
                                                          : holdWhileOffMain(&worker, token));
        token.reset();
        ASSERT_EQ(worker.jobs.size(), 1u);
        if (c.taskFirst) {
            task.reset();
        }
        if (c.jobRuns) {
            worker.jobs.front()();
            worker.jobs.clear();
            EXPECT_FALSE(watch.expired()) << "the frame went before its result was dropped";
            setMainExecutor(nullptr);
            executor.reset();
        } else {
            worker.jobs.clear();
        }
        if (task) {
            // An owned frame that can never finish goes with its owner.
            EXPECT_FALSE(task->isReady());
            EXPECT_THROW(task->result(), std::logic_error);
            task.reset();
        }
        EXPECT_TRUE(watch.expired()) << "the frame was not freed";
        setMainExecutor(nullptr);
    }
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

// The threads of this process the system lists under `name`.
int threadsNamed(const std::string& name) {
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string line;
        if (std::getline(comm, line) && line == name) {
            ++count;
        }
    }
    return count;
}

// Jobs that wait until they are let go, each counted as it starts.
struct HeldJobs {
    std::mutex mutex;
    std::condition_variable changed;
    int started = 0;
    int finished = 0;
    bool released = false;

    std::function<void()> job() {
        return [this] {
            std::unique_lock lock(mutex);
            ++started;
            changed.notify_all();
            changed.wait_for(lock, 10s, [this] { return released; });
            ++finished;
            changed.notify_all();
        };
    }
    bool waitFor(const int& counter, int count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, [&] { return counter >= count; });
    }
    void release() {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
};

TEST_F(WorkerPoolTest, APoolStartsNoThreadBeforeWorkAndNoMoreThanItsSize) {
    WorkerPool pool(2, "lazy-pool");
    EXPECT_EQ(pool.threadCount(), 0U);
    EXPECT_EQ(threadsNamed("lazy-pool"), 0);
    HeldJobs held;
    for (int i = 0; i < 3; ++i) {
        pool.submit(held.job());
    }
    ASSERT_TRUE(held.waitFor(held.started, 2));
    EXPECT_EQ(pool.threadCount(), 2U);
    EXPECT_EQ(threadsNamed("lazy-pool"), 2);
    {
        std::lock_guard lock(held.mutex);
        EXPECT_EQ(held.started, 2) << "the third job waits for a thread of the two";
    }
    held.release();
    EXPECT_TRUE(held.waitFor(held.finished, 3));
}

TEST_F(WorkerPoolTest, AThreadIdleForTheLingerEndsAndTheNextJobStartsOne) {
    WorkerPool pool(1, "linger-pool", 0ms);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        HeldJobs held;
        held.release();
        pool.submit(held.job());
        ASSERT_TRUE(held.waitFor(held.finished, 1));
        EXPECT_TRUE(pool.waitForThreadCount(0, 10s));
    }
}

// A process at its limit of address space cannot start a thread: the work still runs, on the
// thread that hands it over, and its result comes back on the main thread as before; a thread
// that can start again takes the work from then on.
TEST_F(WorkerPoolTest, WorkNoThreadCanTakeRunsWhereItIsHandedOver) {
    QtExecutor executor;
    setMainExecutor(&executor);
    const auto mainThread = std::this_thread::get_id();
    {
        std::atomic<bool> threadsFail{true};
        std::atomic<int> attempts{0};
        WorkerPool pool(
            2, "failing-pool", WorkerPool::defaultIdleLinger, [&](std::function<void()> body) {
                ++attempts;
                if (threadsFail) {
                    throw std::system_error(
                        std::make_error_code(std::errc::resource_unavailable_try_again));
                }
                return std::thread(std::move(body));
            });
        for (const bool failing : {true, false}) {
            SCOPED_TRACE(failing ? "no thread starts" : "threads start again");
            threadsFail = failing;
            QEventLoop loop;
            const std::vector<int> inputs = {4, -1, 9};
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
                EXPECT_EQ(seen[i].workThread == mainThread, failing);
                EXPECT_TRUE(seen[i].resumedOnMain);
                if (inputs[i] < 0) {
                    EXPECT_EQ(seen[i].failure, "negative input");
                } else {
                    EXPECT_EQ(seen[i].value, inputs[i] * 2);
                }
            }
            EXPECT_EQ(pool.threadCount() == 0, failing);
        }
        EXPECT_GE(attempts.load(), 4);
    }
    setMainExecutor(nullptr);
}

} // namespace
} // namespace vorlane::platform
